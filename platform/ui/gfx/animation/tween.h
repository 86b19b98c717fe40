// Easing curves: how far along an animation's value is at a point of its
// time (both from 0 to 1), and the values between two ends at that point.
#ifndef UI_GFX_ANIMATION_TWEEN_H_
#define UI_GFX_ANIMATION_TWEEN_H_

#include "ui/gfx/color.h"
#include "ui/gfx/geometry/rect.h"

namespace gfx {

class Tween {
 public:
  enum Type {
    LINEAR,
    EASE_IN,       // slow at the start (s squared)
    EASE_OUT,      // slow at the end (1 - (1 - s) squared)
    EASE_IN_OUT,   // slow at both ends
    FAST_OUT_SLOW_IN,
    ZERO,          // stays at the start
  };

  // `state` clamped to [0, 1].
  static double CalculateValue(Type type, double state);
  static double DoubleValueBetween(double value, double start, double target);
  static int IntValueBetween(double value, int start, int target);
  static Rect RectValueBetween(double value, const Rect& start, const Rect& target);
  static SkColor ColorValueBetween(double value, SkColor start, SkColor target);
};

}  // namespace gfx

#endif  // UI_GFX_ANIMATION_TWEEN_H_
