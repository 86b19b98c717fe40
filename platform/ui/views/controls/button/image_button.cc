/*
 * Keeps one image per button state and paints the one for the current state, looked up afresh at
 * each paint.
 */
#include "ui/views/controls/button/image_button.h"

#include <algorithm>

#include "ui/gfx/canvas.h"
#include "ui/views/controls/image_view.h"

namespace views {

ImageButton::ImageButton(PressedCallback callback) : Button(std::move(callback)) {}
ImageButton::~ImageButton() = default;

void ImageButton::SetImageModel(ButtonState state, const ui::ImageModel& image) {
  images_[static_cast<int>(state)] = image;
  PreferredSizeChanged();
  SchedulePaint();
}

const ui::ImageModel& ImageButton::GetImageModel(ButtonState state) const {
  const ui::ImageModel& image = images_[static_cast<int>(state)];
  // A state without an image borrows the normal one; if that is empty too, the result is an empty
  // image.
  return image.IsEmpty() ? images_[static_cast<int>(ButtonState::kNormal)] : image;
}

gfx::Size ImageButton::CalculatePreferredSize() const {
  int side = 0;
  // Measures all the states, not just the current one, so hovering or pressing never changes the
  // preferred size. Images of 16 and 20 give a 20 by 20 square before the insets.
  for (const ui::ImageModel& image : images_) {
    side = std::max(side, image.size());
  }
  gfx::Size size(side, side);
  size.Enlarge(GetInsets().width(), GetInsets().height());
  return size;
}

void ImageButton::OnPaint(gfx::Canvas* canvas) {
  PaintImageCentered(canvas, this, GetImageModel(GetState()), GetContentsBounds());
}

BEGIN_METADATA(ImageButton, "ui/views/controls/button/image_button")

}  // namespace views
