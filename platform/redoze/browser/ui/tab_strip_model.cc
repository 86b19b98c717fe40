/*
 * Keeps one window's ordered tabs, selection and groups, and tells observers what changed. A
 * method that changes the order or the selection takes a snapshot with BeginSelectionChange, edits
 * tabs_ and selection_ together, then hands the snapshot to NotifyChange, which compares it with
 * the present state. RemoveTabAt, MoveTabTo and SetGroup do not check their index, so their
 * callers check or clamp it first. Indices shift with every move or removal, so the group
 * operations that move tabs hold handles and look up the index again before each step. Groups
 * emptied on the way are dropped afterwards by RemoveEmptyGroups.
 */
#include "redoze/browser/ui/tab_strip_model.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model_delegate.h"

TabStripModel::TabStripModel(TabStripModelDelegate* delegate, Profile* profile)
    : delegate_(delegate), profile_(profile) {}

TabStripModel::~TabStripModel() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An observer that outlives the model (one of the window's views, a
  // service) lets go of it here; tabs die without telling.
  for (TabStripModelObserver& observer : observers_) {
    observer.OnTabStripModelDestroyed(this);
  }
  // Cleared here rather than left to member destruction, so that the selection, the groups and the
  // observer list still exist while the tabs' contents are destroyed.
  tabs_.clear();
}

int TabStripModel::active_index() const {
  return selection_.active().value_or(kNoTab);
}

// Null when no tab is active: active_index() is then kNoTab, which GetWebContentsAt refuses like
// any other index outside the strip.
content::WebContents* TabStripModel::GetActiveWebContents() const {
  return GetWebContentsAt(active_index());
}

content::WebContents* TabStripModel::GetWebContentsAt(int index) const {
  return ContainsIndex(index) ? tabs_[index].contents.get() : nullptr;
}

int TabStripModel::GetIndexOfWebContents(const content::WebContents* contents) const {
  for (int i = 0; i < count(); ++i) {
    if (tabs_[i].contents.get() == contents) {
      return i;
    }
  }
  return kNoTab;
}

// 0 means no such tab; it is never a real handle because next_handle_ starts at 1. Handles belong
// to one strip: a tab detached and inserted into another gets a new one there.
int TabStripModel::GetTabHandleAt(int index) const {
  return ContainsIndex(index) ? tabs_[index].handle : 0;
}

int TabStripModel::GetIndexOfTab(int handle) const {
  for (int i = 0; i < count(); ++i) {
    if (tabs_[i].handle == handle) {
      return i;
    }
  }
  return kNoTab;
}

void TabStripModel::AddObserver(TabStripModelObserver* observer) {
  observers_.AddObserver(observer);
}

void TabStripModel::RemoveObserver(TabStripModelObserver* observer) {
  observers_.RemoveObserver(observer);
}

// Call this before any edit to tabs_ or selection_. Taken later, the old half would already hold
// the new state, and NotifyChange would miss the change.
TabStripSelectionChange TabStripModel::BeginSelectionChange() const {
  return TabStripSelectionChange(GetActiveWebContents(), selection_);
}

// Completes the snapshot: the caller supplies the old half, and the new half is read from the
// model as it stands now. The edit must therefore be finished before this is called.
void TabStripModel::NotifyChange(const TabStripModelChange& change,
                                 TabStripSelectionChange selection) {
  selection.new_contents = GetActiveWebContents();
  selection.new_model = selection_;
  // Only pure selection changes can be dropped as no-ops, such as activating the tab that is
  // already the sole selected one. Insertions, removals and moves go out even if the selection
  // stayed equal.
  if (change.type() == TabStripModelChange::kSelectionOnly &&
      !selection.active_tab_changed() && !selection.selection_changed()) {
    return;
  }
  if (selection.active_tab_changed()) {
    // The window shows its active tab only. The old one is compared, not
    // used, unless it is still one of this strip's tabs.
    if (selection.old_contents && ContainsIndex(GetIndexOfWebContents(selection.old_contents))) {
      selection.old_contents->WasHidden();
    }
    // Null once the last tab has been removed.
    if (selection.new_contents) {
      selection.new_contents->WasShown();
    }
  }
  for (TabStripModelObserver& observer : observers_) {
    observer.OnTabStripModelChanged(this, change, selection);
  }
}

// Sums this strip and the strips of the listed windows, skipping this one in the loop so that it
// is not counted twice: 3 tabs here and 5 in another window give 8. InsertWebContentsAt calls it
// after the insertion, so the new tab is included, and a tab carried over from another strip adds
// a sample too.
void TabStripModel::RecordTabCount() const {
  // The tabs of every window, this strip's own even before its window joins
  // the list.
  int tabs = count();
  for (const Browser* browser : BrowserList::GetInstance()->browsers()) {
    if (browser->tab_strip_model() != this) {
      tabs += browser->tab_strip_model()->count();
    }
  }
  base::UmaHistogramCounts10000("Tabs.TabCount", tabs);
}

int TabStripModel::InsertWebContentsAt(int index,
                                       std::unique_ptr<content::WebContents> contents,
                                       int add_types,
                                       std::optional<tab_groups::TabGroupId> group) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(contents);
  const bool pin = add_types & ADD_PINNED;
  const int first_unpinned = IndexOfFirstNonPinnedTab();
  // An index out of range, such as -1, means the end; the clamp below then turns that into the end
  // of the tab's own part.
  if (index < 0 || index > count()) {
    index = count();
  }
  // Keeps pinned tabs ahead of the others. With 2 pinned tabs out of 5, an unpinned tab asked for
  // at 0 goes to 2, and a pinned one asked for at 4 also goes to 2, the end of the pinned part.
  index = pin ? std::min(index, first_unpinned) : std::max(index, first_unpinned);
  // A pinned tab carries no group, and an unknown group is ignored rather than created; the tab is
  // inserted ungrouped in both cases.
  if (group && (pin || !group_model_.ContainsTabGroup(*group))) {
    group.reset();
  }

  TabStripSelectionChange selection = BeginSelectionChange();
  // Read before the insertion: the first tab of an empty strip becomes active even without
  // ADD_ACTIVE, so a strip with tabs does not start without an active one.
  const bool activate = (add_types & ADD_ACTIVE) || tabs_.empty();
  Tab tab;
  content::WebContents* raw = contents.get();
  tab.contents = std::move(contents);
  tab.pinned = pin;
  tab.group = group;
  tab.handle = next_handle_++;
  tabs_.insert(tabs_.begin() + index, std::move(tab));
  // The selection is held as indices, so those from the insertion point on must shift to keep
  // naming the same tabs. This comes before SetSelectedIndex, which already uses the new
  // numbering.
  selection_.IncrementFrom(index);
  if (activate) {
    selection_.SetSelectedIndex(index);
  }
  NotifyChange(TabStripModelChange(TabStripModelChange::Insert{{{raw, index}}}), selection);
  RecordTabCount();
  // The record already carries its group when it enters tabs_, so SetGroup would see no difference
  // and stay silent. The observers are told directly, after they have heard of the insertion.
  if (group) {
    for (TabStripModelObserver& observer : observers_) {
      observer.TabGroupedStateChanged(group, raw, index);
    }
  }
  return index;
}

void TabStripModel::AppendWebContents(std::unique_ptr<content::WebContents> contents,
                                      bool foreground) {
  InsertWebContentsAt(count(), std::move(contents), foreground ? ADD_ACTIVE : ADD_NONE);
}

// Must run before the tab is erased, since it takes one off count() itself. With 5 tabs, removing
// index 2 gives 2, the former right neighbour; removing index 4 gives min(4, 3) = 3. Removing the
// only tab gives no value.
std::optional<int> TabStripModel::NextActiveAfterRemoval(int removed_index) const {
  // Indices as they will be once the tab is gone: the right neighbour takes
  // the removed index; at the end the left one is taken.
  const int remaining = count() - 1;
  if (remaining <= 0) {
    return std::nullopt;
  }
  return std::min(removed_index, remaining - 1);
}

// Shared by closing and detaching; `index` must be valid. Observers hear of the removal first,
// then of a group that closed with it, then that the strip is empty. The returned pointer keeps
// the contents alive through all of these calls.
std::unique_ptr<content::WebContents> TabStripModel::RemoveTabAt(int index,
                                                                 bool will_be_deleted) {
  TabStripSelectionChange selection = BeginSelectionChange();
  const bool was_active = active_index() == index;
  const std::optional<int> next_active = NextActiveAfterRemoval(index);
  // Moved out first, because erasing the record would otherwise destroy the contents.
  std::unique_ptr<content::WebContents> contents = std::move(tabs_[index].contents);
  tabs_.erase(tabs_.begin() + index);
  selection_.DecrementFrom(index);
  // When the active tab went, the selection is reduced to its successor. When another tab went and
  // it was the only selected one, the branch below selects the active tab again, so that the
  // active tab is part of the selection.
  if (was_active || (!selection_.active() && !tabs_.empty())) {
    selection_.SetSelectedIndex(next_active);
  } else if (selection_.empty() && selection_.active()) {
    selection_.AddIndexToSelection(*selection_.active());
  }
  TabStripModelChange::Remove remove;
  // The index is the one the tab had before removal; the strip no longer holds the tab when
  // observers read this.
  remove.contents.push_back({contents.get(), index});
  remove.will_be_deleted = will_be_deleted;
  NotifyChange(TabStripModelChange(std::move(remove)), selection);
  RemoveEmptyGroups();
  if (tabs_.empty()) {
    for (TabStripModelObserver& observer : observers_) {
      observer.TabStripEmpty();
    }
  }
  return contents;
}

// The caller takes ownership of the contents, and gets null for an index not in the strip.
std::unique_ptr<content::WebContents> TabStripModel::DetachWebContentsAtForInsertion(int index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!ContainsIndex(index)) {
    return nullptr;
  }
  return RemoveTabAt(index, /*will_be_deleted=*/false);
}

bool TabStripModel::CloseWebContentsAt(int index, int close_types) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!ContainsIndex(index)) {
    return false;
  }
  // Asked before the removal, while the index and the contents still refer to a tab in the strip.
  if ((close_types & CLOSE_CREATE_HISTORICAL_TAB) && delegate_) {
    delegate_->CreateHistoricalTab(GetWebContentsAt(index), index);
  }
  // Destroyed once every observer has heard of the removal.
  std::unique_ptr<content::WebContents> contents =
      RemoveTabAt(index, /*will_be_deleted=*/true);
  contents.reset();
  return true;
}

// Closes from the end so that the remaining indices do not shift. closing_all() stays true through
// every notification, including TabStripEmpty, so an observer can tell this from a single close.
// No historical tabs are created.
void TabStripModel::CloseAllTabs() {
  closing_all_ = true;
  while (!tabs_.empty()) {
    CloseWebContentsAt(count() - 1, CLOSE_NONE);
  }
  closing_all_ = false;
}

void TabStripModel::SelectRelativeTab(TabDirection direction) {
  const int n = count();
  if (n == 0) {
    return;
  }
  const int step = direction == TabDirection::kNext ? 1 : -1;
  int index = active_index() == kNoTab ? 0 : active_index();
  for (int tried = 0; tried < n; ++tried) {
    // Adding n keeps the sum from going negative: with 4 tabs, previous from 0 gives (0 - 1 + 4) %
    // 4 = 3. After n tries the search is back at its start, so if every tab is in a collapsed
    // group nothing changes.
    index = (index + step + n) % n;
    const std::optional<tab_groups::TabGroupId> group = GetTabGroupForTab(index);
    const TabGroup* g = group ? group_model_.GetTabGroup(*group) : nullptr;
    if (!g || !g->visual_data()->is_collapsed) {
      ActivateTabAt(index);
      return;
    }
  }
}

void TabStripModel::ActivateTabAt(int index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!ContainsIndex(index)) {
    return;
  }
  TabStripSelectionChange selection = BeginSelectionChange();
  selection_.SetSelectedIndex(index);
  NotifyChange(TabStripModelChange(), selection);
}

void TabStripModel::ToggleSelectionAt(int index) {
  if (!ContainsIndex(index)) {
    return;
  }
  TabStripSelectionChange selection = BeginSelectionChange();
  if (selection_.IsSelected(index)) {
    // The last selected tab stays selected.
    if (selection_.size() == 1) {
      return;
    }
    // Removed before a new active tab is picked, so front() cannot return the tab just deselected;
    // the size check above guarantees that another one is left.
    selection_.RemoveIndexFromSelection(index);
    if (selection_.active() == index) {
      selection_.set_active(selection_.selected_indices().front());
    }
  } else {
    selection_.AddIndexToSelection(index);
    selection_.set_active(index);
  }
  NotifyChange(TabStripModelChange(), selection);
}

// Everything is checked before anything is assigned: one stale index, or a missing active tab,
// refuses the whole selection and leaves the current one in place.
void TabStripModel::SetSelectionFromModel(ui::ListSelectionModel selection_model) {
  for (int index : selection_model.selected_indices()) {
    if (!ContainsIndex(index)) {
      return;
    }
  }
  if (!selection_model.active() || !ContainsIndex(*selection_model.active())) {
    return;
  }
  // Keeps the active tab part of the selection even if the caller left it out.
  selection_model.AddIndexToSelection(*selection_model.active());
  TabStripSelectionChange selection = BeginSelectionChange();
  selection_ = std::move(selection_model);
  NotifyChange(TabStripModelChange(), selection);
}

// `to` is the tab's final index, counted after it has been taken out: in A B C D, moving 0 to 2
// gives B C A D. Both indices must be valid, and keeping pinned tabs in front is up to the caller.
void TabStripModel::MoveTabTo(int index, int to, bool select_after_move) {
  TabStripSelectionChange selection = BeginSelectionChange();
  content::WebContents* contents = tabs_[index].contents.get();
  if (index != to) {
    Tab tab = std::move(tabs_[index]);
    tabs_.erase(tabs_.begin() + index);
    tabs_.insert(tabs_.begin() + to, std::move(tab));
    selection_.Move(index, to);
  }
  if (select_after_move) {
    selection_.SetSelectedIndex(to);
  }
  if (index == to && !select_after_move) {
    return;
  }
  NotifyChange(TabStripModelChange(TabStripModelChange::Move{contents, index, to}), selection);
}

int TabStripModel::MoveWebContentsAt(int index, int to_position, bool select_after_move) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!ContainsIndex(index)) {
    return kNoTab;
  }
  const int first_unpinned = IndexOfFirstNonPinnedTab();
  to_position = std::clamp(to_position, 0, count() - 1);
  // With 2 pinned tabs out of 5, a pinned tab sent to 4 stops at 1 and an unpinned one sent to 0
  // stops at 2. The bound first_unpinned - 1 is not negative here, because the tab being moved is
  // itself pinned.
  to_position = tabs_[index].pinned ? std::min(to_position, first_unpinned - 1)
                                    : std::max(to_position, first_unpinned);
  MoveTabTo(index, to_position, select_after_move);
  return to_position;
}

bool TabStripModel::IsTabPinned(int index) const {
  return ContainsIndex(index) && tabs_[index].pinned;
}

// Relies on pinned tabs standing first, so the result is also the number of pinned tabs. With
// every tab pinned it is count(), which is a valid insertion position but not a tab.
int TabStripModel::IndexOfFirstNonPinnedTab() const {
  for (int i = 0; i < count(); ++i) {
    if (!tabs_[i].pinned) {
      return i;
    }
  }
  return count();
}

int TabStripModel::SetTabPinned(int index, bool pinned) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!ContainsIndex(index)) {
    return kNoTab;
  }
  if (tabs_[index].pinned == pinned) {
    return index;
  }
  // Grouping and pinning exclude each other, so the tab leaves its group before it moves, and the
  // group goes if this was its last tab.
  if (pinned && tabs_[index].group) {
    SetGroup(index, std::nullopt);
    RemoveEmptyGroups();
  }
  const int first_unpinned = IndexOfFirstNonPinnedTab();
  // Pinned tabs join the end of the pinned part; unpinned ones its edge.
  const int to = pinned ? first_unpinned : first_unpinned - 1;
  MoveTabTo(index, to, /*select_after_move=*/false);
  tabs_[to].pinned = pinned;
  for (TabStripModelObserver& observer : observers_) {
    observer.TabPinnedStateChanged(this, tabs_[to].contents.get(), to);
  }
  return to;
}

void TabStripModel::UpdateWebContentsStateAt(int index, TabChangeType change_type) {
  if (!ContainsIndex(index)) {
    return;
  }
  for (TabStripModelObserver& observer : observers_) {
    observer.TabChangedAt(tabs_[index].contents.get(), index, change_type);
  }
}

std::optional<tab_groups::TabGroupId> TabStripModel::GetTabGroupForTab(int index) const {
  return ContainsIndex(index) ? tabs_[index].group : std::nullopt;
}

std::vector<int> TabStripModel::ListTabsInGroup(const tab_groups::TabGroupId& group) const {
  std::vector<int> indices;
  for (int i = 0; i < count(); ++i) {
    if (tabs_[i].group == group) {
      indices.push_back(i);
    }
  }
  return indices;
}

// Changes the record only: the tab does not move, and a group left without tabs remains until the
// caller runs RemoveEmptyGroups.
void TabStripModel::SetGroup(int index, std::optional<tab_groups::TabGroupId> group) {
  if (tabs_[index].group == group) {
    return;
  }
  tabs_[index].group = group;
  for (TabStripModelObserver& observer : observers_) {
    observer.TabGroupedStateChanged(group, tabs_[index].contents.get(), index);
  }
}

void TabStripModel::RemoveEmptyGroups() {
  for (const tab_groups::TabGroupId& id : group_model_.ListTabGroups()) {
    if (ListTabsInGroup(id).empty()) {
      // Removed before the observers are told, so the group can no longer be looked up in
      // group_model() when kClosed arrives.
      group_model_.RemoveTabGroup(id);
      for (TabStripModelObserver& observer : observers_) {
        observer.OnTabGroupChanged(TabGroupChange(this, id, TabGroupChange::kClosed));
      }
    }
  }
}

tab_groups::TabGroupId TabStripModel::AddToNewGroup(const std::vector<int>& indices) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const tab_groups::TabGroupId id = tab_groups::TabGroupId::GenerateNew();
  std::vector<int> handles;
  for (int index : indices) {
    if (ContainsIndex(index)) {
      handles.push_back(tabs_[index].handle);
    }
  }
  // With no valid index no group is made; the returned id is then unknown to group_model().
  if (handles.empty()) {
    return id;
  }
  // Pinned tabs cannot be grouped: they leave the pinned part first.
  for (int handle : handles) {
    SetTabPinned(GetIndexOfTab(handle), false);
  }
  // Sorted after the unpinning, which may have changed the tabs' order.
  std::sort(handles.begin(), handles.end(), [this](int a, int b) {
    return GetIndexOfTab(a) < GetIndexOfTab(b);
  });
  static const tab_groups::TabGroupColorId kColors[] = {
      tab_groups::TabGroupColorId::kBlue,   tab_groups::TabGroupColorId::kRed,
      tab_groups::TabGroupColorId::kYellow, tab_groups::TabGroupColorId::kGreen,
      tab_groups::TabGroupColorId::kPink,   tab_groups::TabGroupColorId::kPurple,
      tab_groups::TabGroupColorId::kCyan,   tab_groups::TabGroupColorId::kOrange};
  tab_groups::TabGroupVisualData visual_data;
  // Cycles through the 8 colours by the number of groups already present: the first group is blue,
  // and with 9 present 9 % 8 = 1 gives red.
  visual_data.color = kColors[group_model_.ListTabGroups().size() % std::size(kColors)];
  group_model_.AddTabGroup(id, visual_data);
  for (TabStripModelObserver& observer : observers_) {
    observer.OnTabGroupChanged(TabGroupChange(this, id, TabGroupChange::kCreated));
  }
  // The tabs gather right after the first of them, keeping their order.
  for (size_t k = 1; k < handles.size(); ++k) {
    const int index = GetIndexOfTab(handles[k]);
    const int desired = GetIndexOfTab(handles[k - 1]) + 1;
    if (index != desired) {
      MoveTabTo(index, desired, /*select_after_move=*/false);
    }
  }
  for (int handle : handles) {
    SetGroup(GetIndexOfTab(handle), id);
  }
  // The tabs may have come from other groups, which can now be empty.
  RemoveEmptyGroups();
  return id;
}

void TabStripModel::AddToExistingGroup(const std::vector<int>& indices,
                                       const tab_groups::TabGroupId& group, bool add_to_end) {
  if (!group_model_.ContainsTabGroup(group)) {
    return;
  }
  std::vector<int> handles;
  for (int index : indices) {
    // Tabs already in the group are left out and keep their place.
    if (ContainsIndex(index) && tabs_[index].group != group) {
      handles.push_back(tabs_[index].handle);
    }
  }
  for (int handle : handles) {
    SetTabPinned(GetIndexOfTab(handle), false);
    const int index = GetIndexOfTab(handle);
    // Listed anew for each tab, since the previous one joined the group and may have shifted it.
    const std::vector<int> members = ListTabsInGroup(group);
    // A tab already standing between two of the group's tabs stays there.
    const bool inside = !members.empty() && index > members.front() && index < members.back();
    if (!members.empty() && (add_to_end || !inside)) {
      const int last = members.back();
      // Taking out a tab that stands before the group shifts the group left by one. With members
      // at 2 to 4, a tab from 1 goes to 4 and one from 7 goes to 5; both end right behind the last
      // member.
      MoveTabTo(index, index < last ? last : last + 1, /*select_after_move=*/false);
    }
    SetGroup(GetIndexOfTab(handle), group);
  }
  RemoveEmptyGroups();
}

void TabStripModel::RemoveFromGroup(const std::vector<int>& indices) {
  std::vector<int> handles;
  for (int index : indices) {
    if (ContainsIndex(index) && tabs_[index].group) {
      handles.push_back(tabs_[index].handle);
    }
  }
  for (int handle : handles) {
    const int index = GetIndexOfTab(handle);
    const tab_groups::TabGroupId group = *tabs_[index].group;
    SetGroup(index, std::nullopt);
    // A tab leaving the middle of its group goes to the group's right edge
    // so that the group stays in one piece.
    const std::vector<int> members = ListTabsInGroup(group);
    if (!members.empty() && members.back() > index) {
      MoveTabTo(index, members.back(), /*select_after_move=*/false);
    }
  }
  RemoveEmptyGroups();
}

void TabStripModel::SetTabGroupVisualData(const tab_groups::TabGroupId& group,
                                          const tab_groups::TabGroupVisualData& visual_data) {
  TabGroup* tab_group = group_model_.GetTabGroup(group);
  if (!tab_group) {
    return;
  }
  tab_group->SetVisualData(visual_data);
  for (TabStripModelObserver& observer : observers_) {
    observer.OnTabGroupChanged(TabGroupChange(this, group, TabGroupChange::kVisualsChanged));
  }
}

void TabStripModel::CloseAllTabsInGroup(const tab_groups::TabGroupId& group) {
  std::vector<int> members = ListTabsInGroup(group);
  // Closed from the highest index down, so the lower indices in the list stay correct. Closing the
  // last member also drops the group, through RemoveTabAt.
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    CloseWebContentsAt(*it, CLOSE_USER_GESTURE | CLOSE_CREATE_HISTORICAL_TAB);
  }
}

// Changes nothing in the model; the request only reaches the observers, as kEditorOpened.
void TabStripModel::OpenTabGroupEditor(const tab_groups::TabGroupId& group) {
  if (!group_model_.ContainsTabGroup(group)) {
    return;
  }
  for (TabStripModelObserver& observer : observers_) {
    observer.OnTabGroupChanged(TabGroupChange(this, group, TabGroupChange::kEditorOpened));
  }
}
