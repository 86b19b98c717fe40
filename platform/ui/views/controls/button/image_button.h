// A button that shows an image: one per state (normal, hovered, pressed,
// disabled), the normal one where a state has none, centred in the button.
#ifndef UI_VIEWS_CONTROLS_BUTTON_IMAGE_BUTTON_H_
#define UI_VIEWS_CONTROLS_BUTTON_IMAGE_BUTTON_H_

#include "ui/base/models/image_model.h"
#include "ui/views/controls/button/button.h"

namespace views {

class ImageButton : public Button {
  METADATA_HEADER(ImageButton, Button)

 public:
  explicit ImageButton(PressedCallback callback = PressedCallback());
  ~ImageButton() override;

  void SetImageModel(ButtonState state, const ui::ImageModel& image);
  // The image shown in `state`.
  const ui::ImageModel& GetImageModel(ButtonState state) const;

 protected:
  // The largest image with the insets.
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  ui::ImageModel images_[4];
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_BUTTON_IMAGE_BUTTON_H_
