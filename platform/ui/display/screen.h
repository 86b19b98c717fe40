// The displays the windows stand on. Headless, there is no real screen: a
// fixed one (one 1920x1080 display with a 25-pixel menu bar) answers unless
// a test installs its own (ScopedScreenOverride with a test::TestScreen).
//
// Lives on the UI thread.
#ifndef UI_DISPLAY_SCREEN_H_
#define UI_DISPLAY_SCREEN_H_

#include <cstdint>
#include <vector>

#include "ui/gfx/geometry/rect.h"

namespace display {

struct Display {
  int64_t id = 0;
  gfx::Rect bounds;
  // The part windows may use (bounds less the menu bar and dock).
  gfx::Rect work_area;
  float device_scale_factor = 1.0f;
};

class Screen {
 public:
  virtual ~Screen() = default;

  // The installed screen, or the fixed headless one.
  static Screen* GetScreen();

  virtual std::vector<Display> GetAllDisplays() const = 0;
  Display GetPrimaryDisplay() const;
  // The display containing `point`, else the one whose bounds lie closest.
  Display GetDisplayNearestPoint(const gfx::Point& point) const;
  Display GetDisplayMatching(const gfx::Rect& rect) const;
};

// Installs `screen` (not owned) for the life of this object.
class ScopedScreenOverride {
 public:
  explicit ScopedScreenOverride(Screen* screen);
  ScopedScreenOverride(const ScopedScreenOverride&) = delete;
  ScopedScreenOverride& operator=(const ScopedScreenOverride&) = delete;
  ~ScopedScreenOverride();

 private:
  Screen* previous_;
};

namespace test {

// A screen whose displays a test sets.
class TestScreen : public Screen {
 public:
  TestScreen();
  ~TestScreen() override;

  void SetDisplays(std::vector<Display> displays) { displays_ = std::move(displays); }
  std::vector<Display> GetAllDisplays() const override { return displays_; }

 private:
  std::vector<Display> displays_;
};

}  // namespace test
}  // namespace display

#endif  // UI_DISPLAY_SCREEN_H_
