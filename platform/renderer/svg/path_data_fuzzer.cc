// Path data from pages (a <path>'s d, a Path2D's string) through the
// parser and the geometry every SVG element and Path2D answers with.
// Oracles: the parsed segments' text reads back as the same segments with
// no error, and every point along the path lies inside its bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "renderer/svg/path.h"
#include "renderer/svg/path_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const svg::PathData parsed = svg::ParsePathData(text);
  const std::string written = svg::PathDataToString(parsed.segments);
  const svg::PathData again = svg::ParsePathData(written);
  if (again.error_offset || svg::PathDataToString(again.segments) != written) {
    __builtin_trap();
  }
  const svg::Path path = svg::Path::FromPathData(parsed.segments);
  const std::optional<svg::Rect> bounds = path.Bounds();
  const double length = path.Length();
  if (!bounds || !std::isfinite(length) || !std::isfinite(bounds->width) ||
      !std::isfinite(bounds->height)) {
    return 0;
  }
  const double slack = 1e-6 * (1 + std::abs(bounds->x) + std::abs(bounds->y) + bounds->width +
                               bounds->height);
  for (double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    const std::optional<svg::Point> p = path.PointAtLength(length * fraction);
    if (!p || p->x < bounds->x - slack || p->x > bounds->x + bounds->width + slack ||
        p->y < bounds->y - slack || p->y > bounds->y + bounds->height + slack) {
      __builtin_trap();
    }
  }
  (void)path.FillContains({bounds->x + bounds->width / 2, bounds->y + bounds->height / 2},
                          svg::FillRule::kEvenOdd);
  (void)path.StrokeContains({bounds->x, bounds->y}, 1);
  return 0;
}
