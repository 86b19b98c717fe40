// The first window of the installation's first run opens the welcome page
// (after the platform's first-run tabs, of which this build has none);
// later runs, and off-the-record profiles, open the new tab page.
#include "browser/ui/startup/zelko_startup_tab_provider.h"

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/path_service.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/common/durezevi_paths.h"
#include "redoze/browser/first_run/first_run.h"
#include "redoze/browser/ui/startup/startup_browser_creator.h"

namespace {

class FirstRunTabsTest : public ZelkoBrowserTestBase {
 protected:
  void SetUp() override {
    ASSERT_TRUE(user_data_.CreateUniqueTempDir());
    ASSERT_TRUE(base::PathService::Override(durezevi::DIR_USER_DATA, user_data_.GetPath()));
    first_run::ResetCachedSentinelDataForTesting();
  }
  void TearDown() override {
    base::PathService::RemoveOverrideForTests(durezevi::DIR_USER_DATA);
    first_run::ResetCachedSentinelDataForTesting();
  }
  // The URLs of the tabs of the window start-up opens, in order.
  std::vector<std::string> StartupTabsOf(Profile* profile) {
    Browser* browser = durezevi::OpenStartupBrowser(profile);
    EXPECT_TRUE(browser);
    std::vector<std::string> urls;
    if (!browser) {
      return urls;
    }
    TabStripModel* tabs = browser->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      content::WebContents* tab = tabs->GetWebContentsAt(i);
      urls.push_back((tab == tabs->GetActiveWebContents() ? "*" : "") +
                     tab->GetVisibleURL().spec());
    }
    return urls;
  }

  base::ScopedTempDir user_data_;
};

TEST_F(FirstRunTabsTest, TheFirstRunOpensTheWelcomePageAndLaterRunsDoNot) {
  ASSERT_TRUE(first_run::IsFirstRun());
  EXPECT_EQ(ZelkoStartupTabProvider().GetFirstRunTabs(profile()).size(), 1u);
  EXPECT_EQ(StartupTabsOf(profile()), std::vector<std::string>{"*redoze://welcome/"});
  // An off-the-record first window gets the new tab page.
  const std::vector<std::string> private_tabs = StartupTabsOf(incognito());
  ASSERT_EQ(private_tabs.size(), 1u);
  EXPECT_NE(private_tabs[0], "*redoze://welcome/");

  // The next run: the sentinel is there.
  ASSERT_TRUE(base::WriteFile(user_data_.GetPath().Append("First Run"), ""));
  first_run::ResetCachedSentinelDataForTesting();
  ASSERT_FALSE(first_run::IsFirstRun());
  EXPECT_TRUE(ZelkoStartupTabProvider().GetFirstRunTabs(profile()).empty());
  const std::vector<std::string> later = StartupTabsOf(profile());
  ASSERT_EQ(later.size(), 1u);
  EXPECT_NE(later[0], "*redoze://welcome/");
}

}  // namespace
