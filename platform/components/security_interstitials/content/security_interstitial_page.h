// A warning page committed in place of a page a navigation was not allowed
// to load: its HTML (a template filled with its load-time strings), the
// commands its buttons send, and its closing.
//
// Owned by the tab's SecurityInterstitialTabHelper once associated with a
// navigation; UI thread.
#ifndef COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_PAGE_H_
#define COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_PAGE_H_

#include <memory>
#include <string>

#include "base/values.h"
#include "components/security_interstitials/content/security_interstitial_controller_client.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace security_interstitials {

class SecurityInterstitialPage {
 public:
  // Identifies a page's kind (tests and callers that ask which page shows).
  using TypeID = const void*;

  SecurityInterstitialPage(content::WebContents* web_contents, const GURL& request_url,
                           std::unique_ptr<SecurityInterstitialControllerClient> controller);
  SecurityInterstitialPage(const SecurityInterstitialPage&) = delete;
  SecurityInterstitialPage& operator=(const SecurityInterstitialPage&) = delete;
  virtual ~SecurityInterstitialPage();

  // The page's HTML: the template with its strings.
  std::string GetHTMLContents();
  // A command from the page (decimal text, or "\"pageLoadComplete\"").
  virtual void CommandReceived(const std::string& command) = 0;
  // The tab leaves the page (another page commits, or the tab closes).
  virtual void OnInterstitialClosing() {}
  virtual bool ShouldDisplayURL() const { return true; }
  virtual TypeID GetTypeForTesting() = 0;

  const GURL& request_url() const { return request_url_; }
  content::WebContents* web_contents() const { return web_contents_; }
  SecurityInterstitialControllerClient* controller() const { return controller_.get(); }

 protected:
  // The strings the template shows.
  virtual void PopulateInterstitialStrings(base::Value::Dict& load_time_data) = 0;
  // The HTML template; "$i18n{key}" is replaced by the escaped string of
  // "key" and "$LOAD_TIME_DATA" by all strings as JSON.
  virtual std::string GetHTMLTemplate() const;

 private:
  content::WebContents* const web_contents_;
  const GURL request_url_;
  std::unique_ptr<SecurityInterstitialControllerClient> controller_;
};

}  // namespace security_interstitials

#endif  // COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_PAGE_H_
