// Records a tab's main-frame navigations into its profile's navigation
// observer manager: where each came from (the page that referred it), where
// it went through (server redirects) and how it was started.
//
// Per-tab user data and observer of its tab; UI thread. The manager belongs
// to the tab's profile and outlives the tab.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_OBSERVER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_OBSERVER_H_

#include <cstdint>
#include <map>

#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer_manager.h"

namespace talvex_safe_browsing {

class SafeBrowsingNavigationObserver
    : public content::WebContentsObserver,
      public content::WebContentsUserData<SafeBrowsingNavigationObserver> {
 public:
  ~SafeBrowsingNavigationObserver() override;

  // The identity of a tab in referrer chains.
  static int32_t TabIdOf(content::WebContents* web_contents);

  // The address a host of this tab's loads answered from.
  void RecordHostAddress(const std::string& host, const std::string& address) {
    if (manager_) manager_->RecordHostToIpMapping(host, address);
  }

  // content::WebContentsObserver:
  void DidStartNavigation(content::NavigationHandle* handle) override;
  void DidRedirectNavigation(content::NavigationHandle* handle) override;
  void DidFinishNavigation(content::NavigationHandle* handle) override;
  void OnPaste() override;

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<SafeBrowsingNavigationObserver>;
  SafeBrowsingNavigationObserver(content::WebContents* web_contents,
                                 SafeBrowsingNavigationObserverManager* manager);

  SafeBrowsingNavigationObserverManager* const manager_;
  // The opener's navigation into this tab is recorded once, at its first
  // navigation.
  bool opener_recorded_ = false;
  // The page each unfinished navigation started from, by navigation id.
  static constexpr size_t kMaxNavigationsFollowed = 64;
  std::map<int64_t, OutermostFrameId> initiators_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NAVIGATION_OBSERVER_H_
