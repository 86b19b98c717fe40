// The page shown in place of a site the organisation's URL filter warns
// about (managed-policy warn): the user may go back, or proceed, which
// allowlists the site in the tab and is reported to the organisation as a
// bypass.
//
// Owned by the tab's interstitial helper once associated; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_ENTERPRISE_WARN_PAGE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_ENTERPRISE_WARN_PAGE_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "components/security_interstitials/content/security_interstitial_page.h"
#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"

namespace talvex_safe_browsing {

class BaseUIManager;
class SafeBrowsingControllerClient;

// Where both enterprise pages send "learn more".
inline constexpr char kEnterpriseHelpCenterUrl[] =
    "https://support.talvex.app/redoze/a/?p=block_warn";

class EnterpriseWarnPage : public security_interstitials::SecurityInterstitialPage {
 public:
  static const TypeID kTypeForTesting;

  EnterpriseWarnPage(BaseUIManager* ui_manager, content::WebContents* web_contents,
                     const GURL& main_frame_url, const std::vector<UnsafeResource>& resources,
                     std::unique_ptr<SafeBrowsingControllerClient> controller);
  ~EnterpriseWarnPage() override;

  // security_interstitials::SecurityInterstitialPage:
  void CommandReceived(const std::string& command) override;
  TypeID GetTypeForTesting() override { return kTypeForTesting; }

  const std::vector<UnsafeResource>& unsafe_resources() const { return unsafe_resources_; }

 protected:
  void PopulateInterstitialStrings(base::Value::Dict& load_time_data) override;

 private:
  SafeBrowsingControllerClient* client() const;

  scoped_refptr<BaseUIManager> ui_manager_;
  const std::vector<UnsafeResource> unsafe_resources_;
};

// The number a command of either enterprise page names; none for
// "pageLoadComplete", text that is no number, or a number above 12.
std::optional<int> EnterprisePageCommandNumber(const std::string& command);
// Sets the keys of the warn page (`warn`) or of the block page.
void PopulateEnterprisePageStrings(const GURL& request_url, bool warn,
                                   base::Value::Dict& load_time_data);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_ENTERPRISE_WARN_PAGE_H_
