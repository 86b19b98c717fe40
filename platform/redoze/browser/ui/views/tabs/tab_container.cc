/*
 * Keeps tabs and group headers as an ordered list of slots, computes each slot's resting
 * rectangle, and moves the views there by animation or at once. A change to the tabs flows one
 * way: the tab list is edited, RebuildSlots derives the slots, the cached ideal bounds are
 * dropped, and AnimateToIdealBounds or SnapToIdealBounds applies the new ones. Slots and ideal
 * bounds are parallel arrays, so whatever alters the slots or their widths must invalidate the
 * cache before the next read. A removed tab stays on as a closing slot until its slide ends. The
 * compound container places a pinned and an unpinned container side by side and routes calls by
 * model index, which stays correct through the offsets it refreshes when the pinned count changes.
 */
#include "redoze/browser/ui/views/tabs/tab_container.h"

#include <algorithm>
#include <unordered_map>

#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

// TabStripLayoutHelper ------------------------------------------------------

TabStripLayoutHelper::TabStripLayoutHelper() = default;
TabStripLayoutHelper::~TabStripLayoutHelper() = default;

// Makes one record per slot, in slot order and with none skipped, because callers match the
// resulting rectangles to the slots by position.
std::vector<TabWidthConstraints> TabStripLayoutHelper::BuildConstraints(
    const base::RepeatingCallback<std::optional<int>(const TabSlotView*)>& model_index_of,
    const base::RepeatingCallback<bool(const tab_groups::TabGroupId&)>& collapsed) const {
  std::vector<TabWidthConstraints> records;
  records.reserve(slots_.size());
  for (const Slot& slot : slots_) {
    TabWidthConstraints r;
    r.tab_overlap = constants_.tab_overlap;
    r.pinned_width = constants_.pinned_width;
    r.standard_width = constants_.standard_width;
    r.min_inactive_width = constants_.min_inactive_width;
    if (slot.view->GetTabSlotViewType() == TabSlotView::ViewType::kTabGroupHeader) {
      r.is_header = true;
      r.header_width = static_cast<TabGroupHeader*>(slot.view)->GetDesiredWidth();
    } else {
      const Tab* tab = static_cast<const Tab*>(slot.view);
      r.pinned = tab->data().pinned;
      r.active = tab->IsActive();
      // A closing tab, or one in a collapsed group, counts as not open. The horizontal layout then
      // gives it no width but keeps its entry.
      r.open = !slot.closing && !(tab->group() && collapsed.Run(*tab->group()));
      // The embedder's fields: only set for the vertical strip.
      if (use_vertical_tabs_) {
        r.in_group = tab->group().has_value();
      }
      // A closing tab has left the index lookup, so it gets no index here and keeps the default
      // tile position.
      if (tab_strip_ && tile_position_provider_) {
        if (std::optional<int> index = model_index_of.Run(tab)) {
          r.tile_position = tile_position_provider_.Run(*index);
        }
      }
    }
    records.push_back(r);
  }
  return records;
}

std::vector<gfx::Rect> TabStripLayoutHelper::CalculateIdealBounds(
    const std::vector<TabWidthConstraints>& records, std::optional<int> available_width) const {
  // Both the flag and the calculator are needed for the vertical layout; with either missing, the
  // slots are laid out horizontally.
  if (use_vertical_tabs_ && vertical_bounds_calculator_) {
    return vertical_bounds_calculator_.Run(records, available_width);
  }
  return CalculateHorizontalBounds(constants_, records, available_width);
}

// static
std::vector<gfx::Rect> TabStripLayoutHelper::CalculateHorizontalBounds(
    const TabLayoutConstants& constants, const std::vector<TabWidthConstraints>& records,
    std::optional<int> available_width) {
  // Works in two passes: the first adds up what headers and pinned tabs take and counts the tabs
  // that share the rest, the second walks the slots from left to right and places them.
  std::vector<gfx::Rect> bounds(records.size());
  int fixed = 0;
  int flexible = 0;
  for (const TabWidthConstraints& r : records) {
    if (r.is_header) {
      fixed += r.header_width;
    } else if (r.open && r.pinned) {
      // A pinned tab uses up its width less the overlap, since the next slot starts that much
      // before its end.
      fixed += r.pinned_width - r.tab_overlap;
    } else if (r.open) {
      ++flexible;
    }
  }
  // Without a known width, the unpinned tabs keep the standard width.
  int each = constants.standard_width;
  if (available_width && flexible > 0) {
    // n tabs of width w overlapping by o take n * (w - o) + o.
    const int room = *available_width - fixed - constants.tab_overlap;
    // For example, with 618 available, nothing fixed, three tabs and an overlap of 18, room is 600
    // and each tab is 200 + 18 = 218 wide, at x 0, 200 and 400, ending at 618. The division rounds
    // down, so a few pixels may stay free. At the minimum width the tabs can run past the
    // available width, and a negative room also ends up there.
    each = std::clamp(room / flexible + constants.tab_overlap, constants.min_inactive_width,
                      constants.standard_width);
  }
  int x = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const TabWidthConstraints& r = records[i];
    if (r.is_header) {
      bounds[i] = gfx::Rect(x, 0, r.header_width, constants.tab_height);
      // Headers do not overlap what follows, so x moves on by the full width.
      x += r.header_width;
      continue;
    }
    // The empty rectangle marks where the tab would be, and x stays put, so the next slot closes
    // the gap.
    if (!r.open) {
      bounds[i] = gfx::Rect(x, 0, 0, constants.tab_height);
      continue;
    }
    const int width = r.pinned ? r.pinned_width : each;
    bounds[i] = gfx::Rect(x, 0, width, constants.tab_height);
    x += width - r.tab_overlap;
  }
  return bounds;
}

// TabContainer --------------------------------------------------------------

TabContainer::TabContainer() = default;
TabContainer::~TabContainer() = default;
BEGIN_METADATA(TabContainer, "redoze/browser/ui/views/tabs/tab_container")

// TabContainerImpl ----------------------------------------------------------

TabContainerImpl::TabContainerImpl(TabContainerController* controller,
                                   TabSlotController* tab_slot_controller,
                                   views::View* drag_context)
    : controller_(controller), tab_slot_controller_(tab_slot_controller), drag_context_(drag_context) {
  // RemoveTab's delayed deletion is timed from this same duration, so the two have to stay in
  // step.
  bounds_animator_.SetAnimationDuration(kAnimationDuration);
}

TabContainerImpl::~TabContainerImpl() {
  bounds_animator_.Cancel();
}

// The child list owns the view and tabs_ holds a plain pointer to it. The slots are rebuilt before
// the animation starts because the animation looks up the new tab's ideal bounds by its slot.
Tab* TabContainerImpl::AddTab(std::unique_ptr<Tab> tab, int model_index, bool pinned) {
  // An index outside this container's range is pulled to the nearest end, so the insertion below
  // stays within the vector.
  const int local = std::clamp(LocalIndex(model_index), 0, GetTabCount());
  Tab* raw = AddChildView(std::move(tab));
  tabs_.insert(tabs_.begin() + local, raw);
  RebuildSlots();
  StartInsertTabAnimation(model_index);
  PreferredSizeChanged();
  return raw;
}

void TabContainerImpl::MoveTab(int from_model_index, int to_model_index) {
  const int from = LocalIndex(from_model_index);
  const int to = LocalIndex(to_model_index);
  if (!IsValidLocalIndex(from) || !IsValidLocalIndex(to) || from == to) {
    return;
  }
  Tab* tab = tabs_[from];
  tabs_.erase(tabs_.begin() + from);
  // The target is the tab's final position, counted after it was taken out: moving 0 to 2 in A, B,
  // C gives B, C, A.
  tabs_.insert(tabs_.begin() + to, tab);
  RebuildSlots();
  AnimateToIdealBounds();
}

// Takes the tab out of the open tabs at once, while its view lives on in closing_tabs_ for the
// closing slide. From here on, model indices no longer count it.
void TabContainerImpl::RemoveTab(int model_index, bool was_active) {
  const int local = LocalIndex(model_index);
  if (!IsValidLocalIndex(local)) {
    return;
  }
  Tab* tab = tabs_[local];
  // Has to run before the tab is erased, since it compares the index with the tab count that still
  // includes this tab.
  UpdateClosingModeOnRemovedTab(model_index, was_active);
  tabs_.erase(tabs_.begin() + local);
  tab->set_closing(true);
  closing_tabs_.push_back(tab);
  // The mark must be set before RebuildSlots, which uses it to anchor the closing tab to the open
  // tab before it. Unmarked, the tab would be picked up from closing_tabs_ without an anchor and
  // jump to the front.
  for (TabStripLayoutHelper::Slot& slot : layout_helper_.slots()) {
    if (slot.view == tab) {
      slot.closing = true;
    }
  }
  RebuildSlots();
  ideal_bounds_valid_ = false;
  // AnimateToIdealBounds skips closing slots, so the closing tab needs a target and an animation
  // of its own.
  const gfx::Rect target = GetTargetBoundsForClosingTab(tab, model_index);
  AnimateToIdealBounds();
  bounds_animator_.AnimateViewTo(tab, target);
  // The view goes once its slide is over.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(
          [](base::WeakPtr<TabContainerImpl> self, base::WeakPtr<Tab> tab) {
            // Either may be gone when the task runs: the container may have been destroyed, or
            // CompleteAnimationAndLayout may have deleted the tab early.
            if (self) {
              self->FinishClosingTab(tab);
            }
          },
          weak_factory_.GetWeakPtr(), tab->AsWeakPtr()),
      kAnimationDuration + base::Milliseconds(20));
  PreferredSizeChanged();
}

void TabContainerImpl::FinishClosingTab(base::WeakPtr<Tab> tab) {
  if (!tab) {
    return;
  }
  auto it = std::find(closing_tabs_.begin(), closing_tabs_.end(), tab.get());
  if (it == closing_tabs_.end()) {
    return;
  }
  OnTabCloseAnimationCompleted(tab.get());
}

// Ends a tab's closing and deletes its view. A tab that is not in closing_tabs_ is ignored, so a
// second call for the same tab does nothing as long as the pointer is only compared.
void TabContainerImpl::OnTabCloseAnimationCompleted(Tab* tab) {
  auto it = std::find(closing_tabs_.begin(), closing_tabs_.end(), tab);
  if (it == closing_tabs_.end()) {
    return;
  }
  closing_tabs_.erase(it);
  auto& slots = layout_helper_.slots();
  slots.erase(std::remove_if(slots.begin(), slots.end(),
                             [tab](const TabStripLayoutHelper::Slot& s) { return s.view == tab; }),
              slots.end());
  ideal_bounds_valid_ = false;
  // The returned owner is dropped here, which destroys the tab; the pointer must not be used
  // afterwards. The list and slot entries go first because they hold the same raw pointer.
  RemoveChildViewT(tab);
  PreferredSizeChanged();
}

// The new width comes from the tab's own data().pinned, which BuildConstraints reads, so that data
// has to be up to date before this call. MoveTab returns early when the position stays the same,
// hence the separate invalidation and animation.
void TabContainerImpl::SetTabPinned(int from_model_index, int to_model_index, bool pinned) {
  MoveTab(from_model_index, to_model_index);
  InvalidateIdealBounds();
  AnimateToIdealBounds();
}

// Tells both tabs about the change, then lays out again because being active is part of a slot's
// record. An index that belongs to another container yields null and is passed over.
void TabContainerImpl::SetActiveTab(std::optional<int> prev_active, std::optional<int> new_active) {
  for (std::optional<int> index : {prev_active, new_active}) {
    if (index) {
      if (Tab* tab = GetTabAtModelIndex(*index)) {
        tab->ActiveStateChanged();
      }
    }
  }
  InvalidateIdealBounds();
  AnimateToIdealBounds();
}

// Hands the tab to the caller without a closing slide, or returns null for an index outside this
// container. The remaining tabs are not moved here; they take their new places at the next layout
// or animation.
std::unique_ptr<Tab> TabContainerImpl::TakeTab(int model_index) {
  const int local = LocalIndex(model_index);
  if (!IsValidLocalIndex(local)) {
    return nullptr;
  }
  Tab* tab = tabs_[local];
  tabs_.erase(tabs_.begin() + local);
  // Stops the animations of the whole container, not just this tab's, so that none goes on moving
  // a view that is leaving.
  bounds_animator_.Cancel();
  auto& slots = layout_helper_.slots();
  slots.erase(std::remove_if(slots.begin(), slots.end(),
                             [tab](const TabStripLayoutHelper::Slot& s) { return s.view == tab; }),
              slots.end());
  ideal_bounds_valid_ = false;
  std::unique_ptr<views::View> view = RemoveChildViewT(tab);
  return std::unique_ptr<Tab>(static_cast<Tab*>(view.release()));
}

Tab* TabContainerImpl::GetTabAtModelIndex(int model_index) const {
  const int local = LocalIndex(model_index);
  return IsValidLocalIndex(local) ? tabs_[local] : nullptr;
}

// Searches the open tabs alone, so a header or a closing tab has no index.
std::optional<int> TabContainerImpl::GetModelIndexOf(const TabSlotView* view) const {
  auto it = std::find(tabs_.begin(), tabs_.end(), view);
  if (it == tabs_.end()) {
    return std::nullopt;
  }
  return static_cast<int>(it - tabs_.begin()) + model_index_offset_;
}

std::unique_ptr<TabGroupHeader> TabContainerImpl::CreateTabGroupHeader(
    const tab_groups::TabGroupId& group) {
  return std::make_unique<TabGroupHeader>(tab_slot_controller_, group);
}

std::unique_ptr<TabGroupUnderline> TabContainerImpl::CreateTabGroupUnderline(
    const tab_groups::TabGroupId& group) {
  return std::make_unique<TabGroupUnderline>(tab_slot_controller_, group);
}

std::unique_ptr<TabGroupHighlight> TabContainerImpl::CreateTabGroupHighlight(
    const tab_groups::TabGroupId& group) {
  return std::make_unique<TabGroupHighlight>(tab_slot_controller_, group);
}

// Creates the group's three views once; a repeated call for a known group changes nothing. The
// header gets a slot when RebuildSlots meets a tab that carries the group, so a group without tabs
// takes no room.
void TabContainerImpl::OnGroupCreated(const tab_groups::TabGroupId& group) {
  if (group_views_.contains(group)) {
    return;
  }
  GroupViews views;
  // Goes in as the first child and stays hidden.
  views.highlight = AddChildViewAt(CreateTabGroupHighlight(group), 0);
  views.highlight->SetVisible(false);
  views.header = AddChildView(CreateTabGroupHeader(group));
  views.underline = AddChildView(CreateTabGroupUnderline(group));
  // RebuildSlots finds the header through this map, so the entry has to exist before the rebuild.
  group_views_.emplace(group, views);
  views.header->VisualsChanged();
  RebuildSlots();
}

void TabContainerImpl::OnGroupVisualsChanged(const tab_groups::TabGroupId& group) {
  auto it = group_views_.find(group);
  if (it == group_views_.end()) {
    return;
  }
  it->second.header->VisualsChanged();
  it->second.underline->SchedulePaint();
  // The width a header asks for may follow its title, so every slot after it may have to move.
  InvalidateIdealBounds();
  AnimateToIdealBounds();
}

// Membership is read from each tab's group(), so the tabs must already carry their new group when
// this is called.
void TabContainerImpl::OnGroupContentsChanged(const tab_groups::TabGroupId& group) {
  RebuildSlots();
  AnimateToIdealBounds();
}

void TabContainerImpl::OnGroupClosed(const tab_groups::TabGroupId& group) {
  auto it = group_views_.find(group);
  if (it == group_views_.end()) {
    return;
  }
  // Copies the view pointers, since erasing the entry invalidates the iterator. With the entry
  // gone, the rebuild below finds no header even if a tab still carries the group.
  GroupViews views = it->second;
  group_views_.erase(it);
  // RebuildSlots asks each old slot's view for its type, so the header's slot has to go before its
  // view is destroyed.
  auto& slots = layout_helper_.slots();
  slots.erase(std::remove_if(slots.begin(), slots.end(),
                             [&](const TabStripLayoutHelper::Slot& s) { return s.view == views.header; }),
              slots.end());
  bounds_animator_.Cancel();
  RemoveChildViewT(views.header);
  RemoveChildViewT(views.underline);
  RemoveChildViewT(views.highlight);
  RebuildSlots();
  AnimateToIdealBounds();
}

TabGroupHeader* TabContainerImpl::GetGroupHeader(const tab_groups::TabGroupId& group) const {
  auto it = group_views_.find(group);
  return it == group_views_.end() ? nullptr : it->second.header;
}

TabGroupUnderline* TabContainerImpl::GetGroupUnderline(const tab_groups::TabGroupId& group) const {
  auto it = group_views_.find(group);
  return it == group_views_.end() ? nullptr : it->second.underline;
}

TabGroupHighlight* TabContainerImpl::GetGroupHighlight(const tab_groups::TabGroupId& group) const {
  auto it = group_views_.find(group);
  return it == group_views_.end() ? nullptr : it->second.highlight;
}

void TabContainerImpl::RebuildSlots() {
  // Closing tabs keep their place after the open tab they followed.
  std::vector<TabStripLayoutHelper::Slot> old = layout_helper_.slots();
  // For slots A, X (closing), B this records X after A. If A then closes as well, it is no longer
  // an anchor, and X follows the open tab before A, or goes to the front if there is none.
  std::vector<std::pair<Tab*, Tab*>> closing_after;  // closing tab, the open tab before it
  Tab* last_open = nullptr;
  for (const auto& slot : old) {
    if (slot.view->GetTabSlotViewType() != TabSlotView::ViewType::kTab) {
      continue;
    }
    Tab* tab = static_cast<Tab*>(slot.view);
    if (slot.closing) {
      closing_after.emplace_back(tab, last_open);
    } else {
      last_open = tab;
    }
  }
  // A closing tab that has no slot yet is given no anchor and is placed in front.
  for (Tab* tab : closing_tabs_) {
    if (std::none_of(closing_after.begin(), closing_after.end(),
                     [tab](const auto& entry) { return entry.first == tab; })) {
      closing_after.emplace_back(tab, nullptr);
    }
  }
  std::vector<TabStripLayoutHelper::Slot> slots;
  auto add_closing_after = [&](Tab* anchor) {
    for (const auto& [tab, after] : closing_after) {
      if (after == anchor) {
        slots.push_back({tab, true});
      }
    }
  };
  add_closing_after(nullptr);
  std::optional<tab_groups::TabGroupId> current_group;
  for (Tab* tab : tabs_) {
    // The header goes in front of the first tab of a run with the same group. This relies on a
    // group's tabs being next to each other: a second run would add the same header again.
    if (tab->group() && tab->group() != current_group) {
      if (TabGroupHeader* header = GetGroupHeader(*tab->group())) {
        slots.push_back({header, false});
      }
    }
    // An ungrouped tab resets this to empty, so a group that comes after it gets its header.
    current_group = tab->group();
    slots.push_back({tab, false});
    add_closing_after(tab);
  }
  // Anchors that went: their closing tabs go to the end.
  for (const auto& [tab, after] : closing_after) {
    if (after && std::find(tabs_.begin(), tabs_.end(), after) == tabs_.end()) {
      slots.push_back({tab, true});
    }
  }
  layout_helper_.slots() = std::move(slots);
  ideal_bounds_valid_ = false;
}

// The width held while tabs are being closed wins over the callback, and the callback over the
// container's own width. A container without any of them returns nothing, which leaves tabs at
// standard width instead of squeezing them to the minimum.
std::optional<int> TabContainerImpl::GetAvailableWidth() const {
  if (closing_mode_width_) {
    return closing_mode_width_;
  }
  if (available_width_callback_) {
    return available_width_callback_.Run();
  }
  if (width() > 0) {
    return width();
  }
  return std::nullopt;
}

std::vector<gfx::Rect> TabContainerImpl::ComputeIdealBounds() const {
  // Every slot asks for its index: one lookup table, not a search per slot.
  std::unordered_map<const TabSlotView*, int> model_indices;
  model_indices.reserve(tabs_.size());
  for (size_t i = 0; i < tabs_.size(); ++i) {
    model_indices.emplace(tabs_[i], static_cast<int>(i) + model_index_offset_);
  }
  // BuildConstraints runs both callbacks before it returns and does not keep them, so unowned
  // pointers to the local map and the controller are enough.
  const std::vector<TabWidthConstraints> records = layout_helper_.BuildConstraints(
      base::BindRepeating(
          [](const std::unordered_map<const TabSlotView*, int>* indices,
             const TabSlotView* view) -> std::optional<int> {
            auto it = indices->find(view);
            return it == indices->end() ? std::nullopt : std::optional<int>(it->second);
          },
          base::Unretained(&model_indices)),
      base::BindRepeating(&TabContainerController::IsGroupCollapsed, base::Unretained(controller_)));
  return layout_helper_.CalculateIdealBounds(records, GetAvailableWidth());
}

// Computes the bounds on demand and keeps them until they are invalidated. The size check catches
// added or removed slots, but not a changed width, state or order, so those changes must clear the
// flag themselves.
std::vector<gfx::Rect> TabContainerImpl::GetSlotIdealBounds() const {
  if (!ideal_bounds_valid_ || ideal_bounds_.size() != layout_helper_.slots().size()) {
    ideal_bounds_ = ComputeIdealBounds();
    ideal_bounds_valid_ = true;
  }
  return ideal_bounds_;
}

// Returns an empty rectangle for a null view or one without a slot; GetIdealBounds and
// GetIdealBoundsOfHeader count on this for unknown indices and groups.
gfx::Rect TabContainerImpl::GetIdealBoundsOfSlot(const TabSlotView* view) const {
  const std::vector<gfx::Rect> bounds = GetSlotIdealBounds();
  const auto& slots = layout_helper_.slots();
  for (size_t i = 0; view && i < slots.size() && i < bounds.size(); ++i) {
    if (slots[i].view == view) {
      return bounds[i];
    }
  }
  return gfx::Rect();
}

gfx::Rect TabContainerImpl::GetIdealBounds(int model_index) const {
  return GetIdealBoundsOfSlot(GetTabAtModelIndex(model_index));
}

gfx::Rect TabContainerImpl::GetIdealBoundsOfHeader(const tab_groups::TabGroupId& group) const {
  return GetIdealBoundsOfSlot(GetGroupHeader(group));
}

void TabContainerImpl::InvalidateIdealBounds() {
  ideal_bounds_valid_ = false;
}

// Starts a slide for each slot that is not yet in place. It uses the cached bounds, so callers
// invalidate them first if something changed.
void TabContainerImpl::AnimateToIdealBounds() {
  const std::vector<gfx::Rect> bounds = GetSlotIdealBounds();
  const auto& slots = layout_helper_.slots();
  for (size_t i = 0; i < slots.size() && i < bounds.size(); ++i) {
    TabSlotView* view = slots[i].view;
    // A dragged view follows the drag, a closing one has its own target, and a view under another
    // parent uses other coordinates than these bounds.
    if (view->dragging() || slots[i].closing || view->parent() != this) {
      continue;
    }
    if (view->bounds() != bounds[i]) {
      bounds_animator_.AnimateViewTo(view, bounds[i]);
    }
  }
  SetTabSlotVisibility();
  for (const auto& [group, views] : group_views_) {
    UpdateGroupViews(group);
  }
  PreferredSizeChanged();
}

// Places the slots at once, with the same exceptions as AnimateToIdealBounds, but announces no new
// preferred size.
void TabContainerImpl::SnapToIdealBounds() {
  const std::vector<gfx::Rect> bounds = GetSlotIdealBounds();
  const auto& slots = layout_helper_.slots();
  for (size_t i = 0; i < slots.size() && i < bounds.size(); ++i) {
    TabSlotView* view = slots[i].view;
    if (view->dragging() || slots[i].closing || view->parent() != this) {
      continue;
    }
    view->SetBoundsRect(bounds[i]);
  }
  SetTabSlotVisibility();
  for (const auto& [group, views] : group_views_) {
    UpdateGroupViews(group);
  }
}

// Brings the container to its final state without waiting. The loop ends because each call takes
// the front entry off closing_tabs_; the deletion tasks still pending later find their weak
// pointers empty.
void TabContainerImpl::CompleteAnimationAndLayout() {
  bounds_animator_.Complete();
  // Closing tabs go at once.
  while (!closing_tabs_.empty()) {
    OnTabCloseAnimationCompleted(closing_tabs_.front());
  }
  ideal_bounds_valid_ = false;
  SnapToIdealBounds();
}

void TabContainerImpl::Layout() {
  // Snapping during an animation would cut the slides short, so then only the group views are
  // fitted to where the tabs are now.
  if (!bounds_animator_.IsAnimating()) {
    SnapToIdealBounds();
  } else {
    for (const auto& [group, views] : group_views_) {
      UpdateGroupViews(group);
    }
  }
  LayoutImmediatelyIfNeeded();
}

void TabContainerImpl::SetAvailableWidthCallback(base::RepeatingCallback<int()> callback) {
  available_width_callback_ = std::move(callback);
  ideal_bounds_valid_ = false;
}

// Measures the resting places, not the moving views, so the size does not waver during an
// animation. An empty container asks for zero width and one tab height.
gfx::Size TabContainerImpl::CalculatePreferredSize() const {
  const std::vector<gfx::Rect> bounds = GetSlotIdealBounds();
  int right = 0;
  int bottom = 0;
  for (const gfx::Rect& b : bounds) {
    right = std::max(right, b.right());
    bottom = std::max(bottom, b.bottom());
  }
  return gfx::Size(right, std::max(bottom, layout_helper_.constants().tab_height));
}

void TabContainerImpl::OnBoundsChanged(const gfx::Rect& previous_bounds) {
  // The slots follow the room.
  if (previous_bounds.width() != width()) {
    ideal_bounds_valid_ = false;
  }
}

void TabContainerImpl::StartInsertTabAnimation(int model_index) {
  // The held width has to go first, or the new tab's target would be computed from it.
  ExitTabClosingMode();
  Tab* tab = GetTabAtModelIndex(model_index);
  if (!tab) {
    return;
  }
  const gfx::Rect target = GetIdealBounds(model_index);
  // The new tab grows from nothing at its place.
  tab->SetBoundsRect(gfx::Rect(target.x(), target.y(), 0, target.height()));
  // The zero-width tab differs from its ideal bounds, so this call is what makes it grow.
  AnimateToIdealBounds();
}

// Shrinks the tab to zero width at its present left edge, which may lie midway through another
// slide.
gfx::Rect TabContainerImpl::GetTargetBoundsForClosingTab(Tab* tab, int former_model_index) const {
  return gfx::Rect(tab->x(), tab->y(), 0, tab->height());
}

// The last tab is exempt: with four tabs and offset 0, closing index 0, 1 or 2 holds the width,
// closing index 3 does not. A drag in progress or an undrawn container also leaves it alone.
void TabContainerImpl::UpdateClosingModeOnRemovedTab(int model_index, bool was_active) {
  // Closing a tab under the mouse keeps the widths for the next close.
  if (IsDrawn() && !controller_->IsDragInProgress() && model_index < GetTabCount() + model_index_offset_ - 1) {
    EnterTabClosingMode(width());
  }
}

// Leaves the cached bounds as they are, so the caller has to invalidate them. An empty value ends
// the mode.
void TabContainerImpl::EnterTabClosingMode(std::optional<int> override_width) {
  closing_mode_width_ = override_width;
}

// Drops the held width and the cache but moves nothing; the caller starts the layout or animation.
void TabContainerImpl::ExitTabClosingMode() {
  if (closing_mode_width_) {
    closing_mode_width_.reset();
    ideal_bounds_valid_ = false;
  }
}

// Gives the paint order, where higher is nearer the top. The underline at 2.5 lies above a
// selected tab (2) and below the active one (3). Dragging adds 16, so a dragged inactive tab still
// rises above the active tab, and a dragged active tab reaches 19.
float TabContainerImpl::GetZValue(const views::View* child) const {
  constexpr float kDragged = 16;
  if (child->IsViewClass<TabGroupHighlight>()) {
    return -1;
  }
  if (child->IsViewClass<TabGroupUnderline>()) {
    return 2.5f;
  }
  const TabSlotView* slot = dynamic_cast<const TabSlotView*>(child);
  if (!slot) {
    return 0;
  }
  float z = slot->dragging() ? kDragged : 0;
  if (const Tab* tab = dynamic_cast<const Tab*>(slot)) {
    const std::optional<int> active = controller_->GetActiveIndex();
    // The active tab may sit in another container, in which case its local index is out of range
    // here and no tab counts as active.
    const bool is_active = active && IsValidLocalIndex(LocalIndex(*active)) &&
                           tabs_[LocalIndex(*active)] == tab;
    z += is_active ? 3 : tab->IsSelected() ? 2 : tab->IsHovered() ? 1 : 0;
  }
  return z;
}

std::vector<views::View*> TabContainerImpl::GetChildrenInZOrder() const {
  // Each child's value once: asking a tab whether it is selected searches
  // the strip.
  std::vector<std::pair<float, views::View*>> keyed;
  keyed.reserve(children().size());
  for (views::View* child : children()) {
    keyed.emplace_back(GetZValue(child), child);
  }
  // The stable sort lets children of equal value keep their child order, so the order does not
  // flicker between paints.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<views::View*> order;
  order.reserve(keyed.size());
  for (const auto& [z, child] : keyed) {
    order.push_back(child);
  }
  return order;
}

void TabContainerImpl::PaintChildren(gfx::Canvas* canvas) {
  for (views::View* child : GetChildrenInZOrder()) {
    PaintChild(child, canvas);
  }
}

views::View* TabContainerImpl::TargetForRect(views::View* root, const gfx::Rect& rect) const {
  if (root != this) {
    return views::View::TargetForRect(root, rect);
  }
  // The view painted on top at the point takes the event: the active tab
  // where it overlaps a neighbour, a dragged tab over the one beneath.
  const std::vector<views::View*> order = GetChildrenInZOrder();
  // Only the rectangle's origin decides the target; its size plays no part.
  const gfx::Point point = rect.origin();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    views::View* child = *it;
    if (!child->GetVisible() || !child->CanProcessEventsWithinSubtree()) {
      continue;
    }
    // The point is in on-screen coordinates, so in right-to-left layouts the child's mirrored
    // bounds are the ones to compare.
    const gfx::Rect bounds = child->GetMirroredBounds();
    const gfx::Point local{point.x - bounds.x(), point.y - bounds.y()};
    // A tab accepts points inside its outline only, so a point in its bounds but off its shape
    // goes on to the next view below.
    if (bounds.Contains(point) && child->HitTestPoint(local)) {
      return child->GetEventHandlerForPoint(local);
    }
  }
  return root;
}

// Once the mouse leaves, the widths held for repeated closing are released and the tabs spread
// into the free room.
void TabContainerImpl::OnMouseExited(const ui::MouseEvent& event) {
  if (in_tab_closing_mode()) {
    ExitTabClosingMode();
    AnimateToIdealBounds();
  }
}

// Before the container has a width, every tab counts as visible. The test uses the tab's current
// position, so a tab can appear or vanish when this is asked again after a move.
bool TabContainerImpl::ShouldTabBeVisible(const Tab* tab) const {
  // A tab past the container's trailing edge does not show.
  return width() == 0 || tab->x() < width();
}

void TabContainerImpl::SetTabSlotVisibility() {
  for (Tab* tab : tabs_) {
    tab->SetVisible(ShouldTabBeVisible(tab));
  }
}

// The leading view is the header, or the first visible tab if there is no header; the trailing one
// is the last visible tab. With no visible tab both are the header, and both are null if that is
// missing too.
std::pair<views::View*, views::View*> TabContainerImpl::GetLeadingTrailingGroupViews(
    const tab_groups::TabGroupId& group) const {
  views::View* leading = GetGroupHeader(group);
  views::View* trailing = leading;
  for (Tab* tab : tabs_) {
    if (tab->group() == group && tab->GetVisible()) {
      if (!leading) {
        leading = tab;
      }
      trailing = tab;
    }
  }
  return {leading, trailing};
}

// Works from the current bounds, so the underline and highlight keep up with tabs in motion. The
// highlight spans both end views: a header over 0 to 60 and a last tab over 100 to 300 give x 0
// and width 300.
void TabContainerImpl::UpdateGroupViews(const tab_groups::TabGroupId& group) {
  auto it = group_views_.find(group);
  if (it == group_views_.end()) {
    return;
  }
  auto [leading, trailing] = GetLeadingTrailingGroupViews(group);
  it->second.underline->UpdateBounds(leading, trailing);
  if (leading && trailing) {
    const gfx::Rect a = leading->bounds();
    const gfx::Rect b = trailing->bounds();
    const int x = std::min(a.x(), b.x());
    const int y = std::min(a.y(), b.y());
    it->second.highlight->SetBounds(x, y, std::max(a.right(), b.right()) - x,
                                    std::max(a.bottom(), b.bottom()) - y);
  }
}

std::optional<DropIndex> TabContainerImpl::GetHorizontalDropIndex(const gfx::Point& point,
                                                                  bool allow_replacement) {
  const int x = GetMirroredXInView(point.x);
  for (Tab* tab : tabs_) {
    const int index = *GetModelIndexOf(tab);
    // With replacement allowed, a tab 200 wide at x 0 takes a drop before it below 50, after it
    // from 150, and onto it in between. Without it, the split is at 100. An odd width leaves one
    // middle pixel, which counts as before the tab.
    const int zone = allow_replacement ? tab->width() / 4 : tab->width() / 2;
    if (x >= tab->bounds().right()) {
      continue;
    }
    // This also covers points left of the tab, so a point over a group's header drops before the
    // group's first tab.
    if (x < tab->x() + zone) {
      return DropIndex{index, true, false};
    }
    if (x >= tab->bounds().right() - zone) {
      return DropIndex{index + 1, true, tab->group().has_value()};
    }
    return DropIndex{index, !allow_replacement, false};
  }
  // Past the last tab, or with no tabs at all, the drop goes to the end.
  return DropIndex{GetTabCount() + model_index_offset_, true, false};
}

std::optional<DropIndex> TabContainerImpl::GetDropIndex(const gfx::Point& point,
                                                        bool allow_replacement) {
  return GetHorizontalDropIndex(point, allow_replacement);
}

// An empty index clears the drop arrow and tells the controller there is no drop position.
void TabContainerImpl::HandleDragUpdate(const std::optional<DropIndex>& index) {
  drop_arrow_index_ = index;
  controller_->OnDropIndexUpdate(index ? std::optional<int>(index->index) : std::nullopt,
                                 index && index->relative_to_index);
  SchedulePaint();
}

void TabContainerImpl::HandleDragExited() {
  HandleDragUpdate(std::nullopt);
}

BEGIN_METADATA(TabContainerImpl, "redoze/browser/ui/views/tabs/tab_container_impl")

// CompoundTabContainer ------------------------------------------------------

CompoundTabContainer::CompoundTabContainer(TabContainerController* controller,
                                           TabSlotController* tab_slot_controller,
                                           views::View* drag_context, const InnerFactory& make_inner)
    : controller_(controller), tab_slot_controller_(tab_slot_controller) {
  pinned_ = AddChildView(make_inner.Run());
  unpinned_ = AddChildView(make_inner.Run());
}

CompoundTabContainer::~CompoundTabContainer() = default;

// Pinned tabs come first in the model, so with 3 of them model index 5 is local index 2 in the
// unpinned container. Must run after each change in the pinned count, or unpinned lookups are off.
void CompoundTabContainer::UpdateOffsets() {
  pinned_->set_model_index_offset(0);
  unpinned_->set_model_index_offset(pinned_->GetTabCount());
}

Tab* CompoundTabContainer::AddTab(std::unique_ptr<Tab> tab, int model_index, bool pinned) {
  Tab* result = nullptr;
  if (pinned) {
    result = pinned_->AddTab(std::move(tab), model_index, true);
  } else {
    result = unpinned_->AddTab(std::move(tab), model_index, false);
  }
  UpdateOffsets();
  PreferredSizeChanged();
  return result;
}

// Both indices must lie on the same side of the pinned boundary. The inner container ignores a
// target outside its own range; a move across goes through SetTabPinned.
void CompoundTabContainer::MoveTab(int from_model_index, int to_model_index) {
  if (from_model_index < NumPinnedTabs()) {
    pinned_->MoveTab(from_model_index, to_model_index);
  } else {
    unpinned_->MoveTab(from_model_index, to_model_index);
  }
}

void CompoundTabContainer::RemoveTab(int model_index, bool was_active) {
  if (model_index < NumPinnedTabs()) {
    pinned_->RemoveTab(model_index, was_active);
  } else {
    unpinned_->RemoveTab(model_index, was_active);
  }
  UpdateOffsets();
  PreferredSizeChanged();
}

void CompoundTabContainer::SetTabPinned(int from_model_index, int to_model_index, bool pinned) {
  TransferTabBetweenContainers(from_model_index, to_model_index);
}

// The direction follows from where the tab is now, not from a flag, so calling this for a tab
// already on the wanted side would move it to the other one.
void CompoundTabContainer::TransferTabBetweenContainers(int from_model_index, int to_model_index) {
  const bool from_pinned = from_model_index < NumPinnedTabs();
  TabContainerImpl* from = from_pinned ? pinned_ : unpinned_;
  TabContainerImpl* to = from_pinned ? unpinned_ : pinned_;
  std::unique_ptr<Tab> tab = from->TakeTab(from_model_index);
  if (!tab) {
    return;
  }
  // The insertion index counts without the removed tab, so the offsets must match first. When tab
  // 0 of 2 pinned tabs is unpinned to index 1, the offset drops to 1 and the tab lands at local
  // index 0; with the old offset it would be -1.
  UpdateOffsets();
  to->AddTab(std::move(tab), to_model_index, !from_pinned);
  UpdateOffsets();
  PreferredSizeChanged();
  InvalidateLayout();
}

// Both containers get both indices, since the old and new active tabs may lie on different sides;
// each skips those it does not hold.
void CompoundTabContainer::SetActiveTab(std::optional<int> prev_active,
                                        std::optional<int> new_active) {
  pinned_->SetActiveTab(prev_active, new_active);
  unpinned_->SetActiveTab(prev_active, new_active);
}

std::unique_ptr<Tab> CompoundTabContainer::TakeTab(int model_index) {
  std::unique_ptr<Tab> tab = model_index < NumPinnedTabs() ? pinned_->TakeTab(model_index)
                                                           : unpinned_->TakeTab(model_index);
  UpdateOffsets();
  return tab;
}

int CompoundTabContainer::GetTabCount() const {
  return pinned_->GetTabCount() + unpinned_->GetTabCount();
}

Tab* CompoundTabContainer::GetTabAtModelIndex(int model_index) const {
  return model_index < NumPinnedTabs() ? pinned_->GetTabAtModelIndex(model_index)
                                       : unpinned_->GetTabAtModelIndex(model_index);
}

std::optional<int> CompoundTabContainer::GetModelIndexOf(const TabSlotView* view) const {
  if (std::optional<int> index = pinned_->GetModelIndexOf(view)) {
    return index;
  }
  return unpinned_->GetModelIndexOf(view);
}

// Groups are kept in the unpinned container alone, so the group calls go there without looking at
// the pinned one.
void CompoundTabContainer::OnGroupCreated(const tab_groups::TabGroupId& group) {
  unpinned_->OnGroupCreated(group);
}

void CompoundTabContainer::OnGroupVisualsChanged(const tab_groups::TabGroupId& group) {
  unpinned_->OnGroupVisualsChanged(group);
}

void CompoundTabContainer::OnGroupContentsChanged(const tab_groups::TabGroupId& group) {
  unpinned_->OnGroupContentsChanged(group);
}

void CompoundTabContainer::OnGroupClosed(const tab_groups::TabGroupId& group) {
  unpinned_->OnGroupClosed(group);
}

TabGroupHeader* CompoundTabContainer::GetGroupHeader(const tab_groups::TabGroupId& group) const {
  return unpinned_->GetGroupHeader(group);
}

void CompoundTabContainer::InvalidateIdealBounds() {
  pinned_->InvalidateIdealBounds();
  unpinned_->InvalidateIdealBounds();
}

void CompoundTabContainer::CompleteAnimationAndLayout() {
  pinned_->CompleteAnimationAndLayout();
  unpinned_->CompleteAnimationAndLayout();
  // Finishing the closing tabs can change the pinned container's preferred width, so the two are
  // placed again afterwards.
  Layout();
}

bool CompoundTabContainer::IsAnimating() const {
  return pinned_->IsAnimating() || unpinned_->IsAnimating();
}

void CompoundTabContainer::SetAvailableWidthCallback(base::RepeatingCallback<int()> callback) {
  available_width_callback_ = std::move(callback);
}

TabContainer* CompoundTabContainer::GetTabContainerAt(const gfx::Point& point) const {
  return point.x < unpinned_->x() ? static_cast<TabContainer*>(pinned_) : unpinned_;
}

std::optional<DropIndex> CompoundTabContainer::GetDropIndex(const gfx::Point& point,
                                                            bool allow_replacement) {
  TabContainer* container = GetTabContainerAt(point);
  if (!container) {
    return std::nullopt;
  }
  // The point is converted to the inner container's coordinates, while the index that comes back
  // needs no conversion: the inner container has already added its offset.
  return container->GetDropIndex(views::View::ConvertPointToTarget(this, container, point),
                                 allow_replacement);
}

void CompoundTabContainer::HandleDragUpdate(const std::optional<DropIndex>& index) {
  // An index equal to the pinned count shows at the start of the unpinned side. The other
  // container is cleared first, so that its empty report to the controller does not come after the
  // real one. An empty index clears both.
  if (index && index->index >= NumPinnedTabs()) {
    pinned_->HandleDragExited();
    unpinned_->HandleDragUpdate(index);
  } else {
    unpinned_->HandleDragExited();
    pinned_->HandleDragUpdate(index);
  }
}

void CompoundTabContainer::HandleDragExited() {
  pinned_->HandleDragExited();
  unpinned_->HandleDragExited();
}

// Shifts by the pinned container's preferred width instead of the unpinned one's current x, so the
// result is the place after layout: with 120 for the pinned tabs, x 200 becomes 320.
gfx::Rect CompoundTabContainer::ConvertUnpinnedContainerIdealBoundsToLocal(
    const gfx::Rect& bounds) const {
  gfx::Rect result = bounds;
  result.Offset(GetUnpinnedContainerIdealLeadingX(), 0);
  return result;
}

int CompoundTabContainer::GetUnpinnedContainerIdealLeadingX() const {
  return pinned_->GetPreferredSize().width();
}

gfx::Rect CompoundTabContainer::GetIdealBounds(int model_index) const {
  if (model_index < NumPinnedTabs()) {
    return pinned_->GetIdealBounds(model_index);
  }
  return ConvertUnpinnedContainerIdealBoundsToLocal(unpinned_->GetIdealBounds(model_index));
}

gfx::Rect CompoundTabContainer::GetIdealBoundsOfHeader(const tab_groups::TabGroupId& group) const {
  return ConvertUnpinnedContainerIdealBoundsToLocal(unpinned_->GetIdealBoundsOfHeader(group));
}

std::vector<gfx::Rect> CompoundTabContainer::GetSlotIdealBounds() const {
  std::vector<gfx::Rect> all = pinned_->GetSlotIdealBounds();
  for (const gfx::Rect& b : unpinned_->GetSlotIdealBounds()) {
    all.push_back(ConvertUnpinnedContainerIdealBoundsToLocal(b));
  }
  return all;
}

gfx::Size CompoundTabContainer::CalculatePreferredSize() const {
  const gfx::Size pinned = pinned_->GetPreferredSize();
  const gfx::Size unpinned = unpinned_->GetPreferredSize();
  return gfx::Size(pinned.width() + unpinned.width(), std::max(pinned.height(), unpinned.height()));
}

void CompoundTabContainer::OnBoundsChanged(const gfx::Rect& previous_bounds) {
  // The inner widths are not updated until Layout, so the cached bounds are dropped here.
  if (previous_bounds.width() != width()) {
    InvalidateIdealBounds();
  }
}

void CompoundTabContainer::ChildPreferredSizeChanged(views::View* child) {
  PreferredSizeChanged();
}

void CompoundTabContainer::Layout() {
  const int pinned_width = pinned_->GetPreferredSize().width();
  pinned_->SetBounds(0, 0, pinned_width, height());
  // The unpinned side gets what is left, for example 880 of 1000 beside 120 pinned, and zero
  // instead of a negative width if the pinned tabs need more than there is. Both bounds are set
  // before the inner layouts, which may read their own width.
  unpinned_->SetBounds(pinned_width, 0, std::max(0, width() - pinned_width), height());
  pinned_->Layout();
  unpinned_->Layout();
  LayoutImmediatelyIfNeeded();
}

BEGIN_METADATA(CompoundTabContainer, "redoze/browser/ui/views/tabs/compound_tab_container")
