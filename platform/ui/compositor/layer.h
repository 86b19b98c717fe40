// A view's own layer: where a real compositor would keep the view's
// picture apart from its parent's so that it can be moved, faded or
// animated on its own. Headless, the view tree still paints in one pass;
// the layer keeps what callers set on it (its name, which names it in
// layer dumps and tests, its type and whether it fills its bounds
// opaquely) and answers it back.
//
// Owned by its view; UI thread.
#ifndef UI_COMPOSITOR_LAYER_H_
#define UI_COMPOSITOR_LAYER_H_

#include <string>
#include <utility>

namespace ui {

enum class LayerType {
  // Only groups its children; draws nothing of its own.
  kNotDrawn,
  // Holds the view's painted picture.
  kTextured,
  // One colour over its bounds.
  kSolidColor,
};

class Layer {
 public:
  explicit Layer(LayerType type = LayerType::kTextured) : type_(type) {}
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;
  ~Layer() = default;

  LayerType type() const { return type_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }
  // Opaque layers hide what lies under them; a textured layer starts
  // opaque, as a compositor's does.
  void SetFillsBoundsOpaquely(bool opaque) { fills_bounds_opaquely_ = opaque; }
  bool fills_bounds_opaquely() const { return fills_bounds_opaquely_; }

 private:
  const LayerType type_;
  std::string name_;
  bool fills_bounds_opaquely_ = true;
};

}  // namespace ui

#endif  // UI_COMPOSITOR_LAYER_H_
