#include "ui/views/controls/scroll_view.h"

#include <algorithm>

namespace views {

ScrollView::ScrollView() {
  viewport_ = AddChildView(std::make_unique<View>());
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

int ScrollView::GetMaxScrollOffset() const {
  if (!contents_) {
    return 0;
  }
  return std::max(0, contents_->height() - viewport_->height());
}

void ScrollView::ScrollToOffset(int offset) {
  offset_ = std::clamp(offset, 0, GetMaxScrollOffset());
  if (contents_) {
    contents_->SetBounds(0, -offset_, contents_->width(), contents_->height());
  }
}

bool ScrollView::IsVerticalScrollBarVisible() const {
  return contents_ && contents_->GetPreferredSize().height() > GetContentsBounds().height();
}

void ScrollView::Layout() {
  const gfx::Rect area = GetContentsBounds();
  const bool bar = IsVerticalScrollBarVisible();
  viewport_->SetBoundsRect(
      {area.x(), area.y(), area.width() - (bar ? kScrollBarWidth : 0), area.height()});
  if (contents_) {
    const int height = std::max(contents_->GetPreferredSize().height(), viewport_->height());
    contents_->SetBoundsRect({0, 0, viewport_->width(), height});
  }
  ScrollToOffset(offset_);
  View::Layout();
}

gfx::Rect ScrollView::GetThumbBounds() const {
  if (!IsVerticalScrollBarVisible() || !contents_ || contents_->height() == 0) {
    return gfx::Rect();
  }
  const gfx::Rect area = GetContentsBounds();
  const int track = area.height();
  const int thumb = std::max(16, track * viewport_->height() / contents_->height());
  const int max_offset = GetMaxScrollOffset();
  const int top = max_offset ? (track - thumb) * offset_ / max_offset : 0;
  return {area.right() - kScrollBarWidth, area.y() + top, kScrollBarWidth, thumb};
}

void ScrollView::OnGestureEvent(ui::GestureEvent* event) {
  if (event->type() == ui::EventType::kGestureScrollUpdate) {
    ScrollToOffset(offset_ + event->scroll_y());
    event->SetHandled();
  }
}

void ScrollView::ClipHeightTo(int min_height, int max_height) {
  clip_height_ = std::make_pair(min_height, std::max(min_height, max_height));
  PreferredSizeChanged();
}

gfx::Size ScrollView::CalculatePreferredSize() const {
  gfx::Size size = contents_ ? contents_->GetPreferredSize() : gfx::Size();
  size.Enlarge(GetInsets().width() + kScrollBarWidth, GetInsets().height());
  if (clip_height_) {
    size.set_height(std::clamp(size.height(), clip_height_->first, clip_height_->second));
  }
  return size;
}

void ScrollView::OnPaint(gfx::Canvas* canvas) {
  if (!IsVerticalScrollBarVisible()) {
    return;
  }
  const gfx::Rect area = GetContentsBounds();
  canvas->FillRect({area.right() - kScrollBarWidth, area.y(), kScrollBarWidth, area.height()},
                   GetColor(ui::kColorScrollbarTrack));
  canvas->FillRoundRect(GetThumbBounds(), kScrollBarWidth / 2, GetColor(ui::kColorScrollbarThumb));
}

BEGIN_METADATA(ScrollView, "ui/views/controls/scroll_view")

}  // namespace views
