/*
 * Scrolls one contents view by placing it inside a viewport child at a y equal to minus the
 * offset. Scroll input, and the end of each layout, go through ScrollToOffset, which clamps the
 * offset, moves the contents and reports the result to the bar. Replacing the contents or the bar,
 * or changing the mode, only records state and invalidates; Layout then sizes viewport, bar and
 * contents before it applies the offset again, because the valid range depends on those heights.
 */
#include "ui/views/controls/scroll_view.h"

#include <algorithm>

namespace views {

ScrollView::ScrollView() {
  viewport_ = AddChildView(std::make_unique<View>());
  SetVerticalScrollBar(std::make_unique<ScrollBar>());
}

ScrollView::~ScrollView() = default;

void ScrollView::SetContentsImpl(std::unique_ptr<View> contents) {
  if (contents_) {
    viewport_->RemoveChildViewT(contents_);
  }
  contents_ = viewport_->AddChildView(std::move(contents));
  offset_ = 0;
  InvalidateLayout();
}

ScrollBar* ScrollView::SetVerticalScrollBar(std::unique_ptr<ScrollBar> bar) {
  if (vertical_bar_) {
    RemoveChildViewT(vertical_bar_);
  }
  // After the viewport: the bar paints over the contents and is asked
  // first for events.
  vertical_bar_ = AddChildView(std::move(bar));
  vertical_bar_->set_controller(this);
  InvalidateLayout();
  return vertical_bar_;
}

void ScrollView::SetVerticalScrollBarMode(ScrollBarMode mode) {
  if (vertical_mode_ == mode) {
    return;
  }
  vertical_mode_ = mode;
  if (mode == ScrollBarMode::kDisabled) {
    // GetMaxScrollOffset is 0 in this mode, so the next layout would clamp to 0 anyway; resetting
    // here makes GetScrollOffset right before that layout.
    offset_ = 0;
  }
  InvalidateLayout();
}

int ScrollView::GetMaxScrollOffset() const {
  if (!contents_ || vertical_mode_ == ScrollBarMode::kDisabled) {
    return 0;
  }
  // Uses the heights Layout has set: contents of 500 in a viewport of 200 give 300.
  return std::max(0, contents_->height() - viewport_->height());
}

void ScrollView::ScrollToOffset(int offset) {
  // std::clamp needs an upper bound of at least 0, which GetMaxScrollOffset guarantees.
  offset_ = std::clamp(offset, 0, GetMaxScrollOffset());
  if (contents_) {
    contents_->SetBounds(0, -offset_, contents_->width(), contents_->height());
  }
  UpdateScrollBar();
}

void ScrollView::ScrollToPosition(ScrollBar* source, int offset) {
  ScrollToOffset(offset);
}

gfx::Rect ScrollView::GetVisibleRect() const {
  if (!contents_) {
    return gfx::Rect();
  }
  return {-contents_->x(), -contents_->y(), viewport_->width(), viewport_->height()};
}

// Compares the preferred height with this view's own area, not with the viewport, since Layout
// asks before it has sized either child. Equal heights do not overflow.
bool ScrollView::ContentsOverflow() const {
  return contents_ && contents_->GetPreferredSize().height() > GetContentsBounds().height();
}

bool ScrollView::IsVerticalScrollBarVisible() const {
  return vertical_mode_ == ScrollBarMode::kEnabled && ContentsOverflow();
}

int ScrollView::GetScrollBarLayoutWidth() const {
  return IsVerticalScrollBarVisible() && !vertical_bar_->OverlapsContent()
             ? vertical_bar_->GetThickness()
             : 0;
}

void ScrollView::UpdateScrollBar() {
  vertical_bar_->Update(viewport_->height(), contents_ ? contents_->height() : 0, offset_);
}

void ScrollView::Layout() {
  const gfx::Rect area = GetContentsBounds();
  const bool bar = IsVerticalScrollBarVisible();
  viewport_->SetBoundsRect(
      {area.x(), area.y(), std::max(0, area.width() - GetScrollBarLayoutWidth()), area.height()});
  const int thickness = vertical_bar_->GetThickness();
  vertical_bar_->SetVisible(bar);
  vertical_bar_->SetBoundsRect({area.right() - thickness, area.y(), thickness, area.height()});
  if (contents_) {
    // Short contents are stretched to fill the viewport: a preferred 80 in a viewport of 200
    // becomes 200, which leaves nothing to scroll.
    const int height = std::max(contents_->GetPreferredSize().height(), viewport_->height());
    contents_->SetBoundsRect({0, 0, viewport_->width(), height});
  }
  // The contents were just put at y 0. This moves them back to the offset, clamped to the new
  // heights, and updates the bar.
  ScrollToOffset(offset_);
  View::Layout();
}

gfx::Rect ScrollView::GetThumbBounds() const {
  if (!IsVerticalScrollBarVisible()) {
    return gfx::Rect();
  }
  gfx::Rect thumb = vertical_bar_->GetThumbBounds();
  if (thumb.IsEmpty()) {
    return thumb;
  }
  // The bar gives its thumb relative to itself, so the bar's origin is added.
  return {vertical_bar_->x() + thumb.x(), vertical_bar_->y() + thumb.y(), thumb.width(),
          thumb.height()};
}

void ScrollView::OnGestureEvent(ui::GestureEvent* event) {
  if (event->type() == ui::EventType::kGestureScrollUpdate &&
      vertical_mode_ != ScrollBarMode::kDisabled) {
    ScrollToOffset(offset_ + event->scroll_y());
    event->SetHandled();
  }
}

bool ScrollView::OnMouseWheel(const ui::MouseWheelEvent& event) {
  // With nothing to scroll the event is left unhandled. At either end of a scrollable range it
  // still counts as handled.
  if (GetMaxScrollOffset() == 0) {
    return false;
  }
  ScrollToOffset(offset_ - event.y_offset());
  return true;
}

void ScrollView::ClipHeightTo(int min_height, int max_height) {
  // A maximum below the minimum is raised to it, so (200, 100) is kept as (200, 200) and the clamp
  // in CalculatePreferredSize has ordered bounds.
  clip_height_ = std::make_pair(min_height, std::max(min_height, max_height));
  PreferredSizeChanged();
}

std::optional<int> ScrollView::GetMaxHeight() const {
  if (!clip_height_) {
    return std::nullopt;
  }
  return clip_height_->second;
}

gfx::Size ScrollView::CalculatePreferredSize() const {
  gfx::Size size = contents_ ? contents_->GetPreferredSize() : gfx::Size();
  // Room for a bar beside the contents is counted whether or not they overflow at the moment.
  const int bar = vertical_mode_ == ScrollBarMode::kEnabled && !vertical_bar_->OverlapsContent()
                      ? vertical_bar_->GetThickness()
                      : 0;
  size.Enlarge(GetInsets().width() + bar, GetInsets().height());
  if (clip_height_) {
    // The bounds include the insets: contents of 500 with insets of 10, clipped to (100, 300),
    // give 300.
    size.set_height(std::clamp(size.height(), clip_height_->first, clip_height_->second));
  }
  return size;
}

BEGIN_METADATA(ScrollView, "ui/views/controls/scroll_view")

}  // namespace views
