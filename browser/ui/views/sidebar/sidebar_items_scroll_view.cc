/*
 * Keeps the items column between two arrows and scrolls it by changing the bounds of
 * contents_view_, so the column's own y is the scroll position and no separate offset is stored.
 * Layout() shows or hides the arrows and corrects the column's place; arrow presses and the wheel
 * go through ScrollContentsViewBy(), while model notifications can start a reveal animation whose
 * end shows a pending bubble. A drag runs from CanStartDragForView() through OnDragUpdated() to
 * OnPerformDrop(), with drag_context_ as the shared state. The drop only asks the sidebar service
 * for the move; the views are reordered when the model reports it to OnItemMoved().
 */
#include "browser/ui/views/sidebar/sidebar_items_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/sidebar/sidebar_controller.h"
#include "browser/ui/views/sidebar/sidebar_icons.h"
#include "browser/ui/views/sidebar/sidebar_items_contents_view.h"
#include "browser/ui/zelko_browser.h"
#include "components/sidebar/browser/sidebar_strings.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"

namespace {

// Reports the end of its animations to the scroll view.
class ColumnAnimator : public views::BoundsAnimator {
 public:
  ColumnAnimator(views::View* parent, SidebarItemsScrollView* owner)
      : views::BoundsAnimator(parent), owner_(owner) {}
  void AnimationEnded(const gfx::Animation* animation) override {
    // The base class handles the end first, so that IsAnimating() is asked about what is still
    // running afterwards.
    views::BoundsAnimator::AnimationEnded(animation);
    if (!IsAnimating()) {
      owner_->OnBoundsAnimatorDone(this);
    }
  }

 private:
  // Not owned. The scroll view holds this animator in a unique_ptr and so outlives it.
  SidebarItemsScrollView* const owner_;
};

}  // namespace

SidebarItemsArrowView::SidebarItemsArrowView(const std::u16string& accessible_name)
    : SidebarButtonView(accessible_name) {}

SidebarItemsArrowView::~SidebarItemsArrowView() = default;

void SidebarItemsArrowView::PaintHighlight(gfx::Canvas* canvas) {
  // The column slides beneath the arrows, so the toolbar colour is filled in first to keep items
  // from showing through.
  canvas->FillRect(GetContentsBounds(), GetColor(kColorToolbar, 0xFFF1F3F4));
  if (GetState() == ButtonState::kHovered) {
    gfx::Rect r = GetLocalBounds();
    // Leaves 2 px free above and below: a 40 x 24 arrow gets a 40 x 20 highlight.
    r.Inset(gfx::Insets::TLBR(2, 0, 2, 0));
    canvas->FillRoundRect(r, 34, GetColor(kColorSidebarArrowBackgroundHovered, 0xFFE9E9F4));
  }
}

BEGIN_METADATA(SidebarItemsArrowView, "browser/ui/views/sidebar/sidebar_items_scroll_view")

SidebarItemsScrollView::SidebarItemsScrollView(Browser* browser)
    : browser_(browser),
      model_(static_cast<ZelkoBrowser*>(browser)->sidebar_controller()->model()) {
  // Added before the arrows because later children paint on top, and the arrows have to cover the
  // items that scroll under them.
  contents_view_ = AddChildView(std::make_unique<SidebarItemsContentsView>(browser, this));
  up_arrow_ = AddChildView(std::make_unique<SidebarItemsArrowView>(
      sidebar::SidebarString(sidebar::kScrollUpMessage)));
  down_arrow_ = AddChildView(std::make_unique<SidebarItemsArrowView>(
      sidebar::SidebarString(sidebar::kScrollDownMessage)));
  using State = SidebarButtonView::ImageState;
  for (auto [arrow, icon] : {std::pair{up_arrow_, &sidebar_icons::kSidebarItemsUpArrowIcon},
                             std::pair{down_arrow_, &sidebar_icons::kSidebarItemsDownArrowIcon}}) {
    arrow->SetImageModel(State::kNormal,
                         ui::ImageModel::FromVectorIcon(*icon, kColorSidebarArrowNormal, 16));
    arrow->SetImageModel(State::kDisabled,
                         ui::ImageModel::FromVectorIcon(*icon, kColorSidebarArrowDisabled, 16));
    // Unretained is enough here: the arrows are children of this view and get no presses once it
    // is gone.
    arrow->SetCallback(base::BindRepeating(&SidebarItemsScrollView::OnArrowPressed,
                                           base::Unretained(this), arrow));
    // Hidden until Layout() finds the column too tall. Layout() also reads this visibility as its
    // record of whether the column scrolled before.
    arrow->SetVisible(false);
  }
  reveal_animator_ = std::make_unique<ColumnAnimator>(this, this);
  scroll_animator_ = std::make_unique<ColumnAnimator>(this, this);
  // Observing starts last, since the notifications use contents_view_ and the animators.
  model_observation_.Observe(model_);
}

SidebarItemsScrollView::~SidebarItemsScrollView() {
  // Notifications stop first, then the animators go while contents_view_, which they move, still
  // exists; child views are deleted later, by the base class.
  model_observation_.Reset();
  reveal_animator_.reset();
  scroll_animator_.reset();
}

// Asks for the height of the whole column, not for the room at hand. IsScrollable() relies on that
// difference: without insets, a 360 px column in a view 200 px high scrolls.
gfx::Size SidebarItemsScrollView::CalculatePreferredSize() const {
  gfx::Size size = contents_view_->GetPreferredSize();
  size.Enlarge(GetInsets().width(), GetInsets().height());
  return size;
}

bool SidebarItemsScrollView::IsScrollable() const {
  const gfx::Size preferred = GetPreferredSize();
  // A view that has no size yet, or a column without a preferred size, counts as not scrollable,
  // so no arrows appear before there is something to measure.
  return !bounds().size().IsEmpty() && !preferred.IsEmpty() && height() < preferred.height();
}

// Starts from the column's current origin, so that a new layout does not lose the scroll position.
// Without insets, in a view 200 px high with 24 px arrows, a 360 px column ranges from y = 24
// (top) to y = 176 - 360 = -184 (end).
void SidebarItemsScrollView::Layout() {
  const bool scrollable = IsScrollable();
  // Has to be read before SetVisible() below overwrites it. Arrows that were hidden mean that
  // scrolling starts with this layout, and the column is then put at its top, right under the up
  // arrow.
  const bool arrows_were_visible = up_arrow_->GetVisible();
  up_arrow_->SetVisible(scrollable);
  down_arrow_->SetVisible(scrollable);
  const gfx::Rect content = GetContentsBounds();
  gfx::Rect column(contents_view_->bounds().origin(), contents_view_->GetPreferredSize());
  if (scrollable) {
    const gfx::Size arrow = up_arrow_->GetPreferredSize();
    up_arrow_->SetBounds(content.x(), content.y(), arrow.width(), arrow.height());
    down_arrow_->SetBounds(content.x(), content.bottom() - arrow.height(), arrow.width(),
                           arrow.height());
    if (!arrows_were_visible) {
      column.set_origin(gfx::Point(up_arrow_->x(), up_arrow_->bounds().bottom()));
    } else if (column.bottom() < down_arrow_->y()) {
      // The column got shorter or the view taller, which left a gap above the down arrow. Pulling
      // the column down closes it.
      column.set_y(down_arrow_->y() - column.height());
    }
  } else {
    column.set_origin(content.origin());
  }
  contents_view_->SetBoundsRect(column);
  UpdateArrowViewsEnabledState();
}

void SidebarItemsScrollView::UpdateArrowViewsEnabledState() {
  if (!up_arrow_->GetVisible()) {
    return;
  }
  // An arrow is disabled when the column rests exactly at that arrow's end. ScrollContentsViewBy()
  // sets the column on these same limits rather than past them, so comparing for equality finds
  // the ends.
  up_arrow_->SetEnabled(contents_view_->y() != up_arrow_->bounds().bottom());
  down_arrow_->SetEnabled(contents_view_->bounds().bottom() != down_arrow_->y());
}

// A negative offset moves the column up and shows later items, a positive one moves it back down.
// Both stop at the arrows: with the down arrow at y = 176, a 360 px column at y = -170 ends at
// 190, and a step of -36 would bring that to 154, so y becomes -184 instead.
void SidebarItemsScrollView::ScrollContentsViewBy(int offset, bool animate) {
  if (offset == 0 || !IsScrollable()) {
    return;
  }
  // These are the bounds at this moment, so a press during a running animation counts from where
  // the column is, not from where it was heading.
  gfx::Rect target = contents_view_->bounds();
  if (offset < 0) {
    if (target.bottom() == down_arrow_->y()) {
      return;
    }
    if (target.bottom() + offset <= down_arrow_->y()) {
      target.set_y(down_arrow_->y() - target.height());
    } else {
      target.set_y(target.y() + offset);
    }
  } else {
    if (target.y() == up_arrow_->bounds().bottom()) {
      return;
    }
    if (target.y() + offset >= up_arrow_->bounds().bottom()) {
      target.set_y(up_arrow_->bounds().bottom());
    } else {
      target.set_y(target.y() + offset);
    }
  }
  if (animate) {
    scroll_animator_->AnimateViewTo(contents_view_, target);
  } else {
    contents_view_->SetBoundsRect(target);
  }
}

void SidebarItemsScrollView::OnArrowPressed(SidebarItemsArrowView* arrow) {
  ScrollContentsViewBy(arrow == up_arrow_ ? kScrollStep : -kScrollStep, /*animate=*/true);
  // The animation has only been started here; OnBoundsAnimatorDone() sets the arrows again for the
  // final position.
  UpdateArrowViewsEnabledState();
}

bool SidebarItemsScrollView::OnMouseWheel(const ui::MouseWheelEvent& event) {
  if (!IsScrollable() || event.y_offset() == 0) {
    return false;
  }
  ScrollContentsViewBy(event.y_offset(), /*animate=*/false);
  UpdateArrowViewsEnabledState();
  // The event counts as handled even if the column is already at its end and did not move.
  return true;
}

bool SidebarItemsScrollView::IsItemFullyVisible(size_t index) const {
  if (!IsScrollable()) {
    return true;
  }
  // The index is not checked here, so callers pass one that has an item view.
  const views::View* item = contents_view_->item_view_at(index);
  const gfx::Rect bounds(views::View::ConvertPointToTarget(contents_view_, this, item->bounds().origin()),
                         item->bounds().size());
  gfx::Rect area = GetContentsBounds();
  // Items under an arrow do not count as visible. kArrowHeight has to match the height in
  // SidebarItemsArrowView::CalculatePreferredSize(), which Layout() uses to place the arrows.
  area.Inset(gfx::Insets::TLBR(kArrowHeight, 0, kArrowHeight, 0));
  return area.Contains(bounds);
}

gfx::Rect SidebarItemsScrollView::GetRevealBoundsForItem(size_t index) const {
  gfx::Rect target = contents_view_->bounds();
  const gfx::Rect item = contents_view_->item_view_at(index)->bounds();
  const gfx::Rect content = GetContentsBounds();
  const int item_top_here = target.y() + item.y();
  // An item reaching below the down arrow's top is moved up just far enough to rest on it. With
  // the content bottom at 200 and the column at y = 24, an item at 180 with height 36 ends at 240,
  // past 176; the column goes to 176 - 216 = -40 and the item then spans 140 to 176.
  if (item_top_here + item.height() > content.bottom() - kArrowHeight) {
    target.set_y(content.bottom() - kArrowHeight - item.bottom());
  } else {
    target.set_y(kArrowHeight - item.y());
  }
  return target;
}

void SidebarItemsScrollView::OnBoundsAnimatorDone(views::BoundsAnimator* animator) {
  // Only a reveal leads to the bubble; a finished arrow scroll just refreshes the arrows.
  if (animator == reveal_animator_.get() && pending_bubble_index_) {
    const size_t index = *pending_bubble_index_;
    pending_bubble_index_.reset();
    // Items may have been removed while the animation ran, so the index is checked again.
    if (index < contents_view_->item_count()) {
      contents_view_->ShowItemAddedFeedbackBubble(index);
    }
  }
  UpdateArrowViewsEnabledState();
}

bool SidebarItemsScrollView::IsBubbleVisible() const {
  return contents_view_->IsBubbleVisible() || contents_view_->IsContextMenuRunning();
}

void SidebarItemsScrollView::OnItemAdded(const sidebar::SidebarItem& item, size_t index,
                                         bool user_gesture) {
  contents_view_->AddItemView(item, index);
  PreferredSizeChanged();
  if (parent()) {
    parent()->InvalidateLayout();
  }
  // Without a user gesture, or in a window that is not the last active one, the item is added
  // without being revealed or announced.
  if (!user_gesture || BrowserList::GetInstance()->GetLastActive() != browser_) {
    return;
  }
  // The new button's place is known once the strip is laid out again.
  if (views::Widget* widget = GetWidget()) {
    widget->LayoutRootViewIfNecessary();
  }
  if (IsItemFullyVisible(index)) {
    contents_view_->ShowItemAddedFeedbackBubble(index);
    return;
  }
  // The bubble has to wait until the item is in view; OnBoundsAnimatorDone() picks the index up
  // when the reveal ends.
  pending_bubble_index_ = index;
  reveal_animator_->AnimateViewTo(contents_view_, GetRevealBoundsForItem(index));
}

void SidebarItemsScrollView::OnItemMoved(const sidebar::SidebarItem& item, size_t from,
                                         size_t to) {
  // Item indices are used as child indices here and in StartDrag(), so the children of
  // contents_view_ have to keep the model's order.
  contents_view_->ReorderChildView(contents_view_->item_view_at(from), to);
  contents_view_->InvalidateLayout();
}

void SidebarItemsScrollView::OnItemRemoved(size_t index) {
  contents_view_->RemoveItemView(index);
  // The next layout closes the gap a removed item can leave at the end, or returns the column to
  // the top if everything fits again.
  PreferredSizeChanged();
}

void SidebarItemsScrollView::OnActiveIndexChanged(std::optional<size_t> old_index,
                                                  std::optional<size_t> new_index) {
  if (new_index && *new_index < contents_view_->item_count() && !IsItemFullyVisible(*new_index)) {
    reveal_animator_->AnimateViewTo(contents_view_, GetRevealBoundsForItem(*new_index));
  }
  // The old item is updated before the new one, so an index given as both ends up active. Either
  // may be empty, and indices without an item view are skipped.
  if (old_index && *old_index < contents_view_->item_count()) {
    contents_view_->UpdateItemViewStateAt(*old_index, false);
  }
  if (new_index && *new_index < contents_view_->item_count()) {
    contents_view_->UpdateItemViewStateAt(*new_index, true);
  }
}

void SidebarItemsScrollView::OnItemUpdated(const sidebar::SidebarItem& item,
                                           const sidebar::SidebarService::ItemUpdate& update) {
  contents_view_->UpdateItemView(item, update);
}

void SidebarItemsScrollView::OnFaviconUpdatedForItem(const sidebar::SidebarItem& item,
                                                     const gfx::Canvas& image) {
  contents_view_->SetItemFavicon(item, image);
}

bool SidebarItemsScrollView::CanStartDrag(const gfx::Point& press_point,
                                          const gfx::Point& point) const {
  const double dx = point.x - press_point.x;
  const double dy = point.y - press_point.y;
  // Straight-line distance, which has to exceed the threshold: a move by (6, 8) is exactly 10 and
  // does not start a drag, (8, 8) is about 11.3 and does.
  return std::sqrt(dx * dx + dy * dy) > kDragThreshold;
}

void SidebarItemsScrollView::StartDrag(SidebarItemView* view) {
  drag_context_.dragged_view = view;
  drag_context_.dragged_index = contents_view_->GetIndexOf(view);
  // A position left from an earlier drag must not count for this one.
  drag_context_.drop_index.reset();
}

bool SidebarItemsScrollView::UpdateDropPosition(const gfx::Point& point) {
  // 2. Outside, or over an arrow of a scrolling column: nowhere.
  const bool over_arrow = IsScrollable() && (up_arrow_->bounds().Contains(point) ||
                                             down_arrow_->bounds().Contains(point));
  // Items lie hidden beneath the arrows, so a point there must not pick a position among them.
  if (!drag_context_.dragged_view || !GetLocalBounds().Contains(point) || over_arrow) {
    contents_view_->ClearDropIndicators();
    drag_context_.drop_index.reset();
    return false;
  }
  // 3.
  drag_context_.drop_index = contents_view_->CalculateTargetDropIndex(
      drag_context_.dragged_view, views::View::ConvertPointToTarget(this, contents_view_, point));
  return true;
}

void SidebarItemsScrollView::OnDragExited() {
  contents_view_->ClearDropIndicators();
  // The dragged view and its index stay, so the drag can come back into this view and go on.
  drag_context_.drop_index.reset();
}

// The drop index names a gap in the list as it was before the move. The gaps at the dragged index
// and right after it both leave the item where it is, so they count as no move.
bool SidebarItemsScrollView::PerformDrop() {
  const auto& drag = drag_context_;
  if (drag.drop_index && drag.dragged_index && *drag.drop_index != *drag.dragged_index &&
      *drag.drop_index != *drag.dragged_index + 1) {
    const size_t from = *drag.dragged_index;
    // Taking the item out shifts later gaps down by one. In A B C D, dragging A (0) to gap 3 gives
    // to = 2 and B C A D; dragging D (3) to gap 1 keeps 1 and gives A D B C.
    const size_t to = from < *drag.drop_index ? *drag.drop_index - 1 : *drag.drop_index;
    // `drag` refers to drag_context_, which is reset here, so from and to are copied first. The
    // drag state is then already gone when the move is reported back.
    ClearDrag();
    static_cast<ZelkoBrowser*>(browser_)->sidebar_controller()->service()->MoveItem(from, to);
    return true;
  }
  ClearDrag();
  return false;
}

void SidebarItemsScrollView::ClearDrag() {
  contents_view_->ClearDropIndicators();
  drag_context_ = SidebarItemDragContext();
}

void SidebarItemsScrollView::WriteDragDataForView(views::View* sender, const gfx::Point& press_pt,
                                                  ui::OSExchangeData* data) {
  // The format says what the drag is; the item is known only here.
  data->SetPickledData(ui::ClipboardFormatType::CustomPlatformType(kSidebarItemDragType),
                       std::string(kEmptyPickle, sizeof(kEmptyPickle)));
  // The item's icon follows the pointer, held where it was pressed.
  const gfx::Bitmap image = static_cast<SidebarButtonView*>(sender)->GetNormalStateImage();
  // The press point is relative to the button, which can be larger than its icon, so it is limited
  // to the image: a press at x = 30 on a 16 px icon holds it at 16.
  data->SetDragImage(image, gfx::Vector2d(std::clamp(press_pt.x, 0, image.width()),
                                          std::clamp(press_pt.y, 0, image.height())));
}

int SidebarItemsScrollView::GetDragOperationsForView(views::View* sender,
                                                     const gfx::Point& press_pt) {
  return ui::DragDropTypes::DRAG_MOVE;
}

bool SidebarItemsScrollView::CanStartDragForView(views::View* sender, const gfx::Point& press_pt,
                                                 const gfx::Point& p) {
  if (!CanStartDrag(press_pt, p)) {
    return false;
  }
  // The toolkit's question also marks the start: CanDrop() and UpdateDropPosition() accept nothing
  // until the dragged view is recorded here. The cast requires the sender to be an item view.
  StartDrag(static_cast<SidebarItemView*>(sender));
  return true;
}

bool SidebarItemsScrollView::GetDropFormats(int* formats,
                                            std::set<ui::ClipboardFormatType>* format_types) {
  *formats = 0;
  format_types->insert(ui::ClipboardFormatType::CustomPlatformType(kSidebarItemDragType));
  return true;
}

// The format name is the same in each window, so it cannot tell whose item it is; the recorded
// dragged view does that.
bool SidebarItemsScrollView::CanDrop(const ui::OSExchangeData& data) {
  // Another window's items, or anything else, while this window drags none.
  return drag_context_.dragged_view &&
         data.HasCustomFormat(ui::ClipboardFormatType::CustomPlatformType(kSidebarItemDragType));
}

int SidebarItemsScrollView::OnDragUpdated(const ui::DropTargetEvent& event) {
  // 1. Events carry whole pixels already.
  return UpdateDropPosition(event.location()) ? ui::DragDropTypes::DRAG_MOVE : ui::DragDropTypes::DRAG_NONE;
}

// Uses the position stored by the last OnDragUpdated(); the location of this event is not read.
ui::mojom::DragOperation SidebarItemsScrollView::OnPerformDrop(const ui::DropTargetEvent& event) {
  return PerformDrop() ? ui::mojom::DragOperation::kMove : ui::mojom::DragOperation::kNone;
}

void SidebarItemsScrollView::OnSidebarModelDestroying() {
  // Ends the observation while the model still exists, so the destructor does not reach for it
  // later.
  model_observation_.Reset();
}

BEGIN_METADATA(SidebarItemsScrollView, "browser/ui/views/sidebar/sidebar_items_scroll_view")
