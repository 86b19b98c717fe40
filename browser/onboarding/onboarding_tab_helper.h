// Shows new users, once, a help bubble at the toolbar's shields icon the
// first time a page they look at has something blocked. Tabs get the
// helper only while the bubble has never been shown and only during the
// first week after the first run; once shown, the time is kept in local
// state ("zelko.onboarding.last_shields_icon_highlighted_time") and no tab
// gets the helper again.
//
// Lives on the UI thread; user data of its tab, which it removes itself
// from once it has shown the bubble.
#ifndef BROWSER_ONBOARDING_ONBOARDING_TAB_HELPER_H_
#define BROWSER_ONBOARDING_ONBOARDING_TAB_HELPER_H_

#include <string>

#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

class PrefRegistrySimple;
class PrefService;

namespace onboarding {

inline constexpr char kLastShieldsIconHighlightTime[] =
    "zelko.onboarding.last_shields_icon_highlighted_time";

void RegisterOnboardingLocalStatePrefs(PrefRegistrySimple* registry);

// Whether the bubble may still be shown: never shown, and the first run is
// now or at most seven days ago. Reads the first-run sentinel's time.
bool CanHighlightZelkoShieldsIcon(const PrefService* local_state);

// The locale pack's plural message of the bubble: the blocked count, and
// "$1" for the site's host.
inline constexpr int IDS_ZELKO_SHIELDS_ICON_HIGHLIGHT_TEXT = 46900;

// The bubble's text for `count` things blocked on `host`, from the locale
// pack (empty when the pack lacks it).
std::string ShieldsIconHighlightText(int count, const std::string& host);

class OnboardingTabHelper : public content::WebContentsObserver,
                            public content::WebContentsUserData<OnboardingTabHelper> {
 public:
  OnboardingTabHelper(const OnboardingTabHelper&) = delete;
  OnboardingTabHelper& operator=(const OnboardingTabHelper&) = delete;
  ~OnboardingTabHelper() override;

  // For every new tab: attaches the helper while the bubble may still be
  // shown (the first-run age is read on the thread pool; a tab closed
  // meanwhile gets nothing).
  static void MaybeCreateForWebContents(content::WebContents* web_contents,
                                        PrefService* local_state);

  // content::WebContentsObserver:
  void DidStopLoading() override;

 private:
  friend class content::WebContentsUserData<OnboardingTabHelper>;
  OnboardingTabHelper(content::WebContents* web_contents, PrefService* local_state);

  PrefService* const local_state_;

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace onboarding

#endif  // BROWSER_ONBOARDING_ONBOARDING_TAB_HELPER_H_
