/*
 * Paints an image model as a square, either from inside the view or through two free functions
 * that other views can call. A paint runs from OnPaint through PaintImageCentered, which works out
 * the origin and colour, to PaintImageModel, which picks between vector icon and PNG resource. The
 * view itself holds just the model; its preferred size is read from that model on demand, so a new
 * image has to announce a size change.
 */
#include "ui/views/controls/image_view.h"

#include <memory>

#include "ui/accessibility/ax_node_data.h"
#include "ui/base/resource/resource_bundle.h"

namespace views {

ImageView::ImageView() = default;
ImageView::ImageView(const ui::ImageModel& image) : image_(image) {}
ImageView::~ImageView() = default;

void ImageView::SetImage(const ui::ImageModel& image) {
  image_ = image;
  PreferredSizeChanged();
}

gfx::Size ImageView::CalculatePreferredSize() const {
  // An image model has one size, used for both sides: 16 with insets of 4 all round asks for 24 by
  // 24.
  gfx::Size size(image_.size(), image_.size());
  size.Enlarge(GetInsets().width(), GetInsets().height());
  return size;
}

void ImageView::OnPaint(gfx::Canvas* canvas) {
  PaintImageCentered(canvas, this, image_, GetContentsBounds());
}

void PaintImageModel(gfx::Canvas* canvas, const ui::ImageModel& image, const gfx::Point& origin,
                     int size, SkColor color) {
  if (image.IsVectorIcon()) {
    gfx::PaintVectorIcon(canvas, *image.vector_icon(), origin, size, color);
    return;
  }
  // A resource id of 0, or a process without a shared bundle, draws nothing.
  if (!image.resource_id() || !ui::ResourceBundle::HasSharedInstance()) {
    return;
  }
  std::unique_ptr<gfx::Canvas> picture = gfx::Canvas::FromPNG(
      ui::ResourceBundle::GetSharedInstance().GetRawDataResource(image.resource_id()));
  if (picture) {
    canvas->DrawCanvasScaled(*picture, gfx::Rect(origin.x, origin.y, size, size));
  }
}

void PaintImageCentered(gfx::Canvas* canvas, const View* view, const ui::ImageModel& image,
                        const gfx::Rect& bounds) {
  if (image.IsEmpty()) {
    return;
  }
  // An image larger than `bounds` gets a negative offset and spills evenly: side 16 in a width of
  // 10 starts at x - 3.
  PaintImageModel(canvas, image,
                  {bounds.x() + (bounds.width() - image.size()) / 2,
                   bounds.y() + (bounds.height() - image.size()) / 2},
                  image.size(), view->GetColor(image.color_id(), SK_ColorBLACK));
}

BEGIN_METADATA(ImageView, "ui/views/controls/image_view")

void ImageView::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  node_data->role = ax::mojom::Role::kImage;
  if (!GetTooltipText().empty()) {
    node_data->SetName(GetTooltipText(), ax::mojom::NameFrom::kTitle);
  }
}

}  // namespace views
