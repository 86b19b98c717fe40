// An image as menus and buttons hold it: nothing, a vector icon with its
// colour (a colour id, read from the provider at paint time) and size, or a
// PNG of the resource packs by its resource id (drawn at the size asked).
#ifndef UI_BASE_MODELS_IMAGE_MODEL_H_
#define UI_BASE_MODELS_IMAGE_MODEL_H_

#include "ui/color/color_id.h"
#include "ui/gfx/vector_icon.h"

namespace ui {

class ImageModel {
 public:
  ImageModel() = default;
  static ImageModel FromVectorIcon(const gfx::VectorIcon& icon, ColorId color_id, int size = 16) {
    ImageModel model;
    model.icon_ = &icon;
    model.color_id_ = color_id;
    model.size_ = size;
    return model;
  }

  static ImageModel FromResourceId(int resource_id, int size = 16) {
    ImageModel model;
    model.resource_id_ = resource_id;
    model.size_ = size;
    return model;
  }

  bool IsEmpty() const { return !icon_ && !resource_id_; }
  bool IsVectorIcon() const { return icon_ != nullptr; }
  const gfx::VectorIcon* vector_icon() const { return icon_; }
  // 0 unless the image is a resource's.
  int resource_id() const { return resource_id_; }
  ColorId color_id() const { return color_id_; }
  int size() const { return size_; }

 private:
  const gfx::VectorIcon* icon_ = nullptr;
  int resource_id_ = 0;
  ColorId color_id_ = 0;
  int size_ = 0;
};

}  // namespace ui

#endif  // UI_BASE_MODELS_IMAGE_MODEL_H_
