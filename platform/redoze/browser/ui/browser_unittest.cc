/*
 * Tests windows end to end on real Browser, BrowserList and TabStripModel objects: closing, tab
 * and window commands, singleton pages, the search for a profile's window, and the sign-in tab.
 * Commands run through the window's own updater or controller, and the results are read back from
 * the tab strip and the list. The list is shared by the whole process, so the fixture empties it
 * after each test. Windows must be gone before the profile they use, which is why tests with a
 * profile of their own close everything themselves.
 */
#include "redoze/browser/ui/browser.h"

#include <memory>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/signin_view_controller.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"

namespace {

class BrowserTest : public testing::Test {
 protected:
  // The body runs before the members are destroyed, so the windows go while the profile and the
  // task environment still exist. The idle run then carries out the deletions posted for windows
  // that a test closed on its own.
  ~BrowserTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }

  // Uses the fixture's profile when none is given. The empty URL opens the new tab page, as the
  // first test checks, so each window starts with one tab.
  Browser* NewBrowser(Browser::Type type = Browser::TYPE_NORMAL, Profile* profile = nullptr) {
    Browser* browser = Browser::Create(
        Browser::CreateParams(type, profile ? profile : &profile_, /*user_gesture=*/true));
    browser->AddTabAt(GURL(), -1, /*foreground=*/true);
    browser->window()->Show();
    return browser;
  }

  // Declared before the profile so that it is created first and destroyed last, and task runners
  // exist for the profile's whole life.
  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
};

TEST_F(BrowserTest, ClosingTheLastTabClosesAPlatformWindow) {
  Browser* browser = NewBrowser();
  ASSERT_EQ(1u, BrowserList::GetInstance()->size());
  EXPECT_EQ(GURL("redoze://newtab/"),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
  base::WeakPtr<Browser> weak = browser->AsWeakPtr();
  // Closing the only tab closes the window during this call. The list is empty at once, while the
  // object lives on until the task posted by RemoveBrowser runs, which is why the weak pointer is
  // checked on both sides of the idle run.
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
  // With one tab there is no next tab to select; the command becomes enabled once more tabs are
  // added.
  EXPECT_FALSE(commands->IsCommandEnabled(IDC_SELECT_NEXT_TAB));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_NEW_TAB));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_NEW_TAB));
  TabStripModel* tabs = browser->tab_strip_model();
  EXPECT_EQ(3, tabs->count());
  EXPECT_EQ(2, tabs->active_index());
  EXPECT_TRUE(commands->IsCommandEnabled(IDC_SELECT_NEXT_TAB));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_SELECT_NEXT_TAB));
  // Selecting the next tab wraps round: from index 2 of three tabs it goes to 0.
  EXPECT_EQ(0, tabs->active_index());
  ASSERT_TRUE(commands->ExecuteCommand(IDC_WINDOW_PIN_TAB));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_SELECT_LAST_TAB));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_MOVE_TAB_PREVIOUS));
  // The last tab, at index 2, moved one place left; the tab pinned above still holds index 0.
  EXPECT_EQ(1, tabs->active_index());
  EXPECT_TRUE(tabs->IsTabPinned(0));
  // The pinned part keeps the moved tab out.
  ASSERT_TRUE(commands->ExecuteCommand(IDC_MOVE_TAB_PREVIOUS));
  // ExecuteCommand returned true although the tab stayed put: the result says that the command
  // ran, not that it changed anything.
  EXPECT_EQ(1, tabs->active_index());
  // An id the window never registered does not run.
  EXPECT_FALSE(commands->SupportsCommand(12345));
  EXPECT_FALSE(commands->ExecuteCommand(12345));
}

TEST_F(BrowserTest, NewWindowCommandsOpenWindowsOfTheRightProfile) {
  Browser* browser = NewBrowser();
  ASSERT_TRUE(browser->command_updater()->ExecuteCommand(IDC_NEW_INCOGNITO_WINDOW));
  // The new window can be fetched this way because AddBrowser puts it at the end of the activation
  // order.
  Browser* incognito = BrowserList::GetInstance()->GetLastActive();
  ASSERT_NE(browser, incognito);
  EXPECT_TRUE(incognito->profile()->IsIncognitoProfile());
  EXPECT_EQ(1, incognito->tab_strip_model()->count());
  // A new window from a private one is a window of the regular profile.
  ASSERT_TRUE(incognito->command_updater()->ExecuteCommand(IDC_NEW_WINDOW));
  EXPECT_EQ(&profile_, BrowserList::GetInstance()->GetLastActive()->profile());
  // The first window, the private one and the regular one opened from it.
  EXPECT_EQ(3u, BrowserList::GetInstance()->size());
  EXPECT_EQ(BrowserList::GetInstance()->GetLastActive(),
            BrowserList::GetInstance()->GetBrowsersOrderedByActivation().front());
}

TEST_F(BrowserTest, GuestWindowsOpenNoPrivateWindows) {
  std::unique_ptr<TestingProfile> guest =
      TestingProfile::Builder().SetKind(Profile::Kind::kGuest).Build();
  Browser* browser = NewBrowser(Browser::TYPE_NORMAL, guest.get());
  // Supported but disabled: the window registers the command and turns it off for a guest profile,
  // unlike an unknown id, which is not supported at all.
  EXPECT_TRUE(browser->command_updater()->SupportsCommand(IDC_NEW_INCOGNITO_WINDOW));
  EXPECT_FALSE(browser->command_updater()->IsCommandEnabled(IDC_NEW_INCOGNITO_WINDOW));
  // The guest profile is a local and dies at the end of this body, before the fixture's destructor
  // runs, so its window has to be closed here.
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
  // The active tab now shows history, not the new tab page, so settings opens a tab of its own.
  EXPECT_EQ(2, tabs->count());
  ASSERT_TRUE(browser->command_updater()->ExecuteCommand(IDC_SHOW_HISTORY));
  EXPECT_EQ(2, tabs->count());
  // History is still open at index 0, so that tab is activated and the count stays at two.
  EXPECT_EQ(0, tabs->active_index());
}

// The tabbed window a profile's requests go to: the last active normal
// window of that very profile that is not closing, else a new one.
TEST_F(BrowserTest, TheLastActiveTabbedWindowOfTheProfileIsFoundOrMade) {
  // Must outlive the window opened for it below, hence the explicit close at the end of the test.
  TestingProfile other;
  EXPECT_EQ(nullptr, FindLastActiveTabbedBrowser(&profile_));
  Browser* first = NewBrowser();
  Browser* second = NewBrowser();
  NewBrowser(Browser::TYPE_POPUP);
  NewBrowser(Browser::TYPE_APP);
  NewBrowser(Browser::TYPE_NORMAL, &other);
  // The pop-up, app and other profile's windows came last; they never count.
  EXPECT_EQ(second, FindLastActiveTabbedBrowser(&profile_));
  // Activation decides, not creation: the older window now comes before the newer one.
  BrowserList::GetInstance()->SetLastActive(first);
  EXPECT_EQ(first, FindLastActiveTabbedBrowser(&profile_));
  EXPECT_EQ(first, FindOrCreateTabbedBrowser(&profile_));
  // Two normal windows, the pop-up, the app window and the other profile's window; finding an
  // existing one created nothing.
  EXPECT_EQ(5u, BrowserList::GetInstance()->size());
  first->CloseWindow();
  second->CloseWindow();
  // The three windows still open do not qualify, by type or by profile, so the search finds
  // nothing and the next call has to create a window.
  EXPECT_EQ(nullptr, FindLastActiveTabbedBrowser(&profile_));
  Browser* made = FindOrCreateTabbedBrowser(&profile_);
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->is_type_normal());
  EXPECT_EQ(&profile_, made->profile());
  EXPECT_EQ(made, FindLastActiveTabbedBrowser(&profile_));
  // The other profile's window goes before its profile.
  BrowserList::GetInstance()->CloseAllBrowsersNow();
  base::RunLoop().RunUntilIdle();
}

TEST_F(BrowserTest, TheSigninViewControllerOpensTheSigninPageInAForegroundTab) {
  Browser* browser = NewBrowser();
  SigninViewController* signin = browser->signin_view_controller();
  ASSERT_TRUE(signin);
  EXPECT_FALSE(signin->last_request());
  const struct {
    int access_point;
    int promo_action;
    const char* email_hint;
    const char* url;
  } kCases[] = {
      {3, 3, "", "redoze://signin/?access_point=3&promo_action=3"},
      {0, 1, "a b&c@example.test",
       "redoze://signin/?access_point=0&promo_action=1&email_hint=a+b%26c%40example.test"},
  };
  // Starts at 1, from NewBrowser. Each case must add a tab of its own, so the count goes to 2 and
  // then 3.
  int tabs = browser->tab_strip_model()->count();
  for (const auto& c : kCases) {
    content::WebContents* tab =
        signin->ShowSignin(static_cast<signin_metrics::AccessPoint>(c.access_point),
                           static_cast<signin_metrics::PromoAction>(c.promo_action), c.email_hint);
    ASSERT_TRUE(tab) << c.url;
    EXPECT_EQ(++tabs, browser->tab_strip_model()->count());
    EXPECT_EQ(tab, browser->tab_strip_model()->GetActiveWebContents());
    EXPECT_EQ(GURL(c.url), tab->GetVisibleURL());
    ASSERT_TRUE(signin->last_request());
    EXPECT_EQ(c.access_point, static_cast<int>(signin->last_request()->access_point));
    EXPECT_EQ(c.promo_action, static_cast<int>(signin->last_request()->promo_action));
    EXPECT_EQ(c.email_hint, signin->last_request()->email_hint);
  }
  // A window on its way out takes no sign-in tab; the request is still seen.
  browser->CloseWindow();
  // The controller can still be called here because the closed window is destroyed only by a
  // posted task, and no task has run since.
  EXPECT_EQ(nullptr, signin->ShowSignin(static_cast<signin_metrics::AccessPoint>(3),
                                        static_cast<signin_metrics::PromoAction>(3), ""));
}

}  // namespace
