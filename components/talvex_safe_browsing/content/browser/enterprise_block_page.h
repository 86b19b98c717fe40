// The page shown in place of a site the organisation's URL filter blocks
// (managed-policy block): the user can only go back or read more; no
// command proceeds.
//
// Owned by the tab's interstitial helper once associated; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_ENTERPRISE_BLOCK_PAGE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_ENTERPRISE_BLOCK_PAGE_H_

#include <memory>
#include <string>

#include "components/security_interstitials/content/security_interstitial_page.h"

namespace talvex_safe_browsing {

class SafeBrowsingControllerClient;

class EnterpriseBlockPage : public security_interstitials::SecurityInterstitialPage {
 public:
  static const TypeID kTypeForTesting;

  EnterpriseBlockPage(content::WebContents* web_contents, const GURL& main_frame_url,
                      std::unique_ptr<SafeBrowsingControllerClient> controller);
  ~EnterpriseBlockPage() override;

  // security_interstitials::SecurityInterstitialPage:
  void CommandReceived(const std::string& command) override;
  TypeID GetTypeForTesting() override { return kTypeForTesting; }

 protected:
  void PopulateInterstitialStrings(base::Value::Dict& load_time_data) override;

 private:
  SafeBrowsingControllerClient* client() const;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_ENTERPRISE_BLOCK_PAGE_H_
