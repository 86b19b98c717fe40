// Split-view tiles kept whole in a real window while tabs move, open, pin,
// group and close; and the posted repairs finding a tab gone.
#include "browser/ui/tabs/split_view_tab_strip_model_adapter.h"

#include <map>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/scoped_feature_list.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/zelko_features.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

class SplitViewAdapterTest : public ZelkoBrowserTestBase, public SplitViewBrowserDataObserver {
 protected:
  SplitViewAdapterTest() {
    features_.InitAndEnableFeature(zelko::features::kZelkoSplitView);
    profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
    browser_ = Open(profile(), {"https://a.test/", "https://b.test/", "https://c.test/",
                                "https://d.test/", "https://e.test/", "https://f.test/"});
    model_ = browser_->tab_strip_model();
    for (int i = 0; i < model_->count(); ++i) {
      names_[model_->GetTabHandleAt(i)] = static_cast<char16_t>(u'A' + i);
    }
    data_ = SplitViewBrowserData::FromBrowser(browser_);
  }
  ~SplitViewAdapterTest() override {
    if (data_ && observing_) {
      data_->RemoveObserver(this);
    }
    // The windows go while split view is still on.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }

  // The tabs by the letters they were given.
  std::u16string Order() const {
    std::u16string order;
    for (int i = 0; i < model_->count(); ++i) {
      auto it = names_.find(model_->GetTabHandleAt(i));
      order += it == names_.end() ? u'?' : it->second;
    }
    return order;
  }
  void Name(int index, char16_t name) { names_[model_->GetTabHandleAt(index)] = name; }
  int Handle(int index) const { return model_->GetTabHandleAt(index); }
  void Settle() { base::RunLoop().RunUntilIdle(); }

  // SplitViewBrowserDataObserver:
  void OnWillBreakTile(const TabTile& tile) override { events_.push_back("will"); }
  void OnDidBreakTile(const TabTile& tile) override { events_.push_back("did"); }

  base::test::ScopedFeatureList features_;
  Browser* browser_ = nullptr;
  TabStripModel* model_ = nullptr;
  SplitViewBrowserData* data_ = nullptr;
  std::vector<std::string> events_;
  std::map<int, char16_t> names_;
  bool observing_ = false;
};

TEST_F(SplitViewAdapterTest, TilesStayTogether) {
  ASSERT_TRUE(data_);
  ASSERT_TRUE(data_->adapter());
  // Tiling the tabs at 2 and 5 brings the one at 5 to 3.
  data_->TileTabs({Handle(2), Handle(5)});
  EXPECT_EQ(u"ABCFDE", Order());
  const TabTile tile = data_->tiles().front();
  // Moving the left tab brings the right one after it.
  model_->MoveWebContentsAt(2, 0, false);
  Settle();
  EXPECT_EQ(u"CFABDE", Order());
  // Moving the right one brings the left one before it.
  model_->MoveWebContentsAt(1, 4, false);
  Settle();
  EXPECT_EQ(u"ABDCFE", Order());
  // A tab opened between them goes after the pair.
  browser_->AddTabAt(GURL(), 4, false);
  Name(4, u'N');
  Settle();
  EXPECT_EQ(u"ABDCFNE", Order());
  // Pinning one pins the other; grouping one groups the other.
  model_->SetTabPinned(model_->GetIndexOfTab(tile.first), true);
  Settle();
  EXPECT_TRUE(model_->IsTabPinned(model_->GetIndexOfTab(tile.second)));
  EXPECT_EQ(model_->GetIndexOfTab(tile.first) + 1, model_->GetIndexOfTab(tile.second));
  model_->SetTabPinned(model_->GetIndexOfTab(tile.first), false);
  Settle();
  EXPECT_FALSE(model_->IsTabPinned(model_->GetIndexOfTab(tile.second)));
  const tab_groups::TabGroupId group = model_->AddToNewGroup({model_->GetIndexOfTab(tile.second)});
  Settle();
  EXPECT_EQ(group, model_->GetTabGroupForTab(model_->GetIndexOfTab(tile.first)));
  // Closing one tab breaks the tile; observers hear both steps.
  data_->AddObserver(this);
  observing_ = true;
  model_->CloseWebContentsAt(model_->GetIndexOfTab(tile.second), TabStripModel::CLOSE_NONE);
  EXPECT_TRUE(data_->tiles().empty());
  EXPECT_EQ((std::vector<std::string>{"will", "did"}), events_);
}

TEST_F(SplitViewAdapterTest, PostedRepairsDoNothingOnceATabWentMeanwhile) {
  data_->TileTabs({Handle(0), Handle(1)});
  const TabTile tile = data_->tiles().front();
  // A move posts its repair; the partner closes before it runs.
  model_->MoveWebContentsAt(0, 4, false);
  model_->CloseWebContentsAt(model_->GetIndexOfTab(tile.second), TabStripModel::CLOSE_NONE);
  const std::u16string before = Order();
  Settle();
  EXPECT_EQ(before, Order());
  EXPECT_TRUE(data_->tiles().empty());
  // A pin posts its repair; the tile breaks before it runs.
  data_->TileTabs({Handle(0), Handle(1)});
  const TabTile second = data_->tiles().front();
  model_->SetTabPinned(model_->GetIndexOfTab(second.first), true);
  data_->BreakTile(second.first);
  Settle();
  EXPECT_FALSE(model_->IsTabPinned(model_->GetIndexOfTab(second.second)));
  // A tab opened between a pair moves on before the repair runs: it stays.
  data_->TileTabs({Handle(2), Handle(4)});
  browser_->AddTabAt(GURL(), 3, false);
  model_->MoveWebContentsAt(3, 0, false);
  const std::u16string moved = Order();
  Settle();
  EXPECT_EQ(moved, Order());
}

// The step a tab opened inside a pair posts moves that tab only: when,
// before it runs, that tab went elsewhere and another one stands at its
// index (between the pair), the other one stays where it was put.
TEST_F(SplitViewAdapterTest, ThePostedStepOfAnOpenedTabMovesNoOtherTabAtItsIndex) {
  data_->TileTabs({Handle(2), Handle(4)});
  Settle();
  ASSERT_EQ(u"ABCEDF", Order());
  browser_->AddTabAt(GURL(), 3, false);
  Name(3, u'N');
  ASSERT_EQ(u"ABCNEDF", Order());
  // Before the step runs: the new tab goes to the end, D to its index.
  model_->MoveWebContentsAt(3, 6, false);
  model_->MoveWebContentsAt(4, 3, false);
  ASSERT_EQ(u"ABCDEFN", Order());
  Settle();
  EXPECT_EQ(u"ABCDEFN", Order());
}

}  // namespace

namespace {

// When a drag ends the window keeps its tiles while any tile still has its
// two tabs side by side, and breaks them all (the last first) when none
// has. The check runs after the repairs the drag posted, and reads the
// tabs as they are when it runs.
TEST_F(SplitViewAdapterTest, EndOfDragBreaksTheTilesOnlyWhenNoneIsWhole) {
  struct Case {
    const char* name;
    // Moves made while the adapter does not hear them (its repairs missed).
    std::vector<std::pair<int, int>> unrepaired_moves;
    std::u16string order_after;
    size_t tiles_left;
  };
  // Start: tiles AB and CD, then E F.
  const Case cases[] = {
      {"both whole", {}, u"ABCDEF", 2},
      {"one whole", {{1, 5}}, u"ACDEFB", 2},
      {"none whole", {{1, 5}, {2, 5}}, u"ACEFBD", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (!data_->tiles().empty()) {
      data_->BreakTile(data_->tiles().front().first);
    }
    // Back to A..F.
    for (char16_t name = u'A'; name <= u'F'; ++name) {
      for (int i = 0; i < model_->count(); ++i) {
        if (names_[Handle(i)] == name) {
          model_->MoveWebContentsAt(i, name - u'A', false);
          break;
        }
      }
    }
    data_->TileTabs({Handle(0), Handle(1)});
    data_->TileTabs({Handle(2), Handle(3)});
    Settle();
    ASSERT_EQ(u"ABCDEF", Order());
    model_->RemoveObserver(data_->adapter());
    for (const auto& [from, to] : c.unrepaired_moves) {
      model_->MoveWebContentsAt(from, to, false);
    }
    model_->AddObserver(data_->adapter());
    EXPECT_EQ(c.order_after, Order());
    std::unique_ptr<base::ScopedClosureRunner> drag = data_->TabDragStarted();
    ASSERT_TRUE(drag);
    drag.reset();
    // Posted: nothing is broken before the step runs.
    EXPECT_EQ(2u, data_->tiles().size());
    Settle();
    EXPECT_EQ(c.tiles_left, data_->tiles().size());
  }
}

// A drag's own move is repaired before the check reads the tiles; a tab
// that closed between the post and the check is not read.
TEST_F(SplitViewAdapterTest, EndOfDragCheckRunsAfterTheDragsRepairsAndSkipsClosedTabs) {
  data_->TileTabs({Handle(0), Handle(1)});
  Settle();
  std::unique_ptr<base::ScopedClosureRunner> drag = data_->TabDragStarted();
  // The left tab moves; its repair is posted, then the drag ends.
  model_->MoveWebContentsAt(0, 4, false);
  drag.reset();
  Settle();
  ASSERT_EQ(1u, data_->tiles().size());
  const int left = model_->GetIndexOfTab(data_->tiles().front().first);
  EXPECT_EQ(left + 1, model_->GetIndexOfTab(data_->tiles().front().second));
  // A tile tab closes after the check was posted: the tile is gone, the
  // check finds nothing to read and breaks nothing else.
  data_->TileTabs({Handle(0), Handle(1)});
  Settle();
  data_->TabDragStarted().reset();
  model_->CloseWebContentsAt(left, TabStripModel::CLOSE_NONE);
  Settle();
  ASSERT_EQ(1u, data_->tiles().size());
}

}  // namespace
