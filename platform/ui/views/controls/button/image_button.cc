#include "ui/views/controls/button/image_button.h"

#include <algorithm>

#include "ui/gfx/canvas.h"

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
  return image.IsEmpty() ? images_[static_cast<int>(ButtonState::kNormal)] : image;
}

gfx::Size ImageButton::CalculatePreferredSize() const {
  int side = 0;
  for (const ui::ImageModel& image : images_) {
    side = std::max(side, image.size());
  }
  gfx::Size size(side, side);
  size.Enlarge(GetInsets().width(), GetInsets().height());
  return size;
}

void ImageButton::OnPaint(gfx::Canvas* canvas) {
  const ui::ImageModel& image = GetImageModel(GetState());
  if (image.IsEmpty()) {
    return;
  }
  const gfx::Rect contents = GetContentsBounds();
  gfx::PaintVectorIcon(canvas, *image.vector_icon(),
                       {contents.x() + (contents.width() - image.size()) / 2,
                        contents.y() + (contents.height() - image.size()) / 2},
                       image.size(), GetColor(image.color_id(), SK_ColorBLACK));
}

BEGIN_METADATA(ImageButton, "ui/views/controls/button/image_button")

}  // namespace views
