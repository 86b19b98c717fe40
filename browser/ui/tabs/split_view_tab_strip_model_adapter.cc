/*
 * Turns tab strip notifications into repairs of the tiles listed in data_. A handler looks up the
 * tile of the changed tab and posts a step; the step checks the current state again and then
 * moves, pins or groups a tab through the helpers that TileTabs also calls directly. moving_ and
 * changing_group_ mark the adapter's own edits, so that the handlers don't answer them with
 * further steps. Removal is the exception: a tile that lost a tab is broken within the
 * notification.
 */
#include "browser/ui/tabs/split_view_tab_strip_model_adapter.h"

#include <algorithm>
#include <vector>

#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "redoze/browser/ui/tab_strip_model.h"

SplitViewTabStripModelAdapter::SplitViewTabStripModelAdapter(SplitViewBrowserData* data,
                                                             TabStripModel* model)
    : data_(data), model_(model) {
  model_observation_.Observe(model_);
}

// The weak pointers are invalidated first, which cancels steps still queued; then the scoped
// observation leaves the model.
SplitViewTabStripModelAdapter::~SplitViewTabStripModelAdapter() = default;

// Compares the whole pair, not just one handle: a first tab that was tiled with another partner
// since the post no longer counts.
bool SplitViewTabStripModelAdapter::IsLive(const TabTile& tile) const {
  const std::optional<TabTile> now = data_->FindTile(tile.first);
  return now && *now == tile && model_->GetIndexOfTab(tile.first) != TabStripModel::kNoTab &&
         model_->GetIndexOfTab(tile.second) != TabStripModel::kNoTab;
}

void SplitViewTabStripModelAdapter::MakeTiledTabsAdjacent(const TabTile& tile, bool move_right_tab) {
  const int left = model_->GetIndexOfTab(tile.first);
  const int right = model_->GetIndexOfTab(tile.second);
  if (left == TabStripModel::kNoTab || right == TabStripModel::kNoTab || right == left + 1) {
    return;
  }
  // The adapter's own moves are no user's: they post no repair.
  moving_ = true;
  if (move_right_tab) {
    // The target index counts with the moved tab already taken out. With left 2 and right 5 the
    // right tab goes to 3; with left 4 and right 1 it goes to 4, because the left tab slips to 3.
    model_->MoveWebContentsAt(right, right > left ? left + 1 : left, /*select_after_move=*/false);
  } else {
    // Likewise for the left tab: with left 0 and right 4 it goes to 3, just before the right tab,
    // which stays at 4.
    model_->MoveWebContentsAt(left, left < right ? right - 1 : right, /*select_after_move=*/false);
  }
  moving_ = false;
}

// Both tabs must be in the strip, as their indices are used unchecked; the posted step makes sure
// of that with IsLive.
bool SplitViewTabStripModelAdapter::SynchronizePinnedState(const TabTile& tile, int source) {
  CHECK(source == tile.first || source == tile.second);
  const int other = source == tile.first ? tile.second : tile.first;
  const int source_index = model_->GetIndexOfTab(source);
  const int other_index = model_->GetIndexOfTab(other);
  if (model_->IsTabPinned(source_index) == model_->IsTabPinned(other_index)) {
    return false;
  }
  // Changing the pinned state can also move the tab, so the flag silences both the pin and the
  // move notification.
  moving_ = true;
  model_->SetTabPinned(other_index, model_->IsTabPinned(source_index));
  moving_ = false;
  // Indices are read afresh here, since pinning may have shifted them. If the left tab landed at 1
  // behind the right one at 0, the right tab moves to 1 and the order is restored.
  MakeTiledTabsAdjacent(tile, /*move_right_tab=*/true);
  return true;
}

// The group to apply comes from the caller and is not read from the source tab; no value means the
// other tab leaves its group. Returns false when the other tab is already there.
bool SplitViewTabStripModelAdapter::SynchronizeGroupedState(
    const TabTile& tile, int source, std::optional<tab_groups::TabGroupId> group) {
  CHECK(source == tile.first || source == tile.second);
  const int other = source == tile.first ? tile.second : tile.first;
  const int other_index = model_->GetIndexOfTab(other);
  if (model_->GetTabGroupForTab(other_index) == group) {
    return false;
  }
  changing_group_ = true;
  if (group) {
    model_->AddToExistingGroup({other_index}, *group, /*add_to_end=*/false);
  } else {
    model_->RemoveFromGroup({other_index});
  }
  changing_group_ = false;
  MakeTiledTabsAdjacent(tile, /*move_right_tab=*/true);
  return true;
}

void SplitViewTabStripModelAdapter::OnTabStripModelChanged(TabStripModel* model,
                                                           const TabStripModelChange& change,
                                                           const TabStripSelectionChange& selection) {
  if (data_->tiles().empty() || moving_ || changing_group_) {
    return;
  }
  auto post = [](base::OnceClosure step) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, std::move(step));
  };
  if (const auto* move = change.GetMove()) {
    const int handle = model_->GetTabHandleAt(move->to_index);
    if (std::optional<TabTile> tile = data_->FindTile(handle)) {
      // The flag records which half was moved, so that the step brings the partner along instead
      // of undoing the move.
      post(base::BindOnce(&SplitViewTabStripModelAdapter::OnTabMovedStep, weak_factory_.GetWeakPtr(),
                          *tile, tile->first == handle));
    }
  } else if (const auto* insert = change.GetInsert()) {
    for (const auto& entry : insert->contents) {
      const int index = model_->GetIndexOfWebContents(entry.contents);
      if (index == TabStripModel::kNoTab) {
        continue;
      }
      for (const TabTile& tile : data_->tiles()) {
        const int left = model_->GetIndexOfTab(tile.first);
        const int right = model_->GetIndexOfTab(tile.second);
        // Strictly between: a tab opened just before or just after the pair splits nothing.
        if (left < index && index < right) {
          // Handle and index are both passed, so the step can tell whether this same tab still
          // stands at this place.
          post(base::BindOnce(&SplitViewTabStripModelAdapter::OnTabInsertedStep,
                              weak_factory_.GetWeakPtr(), model_->GetTabHandleAt(index), index));
          break;
        }
      }
    }
  } else if (change.GetRemove() && !model_->closing_all()) {
    // A tile that lost a tab is an ordinary tab again (a closing window
    // keeps its tiles to the end).
    std::vector<TabTile> broken;
    // Collected first, because BreakTile erases from the list being walked here.
    for (const TabTile& tile : data_->tiles()) {
      if (model_->GetIndexOfTab(tile.first) == TabStripModel::kNoTab ||
          model_->GetIndexOfTab(tile.second) == TabStripModel::kNoTab) {
        broken.push_back(tile);
      }
    }
    for (const TabTile& tile : broken) {
      // The lookup goes by handle in the tile list, so it works even when the first tab is the one
      // that left the strip.
      data_->BreakTile(tile.first);
    }
  }
}

void SplitViewTabStripModelAdapter::TabDragEnded() {
  // Tasks of one sequence run in the order posted, so repairs queued by the drag's moves come
  // before this check.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&SplitViewTabStripModelAdapter::OnDragEndedStep, weak_factory_.GetWeakPtr()));
}

void SplitViewTabStripModelAdapter::OnDragEndedStep() {
  // The tiles as they are now: tabs may have closed or moved since the post.
  for (const TabTile& tile : data_->tiles()) {
    const int first = model_->GetIndexOfTab(tile.first);
    const int second = model_->GetIndexOfTab(tile.second);
    if (first != TabStripModel::kNoTab && second == first + 1) {
      // One whole tile ends the check for all of them. With tiles AB and CD, the order ACDEFB
      // keeps both because C and D are at 1 and 2; ACEFBD has no neighbours left, so CD and then
      // AB break.
      return;
    }
  }
  // Each break shortens the list, so it is read again on every round rather than iterated.
  while (!data_->tiles().empty()) {
    data_->BreakTile(data_->tiles().back().first);
  }
}

void SplitViewTabStripModelAdapter::OnTabMovedStep(TabTile tile, bool moved_left_tab) {
  if (!IsLive(tile)) {
    return;
  }
  // The tab that was not moved follows: if the left tab went from 2 to 0 and the right one is at
  // 3, the right one goes to 1.
  MakeTiledTabsAdjacent(tile, /*move_right_tab=*/moved_left_tab);
}

void SplitViewTabStripModelAdapter::OnTabInsertedStep(int handle, int index) {
  // The new tab must still stand where it was opened.
  if (!model_->ContainsIndex(index) || model_->GetTabHandleAt(index) != handle) {
    return;
  }
  for (const TabTile& tile : data_->tiles()) {
    const int left = model_->GetIndexOfTab(tile.first);
    const int right = model_->GetIndexOfTab(tile.second);
    if (left < index && index < right) {
      // Taking the right tab's index puts the new tab after the pair: from 4, between 3 and 5, it
      // goes to 5 and the right tab slips to 4.
      model_->MoveWebContentsAt(index, right, /*select_after_move=*/false);
      return;
    }
  }
}

void SplitViewTabStripModelAdapter::TabPinnedStateChanged(TabStripModel* model,
                                                          content::WebContents* contents,
                                                          int index) {
  if (moving_) {
    return;
  }
  const int handle = model_->GetTabHandleAt(index);
  if (std::optional<TabTile> tile = data_->FindTile(handle)) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&SplitViewTabStripModelAdapter::OnPinnedStep,
                                  weak_factory_.GetWeakPtr(), *tile, handle));
  }
}

// The source's pinned state is read when the step runs, so a pin undone in the meantime leaves
// nothing to change.
void SplitViewTabStripModelAdapter::OnPinnedStep(TabTile tile, int source) {
  if (IsLive(tile)) {
    SynchronizePinnedState(tile, source);
  }
}

void SplitViewTabStripModelAdapter::TabGroupedStateChanged(std::optional<tab_groups::TabGroupId> group,
                                                           content::WebContents* contents,
                                                           int index) {
  if (changing_group_ || !model_->ContainsIndex(index)) {
    return;
  }
  const int handle = model_->GetTabHandleAt(index);
  if (std::optional<TabTile> tile = data_->FindTile(handle)) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&SplitViewTabStripModelAdapter::OnGroupedStep,
                                  weak_factory_.GetWeakPtr(), *tile, handle, group));
  }
}

// Unlike the pinned state, the group is the one reported when the step was posted; two changes in
// a row post two steps, which run in that order.
void SplitViewTabStripModelAdapter::OnGroupedStep(TabTile tile, int source,
                                                  std::optional<tab_groups::TabGroupId> group) {
  // The group may have gone with its last tab meanwhile.
  if (!IsLive(tile) || (group && !model_->group_model()->ContainsTabGroup(*group))) {
    return;
  }
  SynchronizeGroupedState(tile, source, group);
}
