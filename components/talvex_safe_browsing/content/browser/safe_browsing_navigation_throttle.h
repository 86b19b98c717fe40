// Turns a main-frame navigation that safe browsing stopped into its warning
// page: when the navigation fails, the most severe threat the UI manager
// queued for its redirect chain becomes a warning page, handed to the tab's
// interstitial helper, and the navigation commits that page as its error
// page (net error -20).
//
// Owned by its navigation; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_THROTTLE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_THROTTLE_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "content/public/browser/navigation_throttle.h"

namespace talvex_safe_browsing {

class UIManager;

class SafeBrowsingNavigationThrottle : public content::NavigationThrottle {
 public:
  // None without a UI manager, and none but for main frames.
  static std::unique_ptr<content::NavigationThrottle> MaybeCreate(
      content::NavigationHandle* handle, scoped_refptr<UIManager> ui_manager);

  SafeBrowsingNavigationThrottle(content::NavigationHandle* handle,
                                 scoped_refptr<UIManager> ui_manager);
  ~SafeBrowsingNavigationThrottle() override;

  // content::NavigationThrottle:
  ThrottleCheckResult WillFailRequest() override;
  const char* GetNameForLogging() override;

 private:
  const scoped_refptr<UIManager> ui_manager_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_THROTTLE_H_
