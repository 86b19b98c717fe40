#include "ui/views/controls/resize_area.h"

namespace views {

ResizeArea::ResizeArea(ResizeAreaDelegate* delegate) : delegate_(delegate) {}

ResizeArea::~ResizeArea() = default;

bool ResizeArea::OnMousePressed(const ui::MouseEvent& event) {
  if (!event.IsLeftMouseButton() || !GetEnabled()) {
    return false;
  }
  initial_position_ = View::ConvertPointToScreen(this, event.location()).x;
  return true;
}

bool ResizeArea::OnMouseDragged(const ui::MouseEvent& event) {
  if (!GetEnabled()) {
    return false;
  }
  Report(event, false);
  return true;
}

void ResizeArea::OnMouseReleased(const ui::MouseEvent& event) {
  Report(event, true);
}

void ResizeArea::OnMouseCaptureLost() {
  if (delegate_) {
    delegate_->OnResize(0, true);
  }
}

void ResizeArea::Report(const ui::MouseEvent& event, bool last) {
  if (!delegate_) {
    return;
  }
  const int x = View::ConvertPointToScreen(this, event.location()).x;
  delegate_->OnResize(GetMirrored() ? initial_position_ - x : x - initial_position_, last);
}

BEGIN_METADATA(ResizeArea, "ui/views/controls/resize_area")

}  // namespace views
