// Split-view commands on a window whose view made its split-view data, and
// the sidebar's open-tab lookups.
#include "base/test/scoped_feature_list.h"
#include "browser/ui/browser_commands.h"
#include "browser/ui/sidebar/sidebar_controller.h"
#include "browser/ui/tabs/split_view_browser_data.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/zelko_command_ids.h"
#include "browser/zelko_features.h"
#include "redoze/browser/ui/command_updater.h"

namespace {

class SplitViewCommandsTest : public ZelkoBrowserTestBase {
 protected:
  SplitViewCommandsTest() { features_.InitAndEnableFeature(zelko::features::kZelkoSplitView); }

  // A window with its split-view data, as its view makes it.
  ZelkoBrowser* OpenSplit(std::initializer_list<const char*> urls) {
    ZelkoBrowser* browser = Open(profile(), urls);
    SplitViewBrowserData::CreateForBrowser(browser);
    browser->tab_strip_model()->ActivateTabAt(browser->tab_strip_model()->active_index());
    return browser;
  }
  static std::pair<int, int> TileAt(Browser* browser, int index) {
    TabStripModel* tabs = browser->tab_strip_model();
    std::optional<TabTile> tile =
        SplitViewBrowserData::FromBrowser(browser)->FindTile(tabs->GetTabHandleAt(index));
    if (!tile) {
      return {-1, -1};
    }
    return {tabs->GetIndexOfTab(tile->first), tabs->GetIndexOfTab(tile->second)};
  }

  base::test::ScopedFeatureList features_;
};

TEST_F(SplitViewCommandsTest, NewSplitViewOpensBesideTheTabOrAfterThePinnedOnes) {
  ZelkoBrowser* browser = OpenSplit({"http://127.0.0.1:9/a", "http://127.0.0.1:9/b",
                                     "http://127.0.0.1:9/c", "http://127.0.0.1:9/d"});
  TabStripModel* tabs = browser->tab_strip_model();
  tabs->ActivateTabAt(3);
  zelko::NewSplitViewForTab(browser);
  EXPECT_EQ(std::make_pair(3, 4), TileAt(browser, 3));
  // A pinned active tab: the new page opens after the pinned part, then
  // takes the pinned state of the tab it is tiled with, beside it.
  tabs->SetTabPinned(0, true);
  tabs->SetTabPinned(1, true);
  tabs->ActivateTabAt(0);
  zelko::NewSplitViewForTab(browser);
  EXPECT_EQ(std::make_pair(0, 1), TileAt(browser, 0));
  EXPECT_TRUE(tabs->IsTabPinned(1));
  // A tab already in a tile opens no second one.
  EXPECT_FALSE(zelko::CanOpenNewSplitViewForTab(browser));
}

TEST_F(SplitViewCommandsTest, TilingAndBreakingFollowTheSelection) {
  ZelkoBrowser* browser = OpenSplit({"http://127.0.0.1:9/a", "http://127.0.0.1:9/b",
                                     "http://127.0.0.1:9/c", "http://127.0.0.1:9/d",
                                     "http://127.0.0.1:9/e", "http://127.0.0.1:9/f"});
  TabStripModel* tabs = browser->tab_strip_model();
  ui::ListSelectionModel selection;
  selection.AddIndexToSelection(2);
  selection.AddIndexToSelection(5);
  // The states follow changes of the active tab (5 was active).
  selection.set_active(2);
  tabs->SetSelectionFromModel(selection);
  CommandUpdater* commands = browser->command_updater();
  EXPECT_TRUE(commands->IsCommandEnabled(IDC_TILE_TABS));
  EXPECT_FALSE(commands->IsCommandEnabled(IDC_BREAK_TILE));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_TILE_TABS));
  // The right tab comes to stand beside the left one.
  EXPECT_EQ(std::make_pair(2, 3), TileAt(browser, 2));
  EXPECT_FALSE(commands->IsCommandEnabled(IDC_TILE_TABS));
  EXPECT_TRUE(commands->IsCommandEnabled(IDC_BREAK_TILE));
  // Three selected: no tiling; one of them tiled: breaking is offered.
  selection.AddIndexToSelection(0);
  tabs->SetSelectionFromModel(selection);
  EXPECT_FALSE(zelko::CanTileTabs(browser));
  EXPECT_TRUE(zelko::IsTabsTiled(browser));
  // Both tabs of one tile selected: the tile breaks once.
  ASSERT_TRUE(commands->ExecuteCommand(IDC_BREAK_TILE));
  EXPECT_TRUE(SplitViewBrowserData::FromBrowser(browser)->tiles().empty());
}

TEST_F(SplitViewCommandsTest, WithoutSplitViewDataNothingIsOffered) {
  // A pop-up window's view makes no split-view data (normal windows' do).
  ZelkoBrowser* browser = Open(profile(), {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b"},
                               Browser::TYPE_POPUP);
  EXPECT_FALSE(zelko::CanOpenNewSplitViewForTab(browser));
  EXPECT_FALSE(zelko::CanTileTabs(browser, {0, 1}));
  zelko::TileTabs(browser, {0, 1});
  EXPECT_FALSE(SplitViewBrowserData::FromBrowser(browser));
  EXPECT_FALSE(browser->command_updater()->SupportsCommand(IDC_TILE_TABS));
}

TEST_F(SplitViewCommandsTest, SidebarFindsTabsByExactHostInTheProfilesWindows) {
  ZelkoBrowser* browser = Open(profile(), {"http://127.0.0.1:9/a", "http://127.0.0.2:9/b",
                                           "http://127.0.0.1:9/c"});
  Open(profile(), {"http://127.0.0.3:9/"});
  Open(incognito(), {"http://127.0.0.4:9/"});
  EXPECT_EQ((std::vector<int>{0, 2}), sidebar::GetTabIndicesWithHost(browser, "127.0.0.1"));
  sidebar::SidebarController* controller = browser->sidebar_controller();
  ASSERT_TRUE(controller);
  EXPECT_TRUE(controller->AnyBrowserHasMatchingTab(GURL("http://127.0.0.3/x")));
  // Only in a window of another profile.
  EXPECT_FALSE(controller->AnyBrowserHasMatchingTab(GURL("http://127.0.0.4/x")));
  EXPECT_FALSE(controller->AnyBrowserHasMatchingTab(GURL("http://127.0.0.9/x")));
}

}  // namespace
