#include "ui/views/controls/scroll_bar.h"

#include "ui/accessibility/ax_node_data.h"

#include <algorithm>

#include "ui/color/color_id.h"

namespace views {

ScrollBar::ScrollBar() = default;
ScrollBar::~ScrollBar() = default;

void ScrollBar::Update(int viewport_size, int content_size, int offset) {
  viewport_size_ = std::max(0, viewport_size);
  content_size_ = std::max(0, content_size);
  offset_ = std::clamp(offset, 0, GetMaxOffset());
  SchedulePaint();
}

int ScrollBar::GetMaxOffset() const {
  return std::max(0, content_size_ - viewport_size_);
}

int ScrollBar::GetThickness() const {
  return kThickness;
}

gfx::Rect ScrollBar::GetThumbBounds() const {
  const int track = height();
  if (GetMaxOffset() == 0 || track <= 0 || content_size_ == 0) {
    return gfx::Rect();
  }
  // The thumb is to the track what the viewport is to the contents.
  const int length = std::min(
      track, std::max(kMinThumbLength,
                      static_cast<int>(static_cast<int64_t>(track) * viewport_size_ / content_size_)));
  const int top =
      static_cast<int>(static_cast<int64_t>(track - length) * offset_ / GetMaxOffset());
  return {0, top, width(), length};
}

void ScrollBar::ScrollTo(int offset) {
  offset = std::clamp(offset, 0, GetMaxOffset());
  if (controller_) {
    controller_->ScrollToPosition(this, offset);
  } else {
    offset_ = offset;
  }
  SchedulePaint();
}

bool ScrollBar::OnMousePressed(const ui::MouseEvent& event) {
  const gfx::Rect thumb = GetThumbBounds();
  if (thumb.IsEmpty()) {
    return false;
  }
  const int y = event.location().y;
  if (y >= thumb.y() && y < thumb.bottom()) {
    drag_grip_ = y - thumb.y();
  } else {
    // A page towards the press, one viewport less a little overlap.
    const int page = std::max(1, viewport_size_ - viewport_size_ / 10);
    ScrollTo(offset_ + (y < thumb.y() ? -page : page));
  }
  return true;
}

bool ScrollBar::OnMouseDragged(const ui::MouseEvent& event) {
  if (!drag_grip_) {
    return false;
  }
  const gfx::Rect thumb = GetThumbBounds();
  const int room = height() - thumb.height();
  if (room <= 0) {
    return true;
  }
  const int top = std::clamp(event.location().y - *drag_grip_, 0, room);
  ScrollTo(static_cast<int>(static_cast<int64_t>(top) * GetMaxOffset() / room));
  return true;
}

void ScrollBar::OnMouseReleased(const ui::MouseEvent& event) {
  drag_grip_.reset();
}

bool ScrollBar::OnMouseWheel(const ui::MouseWheelEvent& event) {
  if (GetMaxOffset() == 0) {
    return false;
  }
  ScrollTo(offset_ - event.y_offset());
  return true;
}

gfx::Size ScrollBar::CalculatePreferredSize() const {
  return {GetThickness(), 0};
}

void ScrollBar::OnPaint(gfx::Canvas* canvas) {
  canvas->FillRect(GetLocalBounds(), GetColor(ui::kColorScrollbarTrack));
  const gfx::Rect thumb = GetThumbBounds();
  if (!thumb.IsEmpty()) {
    canvas->FillRoundRect(thumb, thumb.width() / 2, GetColor(ui::kColorScrollbarThumb));
  }
}

BEGIN_METADATA(ScrollBar, "ui/views/controls/scroll_bar")

OverlayScrollBar::OverlayScrollBar() = default;
OverlayScrollBar::~OverlayScrollBar() = default;

int OverlayScrollBar::GetThickness() const {
  return kOverlayThickness;
}

void OverlayScrollBar::OnPaint(gfx::Canvas* canvas) {
  // No track: the contents show through, the thumb half see-through.
  const gfx::Rect thumb = GetThumbBounds();
  if (!thumb.IsEmpty()) {
    canvas->FillRoundRect(thumb, thumb.width() / 2,
                          SkColorSetA(GetColor(ui::kColorScrollbarThumb), 0xB0));
  }
}

BEGIN_METADATA(OverlayScrollBar, "ui/views/controls/scroll_bar")

void ScrollBar::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  node_data->role = ax::mojom::Role::kScrollBar;
}

}  // namespace views
