/*
 * Runs one table of profile kind and URL pairs through MaybeCreateThrottleFor and checks whether a
 * throttle comes back. Each row builds a tab in its profile and a mock navigation handle for its
 * URL, so nothing is really loaded. Where a throttle is made, the test also runs its
 * start-of-request step and expects the navigation to go on.
 */
#include "browser/new_tab/new_tab_shows_navigation_throttle.h"

#include <memory>

#include "base/test/task_environment.h"
#include "browser/profiles/zelko_profile_util.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/mock_navigation_handle.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace {

TEST(NewTabShowsNavigationThrottleTest, OnlyTheNewTabPageOfARegularProfileGetsTheThrottle) {
  base::test::TaskEnvironment task_environment;
  ScopedBrowserPrefsEmbedder embedder{TalvexBrowserPrefs::GetInstance()};
  std::unique_ptr<TestingProfile> regular = TestingProfile::Builder().Build();
  std::unique_ptr<TestingProfile> guest =
      TestingProfile::Builder().SetKind(Profile::Kind::kGuest).Build();
  std::unique_ptr<TestingProfile> system =
      TestingProfile::Builder().SetKind(Profile::Kind::kSystem).Build();
  // The private and Tor profiles are both off-the-record profiles of the same regular one and
  // differ only by ID, so a check of the parent profile alone could not tell the rows apart.
  Profile* incognito = regular->GetPrimaryOTRProfile(true);
  Profile* tor = regular->GetOffTheRecordProfile(zelko::GetTorProfileID(), true);
  // The regular rows vary only the URL and the remaining rows vary only the profile, so a failing
  // row points at one condition. The query and fragment rows pin down that the whole URL is
  // compared, not just its host.
  struct Case {
    const char* name;
    Profile* profile;
    const char* url;
    bool gets_throttle;
  } const kCases[] = {
      {"regular, new tab", regular.get(), "redoze://newtab/", true},
      {"regular, new tab with a query", regular.get(), "redoze://newtab/?x=1", false},
      {"regular, new tab with a fragment", regular.get(), "redoze://newtab/#a", false},
      {"regular, another page", regular.get(), "redoze://newtab/other", false},
      {"regular, a web page", regular.get(), "https://newtab.example/", false},
      {"guest", guest.get(), "redoze://newtab/", false},
      {"system", system.get(), "redoze://newtab/", false},
      {"private window", incognito, "redoze://newtab/", false},
      {"Tor window", tor, "redoze://newtab/", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto tab = content::WebContents::Create(content::WebContents::CreateParams(c.profile));
    // Declared after the tab and before the throttle, so the throttle goes first, then the handle,
    // then the tab they refer to.
    content::MockNavigationHandle handle(GURL(c.url), tab.get());
    std::unique_ptr<NewTabShowsNavigationThrottle> throttle =
        NewTabShowsNavigationThrottle::MaybeCreateThrottleFor(&handle);
    EXPECT_EQ(c.gets_throttle, !!throttle);
    if (throttle) {
      EXPECT_EQ(content::NavigationThrottle::PROCEED, throttle->WillStartRequest().action());
    }
  }
}

}  // namespace
