/*
 * Tests the product's bookmark context menu at two levels. The first test drives controllers
 * directly and checks their models and the preferences they write. The second sends mouse events
 * to a real window, walks the menu views that open, and checks that the chosen mode is stored.
 * Both use the fixture's profile, so preference values set early in a test influence its later
 * steps.
 */
#include "browser/ui/bookmark/zelko_bookmark_context_menu_controller.h"

#include "browser/ui/bookmark/bookmark_prefs.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "redoze/browser/ui/views/bookmarks/bookmark_bar_view.h"
#include "redoze/browser/ui/views/bookmarks/bookmark_context_menu.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "ui/views/controls/menu/menu_view.h"
#include "ui/views/widget/widget.h"
#include "browser/ui/toolbar/bookmark_sub_menu_models.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/prefs/pref_service.h"

namespace {

class ZelkoBookmarkContextMenuControllerTest : public ZelkoBrowserTestBase {};

TEST_F(ZelkoBookmarkContextMenuControllerTest, BarMenuGetsTheSubMenuAndEveryMenuTheButtonToggle) {
  Browser* browser = Open(profile());
  ZelkoBookmarkContextMenuController bar(browser, profile(),
                                         BookmarkContextMenuController::Location::kBookmarkBar);
  ui::SimpleMenuModel* model = bar.menu_model();
  EXPECT_FALSE(model->GetIndexOfCommandId(IDC_BOOKMARK_BAR_ALWAYS_SHOW));
  std::optional<size_t> sub = model->GetIndexOfCommandId(IDC_ZELKO_BOOKMARK_BAR_SUBMENU);
  ASSERT_TRUE(sub);
  // The item must point at the very submenu the controller owns, since commands are routed to that
  // object.
  EXPECT_EQ(bar.bookmark_bar_sub_menu(), model->GetSubmenuModelAt(*sub));
  EXPECT_EQ(IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY,
            model->GetCommandIdAt(model->GetItemCount() - 1));

  // In a bookmarks menu there is no bar toggle to replace, but the button
  // toggle still comes.
  ZelkoBookmarkContextMenuController menu(browser, profile(),
                                          BookmarkContextMenuController::Location::kBookmarkMenu);
  EXPECT_FALSE(menu.menu_model()->GetIndexOfCommandId(IDC_ZELKO_BOOKMARK_BAR_SUBMENU));
  EXPECT_TRUE(menu.menu_model()->GetIndexOfCommandId(IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY));

  // The toggle flips the preference; its check mark follows.
  PrefService* prefs = profile()->GetPrefs();
  // The preference has not been touched yet, so this also pins its starting value as true.
  EXPECT_TRUE(bar.IsCommandIdChecked(IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY));
  bar.ExecuteCommand(IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY, 0);
  EXPECT_FALSE(prefs->GetBoolean("zelko.bookmarks.show_all_bookmarks_button"));
  // Asked of the other controller on purpose: it shares only the profile, so the answer shows that
  // the check mark comes from the preference and not from state kept in a controller.
  EXPECT_FALSE(menu.IsCommandIdChecked(IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY));

  // The submenu's choices go through the controller.
  bar.ExecuteCommand(IDC_ZELKO_BOOKMARK_BAR_NEVER, 0);
  EXPECT_FALSE(prefs->GetBoolean("bookmark_bar.show_on_all_tabs"));
  EXPECT_FALSE(prefs->GetBoolean("zelko.always_show_bookmark_bar_on_ntp"));
  EXPECT_TRUE(bar.IsCommandIdChecked(IDC_ZELKO_BOOKMARK_BAR_NEVER));
  EXPECT_TRUE(bar.IsCommandIdEnabled(IDC_ZELKO_BOOKMARK_BAR_NTP));
  // Items that need bookmarks are off without a bookmark model.
  EXPECT_FALSE(bar.IsCommandIdEnabled(IDC_BOOKMARK_BAR_OPEN_ALL));
}

// A right click on the bar, and on one of its bookmarks, opens the
// product's menu over the window with the bar's three modes in a
// submenu; a mode chosen there through the menu's rows is stored.
TEST_F(ZelkoBookmarkContextMenuControllerTest, ARightClickOnTheBarOrABookmarkOpensTheProductsMenu) {
  PrefService* prefs = profile()->GetPrefs();
  // The bar has to be visible to be clicked, so the test starts from the mode that shows it on
  // each page.
  SetBookmarkBarState(BookmarkBarState::kAlways, prefs);
  Browser* browser = Open(profile(), {"https://a.test/"});
  browser->UpdateBookmarkBarState();
  auto* view = static_cast<BrowserView*>(browser->window());
  views::Widget* widget = view->GetWidget();
  BookmarkBarView* bar = view->bookmark_bar();
  ASSERT_TRUE(bar);
  bar->SetBookmarks({{u"News", "https://news.test/"}, {u"Mail", "https://mail.test/"}});
  // The clicks are aimed at screen bounds, so the new buttons must be laid out before their
  // positions are read.
  view->InvalidateLayout();
  widget->LayoutRootViewIfNecessary();
  ASSERT_TRUE(bar->GetVisible());
  ASSERT_FALSE(bar->bookmark_buttons().empty());
  // Takes a screen point, converts it to the root view's coordinates and sends press and release
  // through the widget, so the event finds its target view as a real click would.
  auto right_click = [&](const gfx::Point& screen) {
    const gfx::Point at = views::View::ConvertPointFromScreen(widget->GetRootView(), screen);
    ui::MouseEvent press(ui::EventType::kMousePressed, at, ui::EF_RIGHT_MOUSE_BUTTON);
    widget->OnMouseEvent(&press);
    ui::MouseEvent release(ui::EventType::kMouseReleased, at, ui::EF_RIGHT_MOUSE_BUTTON);
    widget->OnMouseEvent(&release);
  };
  const gfx::Rect bar_bounds = bar->GetBoundsInScreen();
  const gfx::Point points[] = {
      // The bar's empty middle, and a bookmark.
      bar_bounds.CenterPoint(),
      bar->bookmark_buttons().front()->GetBoundsInScreen().CenterPoint(),
  };
  for (const gfx::Point& point : points) {
    SCOPED_TRACE(point.x);
    right_click(point);
    // Fetched again on each round, because the menu of the previous click has been closed by then.
    BookmarkContextMenu* menu = bar->context_menu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->IsShowing());
    ASSERT_TRUE(dynamic_cast<ZelkoBookmarkContextMenuController*>(menu->controller()));
    views::MenuView* top = menu->menu_runner()->GetMenuViewAt(0);
    ASSERT_TRUE(top);
    views::MenuItemView* bar_item = nullptr;
    for (views::MenuItemView* item : top->GetItems()) {
      // The platform's toggle must be gone, not merely joined by the submenu.
      EXPECT_NE(IDC_BOOKMARK_BAR_ALWAYS_SHOW, item->command_id());
      if (item->command_id() == IDC_ZELKO_BOOKMARK_BAR_SUBMENU) {
        bar_item = item;
      }
    }
    ASSERT_TRUE(bar_item);
    ASSERT_TRUE(bar_item->HasSubmenu());
    // Activating an item that has a submenu opens it as the next level, which the runner then
    // returns at index 1.
    top->ItemActivated(bar_item, 0);
    views::MenuView* modes = menu->menu_runner()->GetMenuViewAt(1);
    ASSERT_TRUE(modes);
    std::vector<int> ids;
    for (views::MenuItemView* item : modes->GetItems()) {
      ids.push_back(item->command_id());
      EXPECT_TRUE(item->IsSelectable()) << item->command_id();
    }
    // The order matters as well as the content: the row chosen below is picked by its position.
    EXPECT_EQ((std::vector<int>{IDC_ZELKO_BOOKMARK_BAR_ALWAYS, IDC_ZELKO_BOOKMARK_BAR_NEVER,
                                IDC_ZELKO_BOOKMARK_BAR_NTP}),
              ids);
    // One picture is enough, so it is drawn only for the click on the bar itself.
    if (point == points[0]) {
      ASSERT_TRUE(WriteWindowWithChildrenPng(widget, "bookmark_context_menu.png"));
    }
    // Row 2 is the new-tab-page mode, as the list just compared shows. Choosing it must both close
    // the whole menu and write the preferences.
    modes->ItemActivated(modes->GetItems()[2], 0);
    EXPECT_FALSE(menu->IsShowing());
    EXPECT_EQ(BookmarkBarState::kNtp, GetBookmarkBarState(prefs));
    // Back to always, so that the next round starts from a different mode and cannot pass on the
    // value this one left.
    SetBookmarkBarState(BookmarkBarState::kAlways, prefs);
  }
  // The platform's own menu toggles through the product's modes too: the
  // new tab page's mode becomes always.
  BookmarkContextMenu platform_menu(widget, browser, profile(),
                                    BookmarkContextMenuController::Location::kBookmarkBar);
  SetBookmarkBarState(BookmarkBarState::kNtp, prefs);
  // From kNtp the all-tabs preference is false. The toggle makes it true, which selects kAlways,
  // and storing that mode clears the new-tab-page preference checked last.
  platform_menu.controller()->ExecuteCommand(IDC_BOOKMARK_BAR_ALWAYS_SHOW, 0);
  EXPECT_EQ(BookmarkBarState::kAlways, GetBookmarkBarState(prefs));
  EXPECT_FALSE(prefs->GetBoolean(kAlwaysShowBookmarkBarOnNTP));
}

}  // namespace
