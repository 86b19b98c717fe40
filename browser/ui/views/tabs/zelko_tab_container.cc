/*
 * Arranges, animates and paints the tabs in either orientation, handing horizontal work to the
 * platform's classes. ZelkoCompoundTabContainer holds a pinned and an unpinned ZelkoTabContainer,
 * stacks them in the vertical strip and can put the unpinned one into a CustomScrollView. A
 * preference change switches the layout helper's orientation and drops the ideal bounds, which
 * sizing, scrolling, insertion and closing read. A drop goes from the compound container to the
 * child under the pointer, and the resulting index places a VerticalDropArrow. While a layout
 * suspension is open a container neither lays out nor reports a size; ending the last one catches
 * up.
 */
#include "browser/ui/views/tabs/zelko_tab_container.h"

#include <algorithm>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "browser/ui/tabs/tab_colors.h"
#include "browser/ui/tabs/tab_prefs.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/views/frame/vertical_tab_strip_region_view.h"
#include "browser/ui/views/tabs/vertical_tab_geometry.h"
#include "browser/ui/views/tabs/zelko_tab_group_views.h"
#include "browser/ui/views/tabs/zelko_tab_strip.h"
#include "browser/zelko_features.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/display/screen.h"

namespace {

int UnpinnedTabWidth() {
  return tabs::GetStandardTabWidth();
}

// The arrow's picture: a triangle pointing the arrow's way.
class DropArrowView : public views::View {
 public:
  explicit DropArrowView(VerticalDropArrow* arrow) : arrow_(arrow) {}

 protected:
  void OnPaint(gfx::Canvas* canvas) override {
    const int w = width();
    const int h = height();
    std::vector<gfx::Point> points;
    // The direction is read at each paint, so SetFlipped needs no more than a repaint to turn the
    // triangle.
    switch (arrow_->GetDirection()) {
      case VerticalDropArrow::Direction::kDown:
        points = {{2, 3}, {w - 2, 3}, {w / 2, h - 2}};
        break;
      case VerticalDropArrow::Direction::kUp:
        points = {{2, h - 3}, {w - 2, h - 3}, {w / 2, 2}};
        break;
      case VerticalDropArrow::Direction::kRight:
        points = {{3, 2}, {3, h - 2}, {w - 2, h / 2}};
        break;
      case VerticalDropArrow::Direction::kLeft:
        points = {{w - 3, 2}, {w - 3, h - 2}, {2, h / 2}};
        break;
    }
    canvas->FillPolygon(points, 0xFF1A73E8);
  }

 private:
  VerticalDropArrow* const arrow_;
};

}  // namespace

// VerticalDropArrow ---------------------------------------------------------

VerticalDropArrow::VerticalDropArrow(const DropIndex& index, Orientation orientation, bool flipped,
                                     views::Widget* context)
    : index_(index), orientation_(orientation), flipped_(flipped) {
  // The popup is attached to the outermost widget of the chain. With no context widget, widget_
  // stays null and the arrow exists without a picture, which is why users of widget() check it.
  views::Widget* top = context;
  while (top && top->parent()) {
    top = top->parent();
  }
  if (!top) {
    return;
  }
  auto widget = std::make_unique<views::Widget>();
  views::Widget::InitParams params(views::Widget::InitParams::Type::kPopup);
  // The origin is a placeholder position; UpdateVerticalDropArrow moves the popup to its place
  // right after building the arrow.
  params.bounds = gfx::Rect(0, 0, kArrowWidth, kArrowHeight);
  params.parent = top;
  // Together with ShowInactive this leaves window activation where it is in the middle of a drag.
  params.activatable = false;
  params.name = "TabDragArrow";
  widget->Init(std::move(params));
  widget->SetContentsView(std::make_unique<DropArrowView>(this));
  widget_ = top->AddOwnedChildWidget(std::move(widget));
  // The top widget owns the popup and may destroy it before this object goes. Observing it lets
  // OnWidgetDestroying clear widget_ in time.
  observation_.Observe(widget_);
  widget_->ShowInactive();
}

VerticalDropArrow::~VerticalDropArrow() {
  if (widget_) {
    // Observation ends before Close, so the closing widget cannot call back into an arrow that is
    // being destroyed.
    observation_.Reset();
    if (!widget_->IsClosed()) {
      widget_->Close();
    }
  }
}

void VerticalDropArrow::SetFlipped(bool flipped) {
  flipped_ = flipped;
  if (widget_ && widget_->GetContentsView()) {
    widget_->GetContentsView()->SchedulePaint();
  }
}

VerticalDropArrow::Direction VerticalDropArrow::GetDirection() const {
  // Unflipped, the arrow sits above a pinned square and points down, or beside a row and points
  // right. Flipped, it sits on the opposite side and points back at the tab.
  if (orientation_ == Orientation::kVertical) {
    return flipped_ ? Direction::kUp : Direction::kDown;
  }
  return flipped_ ? Direction::kLeft : Direction::kRight;
}

void VerticalDropArrow::OnWidgetDestroying(views::Widget* widget) {
  observation_.Reset();
  widget_ = nullptr;
}

// ZelkoTabContainer ---------------------------------------------------------

ZelkoTabContainer::ZelkoTabContainer(TabContainerController* controller, ZelkoTabStrip* tab_strip,
                                     views::View* drag_context)
    : TabContainerImpl(controller, tab_strip, drag_context), tab_strip_(tab_strip) {
  TabLayoutConstants& constants = layout_helper()->constants();
  const bool update = base::FeatureList::IsEnabled(zelko::features::kZelkoHorizontalTabsUpdate);
  constants.standard_width = UnpinnedTabWidth();
  // With the newer look two tabs 100 wide start 98 apart, with the older one 83 apart.
  constants.tab_overlap = update ? 2 : 17;
  constants.pinned_width = update ? 38 : 56;
  constants.tab_height = update ? 32 : Tab::kTabHeight;
  // Both callbacks are unretained, so this container and the tab strip have to be alive whenever
  // the layout helper runs them.
  layout_helper()->set_vertical_bounds_calculator(
      base::BindRepeating(&ZelkoTabContainer::CalculateVerticalBounds, base::Unretained(this)));
  layout_helper()->set_tile_position_provider(
      base::BindRepeating(&ZelkoTabStrip::GetTabTilePosition, base::Unretained(tab_strip)));
  Browser* browser = tab_strip->GetBrowser();
  if (!browser) {
    return;
  }
  // Without a browser or support for vertical tabs the preferences are not followed, and the
  // helper keeps the orientation it started with.
  if (!tabs::utils::SupportsVerticalTabs(browser)) {
    return;
  }
  // Taken from the original profile, so a private window follows the settings of the regular
  // profile it belongs to.
  PrefService* prefs = browser->profile()->GetOriginalProfile()->GetPrefs();
  const base::RepeatingClosure update_orientation =
      base::BindRepeating(&ZelkoTabContainer::UpdateOrientation, base::Unretained(this));
  vertical_tabs_enabled_.Init(tabs::kVerticalTabsEnabled, prefs, update_orientation);
  floating_enabled_.Init(tabs::kVerticalTabsFloatingEnabled, prefs, update_orientation);
  collapsed_.Init(tabs::kVerticalTabsCollapsed, prefs, update_orientation);
  // Init does not run the callback, so the starting orientation has to be applied by hand.
  UpdateOrientation();
}

ZelkoTabContainer::~ZelkoTabContainer() {
  drop_arrow_.reset();
  // Ends the subscriptions whose callbacks hold an unretained pointer to this container.
  collapsed_.Destroy();
  floating_enabled_.Destroy();
  vertical_tabs_enabled_.Destroy();
}

bool ZelkoTabContainer::IsVertical() const {
  return tabs::utils::ShouldShowVerticalTabs(tab_strip_->GetBrowser());
}

std::vector<gfx::Rect> ZelkoTabContainer::CalculateVerticalBounds(
    const std::vector<TabWidthConstraints>& records, std::optional<int> width) const {
  return tabs::CalculateVerticalTabBounds(records, width, tab_strip_->IsVerticalTabsFloating());
}

void ZelkoTabContainer::UpdateOrientation() {
  // The orientation is set before the ideal bounds are dropped, so that whatever computes them
  // next does so for the new orientation. The callback serves three preferences and therefore asks
  // IsVertical again instead of taking a value.
  layout_helper()->SetVertical(IsVertical(), tab_strip_);
  InvalidateIdealBounds();
  InvalidateLayout();
}

base::ScopedClosureRunner ZelkoTabContainer::SuspendLayout() {
  // Suspensions nest: two open runners make the count 2, and the layout runs when the second one
  // ends. The weak pointer lets a runner outlive the container.
  ++layout_suspensions_;
  return base::ScopedClosureRunner(
      base::BindOnce(&ZelkoTabContainer::ResumeLayout, weak_factory_.GetWeakPtr()));
}

void ZelkoTabContainer::ResumeLayout() {
  CHECK_GT(layout_suspensions_, 0);
  if (--layout_suspensions_ > 0) {
    return;
  }
  // The count has to be 0 by now, because CompleteAnimationAndLayout and CalculatePreferredSize
  // both give up while it is not. Stale ideal bounds go first, since the size is worked out from
  // them.
  InvalidateIdealBounds();
  PreferredSizeChanged();
  CompleteAnimationAndLayout();
}

void ZelkoTabContainer::CompleteAnimationAndLayout() {
  if (layout_suspended()) {
    return;
  }
  TabContainerImpl::CompleteAnimationAndLayout();
  // A child whose bounds stay the same is not laid out by being placed, so each one is laid out
  // explicitly.
  for (views::View* child : children()) {
    child->Layout();
  }
}

gfx::Size ZelkoTabContainer::CalculatePreferredSize() const {
  if (layout_suspended()) {
    // Empty during a suspension; ResumeLayout announces the real size afterwards through
    // PreferredSizeChanged.
    return gfx::Size();
  }
  if (!IsVertical()) {
    return TabContainerImpl::CalculatePreferredSize();
  }
  // The height reaches down to the lowest of three things: the last tab where it stands in
  // mid-animation, the tabs still closing, and the ideal bounds. With ideal rows ending at 160 and
  // a closing tab reaching 192, it is 192 before padding, so the closing tab is not cut off.
  // During a drag the last tab's current place is left out.
  int height = 0;
  const std::vector<Tab*>& tabs = tabs_in_view_model();
  auto* self = const_cast<ZelkoTabContainer*>(this);
  if (self->bounds_animator()->IsAnimating() && !tabs.empty() &&
      !container_controller()->IsDragInProgress()) {
    height = tabs.back()->bounds().bottom();
  }
  for (const Tab* tab : closing_tabs()) {
    height = std::max(height, tab->bounds().bottom());
  }
  // The ideal bounds at the callback's width (the platform's scrolling
  // strip aside).
  const std::vector<gfx::Rect> ideal = GetSlotIdealBounds();
  if (!ideal.empty()) {
    int bottom = 0;
    for (const gfx::Rect& r : ideal) {
      bottom = std::max(bottom, r.bottom());
    }
    height = std::max(height, bottom);
  }
  if (!tabs.empty()) {
    const Tab* last = tabs.back();
    // The extra room is for an open group at the end of the strip; a collapsed one does not get
    // it.
    if (last->group() && !container_controller()->IsGroupCollapsed(*last->group())) {
      height += kGroupBottomPadding;
    }
    height += kLastTabBottomPadding;
  }
  return gfx::Size(UnpinnedTabWidth(), std::max(0, height));
}

void ZelkoTabContainer::AddedToWidget() {
  Browser* browser = tab_strip_->GetBrowser();
  if (!browser) {
    return;
  }
  if (SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(browser)) {
    // EnableScrolling moves the unpinned container to another parent, so this method can run again
    // while the observation is active, and a scoped observation takes one source at a time.
    if (!split_view_observation_.IsObserving()) {
      split_view_observation_.Observe(data);
    }
  }
}

void ZelkoTabContainer::OnTileTabs(const TabTile& tile) {
  // The tile itself needs no storing, since PaintTiles reads the current tiles from the browser's
  // data at each paint.
  SchedulePaint();
}

void ZelkoTabContainer::OnDidBreakTile(const TabTile& tile) {
  SchedulePaint();
}

void ZelkoTabContainer::PaintChildren(gfx::Canvas* canvas) {
  // Tiles have to go beneath the tabs. ZelkoTabStyle leaves out the fill of an inactive tiled tab,
  // and what shows there is the tile painted here.
  PaintTiles(canvas);
  TabContainerImpl::PaintChildren(canvas);
}

void ZelkoTabContainer::PaintTiles(gfx::Canvas* canvas) {
  // Cleared ahead of the early return, so the list describes the latest paint and holds nothing
  // older.
  painted_tiles_.clear();
  Browser* browser = tab_strip_->GetBrowser();
  SplitViewBrowserData* data = browser ? SplitViewBrowserData::FromBrowser(browser) : nullptr;
  if (!data) {
    return;
  }
  TabStripModel* model = browser->tab_strip_model();
  const std::vector<Tab*>& tabs = tabs_in_view_model();
  const bool vertical = IsVertical();
  for (const TabTile& tile : data->tiles()) {
    int first = model->GetIndexOfTab(tile.first);
    int second = model->GetIndexOfTab(tile.second);
    // Indices local to this container.
    first -= model_index_offset();
    second -= model_index_offset();
    // With an offset of 3, model indices 4 and 5 become 1 and 2. A tile with a tab in the other
    // container falls out of range, as index 1 does at -2, and is skipped here.
    if (tabs.empty() || first < 0 || second < 0 || first >= static_cast<int>(tabs.size()) ||
        second >= static_cast<int>(tabs.size())) {
      continue;
    }
    const gfx::Rect a = tabs[first]->bounds();
    const gfx::Rect b = tabs[second]->bounds();
    const int x = std::min(a.x(), b.x());
    const int y = std::min(a.y(), b.y());
    // The smallest rectangle around both tabs: two rows of 200 by 32 at y 0 and y 32 give 200 by
    // 64. Any gap between the tabs is covered as well.
    gfx::Rect bounds(x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y);
    if (!vertical) {
      bounds.Inset(gfx::Insets::TLBR(1, 0, 1, 0));
    }
    // Outside a widget, or without a colour provider or native theme, the strip counts as not
    // dark.
    const bool dark = GetWidget() && GetWidget()->GetColorProvider() &&
                      GetWidget()->GetNativeTheme() &&
                      GetWidget()->GetNativeTheme()->ShouldUseDarkColors();
    const SkColor color = vertical && dark ? GetColor(kColorFrameActive, 0xFF202124)
                                           : GetColor(kColorSplitViewTileBackground, 0xFFDADFE1);
    canvas->FillRoundRect(bounds, kTileCornerRadius, color);
    painted_tiles_.push_back(bounds);
  }
}

void ZelkoTabContainer::RemoveTab(int model_index, bool was_active) {
  if (IsVertical()) {
    // Looked up before the base call, because the index may name a different tab once the removal
    // has begun.
    if (Tab* tab = GetTabAtModelIndex(model_index)) {
      closing_tabs_set_.insert(tab);
    }
  }
  TabContainerImpl::RemoveTab(model_index, was_active);
}

void ZelkoTabContainer::OnTabCloseAnimationCompleted(Tab* tab) {
  // Erased first, so that the set keeps no pointer to a tab the base class may delete.
  closing_tabs_set_.erase(tab);
  TabContainerImpl::OnTabCloseAnimationCompleted(tab);
}

void ZelkoTabContainer::EnterTabClosingMode(std::optional<int> override_width) {
  if (IsVertical()) {
    // Closing mode holds tab widths steady under the pointer while tabs are closed one after
    // another. The vertical strip does not enter it, and UpdateClosingModeOnRemovedTab stays out
    // of it for the same reason.
    return;
  }
  TabContainerImpl::EnterTabClosingMode(override_width);
}

void ZelkoTabContainer::UpdateClosingModeOnRemovedTab(int model_index, bool was_active) {
  if (IsVertical()) {
    return;
  }
  TabContainerImpl::UpdateClosingModeOnRemovedTab(model_index, was_active);
}

bool ZelkoTabContainer::ShouldTabBeVisible(const Tab* tab) const {
  if (IsVertical()) {
    // A row outside the viewport has to remain a visible view, or scrolling to it would bring up a
    // blank space.
    return true;
  }
  return TabContainerImpl::ShouldTabBeVisible(tab);
}

void ZelkoTabContainer::SetTabSlotVisibility() {
  // A tab may still name a group whose views this container no longer
  // holds (it moved here from another container).
  for (const TabStripLayoutHelper::Slot& slot : layout_helper()->slots()) {
    if (slot.view->GetTabSlotViewType() == TabSlotView::ViewType::kTab && slot.view->group() &&
        !GetGroupHeader(*slot.view->group())) {
      slot.view->SetGroup(std::nullopt);
    }
  }
  // Comes last, when each tab slot that still names a group has a header in this container.
  TabContainerImpl::SetTabSlotVisibility();
}

void ZelkoTabContainer::StartInsertTabAnimation(int model_index) {
  if (layout_suspended()) {
    // No animation starts during a suspension; the layout in ResumeLayout gives the tab its place.
    return;
  }
  if (!IsVertical()) {
    TabContainerImpl::StartInsertTabAnimation(model_index);
    return;
  }
  ExitTabClosingMode();
  Tab* tab = GetTabAtModelIndex(model_index);
  if (!tab) {
    return;
  }
  // The first tab of this container starts at 0. With an offset of 3, an insertion at 3 must not
  // ask for the ideal bounds of index 2, which lies in the other container.
  const int y = model_index - 1 >= model_index_offset() ? GetIdealBounds(model_index - 1).bottom() : 0;
  const int width = tab->data().pinned ? kPinnedTabWidth : UnpinnedTabWidth();
  // Slides in from the leading side at its final row.
  tab->SetBoundsRect(gfx::Rect(-width, y, width, kTabHeight));
  AnimateToIdealBounds();
}

gfx::Rect ZelkoTabContainer::GetTargetBoundsForClosingTab(Tab* tab, int former_model_index) const {
  if (!IsVertical()) {
    return TabContainerImpl::GetTargetBoundsForClosingTab(tab, former_model_index);
  }
  if (tab->data().pinned) {
    // A pinned tab closes by losing its width in place. A row loses its height instead, and slides
    // to the ideal bottom of the tab before it, or to 0 if it was the container's first.
    return gfx::Rect(tab->x(), tab->y(), 0, tab->height());
  }
  const int y = former_model_index - 1 >= model_index_offset()
                    ? GetIdealBounds(former_model_index - 1).bottom()
                    : 0;
  return gfx::Rect(tab->x(), y, tab->width(), 0);
}

std::optional<DropIndex> ZelkoTabContainer::GetDropIndex(const gfx::Point& point,
                                                         bool allow_replacement) {
  if (!IsVertical()) {
    return TabContainerImpl::GetDropIndex(point, allow_replacement);
  }
  // Running animations are finished first, so the point is tested against the tabs' final places.
  CompleteAnimationAndLayout();
  // View bounds are kept unmirrored in right-to-left layouts, so the pointer's x is mirrored to
  // match them.
  const int x = GetMirroredXInView(point.x);
  const int y = point.y;
  for (const TabStripLayoutHelper::Slot& slot : layout_helper()->slots()) {
    TabSlotView* view = slot.view;
    // Slots ending above the pointer are passed over. Of the rest, the first that is neither
    // closing nor a pinned tab wholly to the left of the pointer decides the result.
    if (view->bounds().bottom() <= y) {
      continue;
    }
    if (view->GetTabSlotViewType() == TabSlotView::ViewType::kTabGroupHeader) {
      const std::optional<int> first = container_controller()->GetFirstTabInGroup(*view->group());
      CHECK(first);
      // The lower half of a header drops into the group.
      const bool lower = y >= view->y() + view->height() / 2;
      return DropIndex{*first, true, lower};
    }
    if (slot.closing) {
      continue;
    }
    const std::optional<int> index = GetModelIndexOf(view);
    CHECK(index);
    const Tab* tab = static_cast<const Tab*>(view);
    const bool pinned = tab->data().pinned;
    if (pinned && tab->bounds().right() <= x) {
      continue;
    }
    const int extent = pinned ? tab->width() : tab->height();
    const int leading = pinned ? tab->x() : tab->y();
    const int at = pinned ? x : y;
    // Take a row 32 high at y 64. With replacement allowed hot is 8: from 88 on the drop goes
    // after the tab, below 72 it goes before it, and in between it lands on the tab. Without
    // replacement hot is 16, and 80 divides before from after.
    const int hot = allow_replacement ? extent / 4 : extent / 2;
    if (at >= leading + extent - hot) {
      // After the tab: inside its group unless it is the group's last.
      return DropIndex{*index + 1, true, tab->group().has_value()};
    }
    if (at < leading + hot) {
      const bool first_of_group =
          tab->group() && container_controller()->GetFirstTabInGroup(*tab->group()) == *index;
      return DropIndex{*index, true, tab->group().has_value() && !first_of_group};
    }
    // With replacement this means a drop on the tab itself. Without it, an odd extent still leads
    // here: 33 / 2 is 16 on both sides, and the one position left in the middle counts as before
    // the tab.
    return DropIndex{*index, !allow_replacement, false};
  }
  // Past the last slot the drop appends. The offset turns the local count into a model index: 4
  // tabs behind 3 pinned ones give 7.
  return DropIndex{GetTabCount() + model_index_offset(), true, false};
}

void ZelkoTabContainer::HandleDragUpdate(const std::optional<DropIndex>& index) {
  if (!IsVertical()) {
    TabContainerImpl::HandleDragUpdate(index);
    return;
  }
  UpdateVerticalDropArrow(index);
}

void ZelkoTabContainer::HandleDragExited() {
  if (!IsVertical()) {
    TabContainerImpl::HandleDragExited();
    return;
  }
  UpdateVerticalDropArrow(std::nullopt);
}

void ZelkoTabContainer::UpdateVerticalDropArrow(const std::optional<DropIndex>& index) {
  if (!index) {
    container_controller()->OnDropIndexUpdate(std::nullopt, false);
    drop_arrow_.reset();
    return;
  }
  // The controller hears of each update, including those that leave the arrow as it is.
  container_controller()->OnDropIndexUpdate(index->index, index->relative_to_index);
  // Pointer moves within the same index end here, without new bounds or a repaint for the arrow.
  if (drop_arrow_ && drop_arrow_->index() == *index) {
    return;
  }
  const std::vector<Tab*>& tabs = tabs_in_view_model();
  gfx::Rect arrow_bounds;
  bool flipped = false;
  // The front tab tells what this container holds. Pinned tabs lie side by side and take an arrow
  // from above; rows are stacked and take one from the side. An empty container gets a vertical
  // arrow with empty bounds.
  const VerticalDropArrow::Orientation orientation =
      !tabs.empty() && !tabs.front()->data().pinned ? VerticalDropArrow::Orientation::kHorizontal
                                                    : VerticalDropArrow::Orientation::kVertical;
  if (!tabs.empty()) {
    const int count = static_cast<int>(tabs.size());
    const int local = index->index - model_index_offset();
    // Clamping lets a drop past the end borrow the last tab. With 4 tabs and an offset of 3, index
    // 7 is local 4, so tab 3 is used; inside is false, and the arrow goes to that tab's trailing
    // edge.
    const Tab* tab = tabs[std::clamp(local, 0, count - 1)];
    const bool pinned = tab->data().pinned;
    int position = 0;
    const bool inside = local >= 0 && local < count;
    if (inside && tab->group() && !index->group_inclusion && index->relative_to_index &&
        container_controller()->GetFirstTabInGroup(*tab->group()) == index->index) {
      // Before the group: the arrow marks its header.
      const TabGroupHeader* header = GetGroupHeader(*tab->group());
      position = header ? header->y() : tab->y();
    } else {
      const int leading = pinned ? tab->x() : tab->y();
      const int extent = pinned ? tab->width() : tab->height();
      if (!inside) {
        position = leading + extent;
      } else if (!index->relative_to_index) {
        position = leading + extent / 2;
      } else {
        position = leading;
      }
    }
    const int w = VerticalDropArrow::kArrowWidth;
    const int h = VerticalDropArrow::kArrowHeight;
    // Half the arrow's size is taken off so that its middle, not its corner, marks the position.
    gfx::Point origin = pinned ? gfx::Point(position - w / 2, tab->y() - h)
                               : gfx::Point(0, position - h / 2);
    origin = views::View::ConvertPointToScreen(this, origin);
    arrow_bounds = gfx::Rect(origin, gfx::Size(w, h));
    const display::Display display =
        display::Screen::GetScreen()->GetDisplayNearestPoint(arrow_bounds.origin());
    // An arrow that would not fit on the display changes sides. For a pinned tab it starts at the
    // tab's y less h, so adding h and the tab's height puts it directly under the tab.
    if (!display.bounds.Contains(arrow_bounds)) {
      flipped = true;
      if (pinned) {
        arrow_bounds.Offset(0, h + tab->height());
      } else {
        arrow_bounds.Offset(w + tab->width(), 0);
      }
    }
  }
  if (drop_arrow_) {
    // An existing arrow is moved, which spares a new popup each time the index changes.
    drop_arrow_->set_index(*index);
    if (drop_arrow_->flipped() != flipped) {
      drop_arrow_->SetFlipped(flipped);
    }
  } else {
    drop_arrow_ = std::make_unique<VerticalDropArrow>(*index, orientation, flipped, GetWidget());
  }
  // The popup is missing if there was no widget to attach it to, or if it has been destroyed in
  // the meantime.
  if (drop_arrow_->widget()) {
    drop_arrow_->widget()->SetBounds(arrow_bounds);
  }
}

std::unique_ptr<TabGroupHeader> ZelkoTabContainer::CreateTabGroupHeader(
    const tab_groups::TabGroupId& group) {
  return std::make_unique<ZelkoTabGroupHeader>(tab_slot_controller(), group);
}

std::unique_ptr<TabGroupUnderline> ZelkoTabContainer::CreateTabGroupUnderline(
    const tab_groups::TabGroupId& group) {
  return std::make_unique<ZelkoTabGroupUnderline>(tab_slot_controller(), group);
}

std::unique_ptr<TabGroupHighlight> ZelkoTabContainer::CreateTabGroupHighlight(
    const tab_groups::TabGroupId& group) {
  return std::make_unique<ZelkoTabGroupHighlight>(tab_slot_controller(), group);
}

std::pair<views::View*, views::View*> ZelkoTabContainer::GetLeadingTrailingGroupViews(
    const tab_groups::TabGroupId& group) const {
  if (!IsVertical()) {
    return TabContainerImpl::GetLeadingTrailingGroupViews(group);
  }
  // By the bottom edges in the column.
  views::View* leading = nullptr;
  views::View* trailing = nullptr;
  // Screen coordinates make the edges comparable whatever the views' parents are. The strict
  // comparisons keep the earlier view on a tie, and the header is offered first. A single visible
  // view ends up as both leading and trailing; with none visible both stay null.
  auto consider = [&](views::View* view) {
    if (!view->GetVisible()) {
      return;
    }
    const int bottom = view->GetBoundsInScreen().bottom();
    if (!leading || bottom < leading->GetBoundsInScreen().bottom()) {
      leading = view;
    }
    if (!trailing || bottom > trailing->GetBoundsInScreen().bottom()) {
      trailing = view;
    }
  };
  if (TabGroupHeader* header = GetGroupHeader(group)) {
    consider(header);
  }
  for (Tab* tab : tabs_in_view_model()) {
    if (tab->group() == group) {
      consider(tab);
    }
  }
  return {leading, trailing};
}

BEGIN_METADATA(ZelkoTabContainer, "browser/ui/views/tabs/zelko_tab_container")

// CustomScrollView ----------------------------------------------------------

CustomScrollView::CustomScrollView(PrefService* prefs) {
  SetDrawOverflowIndicator(false);
  SetHorizontalScrollBarMode(ScrollBarMode::kDisabled);
  show_scrollbar_.Init(tabs::kVerticalTabsShowScrollbar, prefs,
                       base::BindRepeating(&CustomScrollView::UpdateScrollBarMode,
                                           base::Unretained(this)));
  // Applies the stored setting once, since Init alone does not call back.
  UpdateScrollBarMode();
}

CustomScrollView::~CustomScrollView() {
  show_scrollbar_.Destroy();
}

void CustomScrollView::UpdateScrollBarMode() {
  if (show_scrollbar_.GetValue()) {
    SetVerticalScrollBarMode(ScrollBarMode::kEnabled);
  } else {
    // Hiding the bar without disabling it keeps the wheel and ScrollToOffset working.
    SetVerticalScrollBarMode(ScrollBarMode::kHiddenButEnabled);
    SetVerticalScrollBar(std::make_unique<views::OverlayScrollBar>());
  }
  Layout();
}

BEGIN_METADATA(CustomScrollView, "browser/ui/views/tabs/zelko_compound_tab_container")

// ZelkoCompoundTabContainer -------------------------------------------------

ZelkoCompoundTabContainer::ZelkoCompoundTabContainer(TabContainerController* controller,
                                                     ZelkoTabStrip* tab_strip,
                                                     views::View* drag_context)
    : CompoundTabContainer(
          controller, tab_strip, drag_context,
          base::BindRepeating(
              [](TabContainerController* controller, ZelkoTabStrip* strip, views::View* context) {
                // The containers have to be made as ZelkoTabContainer, because SuspendLayout casts
                // both of them to that type without a check.
                return std::unique_ptr<TabContainerImpl>(
                    std::make_unique<ZelkoTabContainer>(controller, strip, context));
              },
              controller, tab_strip, drag_context)),
      tab_strip_(tab_strip) {}

ZelkoCompoundTabContainer::~ZelkoCompoundTabContainer() {
  // Puts the unpinned container back directly under this view before the base class is torn down.
  EnableScrolling(false);
}

bool ZelkoCompoundTabContainer::IsVertical() const {
  return tabs::utils::ShouldShowVerticalTabs(tab_strip_->GetBrowser());
}

void ZelkoCompoundTabContainer::EnableScrolling(bool enabled) {
  // A call that asks for the present state does nothing, so the destructor can make it whether or
  // not scrolling is on.
  if (enabled == (scroll_view_ != nullptr)) {
    return;
  }
  TabContainerImpl* unpinned = unpinned_tab_container();
  if (!enabled) {
    // The order matters. The scroll view returned by RemoveChildViewT is dropped at once and
    // destroyed with all it holds, so the unpinned container is taken out and attached here first.
    // No Layout call follows, because Layout itself uses this branch.
    std::unique_ptr<views::View> view = unpinned->parent()->RemoveChildViewT(unpinned);
    AddChildView(std::move(view));
    RemoveChildViewT(scroll_view_);
    scroll_view_ = nullptr;
    scroll_contents_ = nullptr;
    return;
  }
  // Turning scrolling on needs a browser, as the scroll view follows a preference of its profile.
  PrefService* prefs = tab_strip_->GetBrowser()->profile()->GetPrefs();
  scroll_view_ = AddChildView(std::make_unique<CustomScrollView>(prefs));
  scroll_view_->SetBackground(views::CreateThemedSolidBackground(kColorToolbar));
  auto contents = std::make_unique<views::View>();
  scroll_contents_ = scroll_view_->SetContents(std::move(contents));
  // The unpinned container becomes a grandchild of the scroll view; the Layout call below then
  // sizes it through ResizeScrollContents.
  std::unique_ptr<views::View> view = RemoveChildViewT(unpinned);
  scroll_contents_->AddChildView(std::move(view));
  Layout();
}

base::ScopedClosureRunner ZelkoCompoundTabContainer::SuspendLayout() {
  // The bound runners end their suspensions when the closure runs, or
  // when it is destroyed unrun.
  return base::ScopedClosureRunner(base::BindOnce(
      [](base::ScopedClosureRunner unpinned, base::ScopedClosureRunner pinned) {},
      static_cast<ZelkoTabContainer*>(unpinned_tab_container())->SuspendLayout(),
      static_cast<ZelkoTabContainer*>(pinned_tab_container())->SuspendLayout()));
}

Tab* ZelkoCompoundTabContainer::AddTab(std::unique_ptr<Tab> tab, int model_index, bool pinned) {
  Tab* result = CompoundTabContainer::AddTab(std::move(tab), model_index, pinned);
  if (IsVertical()) {
    // A pinned container that was hidden has to appear with the tab it receives. For unpinned tabs
    // the active one alone moves the scroll position, so a tab opened in the background leaves the
    // view where it is.
    if (pinned && !pinned_tab_container()->GetVisible()) {
      pinned_tab_container()->SetVisible(true);
    } else if (!pinned && scroll_view_ && tab_strip_->IsActiveTab(result)) {
      ScrollTabIntoView(model_index);
    }
  }
  return result;
}

void ZelkoCompoundTabContainer::SetActiveTab(std::optional<int> prev_active,
                                             std::optional<int> new_active) {
  CompoundTabContainer::SetActiveTab(prev_active, new_active);
  if (new_active) {
    ScrollTabIntoView(*new_active);
  }
}

void ZelkoCompoundTabContainer::ScrollTabIntoView(int model_index) {
  if (!scroll_view_) {
    return;
  }
  Tab* tab = GetTabAtModelIndex(model_index);
  if (!tab || tab->data().pinned) {
    return;
  }
  // Brings the viewport and the contents up to date before they are measured; a tab just added
  // could otherwise lie beyond the old contents.
  Layout();
  const gfx::Rect ideal = unpinned_tab_container()->GetIdealBounds(model_index);
  const int top = ideal.y();
  const int height = ideal.height();
  const int viewport = scroll_view_->viewport()->height();
  // Not laid out yet: nothing is in view, and nothing to scroll to.
  if (viewport <= 0) {
    return;
  }
  const int offset = scroll_view_->GetScrollOffset();
  if (top >= offset && top + height <= offset + viewport) {
    return;
  }
  // The middles decide which edge to align. With a viewport of 300 at offset 0, a 32 high tab at
  // 320 has its middle at 336, past 150, so the offset becomes 320 + 32 + 2 - 300 = 54. A hidden
  // tab whose middle lies above the viewport's goes to the top edge.
  if (offset + viewport / 2 <= top + height / 2) {
    // Below the visible part: its bottom 2 above the viewport's bottom.
    scroll_view_->ScrollToOffset(std::max(0, top + height + 2 - viewport));
  } else {
    scroll_view_->ScrollToOffset(top);
  }
}

int ZelkoCompoundTabContainer::GetAvailableWidthForUnpinnedTabs() const {
  int width = this->width();
  // A bar that takes up room narrows the tabs: a width of 200 with a bar 10 thick leaves 190. A
  // bar that overlaps the content costs nothing.
  if (scroll_view_ && scroll_view_->IsVerticalScrollBarVisible() &&
      !scroll_view_->vertical_scroll_bar()->OverlapsContent()) {
    width -= scroll_view_->vertical_scroll_bar()->GetThickness();
  }
  return width;
}

void ZelkoCompoundTabContainer::SetAvailableWidthCallback(base::RepeatingCallback<int()> callback) {
  CompoundTabContainer::SetAvailableWidthCallback(callback);
  // In the vertical strip the given callback acts as a switch for the children: they get callbacks
  // that read this view's width, not its result. An empty callback, or the horizontal strip,
  // clears both. This follows the base call so that the children end up with the values set here.
  if (callback && IsVertical()) {
    auto width = base::BindRepeating([](const views::View* view) { return view->width(); },
                                     base::Unretained(this));
    pinned_tab_container()->SetAvailableWidthCallback(width);
    if (base::FeatureList::IsEnabled(zelko::features::kZelkoVerticalTabScrollBar)) {
      unpinned_tab_container()->SetAvailableWidthCallback(base::BindRepeating(
          &ZelkoCompoundTabContainer::GetAvailableWidthForUnpinnedTabs, base::Unretained(this)));
    } else {
      unpinned_tab_container()->SetAvailableWidthCallback(width);
    }
  } else {
    pinned_tab_container()->SetAvailableWidthCallback({});
    unpinned_tab_container()->SetAvailableWidthCallback({});
  }
}

views::View* ZelkoCompoundTabContainer::TargetForRect(views::View* root,
                                                      const gfx::Rect& rect) const {
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoVerticalTabScrollBar) && scroll_view_) {
    views::ScrollBar* bar = scroll_view_->vertical_scroll_bar();
    const gfx::Point origin = views::View::ConvertPointToTarget(root, bar, rect.origin());
    const gfx::Rect in_bar(origin.x, origin.y, rect.width(), rect.height());
    // The whole rect has to lie within the bar; one that straddles its edge takes the ordinary
    // route below.
    if (bar->GetVisible() && bar->GetLocalBounds().Contains(in_bar)) {
      return bar->GetEventHandlerForPoint(in_bar.origin());
    }
  }
  return CompoundTabContainer::TargetForRect(root, rect);
}

TabContainer* ZelkoCompoundTabContainer::GetTabContainerAt(const gfx::Point& point) const {
  if (!IsVertical()) {
    return CompoundTabContainer::GetTabContainerAt(point);
  }
  // A point exactly on the pinned container's bottom edge already belongs to the unpinned one.
  TabContainer* container = point.y < pinned_tab_container()->bounds().bottom()
                                ? static_cast<TabContainer*>(pinned_tab_container())
                                : unpinned_tab_container();
  // A container outside a widget yields null, which GetDropIndex turns into no drop at all.
  return container->GetWidget() ? container : nullptr;
}

std::optional<DropIndex> ZelkoCompoundTabContainer::GetDropIndex(const gfx::Point& point,
                                                                 bool allow_replacement) {
  if (!IsVertical()) {
    return CompoundTabContainer::GetDropIndex(point, allow_replacement);
  }
  TabContainer* container = GetTabContainerAt(point);
  if (!container) {
    return std::nullopt;
  }
  // The unpinned container's indices already start after the pinned tabs.
  return container->GetDropIndex(views::View::ConvertPointToTarget(this, container, point),
                                 allow_replacement);
}

gfx::Rect ZelkoCompoundTabContainer::ConvertUnpinnedContainerIdealBoundsToLocal(
    const gfx::Rect& bounds) const {
  if (!IsVertical()) {
    return CompoundTabContainer::ConvertUnpinnedContainerIdealBoundsToLocal(bounds);
  }
  // Going through the view tree takes the scroll position into account: with pinned tabs 40 high
  // above and 100 scrolled away, a tab at y 160 is at 100 in this view.
  const gfx::Point origin = views::View::ConvertPointToTarget(unpinned_tab_container(), this,
                                                              bounds.origin());
  return gfx::Rect(origin, bounds.size());
}

gfx::Rect ZelkoCompoundTabContainer::GetIdealBounds(int model_index) const {
  return CompoundTabContainer::GetIdealBounds(model_index);
}

int ZelkoCompoundTabContainer::GetUnpinnedContainerIdealLeadingX() const {
  // Unpinned tabs lie below the pinned ones and not beside them, so they start at the left edge.
  return IsVertical() ? 0 : CompoundTabContainer::GetUnpinnedContainerIdealLeadingX();
}

void ZelkoCompoundTabContainer::TransferTabBetweenContainers(int from_model_index,
                                                             int to_model_index) {
  // Taken before the move, because the move changes the number of pinned tabs. With 3 pinned tabs,
  // pinning the tab at 3 in place compares 3 > 3 before and 4 > 3 after, so the region has
  // changed.
  const bool was_pinned_region = NumPinnedTabs() > to_model_index;
  CompoundTabContainer::TransferTabBetweenContainers(from_model_index, to_model_index);
  if (!IsVertical()) {
    return;
  }
  // Both containers settle before the moved tab is placed, so that neither keeps bounds from an
  // animation under way.
  pinned_tab_container()->CompleteAnimationAndLayout();
  unpinned_tab_container()->CompleteAnimationAndLayout();
  Layout();
  const bool now_pinned_region = NumPinnedTabs() > to_model_index;
  TabContainerImpl* receiving = now_pinned_region ? pinned_tab_container() : unpinned_tab_container();
  if (receiving == pinned_tab_container() && !receiving->GetVisible()) {
    receiving->SetVisible(true);
  }
  if (Tab* tab = GetTabAtModelIndex(to_model_index)) {
    // Puts the tab just beyond the left edge before the receiving container arranges it. Its ideal
    // bounds are dropped ahead of that layout, which would otherwise work from the older ones.
    tab->SetBounds(-tab->width(), 0, tab->width(), tab->height());
    receiving->InvalidateIdealBounds();
    receiving->CompleteAnimationAndLayout();
  }
  if (was_pinned_region != now_pinned_region) {
    PreferredSizeChanged();
    Layout();
  }
}

gfx::Size ZelkoCompoundTabContainer::GetMinimumSize() const {
  if (IsVertical()) {
    // Sets no lower limit, so the surrounding views alone decide how small the vertical strip may
    // become.
    return gfx::Size();
  }
  return CompoundTabContainer::GetMinimumSize();
}

gfx::Size ZelkoCompoundTabContainer::CalculatePreferredSize() const {
  gfx::Size size = CompoundTabContainer::CalculatePreferredSize();
  if (!IsVertical()) {
    return size;
  }
  // The height the region offers between its header and new-tab button.
  for (const views::View* v = parent(); v; v = v->parent()) {
    // Inside the region the height is the region's to give, however much the tabs would need.
    // Elsewhere the two containers' heights add up, so 40 and 300 give 340.
    if (v->IsViewClass<VerticalTabStripRegionView>()) {
      const auto* region = static_cast<const VerticalTabStripRegionView*>(v);
      return gfx::Size(size.width(), region->GetTabsAreaHeight());
    }
  }
  const gfx::Size pinned = pinned_tab_container()->GetPreferredSize();
  const gfx::Size unpinned = unpinned_tab_container()->GetPreferredSize();
  return gfx::Size(std::max(pinned.width(), unpinned.width()), pinned.height() + unpinned.height());
}

void ZelkoCompoundTabContainer::ResizeScrollContents() {
  if (!scroll_view_ || !scroll_contents_) {
    return;
  }
  // The contents fill at least the scroll view: in a view 300 high, tabs needing 100 get 300,
  // while tabs needing 500 get 500 and can scroll.
  const int height = std::max(unpinned_tab_container()->GetPreferredSize().height(),
                              scroll_view_->height());
  if (scroll_contents_->height() != height || scroll_contents_->width() != scroll_view_->width()) {
    // The origin is kept as scrolling left it and just the size changes, so a resize does not jump
    // back to the top.
    scroll_contents_->SetBounds(scroll_contents_->x(), scroll_contents_->y(), scroll_view_->width(),
                                std::max(0, height));
  }
  unpinned_tab_container()->SetBounds(0, 0, scroll_contents_->width(), scroll_contents_->height());
}

void ZelkoCompoundTabContainer::ChildPreferredSizeChanged(views::View* child) {
  if (IsVertical() && scroll_view_) {
    // The caller passes a direct child, which is the scroll view while scrolling is on. Walking up
    // from the unpinned container finds out whether the change came from its side; one from the
    // pinned container leaves the contents alone.
    for (views::View* v = unpinned_tab_container(); v; v = v->parent()) {
      if (v == child) {
        ResizeScrollContents();
        break;
      }
    }
  }
  PreferredSizeChanged();
}

void ZelkoCompoundTabContainer::Layout() {
  if (!IsVertical()) {
    // The strip can turn horizontal while scrolling is still on, so the unpinned container is put
    // back before the base layout runs.
    if (scroll_view_) {
      EnableScrolling(false);
    }
    CompoundTabContainer::Layout();
    return;
  }
  gfx::Rect contents = GetContentsBounds();
  TabContainerImpl* pinned = pinned_tab_container();
  pinned->SetBounds(0, 0, std::max(0, contents.width()),
                    std::max(0, pinned->GetTabCount() > 0 ? pinned->GetPreferredSize().height() : 0));
  // Contents 400 high with 72 of pinned tabs leave 328. If the pinned tabs need more than there
  // is, the rest is 0 and not negative.
  const int rest = std::max(0, contents.height() - pinned->height());
  if (scroll_view_) {
    scroll_view_->SetBounds(contents.x(), pinned->bounds().bottom(), width(), rest);
    // The scroll view gets its bounds and layout first, because ResizeScrollContents takes the
    // contents' width and least height from it.
    scroll_view_->Layout();
    ResizeScrollContents();
  } else {
    unpinned_tab_container()->SetBounds(contents.x(), pinned->bounds().bottom(), contents.width(),
                                        rest);
  }
  pinned->Layout();
  unpinned_tab_container()->Layout();
  LayoutImmediatelyIfNeeded();
}

void ZelkoCompoundTabContainer::OnThemeChanged() {
  if (IsVertical()) {
    // The border is empty and paints nothing; it sets aside 1 at the bottom edge, and the
    // horizontal strip drops it again.
    pinned_tab_container()->SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(0, 0, 1, 0)));
  } else {
    pinned_tab_container()->SetBorder(nullptr);
  }
}

BEGIN_METADATA(ZelkoCompoundTabContainer, "browser/ui/views/tabs/zelko_compound_tab_container")
