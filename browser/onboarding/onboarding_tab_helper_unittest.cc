/*
 * Drives the onboarding helper in windows of a test browser process whose user data directory also
 * holds the first-run sentinel. Pages are committed directly and DidStopLoading is called by hand,
 * so each test chooses when the helper looks at the tab. One test walks a single tab through the
 * conditions that hold the bubble back and then lets it show, another checks the text alone, and
 * the last moves the sentinel's age across the one-week limit.
 */
#include "browser/onboarding/onboarding_tab_helper.h"

#include <sys/time.h>

#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/test/product_resources_for_testing.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "components/permissions/permission_request_manager.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/common/durezevi_paths.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/first_run/first_run.h"

namespace onboarding {
namespace {

// Members are built before the constructor body runs, so `process_` already has its directory when
// the path override is set.
class OnboardingTabHelperTest : public ZelkoBrowserTestBase {
 protected:
  OnboardingTabHelperTest() {
    EXPECT_TRUE(base::PathService::Override(durezevi::DIR_USER_DATA, process_.user_data_dir()));
    // first_run caches what it learned about the sentinel. Without a reset here and in the
    // destructor, one test's answer could carry over into the next.
    first_run::ResetCachedSentinelDataForTesting();
  }
  ~OnboardingTabHelperTest() override {
    // Windows close and their pending tasks run while the path override, the process and the
    // resources still exist.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    base::PathService::RemoveOverrideForTests(durezevi::DIR_USER_DATA);
    first_run::ResetCachedSentinelDataForTesting();
  }

  PrefService* local_state() { return process_->local_state(); }

  // The window's active tab, showing `url`, with the helper attached.
  content::WebContents* TabShowing(ZelkoBrowser* browser, const GURL& url) {
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    // Commits the URL without a real load, which gives the tab the host that the bubble names and
    // the page whose shields setting is looked up.
    tab->GetPrimaryMainFrame()->DidCommitNavigation(url);
    return tab;
  }

  void Block(content::WebContents* tab, int count) {
    for (int i = 0; i < count; ++i) {
      // Each resource of one call has its own URL: a count of 2 records 0.js and 1.js.
      ZelkoShieldsTabHelper::FromWebContents(tab)->RecordBlockedResource(
          ZelkoShieldsTabHelper::kAdsKind, "https://ads.test/" + std::to_string(i) + ".js");
    }
  }

  void WriteSentinelDaysAgo(int days) {
    const base::FilePath sentinel = process_.user_data_dir().Append("First Run");
    ASSERT_TRUE(base::WriteFile(sentinel, ""));
    // Moves the file's access and modification times into the past; 8 days are 691200 seconds. The
    // cached sentinel data is then dropped so that the next query sees the new time.
    const time_t when = time(nullptr) - days * 24 * 60 * 60;
    struct timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(0, utimes(sentinel.value().c_str(), times));
    first_run::ResetCachedSentinelDataForTesting();
  }

  static const std::string& BubbleOf(Browser* browser) {
    // The cast relies on the windows of these tests being ZelkoBrowserView objects.
    return static_cast<ZelkoBrowserView*>(browser->window())->last_help_bubble_text();
  }

  // Has to stay ahead of `resources_`, whose initializer uses its directory.
  ScopedZelkoBrowserProcess process_;
  // The shipped texts, as the running browser's locale pack has them.
  ScopedProductResourcesForTesting resources_{process_.user_data_dir()};
};

TEST_F(OnboardingTabHelperTest, TheBubbleShowsOnceWhenTheActiveTabHasSomethingBlocked) {
  // On the first run the helper is attached synchronously, so the checks below need not wait for
  // the thread pool.
  ASSERT_TRUE(first_run::IsFirstRun());
  ZelkoBrowser* browser = Open(profile());
  const GURL page("https://news.test/story");
  content::WebContents* tab = TabShowing(browser, page);
  ASSERT_TRUE(OnboardingTabHelper::FromWebContents(tab));
  ASSERT_TRUE(ZelkoShieldsTabHelper::FromWebContents(tab));
  auto* prompts = permissions::PermissionRequestManager::FromWebContents(tab);
  ASSERT_TRUE(prompts);

  // 1. Nothing blocked: nothing shown, the helper stays.
  OnboardingTabHelper::FromWebContents(tab)->DidStopLoading();
  EXPECT_EQ("", BubbleOf(browser));
  ASSERT_TRUE(OnboardingTabHelper::FromWebContents(tab));

  // 2. Blocked, but the site has shields down.
  Block(tab, 2);
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile());
  zelko_shields::SetZelkoShieldsEnabled(map, false, page);
  OnboardingTabHelper::FromWebContents(tab)->DidStopLoading();
  EXPECT_EQ("", BubbleOf(browser));
  // Put back so that the next step is stopped by the prompt alone. Each step undoes its own
  // obstacle in this way.
  zelko_shields::SetZelkoShieldsEnabled(map, true, page);

  // 3. A permission prompt is showing.
  prompts->AddRequest(std::make_unique<permissions::PermissionRequest>());
  OnboardingTabHelper::FromWebContents(tab)->DidStopLoading();
  EXPECT_EQ("", BubbleOf(browser));
  // Ends the request, leaving neither a current nor a pending one to hold the bubble back.
  prompts->FinalizeCurrentRequest(/*granted=*/false);

  // 4. A background tab of the window.
  browser->AddTabAt(GURL(), -1, /*foreground=*/true);
  OnboardingTabHelper::FromWebContents(tab)->DidStopLoading();
  EXPECT_EQ("", BubbleOf(browser));
  browser->tab_strip_model()->ActivateTabAt(0);

  // 5. Shown; the time is kept and the helper goes.
  OnboardingTabHelper::FromWebContents(tab)->DidStopLoading();
  EXPECT_EQ(
      "Shields blocked 2 items on news.test. Select the shields icon to see or change what is "
      "blocked.",
      BubbleOf(browser));
  EXPECT_FALSE(local_state()->GetTime(kLastShieldsIconHighlightTime).is_null());
  EXPECT_FALSE(OnboardingTabHelper::FromWebContents(tab));
  EXPECT_FALSE(CanHighlightZelkoShieldsIcon(local_state()));

  // No later tab gets a helper.
  ZelkoBrowser* second = Open(profile());
  // It is still the first run here, so the stored time alone keeps the helper away:
  // MaybeCreateForWebContents returns at its first check.
  EXPECT_FALSE(OnboardingTabHelper::FromWebContents(TabShowing(second, page)));
}

// The bubble's text is the pack's plural message: one item, many (grouped
// as the locale writes numbers), the host in its place.
TEST_F(OnboardingTabHelperTest, TheBubbleTextIsThePacksPluralMessage) {
  // Without the pack the text would be empty and each case below would fail for a reason of its
  // own.
  ASSERT_TRUE(resources_.loaded());
  struct Case {
    int count;
    const char* host;
    const char* start;
  } cases[] = {
      {1, "one.test", "Shields blocked 1 item on one.test. "},
      {2, "two.test", "Shields blocked 2 items on two.test. "},
      {1234, "many.test", "Shields blocked 1,234 items on many.test. "},
      // A host with a "$" is taken as it is.
      {3, "a$1b.test", "Shields blocked 3 items on a$1b.test. "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(c.start) + "Select the shields icon to see or change what is blocked.",
              ShieldsIconHighlightText(c.count, c.host));
  }
}

TEST_F(OnboardingTabHelperTest, TabsGetTheHelperOnlyInTheFirstWeek) {
  // Two and eight days lie on either side of the seven-day limit.
  struct Case {
    int days_ago;
    bool helper;
  } cases[] = {{2, true}, {8, false}};
  // No bubble is shown in this loop, so the stored time stays null and the sentinel's age alone
  // decides.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days_ago);
    // Has to come before the window opens, because the age is looked up for the tab made with it.
    WriteSentinelDaysAgo(c.days_ago);
    ASSERT_FALSE(first_run::IsFirstRun());
    EXPECT_EQ(c.helper, CanHighlightZelkoShieldsIcon(local_state()));
    ZelkoBrowser* browser = Open(profile());
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    // The sentinel's age is read on the thread pool.
    task_environment_.RunUntilIdle();
    // Before the reply has run the pointer would be null in both cases, and the eight-day case
    // would pass without proving anything.
    EXPECT_EQ(c.helper, OnboardingTabHelper::FromWebContents(tab) != nullptr);
  }
}

}  // namespace
}  // namespace onboarding
