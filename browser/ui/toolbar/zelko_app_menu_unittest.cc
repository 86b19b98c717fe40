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
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/toolbar/zelko_app_menu_model.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/misc_metrics/daily_value_storage.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/views/controls/menu/menu_view.h"

namespace {

class ZelkoAppMenuTest : public ZelkoProcessWindowsTestBase {
 protected:
  static ToolbarView* ToolbarOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window())->toolbar();
  }

  // A press and release of the left button on the menu button, as the
  // window system delivers them.
  static void PressMenuButton(Browser* browser) {
    views::View* button = ToolbarOf(browser)->app_menu_button();
    views::Widget* widget = button->GetWidget();
    widget->LayoutRootViewIfNecessary();
    const gfx::Point center = button->GetBoundsInRootView().CenterPoint();
    ui::MouseEvent press(ui::EventType::kMousePressed, center, ui::EF_LEFT_MOUSE_BUTTON);
    widget->OnMouseEvent(&press);
    ui::MouseEvent release(ui::EventType::kMouseReleased, center, ui::EF_LEFT_MOUSE_BUTTON);
    widget->OnMouseEvent(&release);
  }

  // The openings stored in local state over the last week.
  static uint64_t StoredOpenings() {
    misc_metrics::DailyValueStorage shown(g_browser_process->local_state(),
                                          "zelko.misc_metrics.menu_shown_storage", 7);
    return shown.GetPeriodSum();
  }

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
  auto* model = dynamic_cast<ZelkoAppMenuModel*>(menu_button->menu_model());
  ASSERT_TRUE(model);
  auto* menu = dynamic_cast<ZelkoAppMenu*>(menu_button->app_menu());
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->menu_metrics());
  // The menu under the button, its trailing edge on the button's.
  const std::vector<views::Widget*> widgets = menu->menu_runner()->GetMenuWidgets();
  ASSERT_EQ(1u, widgets.size());
  const gfx::Rect button = ToolbarOf(browser)->app_menu_button()->GetBoundsInScreen();
  EXPECT_EQ(button.bottom(), widgets[0]->GetWindowBoundsInScreen().y());
  EXPECT_EQ(button.right(), widgets[0]->GetWindowBoundsInScreen().right());
  EXPECT_EQ(model, menu->menu_runner()->GetMenuViewAt(0)->model());
  Draw(browser, "app_menu_opened.png");

  // The bookmarks submenu beside its row.
  views::MenuView* top = menu->menu_runner()->GetMenuViewAt(0);
  const size_t bookmarks_index = *model->GetIndexOfCommandId(IDC_BOOKMARKS_MENU);
  menu->menu_runner()->OnSubmenuRequested(top, top->GetItems()[bookmarks_index]);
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
  EXPECT_EQ(1u, menu_button->app_menu()->menu_runner()->GetMenuWidgets().size());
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
    const uint64_t before = StoredOpenings();
    Browser* browser = Open(ProfileOf(c.kind));
    PressMenuButton(browser);
    AppMenuButton* menu_button = ToolbarOf(browser)->app_menu();
    ASSERT_TRUE(menu_button->IsMenuShowing());
    EXPECT_EQ(before + 1, StoredOpenings());
    AppMenuModel* model = menu_button->menu_model();
    EXPECT_EQ(c.private_window_item, model->GetIndexOfCommandId(IDC_NEW_INCOGNITO_WINDOW).has_value());
    EXPECT_EQ(c.history, model->GetIndexOfCommandId(IDC_RECENT_TABS_MENU).has_value());
    EXPECT_EQ(c.bookmarks, model->GetIndexOfCommandId(IDC_BOOKMARKS_MENU).has_value());
    EXPECT_TRUE(model->GetIndexOfCommandId(IDC_NEW_TAB).has_value());
    if (c.kind == Kind::kGuest) {
      Draw(browser, "app_menu_guest.png");
    }
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
  }
}

}  // namespace
