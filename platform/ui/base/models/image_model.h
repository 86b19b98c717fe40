// An image as menus and buttons hold it: nothing, or a vector icon with
// its colour (a colour id, read from the provider at paint time) and size.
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

  bool IsEmpty() const { return !icon_; }
  const gfx::VectorIcon* vector_icon() const { return icon_; }
  ColorId color_id() const { return color_id_; }
  int size() const { return size_; }

 private:
  const gfx::VectorIcon* icon_ = nullptr;
  ColorId color_id_ = 0;
  int size_ = 0;
};

}  // namespace ui

#endif  // UI_BASE_MODELS_IMAGE_MODEL_H_
