/*
 * Maps an animation's progress to an eased fraction, then blends numbers, rectangles and colours
 * by such a fraction. Callers first run progress through CalculateValue and pass the result as
 * `value`. Only CalculateValue clamps; the blends take `value` as given, and the integer,
 * rectangle and colour ones all go through DoubleValueBetween.
 */
#include "ui/gfx/animation/tween.h"

#include <algorithm>
#include <cmath>

namespace gfx {

// static
double Tween::CalculateValue(Type type, double state) {
  state = std::clamp(state, 0.0, 1.0);
  switch (type) {
    case LINEAR:
      return state;
    case EASE_IN:
      return state * state;
    case EASE_OUT:
      return 1.0 - (1.0 - state) * (1.0 - state);
    case EASE_IN_OUT:
      // Two parabolas that meet at one half: 0.25 gives 0.125 and 0.75 gives 0.875.
      return state < 0.5 ? 2 * state * state : 1.0 - 2 * (1.0 - state) * (1.0 - state);
    case FAST_OUT_SLOW_IN:
      // Quick off the mark, then a long settle.
      return 1.0 - std::pow(1.0 - state, 3);
    case ZERO:
      return 0.0;
  }
  return state;
}

// static
double Tween::DoubleValueBetween(double value, double start, double target) {
  return start + (target - start) * value;
}

// static
int Tween::IntValueBetween(double value, int start, int target) {
  return static_cast<int>(std::lround(DoubleValueBetween(value, start, target)));
}

// static
Rect Tween::RectValueBetween(double value, const Rect& start, const Rect& target) {
  // Edges are blended, not sizes, so an edge shared by both ends stays put. From x 0 to 1 with
  // right fixed at 10, halfway gives x 1 and width 9.
  const int x = IntValueBetween(value, start.x(), target.x());
  const int y = IntValueBetween(value, start.y(), target.y());
  const int right = IntValueBetween(value, start.right(), target.right());
  const int bottom = IntValueBetween(value, start.bottom(), target.bottom());
  return Rect(x, y, right - x, bottom - y);
}

// static
SkColor Tween::ColorValueBetween(double value, SkColor start, SkColor target) {
  const auto channel = [value](unsigned a, unsigned b) {
    // A `value` above 1 could overrun the byte.
    return static_cast<unsigned>(std::clamp(IntValueBetween(value, a, b), 0, 255));
  };
  return SkColorSetARGB(channel(SkColorGetA(start), SkColorGetA(target)),
                        channel(SkColorGetR(start), SkColorGetR(target)),
                        channel(SkColorGetG(start), SkColorGetG(target)),
                        channel(SkColorGetB(start), SkColorGetB(target)));
}

}  // namespace gfx
