/*
 * Works out the outline, a rectangle with a corner radius, along which a view's highlight is
 * drawn. A generator is stored on the view as a property; GetHighlightPath() insets the view's
 * bounds, lets the generator shape them and mirrors the result. The generators differ only in how
 * they turn the inset rectangle into bounds and radius.
 */
#include "ui/views/controls/highlight_path_generator.h"

#include <algorithm>

#include "ui/views/view.h"

namespace views {

// Null by default, so a view that never had a generator installed can still be asked for its path.
DEFINE_UI_CLASS_PROPERTY_KEY(std::shared_ptr<HighlightPathGenerator>, kHighlightPathGeneratorKey,
                             nullptr)

HighlightPathGenerator::HighlightPathGenerator(const gfx::Insets& insets) : insets_(insets) {}

HighlightPathGenerator::~HighlightPathGenerator() = default;

// Ownership passes to the view's property, in place of any earlier generator. A focus ring on the
// host repaints when this property changes.
void HighlightPathGenerator::Install(View* host, std::unique_ptr<HighlightPathGenerator> generator) {
  host->SetProperty(kHighlightPathGeneratorKey,
                    std::shared_ptr<HighlightPathGenerator>(std::move(generator)));
}

HighlightPath HighlightPathGenerator::GetHighlightPath(const View* view) {
  const HighlightPathGenerator* generator = view->GetProperty(kHighlightPathGeneratorKey)->get();
  gfx::Rect rect = view->GetLocalBounds();
  std::optional<HighlightPath> path;
  if (generator) {
    rect.Inset(generator->insets_);
    // An inset larger than the view leaves an empty shape, never a
    // negative one.
    rect.set_width(std::max(0, rect.width()));
    rect.set_height(std::max(0, rect.height()));
    path = generator->GetRoundRect(rect);
  }
  // With no generator this is the whole view with square corners; a generator that returns nothing
  // gives its inset rectangle, also square.
  HighlightPath result = path.value_or(HighlightPath{rect, 0});
  // Mirrored last, so insets and generators work in unmirrored coordinates. In a mirrored view 100
  // wide, a shape at x = 10 and 20 wide ends up at x = 70.
  result.bounds = view->GetMirroredRect(result.bounds);
  return result;
}

std::optional<HighlightPath> RectHighlightPathGenerator::GetRoundRect(const gfx::Rect& rect) const {
  return HighlightPath{rect, 0};
}

std::optional<HighlightPath> CircleHighlightPathGenerator::GetRoundRect(const gfx::Rect& rect) const {
  // The largest circle that fits, centred: a 40 by 24 rectangle gives a 24 square moved 8 to the
  // right, with radius 12.
  const int diameter = std::min(rect.width(), rect.height());
  const gfx::Rect square(rect.x() + (rect.width() - diameter) / 2,
                         rect.y() + (rect.height() - diameter) / 2, diameter, diameter);
  return HighlightPath{square, diameter / 2};
}

std::optional<HighlightPath> PillHighlightPathGenerator::GetRoundRect(const gfx::Rect& rect) const {
  // Half the shorter side rounds the short ends fully: 40 by 24 gets radius 12 and keeps its full
  // width.
  return HighlightPath{rect, std::min(rect.width(), rect.height()) / 2};
}

// A negative radius becomes 0 here, so GetRoundRect() has only the upper limit to apply.
RoundRectHighlightPathGenerator::RoundRectHighlightPathGenerator(const gfx::Insets& insets,
                                                                 int corner_radius)
    : HighlightPathGenerator(insets), corner_radius_(std::max(0, corner_radius)) {}

std::optional<HighlightPath> RoundRectHighlightPathGenerator::GetRoundRect(
    const gfx::Rect& rect) const {
  // Limited to half of each side so that corners can't overlap: a radius of 8 on a 40 by 10
  // rectangle becomes 5.
  const int radius = std::min({corner_radius_, rect.width() / 2, rect.height() / 2});
  return HighlightPath{rect, radius};
}

// Takes no insets, so the path follows the view's full bounds.
void InstallRectHighlightPathGenerator(View* view) {
  HighlightPathGenerator::Install(view, std::make_unique<RectHighlightPathGenerator>());
}

void InstallCircleHighlightPathGenerator(View* view, const gfx::Insets& insets) {
  HighlightPathGenerator::Install(view, std::make_unique<CircleHighlightPathGenerator>(insets));
}

void InstallPillHighlightPathGenerator(View* view, const gfx::Insets& insets) {
  HighlightPathGenerator::Install(view, std::make_unique<PillHighlightPathGenerator>(insets));
}

void InstallRoundRectHighlightPathGenerator(View* view, const gfx::Insets& insets, int corner_radius) {
  HighlightPathGenerator::Install(
      view, std::make_unique<RoundRectHighlightPathGenerator>(insets, corner_radius));
}

}  // namespace views
