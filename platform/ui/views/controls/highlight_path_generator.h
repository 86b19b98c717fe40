// The shape a view's ink drop fills and its focus ring follows: a rectangle
// with rounded corners (a circle and a pill are round rectangles too) in the
// view's own coordinates. A view without a generator uses its local bounds.
// A generator is kept on its view (kHighlightPathGeneratorKey), so it goes
// with the view, and a new one tells the view's observers.
//
//   views::InstallPillHighlightPathGenerator(button);
//   views::HighlightPath path = views::HighlightPathGenerator::GetHighlightPath(button);
#ifndef UI_VIEWS_CONTROLS_HIGHLIGHT_PATH_GENERATOR_H_
#define UI_VIEWS_CONTROLS_HIGHLIGHT_PATH_GENERATOR_H_

#include <memory>
#include <optional>

#include "ui/base/class_property.h"
#include "ui/gfx/geometry/rect.h"

namespace views {

class View;

struct HighlightPath {
  gfx::Rect bounds;
  int corner_radius = 0;
  friend bool operator==(const HighlightPath&, const HighlightPath&) = default;
};

class HighlightPathGenerator {
 public:
  // `insets` shrink the view's bounds before the shape is fitted (negative
  // insets grow it).
  explicit HighlightPathGenerator(const gfx::Insets& insets = {});
  HighlightPathGenerator(const HighlightPathGenerator&) = delete;
  HighlightPathGenerator& operator=(const HighlightPathGenerator&) = delete;
  virtual ~HighlightPathGenerator();

  static void Install(View* host, std::unique_ptr<HighlightPathGenerator> generator);
  // `view`'s shape: its generator's, else its local bounds with square
  // corners. Right-to-left views get it mirrored.
  static HighlightPath GetHighlightPath(const View* view);

  // The shape within `rect` (the view's bounds less the insets); none when
  // the generator has no shape for it (then the rectangle is used).
  virtual std::optional<HighlightPath> GetRoundRect(const gfx::Rect& rect) const = 0;

 private:
  const gfx::Insets insets_;
};

class RectHighlightPathGenerator : public HighlightPathGenerator {
 public:
  using HighlightPathGenerator::HighlightPathGenerator;
  std::optional<HighlightPath> GetRoundRect(const gfx::Rect& rect) const override;
};

// The largest circle centred in the rectangle.
class CircleHighlightPathGenerator : public HighlightPathGenerator {
 public:
  using HighlightPathGenerator::HighlightPathGenerator;
  std::optional<HighlightPath> GetRoundRect(const gfx::Rect& rect) const override;
};

// The rectangle with half-height (or half-width) ends.
class PillHighlightPathGenerator : public HighlightPathGenerator {
 public:
  using HighlightPathGenerator::HighlightPathGenerator;
  std::optional<HighlightPath> GetRoundRect(const gfx::Rect& rect) const override;
};

class RoundRectHighlightPathGenerator : public HighlightPathGenerator {
 public:
  RoundRectHighlightPathGenerator(const gfx::Insets& insets, int corner_radius);
  std::optional<HighlightPath> GetRoundRect(const gfx::Rect& rect) const override;

 private:
  const int corner_radius_;
};

void InstallRectHighlightPathGenerator(View* view);
void InstallCircleHighlightPathGenerator(View* view, const gfx::Insets& insets = {});
void InstallPillHighlightPathGenerator(View* view, const gfx::Insets& insets = {});
void InstallRoundRectHighlightPathGenerator(View* view, const gfx::Insets& insets, int corner_radius);

DECLARE_UI_CLASS_PROPERTY_KEY(std::shared_ptr<HighlightPathGenerator>, kHighlightPathGeneratorKey)

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_HIGHLIGHT_PATH_GENERATOR_H_
