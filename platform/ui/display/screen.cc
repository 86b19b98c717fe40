/*
 * Answers which display is primary, nearest to a point or best for a rectangle, all derived from
 * GetAllDisplays(). Without an override, GetScreen() returns a built-in screen with one fixed
 * display.
 */
#include "ui/display/screen.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace display {
namespace {

Screen* g_screen_override = nullptr;

class HeadlessScreen : public Screen {
 public:
  std::vector<Display> GetAllDisplays() const override {
    Display display;
    display.id = 1;
    display.bounds = gfx::Rect(0, 0, 1920, 1080);
    // Leaves out a 25-pixel strip at the top: 25 + 1055 = 1080, the full height.
    display.work_area = gfx::Rect(0, 25, 1920, 1055);
    return {display};
  }
};

// How far `point` lies outside `rect` (0 inside).
int64_t DistanceSquared(const gfx::Rect& rect, const gfx::Point& point) {
  // right() is just outside the rectangle, hence the + 1: with right() at 1920, x = 1919 gives 0
  // and x = 1920 gives 1.
  const int64_t dx = std::max({rect.x() - point.x, 0, point.x - rect.right() + 1});
  const int64_t dy = std::max({rect.y() - point.y, 0, point.y - rect.bottom() + 1});
  return dx * dx + dy * dy;
}

}  // namespace

// static
Screen* Screen::GetScreen() {
  static HeadlessScreen* headless = new HeadlessScreen();
  return g_screen_override ? g_screen_override : headless;
}

Display Screen::GetPrimaryDisplay() const {
  const std::vector<Display> displays = GetAllDisplays();
  return displays.empty() ? Display() : displays.front();
}

Display Screen::GetDisplayNearestPoint(const gfx::Point& point) const {
  Display best;
  int64_t best_distance = std::numeric_limits<int64_t>::max();
  for (const Display& display : GetAllDisplays()) {
    const int64_t distance = DistanceSquared(display.bounds, point);
    // Strictly less, so the earlier display wins a tie; with no displays the default Display is
    // returned.
    if (distance < best_distance) {
      best = display;
      best_distance = distance;
    }
  }
  return best;
}

Display Screen::GetDisplayMatching(const gfx::Rect& rect) const {
  return GetDisplayNearestPoint(rect.CenterPoint());
}

// Overrides nest if destroyed in reverse order, since each restores the one it replaced. The
// screen is not owned and must outlive the override.
ScopedScreenOverride::ScopedScreenOverride(Screen* screen) : previous_(g_screen_override) {
  g_screen_override = screen;
}

ScopedScreenOverride::~ScopedScreenOverride() {
  g_screen_override = previous_;
}

namespace test {
TestScreen::TestScreen() = default;
TestScreen::~TestScreen() = default;
}  // namespace test

}  // namespace display
