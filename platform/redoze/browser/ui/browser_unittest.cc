#include "redoze/browser/ui/browser.h"

#include <memory>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"

namespace {

class BrowserTest : public testing::Test {
 protected:
  ~BrowserTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }

  Browser* NewBrowser(Browser::Type type = Browser::TYPE_NORMAL, Profile* profile = nullptr) {
    Browser* browser = Browser::Create(
        Browser::CreateParams(type, profile ? profile : &profile_, /*user_gesture=*/true));
    browser->AddTabAt(GURL(), -1, /*foreground=*/true);
    browser->window()->Show();
    return browser;
  }

  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
};

TEST_F(BrowserTest, ClosingTheLastTabClosesAPlatformWindow) {
  Browser* browser = NewBrowser();
  ASSERT_EQ(1u, BrowserList::GetInstance()->size());
  EXPECT_EQ(GURL("redoze://newtab/"),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
  base::WeakPtr<Browser> weak = browser->AsWeakPtr();
  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_CLOSE_TAB));
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
  // Destroyed once the caller's stack has unwound.
  EXPECT_TRUE(weak);
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(weak);
}

TEST_F(BrowserTest, TabCommandsFollowTheTabStrip) {
  Browser* browser = NewBrowser();
  CommandUpdater* commands = browser->command_updater();
  EXPECT_FALSE(commands->IsCommandEnabled(IDC_SELECT_NEXT_TAB));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_NEW_TAB));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_NEW_TAB));
  TabStripModel* tabs = browser->tab_strip_model();
  EXPECT_EQ(3, tabs->count());
  EXPECT_EQ(2, tabs->active_index());
  EXPECT_TRUE(commands->IsCommandEnabled(IDC_SELECT_NEXT_TAB));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_SELECT_NEXT_TAB));
  EXPECT_EQ(0, tabs->active_index());
  ASSERT_TRUE(commands->ExecuteCommand(IDC_WINDOW_PIN_TAB));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_SELECT_LAST_TAB));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_MOVE_TAB_PREVIOUS));
  EXPECT_EQ(1, tabs->active_index());
  EXPECT_TRUE(tabs->IsTabPinned(0));
  // The pinned part keeps the moved tab out.
  ASSERT_TRUE(commands->ExecuteCommand(IDC_MOVE_TAB_PREVIOUS));
  EXPECT_EQ(1, tabs->active_index());
  // An id the window never registered does not run.
  EXPECT_FALSE(commands->SupportsCommand(12345));
  EXPECT_FALSE(commands->ExecuteCommand(12345));
}

TEST_F(BrowserTest, NewWindowCommandsOpenWindowsOfTheRightProfile) {
  Browser* browser = NewBrowser();
  ASSERT_TRUE(browser->command_updater()->ExecuteCommand(IDC_NEW_INCOGNITO_WINDOW));
  Browser* incognito = BrowserList::GetInstance()->GetLastActive();
  ASSERT_NE(browser, incognito);
  EXPECT_TRUE(incognito->profile()->IsIncognitoProfile());
  EXPECT_EQ(1, incognito->tab_strip_model()->count());
  // A new window from a private one is a window of the regular profile.
  ASSERT_TRUE(incognito->command_updater()->ExecuteCommand(IDC_NEW_WINDOW));
  EXPECT_EQ(&profile_, BrowserList::GetInstance()->GetLastActive()->profile());
  EXPECT_EQ(3u, BrowserList::GetInstance()->size());
  EXPECT_EQ(BrowserList::GetInstance()->GetLastActive(),
            BrowserList::GetInstance()->GetBrowsersOrderedByActivation().front());
}

TEST_F(BrowserTest, GuestWindowsOpenNoPrivateWindows) {
  std::unique_ptr<TestingProfile> guest =
      TestingProfile::Builder().SetKind(Profile::Kind::kGuest).Build();
  Browser* browser = NewBrowser(Browser::TYPE_NORMAL, guest.get());
  EXPECT_TRUE(browser->command_updater()->SupportsCommand(IDC_NEW_INCOGNITO_WINDOW));
  EXPECT_FALSE(browser->command_updater()->IsCommandEnabled(IDC_NEW_INCOGNITO_WINDOW));
  BrowserList::GetInstance()->CloseAllBrowsersNow();
  base::RunLoop().RunUntilIdle();
}

TEST_F(BrowserTest, SingletonPagesReuseTheirTabOrANewTabPage) {
  Browser* browser = NewBrowser();
  TabStripModel* tabs = browser->tab_strip_model();
  ASSERT_TRUE(browser->command_updater()->ExecuteCommand(IDC_SHOW_HISTORY));
  // The new tab page was navigated, not a second tab opened.
  EXPECT_EQ(1, tabs->count());
  EXPECT_EQ(GURL("redoze://history/"), tabs->GetActiveWebContents()->GetVisibleURL());
  ASSERT_TRUE(browser->command_updater()->ExecuteCommand(IDC_OPTIONS));
  EXPECT_EQ(2, tabs->count());
  ASSERT_TRUE(browser->command_updater()->ExecuteCommand(IDC_SHOW_HISTORY));
  EXPECT_EQ(2, tabs->count());
  EXPECT_EQ(0, tabs->active_index());
}

}  // namespace
