// The main menu's history submenu in the product's windows: closed tabs and
// windows of the profile as the real close paths record them, their
// restoring, the other devices' tabs with the extra synced-tabs entry, and
// the delete-data item.
#include "browser/ui/toolbar/zelko_recent_tabs_sub_menu_model.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/test/zelko_process_windows_test_base.h"
#include "browser/ui/toolbar/app_menu_test_util.h"
#include "browser/ui/toolbar/zelko_app_menu_model.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/toolbar/app_menu_model.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/events/event_constants.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "ui/views/controls/menu/menu_view.h"

namespace {

// Flattens a menu into one list with "--" for each separator, so a single comparison covers the
// labels, their order and the grouping.
std::vector<std::u16string> Labels(const ui::MenuModel& model) {
  std::vector<std::u16string> labels;
  for (size_t i = 0; i < model.GetItemCount(); ++i) {
    labels.push_back(model.GetTypeAt(i) == ui::MenuModel::TYPE_SEPARATOR ? u"--"
                                                                         : model.GetLabelAt(i));
  }
  return labels;
}

// Lists the addresses in strip order. It uses the visible URL, so a tab that is still loading is
// listed too.
std::vector<std::string> StripPages(Browser* browser) {
  std::vector<std::string> pages;
  for (int i = 0; i < browser->tab_strip_model()->count(); ++i) {
    pages.push_back(browser->tab_strip_model()->GetWebContentsAt(i)->GetVisibleURL().spec());
  }
  return pages;
}

// Other devices' open tabs as sync would hand them over.
class DeviceSessions : public sessions::OpenTabsUIDelegate {
 public:
  // Adds a device with a single window. Tab i is i minutes old, so tab 0 is the newest, and
  // `age_minutes` decides where the device stands among the others. With `tabs` at 0 the window
  // stays empty.
  void AddDevice(const std::string& name, int tabs, int age_minutes) {
    auto session = std::make_unique<sessions::SyncedSession>();
    session->session_tag = "tag-" + name;
    session->session_name = name;
    session->modified_time = base::Time::Now() - base::Minutes(age_minutes);
    auto window = std::make_unique<sessions::SessionWindow>();
    for (int i = 0; i < tabs; ++i) {
      auto tab = std::make_unique<sessions::SessionTab>();
      tab->tab_id = sessions::SessionID::NewUnique();
      tab->timestamp = base::Time::Now() - base::Minutes(i);
      tab->navigations.push_back(
          {0, GURL("https://" + name + ".test/" + std::to_string(i)),
           base::UTF8ToUTF16(name + " " + std::to_string(i))});
      window->tabs.push_back(std::move(tab));
    }
    session->windows.push_back(std::move(window));
    sessions_.push_back(std::move(session));
  }
  // Returns the devices in the order they were added, not by age. The pointers stay owned by this
  // object and are good only while it lives.
  std::vector<const sessions::SyncedSession*> GetAllForeignSessions() const override {
    std::vector<const sessions::SyncedSession*> all;
    for (const auto& s : sessions_) {
      all.push_back(s.get());
    }
    return all;
  }

 private:
  std::vector<std::unique_ptr<sessions::SyncedSession>> sessions_;
};

// Puts a DeviceSessions in the place of real sync data and makes Build() public, so that a test
// can rebuild the menu. The devices are not owned and must outlive the model; the tests declare
// them first for that reason.
class SyncedRecentTabsSubMenuModel : public ZelkoRecentTabsSubMenuModel {
 public:
  SyncedRecentTabsSubMenuModel(Browser* browser, const DeviceSessions* devices)
      : ZelkoRecentTabsSubMenuModel(nullptr, browser), devices_(devices) {}
  using RecentTabsSubMenuModel::Build;

 protected:
  const sessions::OpenTabsUIDelegate* GetOpenTabsUIDelegate() const override { return devices_; }

 private:
  const DeviceSessions* const devices_;
};

class ZelkoRecentTabsSubMenuModelTest : public ZelkoProcessWindowsTestBase {
 protected:
  static ToolbarView* ToolbarOf(Browser* browser) { return app_menu_test::ToolbarOf(browser); }
  static void PressMenuButton(Browser* browser) { app_menu_test::PressMenuButton(browser); }
  // A tab at `url`, committed as the loader would once the page answered
  // (nothing serves these addresses).
  static content::WebContents* AddCommittedTab(Browser* browser, const GURL& url) {
    content::WebContents* contents = browser->AddTabAt(url, -1, true);
    contents->GetController().DidCommitMainFrameNavigation(url, 200, false);
    return contents;
  }
  // Each tab is added in the foreground, so the last address ends up active. The window is shown
  // only once its tabs are in.
  Browser* OpenCommitted(const std::vector<std::string>& urls) {
    Browser* browser = Browser::Create(Browser::CreateParams(profile(), /*user_gesture=*/true));
    for (const std::string& url : urls) {
      AddCommittedTab(browser, GURL(url));
    }
    browser->window()->Show();
    return browser;
  }
  static void CloseActiveTab(Browser* browser) {
    ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_CLOSE_TAB));
  }
  // Gives the first match. A missing label gives the number of items, so callers test for presence
  // with "less than GetItemCount()" and for absence with equality.
  static size_t IndexOfLabel(const ui::MenuModel& model, const std::u16string& label) {
    const std::vector<std::u16string> labels = Labels(model);
    return static_cast<size_t>(std::find(labels.begin(), labels.end(), label) - labels.begin());
  }
};

// Closes a tab and then a whole window, checks how the submenu lists them, and restores both from
// there. After each restore the same submenu object must show the shorter list without being
// opened again.
TEST_F(ZelkoRecentTabsSubMenuModelTest, ClosedTabsAndWindowsAreListedAndComeBack) {
  // Windows of several tabs close without asking here.
  profile()->GetPrefs()->SetBoolean("zelko.enable_window_closing_confirm", false);
  Browser* browser =
      OpenCommitted({"http://127.0.0.1:9/a", "http://127.0.0.1:9/b", "http://127.0.0.1:9/c"});
  // The middle tab is chosen on purpose: when it comes back, its old place can be told apart from
  // the end of the strip.
  browser->tab_strip_model()->ActivateTabAt(1);
  CloseActiveTab(browser);
  Browser* other = OpenCommitted({"http://127.0.0.1:9/d", "http://127.0.0.1:9/e"});
  ASSERT_TRUE(other->command_controller()->ExecuteCommand(IDC_CLOSE_WINDOW));
  // Runs what closing the window left to posted tasks before the menu reads the closed entries.
  task_environment_.RunUntilIdle();

  PressMenuButton(browser);
  AppMenuButton* menu_button = ToolbarOf(browser)->app_menu();
  ASSERT_TRUE(menu_button->IsMenuShowing());
  AppMenuModel* menu = menu_button->menu_model();
  const size_t history_index = *menu->GetIndexOfCommandId(IDC_RECENT_TABS_MENU);
  auto* history = dynamic_cast<ZelkoRecentTabsSubMenuModel*>(menu->GetSubmenuModelAt(history_index));
  ASSERT_TRUE(history);
  // The menu's accessor and the submenu under the history row must be one and the same object.
  EXPECT_EQ(history, menu->recent_tabs_sub_menu_model());
  // Newest first: the window, then the tab; no other devices (no sync).
  EXPECT_EQ((std::vector<std::u16string>{u"History", u"Delete browsing data…", u"--", u"2 tabs",
                                         u"http://127.0.0.1:9/b", u"--",
                                         u"No tabs from other devices"}),
            Labels(*history));
  // Indices follow the list above: row 3 is the closed window, row 4 the closed tab, and row 6 the
  // notice about other devices, which can't be chosen.
  EXPECT_FALSE(history->IsEnabledAt(6));
  EXPECT_TRUE(history->IsEnabledAt(4));
  // A closed window is a submenu: the restore row first, then a separator, then its tabs one by
  // one.
  const ui::MenuModel* window_menu = history->GetSubmenuModelAt(3);
  ASSERT_TRUE(window_menu);
  EXPECT_EQ((std::vector<std::u16string>{u"Restore window", u"--", u"http://127.0.0.1:9/d",
                                         u"http://127.0.0.1:9/e"}),
            Labels(*window_menu));

  // The submenu beside its row, drawn on its own.
  views::MenuRunner* runner = menu_button->app_menu()->menu_runner();
  views::MenuView* top = runner->GetMenuViewAt(0);
  // The row index in the model is also the item's index in the menu view. The submenu then becomes
  // view and widget 1.
  runner->OnSubmenuRequested(top, top->GetItems()[history_index]);
  ASSERT_EQ(2u, runner->GetMenuWidgets().size());
  EXPECT_EQ(history, runner->GetMenuViewAt(1)->model());
  std::unique_ptr<gfx::Canvas> drawn = runner->GetMenuWidgets()[1]->Paint();
  ASSERT_TRUE(drawn);
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  ASSERT_TRUE(drawn->WriteToPng(dir.AppendASCII("app_menu_recent_tabs_submenu.png")));

  // The closed tab comes back where it was.
  history->ActivatedAt(4, 0);
  // Row 4 was the tab for /b. It returns to index 1, between its old neighbours, and not to the
  // end.
  EXPECT_EQ((std::vector<std::string>{"http://127.0.0.1:9/a", "http://127.0.0.1:9/b",
                                      "http://127.0.0.1:9/c"}),
            StripPages(browser));
  // The list changed: the submenu follows it.
  EXPECT_EQ((std::vector<std::u16string>{u"History", u"Delete browsing data…", u"--", u"2 tabs",
                                         u"--", u"No tabs from other devices"}),
            Labels(*history));
  // The window comes back whole, in a window of its own.
  const_cast<ui::MenuModel*>(history->GetSubmenuModelAt(3))->ActivatedAt(0, 0);
  // Row 0 of the window's submenu restores it with both tabs in one step, so there are now two
  // windows.
  ASSERT_EQ(2u, BrowserList::GetInstance()->size());
  // The window opened last stands at the end of the list.
  Browser* reopened = BrowserList::GetInstance()->browsers().back();
  EXPECT_EQ((std::vector<std::string>{"http://127.0.0.1:9/d", "http://127.0.0.1:9/e"}),
            StripPages(reopened));
  // With nothing closed left to restore, the closed entries go together with their separator.
  EXPECT_EQ((std::vector<std::u16string>{u"History", u"Delete browsing data…", u"--",
                                         u"No tabs from other devices"}),
            Labels(*history));
}

// Covers the limit of eight tabs from both sides, the content of the extra entry, and what
// choosing it does in a window that does not show the page yet and in one that does.
TEST_F(ZelkoRecentTabsSubMenuModelTest, DevicesWithManyTabsEndWithTheSyncedTabsEntry) {
  Browser* browser = OpenCommitted({"http://127.0.0.1:9/a"});
  DeviceSessions devices;
  devices.AddDevice("eight", 8, 1);
  devices.AddDevice("nine", 9, 2);
  // The newest device of the four, so it would come first if a device without tabs were listed at
  // all.
  devices.AddDevice("empty", 0, 0);
  devices.AddDevice("twelve", 12, 3);
  SyncedRecentTabsSubMenuModel model(browser, &devices);
  model.Init();
  // Row 0 is the plain history item and has no submenu; only device rows and closed windows have
  // one.
  EXPECT_EQ(nullptr, model.GetSubmenuModelAt(0));

  const struct {
    const char* device;
    // The extra entry comes on top of the device's tabs and replaces none: nine tabs make 9 + 1 =
    // 10 items, twelve make 13, and eight stay 8.
    size_t items;
    bool extra;
  } cases[] = {
      {"eight", 8, false},
      {"nine", 10, true},
      {"twelve", 13, true},
  };
  // Building the menus has already created the stub, because two devices are over the limit.
  const sessions::SessionTab* stub = model.stub_tab();
  ASSERT_TRUE(stub);
  EXPECT_EQ(GURL(ZelkoRecentTabsSubMenuModel::kSyncedTabsURL),
            stub->navigations.front().virtual_url);
  EXPECT_EQ(-1, stub->current_navigation_index);
  EXPECT_EQ(-1, stub->tab_visual_index);
  EXPECT_EQ(1u, stub->navigations.size());
  std::vector<int> stub_commands;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    const size_t row = IndexOfLabel(model, base::UTF8ToUTF16(c.device));
    // IndexOfLabel() answers with the item count for a missing device, so this stops the case
    // before a row is read that isn't there.
    ASSERT_LT(row, model.GetItemCount());
    const ui::MenuModel* device = model.GetSubmenuModelAt(row);
    ASSERT_TRUE(device);
    ASSERT_EQ(c.items, device->GetItemCount());
    // The extra entry must be the last item. Its command is looked up in the outer model, which
    // keeps the tab items of all device submenus.
    const int last = device->GetCommandIdAt(device->GetItemCount() - 1);
    const RecentTabsSubMenuModel::TabItem* item = model.GetTabItem(last);
    ASSERT_TRUE(item);
    // For "eight" the last item is an ordinary tab recorded under the device's own tag.
    EXPECT_EQ(c.extra, item->session_tag == ZelkoRecentTabsSubMenuModel::kStubSessionTag);
    if (c.extra) {
      EXPECT_EQ(GURL(ZelkoRecentTabsSubMenuModel::kSyncedTabsURL), item->url);
      stub_commands.push_back(last);
    }
  }
  // The device without tabs takes no row; the rest stand newest first.
  EXPECT_EQ(model.GetItemCount(), IndexOfLabel(model, u"empty"));
  // The ages of 1, 2 and 3 minutes decide this order.
  EXPECT_LT(IndexOfLabel(model, u"eight"), IndexOfLabel(model, u"nine"));
  EXPECT_LT(IndexOfLabel(model, u"nine"), IndexOfLabel(model, u"twelve"));
  // A rebuild keeps the one stub.
  model.Build();
  // Compares pointers: a stub made anew would have other ids and leave earlier references hanging.
  EXPECT_EQ(stub, model.stub_tab());

  // The extra entry, even with the new-window modifier, opens the page once
  // in this window; the second choice finds it there.
  stub_commands.clear();
  // The commands are collected again because the rebuild replaced the device submenus they were
  // read from.
  for (const char* name : {"nine", "twelve"}) {
    const ui::MenuModel* device = model.GetSubmenuModelAt(IndexOfLabel(model, base::UTF8ToUTF16(name)));
    stub_commands.push_back(device->GetCommandIdAt(device->GetItemCount() - 1));
  }
  model.ExecuteCommand(stub_commands[0], ui::EF_SHIFT_DOWN);
  // Still one window although Shift was held: the modifiers do not count for this entry.
  ASSERT_EQ(1u, BrowserList::GetInstance()->size());
  ASSERT_EQ(2, browser->tab_strip_model()->count());
  EXPECT_EQ(1, browser->tab_strip_model()->active_index());
  // The page answers in that tab; the other device's entry finds it.
  content::WebContents* synced = browser->tab_strip_model()->GetWebContentsAt(1);
  synced->GetController().DidCommitMainFrameNavigation(
      GURL(ZelkoRecentTabsSubMenuModel::kSyncedTabsURL), 200, false);
  // Moves away from the page first, so that the active index of 1 below proves a switch to it.
  browser->tab_strip_model()->ActivateTabAt(0);
  model.ExecuteCommand(stub_commands[1], ui::EF_CONTROL_DOWN);
  // The entry of the other device has found the page already open, so no third tab appears.
  EXPECT_EQ(2, browser->tab_strip_model()->count());
  EXPECT_EQ(1, browser->tab_strip_model()->active_index());

  // Any other device tab opens as the platform opens it: a new tab here.
  const ui::MenuModel* eight = model.GetSubmenuModelAt(IndexOfLabel(model, u"eight"));
  model.ExecuteCommand(eight->GetCommandIdAt(0), 0);
  EXPECT_EQ(3, browser->tab_strip_model()->count());
  EXPECT_EQ("https://eight.test/0", StripPages(browser).back());
}

// In a window whose only tab is a new tab page, the entry must use that tab and not add one beside
// it.
TEST_F(ZelkoRecentTabsSubMenuModelTest, SyncedTabsEntryTakesOverANewTabPage) {
  Browser* browser = OpenCommitted({"redoze://newtab/"});
  DeviceSessions devices;
  devices.AddDevice("nine", 9, 1);
  SyncedRecentTabsSubMenuModel model(browser, &devices);
  model.Init();
  const ui::MenuModel* device = model.GetSubmenuModelAt(IndexOfLabel(model, u"nine"));
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  // The nine tabs take the indices 0 to 8, so 9 is the extra entry. The middle button would
  // normally ask for another tab and is ignored here.
  model.ExecuteCommand(device->GetCommandIdAt(9), ui::EF_MIDDLE_MOUSE_BUTTON);
  ASSERT_EQ(1, browser->tab_strip_model()->count());
  // The same WebContents as before: the tab was reused, not closed and replaced.
  EXPECT_EQ(tab, browser->tab_strip_model()->GetActiveWebContents());
}

// Uses the product's model without any devices and checks the outcome in the window: choosing the
// item runs the window's own command, which opens the page in a second tab.
TEST_F(ZelkoRecentTabsSubMenuModelTest, DeleteBrowsingDataGoesToTheWindowsCommands) {
  Browser* browser = OpenCommitted({"http://127.0.0.1:9/a"});
  ZelkoRecentTabsSubMenuModel model(nullptr, browser);
  model.Init();
  model.ActivatedAt(*model.GetIndexOfCommandId(IDC_CLEAR_BROWSING_DATA), 0);
  ASSERT_EQ(2, browser->tab_strip_model()->count());
  // Only the path is compared, so the test does not depend on the scheme or host the page is
  // opened under.
  EXPECT_EQ("/clearBrowserData", browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL().path());
}

}  // namespace
