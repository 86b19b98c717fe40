#include "browser/ui/bookmark/zelko_bookmark_context_menu_controller.h"

#include "browser/ui/test/zelko_browser_test_base.h"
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
  EXPECT_TRUE(bar.IsCommandIdChecked(IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY));
  bar.ExecuteCommand(IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY, 0);
  EXPECT_FALSE(prefs->GetBoolean("zelko.bookmarks.show_all_bookmarks_button"));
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

}  // namespace
