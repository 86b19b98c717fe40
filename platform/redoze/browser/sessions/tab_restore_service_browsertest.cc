// The closed-tab list of a profile, fed and drained through real windows:
// their close commands, the browser list and the tab strips.
#include "components/sessions/core/tab_restore_service.h"

#include <memory>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "components/sessions/core/tab_restore_service_observer.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/sessions/browser_live_tab_context.h"
#include "redoze/browser/sessions/tab_restore_service_factory.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

using sessions::tab_restore::Entry;
using sessions::tab_restore::Tab;
using sessions::tab_restore::Window;

GURL Page(const std::string& name) {
  return GURL("data:text/html,<title>" + name + "</title>" + name);
}

std::string TabPage(const Tab& tab) {
  return tab.current_navigation() ? tab.current_navigation()->virtual_url.spec() : "";
}

std::vector<std::string> StripPages(Browser* browser) {
  std::vector<std::string> pages;
  TabStripModel* model = browser->tab_strip_model();
  for (int i = 0; i < model->count(); ++i) {
    pages.push_back(model->GetWebContentsAt(i)->GetVisibleURL().spec());
  }
  return pages;
}

class ChangeCounter : public sessions::TabRestoreServiceObserver {
 public:
  void TabRestoreServiceChanged(sessions::TabRestoreService*) override { ++changes; }
  int changes = 0;
};

class TabRestoreServiceBrowserTest : public testing::Test {
 protected:
  ~TabRestoreServiceBrowserTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }

  // A shown window with one tab per page (none: a new tab page).
  Browser* NewBrowser(const std::vector<std::string>& pages, Profile* profile = nullptr) {
    Browser* browser = Browser::Create(
        Browser::CreateParams(Browser::TYPE_NORMAL, profile ? profile : &profile_, true));
    if (pages.empty()) {
      browser->AddTabAt(GURL(), -1, true);
    }
    for (const std::string& page : pages) {
      Open(browser, page);
    }
    browser->window()->Show();
    base::RunLoop().RunUntilIdle();
    return browser;
  }

  // Headless tabs commit nothing without a page server; the tab's history
  // takes the page as its loader would.
  static void Open(Browser* browser, const std::string& page) {
    content::WebContents* contents = browser->AddTabAt(Page(page), -1, true);
    contents->GetController().DidCommitMainFrameNavigation(Page(page), 200, false);
  }

  void CloseTabAt(Browser* browser, int index) {
    browser->tab_strip_model()->ActivateTabAt(index);
    ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_CLOSE_TAB));
    base::RunLoop().RunUntilIdle();
  }

  void CloseWindow(Browser* browser) {
    ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_CLOSE_WINDOW));
    base::RunLoop().RunUntilIdle();
  }

  sessions::TabRestoreService* service() { return TabRestoreServiceFactory::GetForProfile(&profile_); }

  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
};

TEST_F(TabRestoreServiceBrowserTest, ClosedTabComesBackAtItsPlace) {
  Browser* browser = NewBrowser({"a", "b", "c"});
  EXPECT_FALSE(browser->command_controller()->IsCommandEnabled(IDC_RESTORE_TAB));
  ChangeCounter counter;
  service()->AddObserver(&counter);
  CloseTabAt(browser, 1);
  ASSERT_EQ(1u, service()->entries().size());
  EXPECT_EQ(1, counter.changes);
  const Entry& entry = *service()->entries().front();
  ASSERT_EQ(sessions::tab_restore::TAB, entry.type);
  const auto& tab = static_cast<const Tab&>(entry);
  EXPECT_EQ(Page("b").spec(), TabPage(tab));
  EXPECT_EQ(1, tab.tabstrip_index);
  EXPECT_EQ(browser->session_id(), tab.browser_id.id());
  EXPECT_TRUE(browser->command_controller()->IsCommandEnabled(IDC_RESTORE_TAB));

  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_RESTORE_TAB));
  EXPECT_EQ((std::vector<std::string>{Page("a").spec(), Page("b").spec(), Page("c").spec()}),
            StripPages(browser));
  EXPECT_EQ(1, browser->tab_strip_model()->active_index());
  EXPECT_TRUE(service()->entries().empty());
  EXPECT_EQ(2, counter.changes);
  // An empty list: the command is off and restoring does nothing.
  EXPECT_FALSE(browser->command_controller()->IsCommandEnabled(IDC_RESTORE_TAB));
  EXPECT_TRUE(service()->RestoreMostRecentEntry(BrowserLiveTabContext::FromBrowser(browser)).empty());
  service()->RemoveObserver(&counter);
}

TEST_F(TabRestoreServiceBrowserTest, NewTabPagesAreNotRemembered) {
  Browser* browser = NewBrowser({"a"});
  browser->AddTabAt(GURL(), -1, true);
  CloseTabAt(browser, 1);
  EXPECT_TRUE(service()->entries().empty());
  // A window of new tab pages leaves nothing either.
  Browser* empty = NewBrowser({});
  empty->AddTabAt(GURL(), -1, true);
  CloseWindow(empty);
  EXPECT_TRUE(service()->entries().empty());
}

TEST_F(TabRestoreServiceBrowserTest, ClosedWindowIsOneEntryAndReopensWhole) {
  NewBrowser({"keep"});
  Browser* browser = NewBrowser({"a", "b"});
  browser->AddTabAt(GURL(), -1, true);
  browser->tab_strip_model()->SetTabPinned(0, true);
  browser->tab_strip_model()->ActivateTabAt(1);
  const int old_id = browser->session_id();
  CloseWindow(browser);
  // The window's tabs are inside its entry, not entries of their own.
  ASSERT_EQ(1u, service()->entries().size());
  const Entry& entry = *service()->entries().front();
  ASSERT_EQ(sessions::tab_restore::WINDOW, entry.type);
  const auto& window = static_cast<const Window&>(entry);
  ASSERT_EQ(2u, window.tabs.size());
  EXPECT_EQ(1, window.selected_tab_index);
  EXPECT_TRUE(window.tabs[0]->pinned);
  EXPECT_EQ(old_id, window.tabs[1]->browser_id.id());

  Browser* keep = BrowserList::GetInstance()->browsers().front();
  ASSERT_TRUE(keep->command_controller()->ExecuteCommand(IDC_RESTORE_TAB));
  ASSERT_EQ(2u, BrowserList::GetInstance()->size());
  Browser* reopened = BrowserList::GetInstance()->browsers().back();
  ASSERT_NE(keep, reopened);
  EXPECT_TRUE(reopened->window()->IsVisible());
  EXPECT_EQ((std::vector<std::string>{Page("a").spec(), Page("b").spec()}), StripPages(reopened));
  EXPECT_EQ(1, reopened->tab_strip_model()->active_index());
  EXPECT_TRUE(reopened->tab_strip_model()->IsTabPinned(0));
  EXPECT_TRUE(service()->entries().empty());
}

TEST_F(TabRestoreServiceBrowserTest, OneTabOfAClosedWindowRestoresOnItsOwn) {
  Browser* keep = NewBrowser({"keep"});
  Browser* browser = NewBrowser({"a", "b", "c"});
  CloseWindow(browser);
  const auto& window = static_cast<const Window&>(*service()->entries().front());
  const sessions::SessionID b = window.tabs[1]->id;
  const sessions::SessionID window_id = window.id;
  // Its window is gone: the tab opens in the window the user is in.
  std::vector<sessions::LiveTab*> restored = service()->RestoreEntryById(
      BrowserLiveTabContext::FromBrowser(keep), b, sessions::RestoreDisposition::kUnknown);
  EXPECT_EQ(1u, restored.size());
  EXPECT_EQ((std::vector<std::string>{Page("keep").spec(), Page("b").spec()}), StripPages(keep));
  ASSERT_EQ(1u, service()->entries().size());
  const auto& rest = static_cast<const Window&>(*service()->entries().front());
  EXPECT_EQ(window_id, rest.id);
  ASSERT_EQ(2u, rest.tabs.size());
  EXPECT_EQ(Page("c").spec(), TabPage(*rest.tabs[1]));
  EXPECT_EQ(1, rest.selected_tab_index);
  // An id the list does not hold restores nothing.
  EXPECT_TRUE(service()
                  ->RestoreEntryById(BrowserLiveTabContext::FromBrowser(keep),
                                     sessions::SessionID::NewUnique(),
                                     sessions::RestoreDisposition::kUnknown)
                  .empty());
}

TEST_F(TabRestoreServiceBrowserTest, LoneTabWindowBecomesATabEntry) {
  struct Case {
    const char* name;
    sessions::RestoreDisposition disposition;
    bool into_current_window;
  } cases[] = {
      {"where it was: the current window", sessions::RestoreDisposition::kUnknown, true},
      {"a new window", sessions::RestoreDisposition::kNewWindow, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Browser* keep = NewBrowser({"keep"});
    CloseWindow(NewBrowser({"lone"}));
    ASSERT_EQ(1u, service()->entries().size());
    ASSERT_EQ(sessions::tab_restore::TAB, service()->entries().front()->type);
    service()->RestoreEntryById(BrowserLiveTabContext::FromBrowser(keep),
                                service()->entries().front()->id, c.disposition);
    EXPECT_EQ(c.into_current_window ? 1u : 2u, BrowserList::GetInstance()->size());
    Browser* target = BrowserList::GetInstance()->browsers().back();
    EXPECT_EQ(Page("lone").spec(), StripPages(target).back());
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    service()->ClearEntries();
  }
}

TEST_F(TabRestoreServiceBrowserTest, ListKeepsTheNewestEntries) {
  Browser* browser = NewBrowser({"first"});
  for (int i = 0; i < 30; ++i) {
    Open(browser, "p" + std::to_string(i));
  }
  base::RunLoop().RunUntilIdle();
  while (browser->tab_strip_model()->count() > 1) {
    CloseTabAt(browser, browser->tab_strip_model()->count() - 1);
  }
  ASSERT_EQ(sessions::TabRestoreService::kMaxEntries, service()->entries().size());
  // Newest first: p0 closed last; p24..p29 closed first fell off.
  EXPECT_EQ(Page("p0").spec(), TabPage(static_cast<const Tab&>(*service()->entries().front())));
  EXPECT_EQ(Page("p24").spec(), TabPage(static_cast<const Tab&>(*service()->entries().back())));
}

TEST_F(TabRestoreServiceBrowserTest, OffTheRecordWindowsKeepNoClosedTabs) {
  Profile* otr = profile_.GetPrimaryOTRProfile(/*create_if_needed=*/true);
  EXPECT_EQ(nullptr, TabRestoreServiceFactory::GetForProfile(otr));
  Browser* incognito = NewBrowser({"secret", "other"}, otr);
  CloseTabAt(incognito, 0);
  EXPECT_FALSE(incognito->command_controller()->IsCommandEnabled(IDC_RESTORE_TAB));
  CloseWindow(incognito);
  EXPECT_TRUE(service()->entries().empty());
}

}  // namespace
