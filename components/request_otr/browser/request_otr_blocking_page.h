// The interstitial a request-off-the-record site gets: proceed normally or
// off the record, and never ask again. Its time on screen is counted once,
// when it closes. Owned by the tab's interstitial helper; UI thread.
#ifndef COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_BLOCKING_PAGE_H_
#define COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_BLOCKING_PAGE_H_

#include <memory>
#include <string>

#include "base/time/time.h"
#include "components/request_otr/browser/request_otr_controller_client.h"
#include "components/security_interstitials/content/security_interstitial_page.h"

namespace request_otr {

class RequestOTRBlockingPage : public security_interstitials::SecurityInterstitialPage {
 public:
  static const TypeID kTypeForTesting;

  RequestOTRBlockingPage(content::WebContents* web_contents, const GURL& request_url,
                         std::unique_ptr<RequestOTRControllerClient> controller,
                         PrefService* prefs);
  ~RequestOTRBlockingPage() override;

  // SecurityInterstitialPage:
  void CommandReceived(const std::string& command) override;
  void OnInterstitialClosing() override;
  TypeID GetTypeForTesting() override { return kTypeForTesting; }

 protected:
  void PopulateInterstitialStrings(base::Value::Dict& load_time_data) override;

 private:
  RequestOTRControllerClient* client() const;
  // The shown time counts once, whichever comes first: a button or the
  // page's closing.
  void RecordEndOnce();

  const base::Time start_time_;
  PrefService* const prefs_;
  bool end_recorded_ = false;
};

}  // namespace request_otr

#endif  // COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_BLOCKING_PAGE_H_
