// Opens the assistant's side panel once for users of the sidebar rollout:
// on the first ordinary web page (not a search engine's results) that a
// regular profile's tab commits while the window shows no panel. The
// assistant item's activation then uses the shot up.
//
// Lives on the UI thread; one per tab, attached by the product's tab
// helpers.
#ifndef BROWSER_UI_SIDEBAR_ONE_SHOT_MIRVEL_PANEL_TAB_HELPER_H_
#define BROWSER_UI_SIDEBAR_ONE_SHOT_MIRVEL_PANEL_TAB_HELPER_H_

#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "url/gurl.h"

class Browser;

namespace sidebar {

class OneShotMirvelPanelTabHelper
    : public content::WebContentsObserver,
      public content::WebContentsUserData<OneShotMirvelPanelTabHelper> {
 public:
  static void MaybeCreateForWebContents(content::WebContents* web_contents);

  OneShotMirvelPanelTabHelper(const OneShotMirvelPanelTabHelper&) = delete;
  OneShotMirvelPanelTabHelper& operator=(const OneShotMirvelPanelTabHelper&) = delete;
  ~OneShotMirvelPanelTabHelper() override;

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;

 private:
  friend class content::WebContentsUserData<OneShotMirvelPanelTabHelper>;
  explicit OneShotMirvelPanelTabHelper(content::WebContents* web_contents);

  void PrimaryPageChanged();

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace sidebar

#endif  // BROWSER_UI_SIDEBAR_ONE_SHOT_MIRVEL_PANEL_TAB_HELPER_H_
