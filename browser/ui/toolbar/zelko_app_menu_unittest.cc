// The main menu as the user opens it: a press on the toolbar's menu button
// in a window of the product builds the product's menu for that window,
// shows it under the button, and counts the opening once into the
// process's menu metrics (local state).
#include "browser/ui/toolbar/zelko_app_menu.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "browser/test/zelko_process_windows_test_base.h"
#include "browser/ui/toolbar/app_menu_test_util.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/toolbar/zelko_app_menu_model.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/misc_metrics/daily_value_storage.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "base/debug/crash_logging.h"
#include "base/debug/dump_without_crashing.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/toolbar/recent_tabs_sub_menu_model.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/views/controls/menu/menu_view.h"

namespace {

// Runs against real windows that the base class opens. Counts are read back from local state and
// not from the menu object, so a case checks what was really stored.
class ZelkoAppMenuTest : public ZelkoProcessWindowsTestBase {
 protected:
  static ToolbarView* ToolbarOf(Browser* browser) { return app_menu_test::ToolbarOf(browser); }
  static void PressMenuButton(Browser* browser) { app_menu_test::PressMenuButton(browser); }

  // The openings stored in local state over the last week.
  static uint64_t StoredOpenings() {
    // The storage object is built anew on each call over the same local state, so it reads what
    // the menu has written by then. Cases take a reading first and compare against it, which keeps
    // openings from earlier cases out of the result.
    misc_metrics::DailyValueStorage shown(g_browser_process->local_state(),
                                          "zelko.misc_metrics.menu_shown_storage", 7);
    return shown.GetPeriodSum();
  }

  // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper: the
  // test is marked failed, but the caller carries on with its next line.
  void Draw(Browser* browser, const std::string& name) {
    std::unique_ptr<gfx::Canvas> canvas = DrawWindowWithChildren(browser->window()->GetWidget());
    ASSERT_TRUE(canvas);
    const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
    ASSERT_TRUE(base::CreateDirectory(dir));
    ASSERT_TRUE(canvas->WriteToPng(dir.AppendASCII(name)));
  }
};

TEST_F(ZelkoAppMenuTest, EachPressOpensAFreshProductMenuCountedOnce) {
  Browser* browser = Open(profile());
  AppMenuButton* menu_button = ToolbarOf(browser)->app_menu();
  ASSERT_TRUE(menu_button);
  const uint64_t before = StoredOpenings();

  PressMenuButton(browser);
  ASSERT_TRUE(menu_button->IsMenuShowing());
  EXPECT_EQ(before + 1, StoredOpenings());
  // The cast gives null if the button had built some other model class, so this checks that the
  // product's own model is in use; the menu gets the same check below.
  auto* model = dynamic_cast<ZelkoAppMenuModel*>(menu_button->menu_model());
  ASSERT_TRUE(model);
  auto* menu = dynamic_cast<ZelkoAppMenu*>(menu_button->app_menu());
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->menu_metrics());
  // The menu under the button, its trailing edge on the button's.
  const std::vector<views::Widget*> widgets = menu->menu_runner()->GetMenuWidgets();
  // Just the top level has a widget at this point. A submenu gets one when its row asks for it, as
  // happens further down.
  ASSERT_EQ(1u, widgets.size());
  const gfx::Rect button = ToolbarOf(browser)->app_menu_button()->GetBoundsInScreen();
  EXPECT_EQ(button.bottom(), widgets[0]->GetWindowBoundsInScreen().y());
  EXPECT_EQ(button.right(), widgets[0]->GetWindowBoundsInScreen().right());
  // Compares pointers: the top view must show the very model the button owns, not an equal copy.
  EXPECT_EQ(model, menu->menu_runner()->GetMenuViewAt(0)->model());
  Draw(browser, "app_menu_opened.png");

  // The bookmarks submenu beside its row.
  views::MenuView* top = menu->menu_runner()->GetMenuViewAt(0);
  // The model's row index also picks the matching item in the view, so one number serves both the
  // request and the submenu lookup. The row must exist, as the optional is read without a check.
  const size_t bookmarks_index = *model->GetIndexOfCommandId(IDC_BOOKMARKS_MENU);
  menu->menu_runner()->OnSubmenuRequested(top, top->GetItems()[bookmarks_index]);
  // Widget 0 and view 0 stay the main menu; the submenu is appended as number 1.
  ASSERT_EQ(2u, menu->menu_runner()->GetMenuWidgets().size());
  EXPECT_EQ(model->GetSubmenuModelAt(bookmarks_index),
            menu->menu_runner()->GetMenuViewAt(1)->model());
  // Beside the menu, past the window's edge: drawn on its own.
  std::unique_ptr<gfx::Canvas> submenu = menu->menu_runner()->GetMenuWidgets()[1]->Paint();
  ASSERT_TRUE(submenu);
  ASSERT_TRUE(submenu->WriteToPng(
      base::FilePath(TALVEX_TEST_OUTPUT_DIR).AppendASCII("app_menu_bookmarks_submenu.png")));

  // A second press: a new menu over a new model; the first ones are gone
  // with their widgets, and the opening counts once more.
  PressMenuButton(browser);
  EXPECT_EQ(before + 2, StoredOpenings());
  ASSERT_TRUE(menu_button->IsMenuShowing());
  // Starts again from menu_button: `model`, `menu` and `top` belong to the first opening and must
  // not be used after the second press.
  EXPECT_EQ(1u, menu_button->app_menu()->menu_runner()->GetMenuWidgets().size());
  // Looks at the window's child widgets and not at the runner, because a widget left over from the
  // first menu would no longer be known to the new runner. Each visible menu widget adds 1, so a
  // leftover would make this 2.
  size_t open_menus = 0;
  for (views::Widget* child : browser->window()->GetWidget()->GetOpenChildWidgets()) {
    open_menus += child->type() == views::Widget::InitParams::Type::kMenu && child->IsVisible();
  }
  EXPECT_EQ(1u, open_menus);

  // Closing without a choice counts nothing more.
  menu_button->CloseMenu();
  EXPECT_FALSE(menu_button->IsMenuShowing());
  EXPECT_EQ(before + 2, StoredOpenings());
}

// Opens one window per profile kind and checks which rows its menu holds. The flags in the table
// say whether the private window, history and bookmarks rows are expected; the new tab row is
// expected for all four kinds.
TEST_F(ZelkoAppMenuTest, EveryWindowKindGetsItsOwnMenu) {
  const struct {
    const char* name;
    Kind kind;
    bool private_window_item;
    bool history;
    bool bookmarks;
  } cases[] = {
      {"normal", Kind::kNormal, true, true, true},
      {"private: no history to show", Kind::kPrivate, true, false, true},
      {"Tor: no history to show", Kind::kTor, true, false, true},
      {"guest: no private windows, no bookmarks", Kind::kGuest, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Read inside the loop, since each round adds an opening of its own to the same local state.
    const uint64_t before = StoredOpenings();
    Browser* browser = Open(ProfileOf(c.kind));
    PressMenuButton(browser);
    AppMenuButton* menu_button = ToolbarOf(browser)->app_menu();
    ASSERT_TRUE(menu_button->IsMenuShowing());
    EXPECT_EQ(before + 1, StoredOpenings());
    AppMenuModel* model = menu_button->menu_model();
    // The lookup gives an empty optional when the model has no row for the command, so has_value()
    // is compared directly with the flag from the table.
    EXPECT_EQ(c.private_window_item, model->GetIndexOfCommandId(IDC_NEW_INCOGNITO_WINDOW).has_value());
    EXPECT_EQ(c.history, model->GetIndexOfCommandId(IDC_RECENT_TABS_MENU).has_value());
    EXPECT_EQ(c.bookmarks, model->GetIndexOfCommandId(IDC_BOOKMARKS_MENU).has_value());
    EXPECT_TRUE(model->GetIndexOfCommandId(IDC_NEW_TAB).has_value());
    if (c.kind == Kind::kGuest) {
      Draw(browser, "app_menu_guest.png");
    }
    // Closes this round's window and runs the pending tasks before the next kind is opened.
    // `browser`, `menu_button` and `model` are not valid past this point.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
  }
}

// What the menu's metrics hold of chosen commands and dismissals.
class ZelkoAppMenuChoiceTest : public ZelkoAppMenuTest {
 protected:
  // A group that has no entry yet reads as 0, so a case can take its first reading before anything
  // was chosen. The counts are doubles holding small whole numbers, which compare exactly.
  static double GroupCount(const char* key) {
    const base::Value::Dict& counts =
        g_browser_process->local_state()->GetDict("zelko.misc_metrics.menu_group_actions");
    return counts.FindDouble(key).value_or(0);
  }
  static uint64_t StoredDismissals() {
    // Works like StoredOpenings() but on a key of its own, so openings and dismissals can be
    // checked apart.
    misc_metrics::DailyValueStorage dismissed(g_browser_process->local_state(),
                                              "zelko.misc_metrics.menu_dismiss_storage", 7);
    return dismissed.GetPeriodSum();
  }
  // Chooses the row of `command_id` in the open menu or in its submenu
  // `submenu_id` (0: the top level), as a click there would.
  static void Choose(Browser* browser, int command_id, int submenu_id = 0) {
    // Needs an open menu, and an unchecked cast is enough because the opening test above checks
    // the class with dynamic_cast.
    ZelkoAppMenu* menu = static_cast<ZelkoAppMenu*>(ToolbarOf(browser)->app_menu()->app_menu());
    views::MenuRunner* runner = menu->menu_runner();
    views::MenuView* view = runner->GetMenuViewAt(0);
    // The submenu has to be opened first, since its view exists only after the request. From then
    // on `view` is the submenu, so the command is looked up there and not in the main menu.
    if (submenu_id) {
      const size_t row = *view->model()->GetIndexOfCommandId(submenu_id);
      runner->OnSubmenuRequested(view, view->GetItems()[row]);
      view = runner->GetMenuViewAt(1);
    }
    const std::optional<size_t> row = view->model()->GetIndexOfCommandId(command_id);
    // If the row is missing, this returns with nothing chosen and the menu still open, so the
    // caller's check that the menu has closed fails as well.
    ASSERT_TRUE(row);
    runner->OnMenuItemChosen(view, *row, 0);
  }
};

// Every choice in the table must close the menu, raise the count of its own group by one and leave
// the dismissals alone. Escape at the end must do the reverse: one more dismissal.
TEST_F(ZelkoAppMenuChoiceTest, ChosenCommandsCountTheirGroupAndDismissalsCountApart) {
  Browser* browser = Open(profile());
  // A closed tab gives the history submenu a row of its own.
  browser->AddTabAt(GURL("http://127.0.0.1:9/closed"), -1, true);
  // The command closes the active tab, which is the one just added, so the window keeps its first
  // tab and stays open for the cases below.
  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_CLOSE_TAB));
  const struct {
    const char* name;
    int command_id;
    int submenu_id;
    const char* group;  // null: none
  } cases[] = {
      {"new tab", IDC_NEW_TAB, 0, "tab_window"},
      {"history", IDC_SHOW_HISTORY, IDC_RECENT_TABS_MENU, "browser_views"},
      {"a closed tab", RecentTabsSubMenuModel::kFirstItemCommandId, IDC_RECENT_TABS_MENU,
       "browser_views"},
      {"the wallet", IDC_SHOW_ZELKO_WALLET, 0, "zelko_features"},
      {"the command palette (no group)", IDC_COMMANDER, IDC_MORE_TOOLS_MENU, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All three groups are read before each choice, so a count that lands in the wrong group is
    // noticed as well as one that is missing.
    const double before_tab = GroupCount("tab_window");
    const double before_views = GroupCount("browser_views");
    const double before_features = GroupCount("zelko_features");
    const uint64_t dismissals = StoredDismissals();
    // The menu is opened again for every case because the choice before it closed it.
    PressMenuButton(browser);
    ASSERT_TRUE(ToolbarOf(browser)->app_menu()->IsMenuShowing());
    Choose(browser, c.command_id, c.submenu_id);
    EXPECT_FALSE(ToolbarOf(browser)->app_menu()->IsMenuShowing());
    EXPECT_EQ(dismissals, StoredDismissals());
    const std::string group = c.group ? c.group : "";
    // The comparison adds 1 just for the case's own group. For "history" the expected
    // browser_views count is one higher, while tab_window and zelko_features must stay as they
    // were.
    EXPECT_EQ(before_tab + (group == "tab_window"), GroupCount("tab_window"));
    EXPECT_EQ(before_views + (group == "browser_views"), GroupCount("browser_views"));
    EXPECT_EQ(before_features + (group == "zelko_features"), GroupCount("zelko_features"));
  }
  // The closed tab came back.
  bool reopened = false;
  for (int i = 0; i < browser->tab_strip_model()->count(); ++i) {
    // Searches the whole strip by path, so the check does not depend on where the restored tab was
    // put.
    reopened |= browser->tab_strip_model()->GetWebContentsAt(i)->GetVisibleURL().path() == "/closed";
  }
  EXPECT_TRUE(reopened);

  // Escape: one opening, one dismissal, no group.
  const uint64_t openings = StoredOpenings();
  // Read again after the loop, because every case in it has already counted an opening.
  const uint64_t dismissals = StoredDismissals();
  PressMenuButton(browser);
  views::Widget* menu_widget =
      ToolbarOf(browser)->app_menu()->app_menu()->menu_runner()->GetMenuWidgets()[0];
  // The key goes straight to the menu's widget, so the result does not depend on which window has
  // the focus.
  ui::KeyEvent escape(ui::EventType::kKeyPressed, ui::VKEY_ESCAPE, 0);
  menu_widget->OnKeyEvent(&escape);
  EXPECT_FALSE(ToolbarOf(browser)->app_menu()->IsMenuShowing());
  EXPECT_EQ(openings + 1, StoredOpenings());
  EXPECT_EQ(dismissals + 1, StoredDismissals());
}

// Calls ExecuteCommand() on the menu directly, past its rows, which is how a command without a row
// can reach it.
TEST_F(ZelkoAppMenuChoiceTest, ACommandTheMenuDoesNotHoldIsRefusedAndReportedOnceADay) {
  // The dump function is a lambda without captures, so it can reach the counter only if that is
  // static. A static keeps its value when the test is repeated in one process, hence the reset on
  // the next line.
  static int dumps = 0;
  dumps = 0;
  // The once-a-day limit remembers earlier reports for the whole process. Without clearing it, a
  // report from before could swallow the one expected here.
  base::debug::ClearMapsForTesting();
  base::debug::SetDumpWithoutCrashingFunction([] { ++dumps; });
  Browser* browser = Open(profile());
  browser->AddTabAt(GURL("http://127.0.0.1:9/b"), -1, true);
  PressMenuButton(browser);
  auto* menu = static_cast<ZelkoAppMenu*>(ToolbarOf(browser)->app_menu()->app_menu());
  const double tab_window = GroupCount("tab_window");
  // Closing a tab is no row of the main menu.
  menu->ExecuteCommand(IDC_CLOSE_TAB, 0);
  menu->ExecuteCommand(IDC_CLOSE_TAB, 0);
  // The window has its first tab and the one added above. A close command that got through would
  // leave fewer than two.
  EXPECT_EQ(2, browser->tab_strip_model()->count());
  // Two refusals but one report: the second falls within the same day.
  EXPECT_EQ(1, dumps);
  EXPECT_EQ("", base::debug::GetCrashKeyValue("ZelkoAppMenu-command_id"));
  // A row it holds runs and counts.
  menu->ExecuteCommand(IDC_NEW_TAB, 0);
  EXPECT_EQ(3, browser->tab_strip_model()->count());
  EXPECT_EQ(tab_window + 1, GroupCount("tab_window"));
  // Still 1, as a command with a row of its own reports nothing.
  EXPECT_EQ(1, dumps);
  // The dump function is set for the whole process, so it is taken back before other tests run.
  base::debug::SetDumpWithoutCrashingFunction(nullptr);
}

}  // namespace
