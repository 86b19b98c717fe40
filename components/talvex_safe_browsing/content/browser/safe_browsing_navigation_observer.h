// Records a tab's main-frame navigations into its profile's navigation
// observer manager: where each came from (the page that referred it), where
// it went through (server redirects) and how it was started.
//
// Per-tab user data and observer of its tab; UI thread. The manager belongs
// to the tab's profile and outlives the tab.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_OBSERVER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_OBSERVER_H_

#include <cstdint>

#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace talvex_safe_browsing {

class SafeBrowsingNavigationObserverManager;

class SafeBrowsingNavigationObserver
    : public content::WebContentsObserver,
      public content::WebContentsUserData<SafeBrowsingNavigationObserver> {
 public:
  ~SafeBrowsingNavigationObserver() override;

  // The identity of a tab in referrer chains.
  static int32_t TabIdOf(content::WebContents* web_contents);

  // content::WebContentsObserver:
  void DidStartNavigation(content::NavigationHandle* handle) override;
  void DidRedirectNavigation(content::NavigationHandle* handle) override;
  void DidFinishNavigation(content::NavigationHandle* handle) override;

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<SafeBrowsingNavigationObserver>;
  SafeBrowsingNavigationObserver(content::WebContents* web_contents,
                                 SafeBrowsingNavigationObserverManager* manager);

  SafeBrowsingNavigationObserverManager* const manager_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_OBSERVER_H_
