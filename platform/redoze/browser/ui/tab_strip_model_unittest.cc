/*
 * Exercises TabStripModel through its public calls and checks two things: the resulting tab order
 * and the notifications heard on the way. The fixture owns a model with one RecordingObserver
 * attached; Append fills the strip with one-letter tabs, Order reads it back as a string, and the
 * observer's lines hold the events. Tests that compare the whole event list clear those lines
 * after their setup, so that only the calls under test remain. The last test builds a model of its
 * own, because it has to destroy it midway.
 */
#include "redoze/browser/ui/tab_strip_model.h"

#include <memory>
#include <string>
#include <vector>

#include "base/scoped_observation.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/tab_strip_model_delegate.h"

namespace {

// Lets the model run without a browser window: requests to add or move tabs elsewhere do nothing,
// so each change the tests see comes from the model itself.
class NullDelegate : public TabStripModelDelegate {
 public:
  void AddTabAt(const GURL&, int, bool, std::optional<tab_groups::TabGroupId>) override {}
  bool CanMoveTabsToWindow(const std::vector<int>&) override { return true; }
  void MoveTabsToNewWindow(const std::vector<int>&) override {}
  void MoveGroupToNewWindow(const tab_groups::TabGroupId&) override {}
};

// Writes every notification as one line, so a test reads what observers
// heard in order.
class RecordingObserver : public TabStripModelObserver {
 public:
  void OnTabStripModelChanged(TabStripModel* model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override {
    std::string line;
    switch (change.type()) {
      case TabStripModelChange::kSelectionOnly:
        line = "select";
        break;
      case TabStripModelChange::kInserted:
        // Only the first entry of the change is written, so an insertion or removal carrying
        // several tabs would still give one line with one index.
        line = "insert " + std::to_string(change.GetInsert()->contents[0].index);
        break;
      case TabStripModelChange::kRemoved:
        line = "remove " + std::to_string(change.GetRemove()->contents[0].index);
        break;
      case TabStripModelChange::kMoved:
        line = "move " + std::to_string(change.GetMove()->from_index) + ">" +
               std::to_string(change.GetMove()->to_index);
        break;
      case TabStripModelChange::kReplaced:
        line = "replace";
        break;
    }
    // The suffix depends on whether another tab became active, not on whether the active index
    // changed. Closing the active b in "abc" gives "remove 1 active=1", since c takes over the
    // same index, while moving the active tab from 3 to 0 gives a plain "move 3>0".
    if (selection.active_tab_changed()) {
      line += " active=" + std::to_string(model->active_index());
    }
    lines.push_back(line);
  }
  void TabPinnedStateChanged(TabStripModel*, content::WebContents*, int index) override {
    lines.push_back("pinned " + std::to_string(index));
  }
  void OnTabGroupChanged(const TabGroupChange& change) override {
    lines.push_back(change.type == TabGroupChange::kCreated  ? "group created"
                    : change.type == TabGroupChange::kClosed ? "group closed"
                                                              : "group changed");
  }
  void TabStripEmpty() override { lines.push_back("empty"); }

  std::vector<std::string> lines;
};

// The observer is attached once all members exist and detached in the destructor body. The
// explicit removal is needed because observer_ is declared after model_ and so is destroyed before
// it; left attached, it would leave the model with a dangling pointer.
class TabStripModelTest : public testing::Test {
 protected:
  TabStripModelTest() { model_.AddObserver(&observer_); }
  ~TabStripModelTest() override { model_.RemoveObserver(&observer_); }

  // A tab titled `name`, so that the order reads as a string.
  std::unique_ptr<content::WebContents> Tab(const std::string& name) {
    auto contents =
        content::WebContents::Create(content::WebContents::CreateParams(&profile_));
    contents->SetTitle(base::UTF8ToUTF16(name));
    return contents;
  }
  void Append(const std::string& names) {
    for (char name : names) {
      model_.AppendWebContents(Tab(std::string(1, name)), /*foreground=*/false);
    }
  }
  // Tab names in order; pinned ones in capitals is the test's own spelling.
  std::string Order() const {
    std::string order;
    for (int i = 0; i < model_.count(); ++i) {
      order += base::UTF16ToUTF8(model_.GetWebContentsAt(i)->GetTitle());
      // The star follows the name of a pinned tab, so "c*ab" reads as a pinned c, then a and b
      // unpinned. One-letter names keep the string unambiguous.
      if (model_.IsTabPinned(i)) {
        order += "*";
      }
    }
    return order;
  }

  // Declaration order matters here: the model keeps pointers to the delegate and the profile, and
  // its tabs are created on that profile, so all of these must be constructed before model_ and
  // destroyed after it.
  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  NullDelegate delegate_;
  TabStripModel model_{&delegate_, &profile_};
  RecordingObserver observer_;
};

TEST_F(TabStripModelTest, InsertionIsClampedToThePartTheTabBelongsTo) {
  Append("abc");
  model_.SetTabPinned(2, true);  // c* a b
  ASSERT_EQ("c*ab", Order());
  struct Case {
    int index;
    int add_types;
    std::string name;
    int expected_index;
    std::string expected_order;
  } cases[] = {
      // An unpinned tab asked for the pinned part goes to its first place.
      {0, TabStripModel::ADD_NONE, "d", 1, "c*dab"},
      // A pinned tab asked for the unpinned part joins the end of the pinned.
      {4, TabStripModel::ADD_PINNED, "e", 1, "c*e*dab"},
      // Out-of-range indices append.
      {99, TabStripModel::ADD_NONE, "f", 5, "c*e*dabf"},
      {-1, TabStripModel::ADD_PINNED, "g", 2, "c*e*g*dabf"},
  };
  // The cases build on each other: each one inserts into the strip the previous one left, so they
  // can't be reordered or removed singly. With e pinned there are two pinned tabs, which is why g,
  // asked for at -1, lands at index 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected_index, model_.InsertWebContentsAt(c.index, Tab(c.name), c.add_types));
    EXPECT_EQ(c.expected_order, Order());
  }
}

// SetTabPinned returns the index where the tab ends up. In "d*abc" index 2 is b, which joins the
// pinned part at 1; unpinning d at 0 then leaves one pinned tab, so d becomes the first unpinned
// one at 1.
TEST_F(TabStripModelTest, PinningMovesTheTabToTheEdgeOfThePinnedPart) {
  Append("abcd");
  model_.ActivateTabAt(3);
  observer_.lines.clear();
  EXPECT_EQ(0, model_.SetTabPinned(3, true));
  EXPECT_EQ("d*abc", Order());
  // The active tab moved with its contents.
  EXPECT_EQ(0, model_.active_index());
  EXPECT_EQ(1, model_.SetTabPinned(2, true));
  EXPECT_EQ("d*b*ac", Order());
  // Unpinning the first pinned tab puts it right after the pinned part.
  EXPECT_EQ(1, model_.SetTabPinned(0, false));
  EXPECT_EQ("b*dac", Order());
  EXPECT_EQ(1, model_.IndexOfFirstNonPinnedTab());
  // Each call reports the move first and the pin change second, the latter with the new index.
  // Unpinning writes "pinned" as well, because the line records that the state changed, not which
  // way.
  EXPECT_EQ((std::vector<std::string>{"move 3>0", "pinned 0", "move 2>1", "pinned 1",
                                      "move 0>1", "pinned 1"}),
            observer_.lines);
}

TEST_F(TabStripModelTest, MovesStayInsideThePinnedOrUnpinnedPart) {
  Append("abcd");
  model_.SetTabPinned(0, true);
  model_.SetTabPinned(1, true);  // a* b* c d
  // With two pinned tabs the unpinned part starts at 2, so a request for 0 is clamped to 2.
  // Repeating the same call swaps c and d back.
  EXPECT_EQ(2, model_.MoveWebContentsAt(3, 0, false));
  EXPECT_EQ("a*b*dc", Order());
  EXPECT_EQ(2, model_.MoveWebContentsAt(3, 0, false));
  EXPECT_EQ("a*b*cd", Order());
  // The pinned a can go no further than index 1, the last pinned place. Selecting after the move
  // makes it active there, not at the requested 3.
  EXPECT_EQ(1, model_.MoveWebContentsAt(0, 3, true));
  EXPECT_EQ("b*a*cd", Order());
  EXPECT_EQ(1, model_.active_index());
  EXPECT_EQ(TabStripModel::kNoTab, model_.MoveWebContentsAt(7, 0, false));
}

TEST_F(TabStripModelTest, ClosingTheActiveTabActivatesItsRightNeighbourThenTheLeft) {
  Append("abc");
  model_.ActivateTabAt(1);
  observer_.lines.clear();
  EXPECT_TRUE(model_.CloseWebContentsAt(1, TabStripModel::CLOSE_USER_GESTURE));
  EXPECT_EQ("ac", Order());
  EXPECT_EQ(1, model_.active_index());  // c
  EXPECT_TRUE(model_.CloseWebContentsAt(1, TabStripModel::CLOSE_NONE));
  EXPECT_EQ(0, model_.active_index());  // a
  // An index past the end is refused without a notification, which is why the list below has no
  // line for it.
  EXPECT_FALSE(model_.CloseWebContentsAt(5, TabStripModel::CLOSE_NONE));
  EXPECT_TRUE(model_.CloseWebContentsAt(0, TabStripModel::CLOSE_NONE));
  EXPECT_EQ((std::vector<std::string>{"remove 1 active=1", "remove 1 active=0",
                                      "remove 0 active=-1", "empty"}),
            observer_.lines);
}

// Selection belongs to tabs, not to positions. With b and d selected in "abcde", inserting x in
// front shifts {1, 3} to {2, 4}, and closing x shifts it back. Moving d from 3 to 0 pushes b to 2,
// giving {0, 2}, and d stays the active tab.
TEST_F(TabStripModelTest, SelectionFollowsInsertionsRemovalsAndMoves) {
  Append("abcde");
  ui::ListSelectionModel selection;
  selection.AddIndexToSelection(1);
  selection.AddIndexToSelection(3);
  selection.set_active(3);
  model_.SetSelectionFromModel(selection);
  model_.InsertWebContentsAt(0, Tab("x"), TabStripModel::ADD_NONE);
  EXPECT_EQ((std::vector<int>{2, 4}), model_.selection_model().selected_indices());
  model_.CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  EXPECT_EQ((std::vector<int>{1, 3}), model_.selection_model().selected_indices());
  model_.MoveWebContentsAt(3, 0, /*select_after_move=*/false);
  EXPECT_EQ((std::vector<int>{0, 2}), model_.selection_model().selected_indices());
  EXPECT_EQ(0, model_.active_index());
  EXPECT_EQ("dabce", Order());
}

TEST_F(TabStripModelTest, NewGroupGathersItsTabsWhereTheFirstStands) {
  Append("abcde");
  model_.SetTabPinned(0, true);
  observer_.lines.clear();
  // The indices are given out of order, yet the group reads a, b, d as the strip did. The missing
  // star in the result shows that a also lost its pin on joining.
  const tab_groups::TabGroupId group = model_.AddToNewGroup({3, 0, 1});
  // a was pinned: it left the pinned part first (to index 0 of the rest).
  EXPECT_EQ("abdce", Order());
  EXPECT_EQ((std::vector<int>{0, 1, 2}), model_.ListTabsInGroup(group));
  EXPECT_EQ(group, *model_.GetTabGroupForTab(2));
  EXPECT_FALSE(model_.GetTabGroupForTab(3));
  EXPECT_EQ(1u, model_.group_model()->ListTabGroups().size());

  // Taking the middle tab out keeps the group in one piece.
  model_.RemoveFromGroup({1});
  EXPECT_EQ("adbce", Order());
  EXPECT_EQ((std::vector<int>{0, 1}), model_.ListTabsInGroup(group));

  // The group goes with its last tab.
  model_.CloseAllTabsInGroup(group);
  EXPECT_EQ("bce", Order());
  EXPECT_FALSE(model_.group_model()->ContainsTabGroup(group));
  EXPECT_EQ("group closed", observer_.lines.back());
}

TEST_F(TabStripModelTest, TabsJoiningAGroupGoToItsRightEdge) {
  Append("abcde");
  const tab_groups::TabGroupId group = model_.AddToNewGroup({1, 2});
  // Both indices refer to the strip before the call: 4 is e and 0 is a. They join after c in the
  // order given, so the group becomes b, c, e, a, and d is left outside it at the end.
  model_.AddToExistingGroup({4, 0}, group);
  EXPECT_EQ("bcead", Order());
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), model_.ListTabsInGroup(group));
  tab_groups::TabGroupVisualData look;
  look.title = u"work";
  look.is_collapsed = true;
  model_.SetTabGroupVisualData(group, look);
  EXPECT_EQ(look, *model_.group_model()->GetTabGroup(group)->visual_data());
}

TEST_F(TabStripModelTest, DetachedContentsLiveOnAndHandlesStayWithTheirTabs) {
  Append("abc");
  // A handle names the tab whatever its index: it finds c at 0 after the move and gives kNoTab
  // once c is detached. Detaching hands ownership to the caller, so the contents can still be read
  // afterwards, and an index out of range yields null.
  const int handle_c = model_.GetTabHandleAt(2);
  model_.MoveWebContentsAt(2, 0, false);
  EXPECT_EQ(0, model_.GetIndexOfTab(handle_c));
  std::unique_ptr<content::WebContents> detached = model_.DetachWebContentsAtForInsertion(0);
  ASSERT_TRUE(detached);
  EXPECT_EQ(u"c", detached->GetTitle());
  EXPECT_EQ(TabStripModel::kNoTab, model_.GetIndexOfTab(handle_c));
  EXPECT_EQ(nullptr, model_.DetachWebContentsAtForInsertion(9));
}

// An observer that outlives its model (a window's view, a service) hears of
// the model's end and lets go of it there, so its own end reaches nothing.
class OutlivingObserver : public TabStripModelObserver {
 public:
  void Observe(TabStripModel* model) { observation_.Observe(model); }
  void OnTabStripModelDestroyed(TabStripModel* model) override {
    ASSERT_TRUE(observation_.IsObservingSource(model));
    // Resetting here removes the observer while the model can still be called. Otherwise the
    // ScopedObservation's destructor would later call into a destroyed model.
    observation_.Reset();
    ++destroyed_calls;
  }
  bool observing() const { return observation_.IsObserving(); }
  int destroyed_calls = 0;

 private:
  base::ScopedObservation<TabStripModel, TabStripModelObserver> observation_{this};
};

// Two observers are used because each removes itself during the notification; the second must
// still be told after the first has gone.
TEST_F(TabStripModelTest, AModelTellsItsObserversOfItsEndWhileItStillHoldsItsTabs) {
  auto model = std::make_unique<TabStripModel>(&delegate_, &profile_);
  model->AppendWebContents(Tab("a"), /*foreground=*/true);
  OutlivingObserver first;
  OutlivingObserver second;
  first.Observe(model.get());
  second.Observe(model.get());
  model.reset();
  EXPECT_EQ(1, first.destroyed_calls);
  EXPECT_EQ(1, second.destroyed_calls);
  EXPECT_FALSE(first.observing());
  EXPECT_FALSE(second.observing());
}

}  // namespace
