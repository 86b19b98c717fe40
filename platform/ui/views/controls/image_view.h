// Shows an image (a vector icon) at its size, centred in the view.
#ifndef UI_VIEWS_CONTROLS_IMAGE_VIEW_H_
#define UI_VIEWS_CONTROLS_IMAGE_VIEW_H_

#include "ui/base/models/image_model.h"
#include "ui/views/view.h"

namespace views {

class ImageView : public View {
  METADATA_HEADER(ImageView, View)

 public:
  ImageView();
  explicit ImageView(const ui::ImageModel& image);
  ~ImageView() override;

  // View:
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

  void SetImage(const ui::ImageModel& image);
  const ui::ImageModel& GetImageModel() const { return image_; }

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  ui::ImageModel image_;
};

// Paints `image` into the square at `origin` of side `size`: a vector icon
// in `color`, a resource's PNG scaled to fit (nothing when no pack holds a
// readable PNG under its id).
void PaintImageModel(gfx::Canvas* canvas, const ui::ImageModel& image, const gfx::Point& origin,
                     int size, SkColor color);

// Paints `image` centred in `bounds` of `view`, in the colour `view`'s
// provider gives the image's colour id; nothing for an empty image.
void PaintImageCentered(gfx::Canvas* canvas, const View* view, const ui::ImageModel& image,
                        const gfx::Rect& bounds);

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_IMAGE_VIEW_H_
