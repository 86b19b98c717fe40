// The process's sizes and shapes of views: the corner radii of controls by
// how much they stand out. Made by the browser's toolkit start-up (and by
// tests that draw windows); the first one made is the one Get() answers,
// null while none exists, and views then fall back to their own values.
//
// Lives on the UI thread.
#ifndef UI_VIEWS_LAYOUT_LAYOUT_PROVIDER_H_
#define UI_VIEWS_LAYOUT_LAYOUT_PROVIDER_H_

namespace views {

enum class Emphasis { kNone, kLow, kMedium, kHigh, kMaximum };

class LayoutProvider {
 public:
  LayoutProvider();
  LayoutProvider(const LayoutProvider&) = delete;
  LayoutProvider& operator=(const LayoutProvider&) = delete;
  virtual ~LayoutProvider();

  // The instance, or null.
  static LayoutProvider* Get();

  // A control's corner radius for `emphasis`: 0, 4, 8, 12, or half of
  // `size` for the maximum (a pill).
  virtual int GetCornerRadiusMetric(Emphasis emphasis, int size = 0) const;
};

}  // namespace views

#endif  // UI_VIEWS_LAYOUT_LAYOUT_PROVIDER_H_
