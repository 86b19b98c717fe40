// Holds a tab's warning pages: a page handed over for a navigation
// (AssociateBlockingPage) becomes the tab's interstitial when that
// navigation commits its error page, and is dropped if it does not. The
// interstitial lives until another navigation of the main frame commits
// (or the tab closes); then it hears OnInterstitialClosing. Commands reach
// it only from the frame that shows it: the tab's primary main frame, while
// its document is that navigation's error page.
//
// Per-tab user data and observer of its tab; UI thread.
#ifndef COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_TAB_HELPER_H_
#define COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_TAB_HELPER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/sequence_checker.h"
#include "components/security_interstitials/content/security_interstitial_page.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace content {
class NavigationHandle;
class RenderFrameHost;
}  // namespace content

namespace security_interstitials {

class SecurityInterstitialTabHelper
    : public content::WebContentsObserver,
      public content::WebContentsUserData<SecurityInterstitialTabHelper> {
 public:
  ~SecurityInterstitialTabHelper() override;

  // Hands `page` over for `navigation_handle`'s error page (made for the
  // tab when it has no helper yet).
  static void AssociateBlockingPage(content::NavigationHandle* navigation_handle,
                                    std::unique_ptr<SecurityInterstitialPage> page);
  // The page the tab shows now; null when none.
  static SecurityInterstitialPage* GetBlockingPageForCurrentlyCommittedNavigationForTesting(
      content::WebContents* web_contents);

  // A command from `frame`: refused (false) unless `frame` shows the
  // interstitial.
  bool HandleCommand(content::RenderFrameHost* frame, const std::string& command);
  bool IsDisplayingInterstitial() const { return !!current_; }
  // A warning page is on screen or waits for its navigation to commit.
  bool HoldsWarningPage() const { return current_ || !pending_.empty(); }
  SecurityInterstitialPage* current_page() const { return current_.get(); }

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<SecurityInterstitialTabHelper>;
  explicit SecurityInterstitialTabHelper(content::WebContents* web_contents);

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;
  void WebContentsDestroyed() override;

  void CloseCurrent();

  // Pages waiting for their navigation to commit, by navigation id.
  std::map<int64_t, std::unique_ptr<SecurityInterstitialPage>> pending_;
  std::unique_ptr<SecurityInterstitialPage> current_;
  int64_t current_navigation_id_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace security_interstitials

#endif  // COMPONENTS_SECURITY_INTERSTITIALS_CONTENT_SECURITY_INTERSTITIAL_TAB_HELPER_H_
