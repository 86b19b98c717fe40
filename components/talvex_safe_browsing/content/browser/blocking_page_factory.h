// Makes the warning pages of the UI manager and the navigation throttle;
// the browser's implementation knows the profile's preferences and the
// reporting objects a page needs.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_BLOCKING_PAGE_FACTORY_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_BLOCKING_PAGE_FACTORY_H_

#include <memory>
#include <vector>

#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"

class GURL;

namespace content {
class WebContents;
}

namespace talvex_safe_browsing {

class BaseUIManager;
class EnterpriseBlockPage;
class EnterpriseWarnPage;
class SafeBrowsingBlockingPage;

class BlockingPageFactory {
 public:
  virtual ~BlockingPageFactory() = default;

  // The warning page for `resources` (never empty) in `web_contents`, in
  // place of `main_frame_url`.
  virtual std::unique_ptr<SafeBrowsingBlockingPage> CreateSafeBrowsingPage(
      BaseUIManager* ui_manager, content::WebContents* web_contents, const GURL& main_frame_url,
      const std::vector<UnsafeResource>& resources, bool should_trigger_reporting) = 0;
  // The pages of the organisation's URL filter (managed-policy warn and
  // block), with controller clients that act in `web_contents`.
  virtual std::unique_ptr<EnterpriseWarnPage> CreateEnterpriseWarnPage(
      BaseUIManager* ui_manager, content::WebContents* web_contents, const GURL& main_frame_url,
      const std::vector<UnsafeResource>& resources);
  virtual std::unique_ptr<EnterpriseBlockPage> CreateEnterpriseBlockPage(
      BaseUIManager* ui_manager, content::WebContents* web_contents, const GURL& main_frame_url,
      const std::vector<UnsafeResource>& resources);
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_BLOCKING_PAGE_FACTORY_H_
