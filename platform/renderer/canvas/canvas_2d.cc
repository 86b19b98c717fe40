#include "renderer/canvas/canvas_2d.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "renderer/dom/css_color.h"

namespace canvas {
namespace {

// Every family draws in the face the renderer bundles, so that a drawing
// is the same wherever the renderer runs.
constexpr char kBundledFace[] = "DejaVu Sans";

std::optional<double> ParseComponent(std::string_view text, double scale) {
  text = base::TrimWhitespaceASCII(text, base::TRIM_ALL);
  const bool percent = text.ends_with('%');
  if (percent) {
    text.remove_suffix(1);
  }
  double value = 0;
  if (!base::StringToDouble(text, &value) || !std::isfinite(value)) {
    return std::nullopt;
  }
  value = percent ? value / 100 : value / scale;
  return std::clamp(value, 0.0, 1.0);
}

// The colour of a gradient's stops at `t` (the first stop's before it, the
// last's after).
Color ColorAt(const std::vector<std::pair<double, Color>>& stops, double t) {
  if (t <= stops.front().first) {
    return stops.front().second;
  }
  for (size_t i = 1; i < stops.size(); ++i) {
    const auto& [offset, color] = stops[i];
    if (t < offset) {
      const auto& [before_offset, before] = stops[i - 1];
      const double f = offset > before_offset ? (t - before_offset) / (offset - before_offset) : 1;
      return Color{before.r + (color.r - before.r) * f, before.g + (color.g - before.g) * f,
                   before.b + (color.b - before.b) * f, before.a + (color.a - before.a) * f};
    }
  }
  return stops.back().second;
}

// A conic gradient as a mesh of thin sectors round its centre, each
// shaded from the colour at its first angle to the colour at its last.
cairo_pattern_t* NewConicPattern(const Gradient& gradient, double global_alpha) {
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
  if (gradient.stops.empty()) {
    return mesh;  // no patch: transparent black
  }
  // Past any canvas a page can make, under any transform that draws.
  constexpr double kReach = 1e6;
  constexpr int kSectors = 128;
  std::vector<double> cuts;
  for (int i = 0; i <= kSectors; ++i) {
    cuts.push_back(static_cast<double>(i) / kSectors);
  }
  for (const auto& stop : gradient.stops) {
    cuts.push_back(stop.first);
  }
  std::sort(cuts.begin(), cuts.end());
  const auto point = [&](double t, double* x, double* y) {
    const double angle = *gradient.conic_start + t * 2 * M_PI;
    *x = gradient.x0 + kReach * std::cos(angle);
    *y = gradient.y0 + kReach * std::sin(angle);
  };
  for (size_t i = 1; i < cuts.size(); ++i) {
    const double t0 = cuts[i - 1], t1 = cuts[i];
    if (!(t1 > t0)) {
      continue;
    }
    // Just inside each cut: a stop's own colour begins at it.
    const Color c0 = ColorAt(gradient.stops, t0 + (t1 - t0) * 1e-9);
    const Color c1 = ColorAt(gradient.stops, t1 - (t1 - t0) * 1e-9);
    double x0, y0, x1, y1;
    point(t0, &x0, &y0);
    point(t1, &x1, &y1);
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, gradient.x0, gradient.y0);
    cairo_mesh_pattern_line_to(mesh, x0, y0);
    cairo_mesh_pattern_line_to(mesh, x1, y1);
    cairo_mesh_pattern_line_to(mesh, gradient.x0, gradient.y0);
    const Color corners[] = {c0, c0, c1, c1};
    for (unsigned corner = 0; corner < 4; ++corner) {
      const Color& c = corners[corner];
      cairo_mesh_pattern_set_corner_color_rgba(mesh, corner, c.r, c.g, c.b, c.a * global_alpha);
    }
    cairo_mesh_pattern_end_patch(mesh);
  }
  return mesh;
}

// A pattern's image as cairo's source: the bitmap's own pixels, or (with
// a global alpha below 1) a copy faded by it.
cairo_pattern_t* NewImagePattern(const Pattern& pattern, double global_alpha) {
  const Bitmap& image = *pattern.image;
  cairo_surface_t* pixels = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels.data())),
      CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4);
  cairo_surface_t* surface = pixels;
  if (global_alpha < 1) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* faded = cairo_create(surface);
    cairo_set_source_surface(faded, pixels, 0, 0);
    cairo_paint_with_alpha(faded, global_alpha);
    cairo_destroy(faded);
    cairo_surface_destroy(pixels);
  }
  cairo_pattern_t* result = cairo_pattern_create_for_surface(surface);
  cairo_surface_destroy(surface);
  cairo_pattern_set_extend(result, pattern.repeat_x || pattern.repeat_y ? CAIRO_EXTEND_REPEAT
                                                                         : CAIRO_EXTEND_NONE);
  // Pattern space to user space; cairo's matrix goes the other way.
  const auto& t = pattern.transform;
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, t[0], t[1], t[2], t[3], t[4], t[5]);
  if (cairo_matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS) {
    cairo_pattern_destroy(result);
    return cairo_pattern_create_rgba(0, 0, 0, 0);
  }
  cairo_pattern_set_matrix(result, &matrix);
  return result;
}

cairo_pattern_t* NewPattern(const Paint& paint, double global_alpha) {
  if (paint.pattern && paint.pattern->image) {
    return NewImagePattern(*paint.pattern, global_alpha);
  }
  if (!paint.gradient) {
    return cairo_pattern_create_rgba(paint.color.r, paint.color.g, paint.color.b,
                                     paint.color.a * global_alpha);
  }
  const Gradient& gradient = *paint.gradient;
  if (gradient.conic_start) {
    return NewConicPattern(gradient, global_alpha);
  }
  cairo_pattern_t* pattern =
      gradient.radii
          ? cairo_pattern_create_radial(gradient.x0, gradient.y0, gradient.radii->r0,
                                        gradient.x1, gradient.y1, gradient.radii->r1)
          : cairo_pattern_create_linear(gradient.x0, gradient.y0, gradient.x1, gradient.y1);
  for (const auto& [offset, color] : gradient.stops) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, color.r, color.g, color.b,
                                      color.a * global_alpha);
  }
  return pattern;
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Text as a canvas draws it: ASCII whitespace is a space, and U+0000
// (which cairo would take for the end of the text) draws nothing.
std::string PreparedText(std::string_view text) {
  std::string prepared;
  prepared.reserve(text.size());
  for (char c : text) {
    if (c == '\0') {
      continue;
    }
    prepared.push_back(c == '\t' || c == '\n' || c == '\f' || c == '\r' ? ' ' : c);
  }
  return prepared;
}

// The end angle as canvases read it: a sweep of a whole turn or more is
// the full circle, and a sweep against the direction goes round to meet
// the end.
double ArcEnd(double start, double end, bool counter_clockwise) {
  constexpr double kTurn = 2 * M_PI;
  if (!counter_clockwise && end - start >= kTurn) {
    return start + kTurn;
  }
  if (counter_clockwise && start - end >= kTurn) {
    return start - kTurn;
  }
  if (!counter_clockwise && start > end) {
    return start + (kTurn - std::fmod(start - end, kTurn));
  }
  if (counter_clockwise && start < end) {
    return start - (kTurn - std::fmod(end - start, kTurn));
  }
  return end;
}

// The larger of two user-space vectors' lengths on the device.
double DeviceLength(cairo_t* cr, double ax, double ay, double bx, double by) {
  cairo_user_to_device_distance(cr, &ax, &ay);
  cairo_user_to_device_distance(cr, &bx, &by);
  return std::max(std::hypot(ax, ay), std::hypot(bx, by));
}

// Whether cairo can size an arc's segments under `matrix`: it squares the
// matrix's entries to find the major axis, and an infinite axis makes its
// search for a segment angle never end. A transform turned that far apart
// (scale(1e300, 1e-300) keeps a determinant of 1) draws its arcs as
// slivers no device shows; they are left out.
bool ArcMeasurableUnder(const cairo_matrix_t& matrix) {
  constexpr double kMaxEntry = 1e150;
  return std::fabs(matrix.xx) < kMaxEntry && std::fabs(matrix.yx) < kMaxEntry &&
         std::fabs(matrix.xy) < kMaxEntry && std::fabs(matrix.yy) < kMaxEntry;
}

// A stroke crosses at most this many dash periods; a finer dash on a
// longer path (a page asking cairo for 10^15 dashes would hang the
// renderer, which no budget can stop inside cairo) strokes solid.
constexpr double kMaxDashPeriods = 100000;

// The length of the current path (flattened), in user space.
double PathLength(cairo_t* cr) {
  cairo_path_t* path = cairo_copy_path_flat(cr);
  double length = 0, x = 0, y = 0, start_x = 0, start_y = 0;
  for (int i = 0; path->status == CAIRO_STATUS_SUCCESS && i < path->num_data;
       i += path->data[i].header.length) {
    const cairo_path_data_t& data = path->data[i];
    switch (data.header.type) {
      case CAIRO_PATH_MOVE_TO:
        x = start_x = path->data[i + 1].point.x;
        y = start_y = path->data[i + 1].point.y;
        break;
      case CAIRO_PATH_LINE_TO:
        length += std::hypot(path->data[i + 1].point.x - x, path->data[i + 1].point.y - y);
        x = path->data[i + 1].point.x;
        y = path->data[i + 1].point.y;
        break;
      case CAIRO_PATH_CLOSE_PATH:
        length += std::hypot(start_x - x, start_y - y);
        x = start_x;
        y = start_y;
        break;
      case CAIRO_PATH_CURVE_TO:  // not in a flattened path
        break;
    }
  }
  cairo_path_destroy(path);
  return length;
}

struct CompositeOperator {
  const char* name;
  cairo_operator_t op;
};
constexpr CompositeOperator kCompositeOperators[] = {
    {"source-over", CAIRO_OPERATOR_OVER},
    {"source-in", CAIRO_OPERATOR_IN},
    {"source-out", CAIRO_OPERATOR_OUT},
    {"source-atop", CAIRO_OPERATOR_ATOP},
    {"destination-over", CAIRO_OPERATOR_DEST_OVER},
    {"destination-in", CAIRO_OPERATOR_DEST_IN},
    {"destination-out", CAIRO_OPERATOR_DEST_OUT},
    {"destination-atop", CAIRO_OPERATOR_DEST_ATOP},
    {"lighter", CAIRO_OPERATOR_ADD},
    {"copy", CAIRO_OPERATOR_SOURCE},
    {"xor", CAIRO_OPERATOR_XOR},
    {"multiply", CAIRO_OPERATOR_MULTIPLY},
    {"screen", CAIRO_OPERATOR_SCREEN},
    {"overlay", CAIRO_OPERATOR_OVERLAY},
    {"darken", CAIRO_OPERATOR_DARKEN},
    {"lighten", CAIRO_OPERATOR_LIGHTEN},
    {"color-dodge", CAIRO_OPERATOR_COLOR_DODGE},
    {"color-burn", CAIRO_OPERATOR_COLOR_BURN},
    {"hard-light", CAIRO_OPERATOR_HARD_LIGHT},
    {"soft-light", CAIRO_OPERATOR_SOFT_LIGHT},
    {"difference", CAIRO_OPERATOR_DIFFERENCE},
    {"exclusion", CAIRO_OPERATOR_EXCLUSION},
    {"hue", CAIRO_OPERATOR_HSL_HUE},
    {"saturation", CAIRO_OPERATOR_HSL_SATURATION},
    {"color", CAIRO_OPERATOR_HSL_COLOR},
    {"luminosity", CAIRO_OPERATOR_HSL_LUMINOSITY},
};

}  // namespace

std::optional<Color> ParseCssColor(std::string_view text) {
  std::string lower = base::ToLowerASCII(base::TrimWhitespaceASCII(text, base::TRIM_ALL));
  // rgb() and rgba() in their comma form keep fractional channels and alpha
  // (a canvas draws in doubles); every other form is the style system's.
  const bool rgba = lower.starts_with("rgba(");
  if ((rgba || lower.starts_with("rgb(")) && lower.ends_with(")")) {
    std::string_view inner(lower);
    inner = inner.substr(rgba ? 5 : 4);
    inner.remove_suffix(1);
    std::vector<std::string_view> parts =
        base::SplitStringPiece(inner, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_ALL);
    if (parts.size() == 3 || parts.size() == 4) {
      std::optional<double> r = ParseComponent(parts[0], 255);
      std::optional<double> g = ParseComponent(parts[1], 255);
      std::optional<double> b = ParseComponent(parts[2], 255);
      std::optional<double> a = parts.size() == 4 ? ParseComponent(parts[3], 1) : 1.0;
      if (r && g && b && a) {
        return Color{*r, *g, *b, *a};
      }
    }
  }
  std::optional<dom::CssColor> color = dom::ParseCssColor(lower);
  if (!color) {
    return std::nullopt;
  }
  return Color{color->red / 255.0, color->green / 255.0, color->blue / 255.0,
               color->alpha / 255.0};
}

Canvas2D::Canvas2D(int width, int height) {
  Resize(width, height);
}

Canvas2D::~Canvas2D() {
  if (cr_) {
    cairo_destroy(cr_);
  }
  if (surface_) {
    cairo_surface_destroy(surface_);
  }
}

// static
int64_t Canvas2D::PixelsFor(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension ||
      static_cast<int64_t>(width) * height > kMaxPixels) {
    return 0;
  }
  return static_cast<int64_t>(width) * height;
}

void Canvas2D::Resize(int width, int height, bool with_pixels) {
  if (cr_) {
    cairo_destroy(cr_);
    cr_ = nullptr;
  }
  if (surface_) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  state_ = State();
  saved_.clear();
  if (!with_pixels || PixelsFor(width_, height_) == 0) {
    return;
  }
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    return;
  }
  cr_ = cairo_create(surface_);
  cairo_set_line_width(cr_, 1);
}

void Canvas2D::Save() {
  saved_.push_back(state_);
  if (cr_) {
    cairo_save(cr_);
  }
}

void Canvas2D::Restore() {
  if (saved_.empty()) {
    return;
  }
  state_ = saved_.back();
  saved_.pop_back();
  if (cr_) {
    // cairo's save also keeps the path; a canvas path is not state.
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_restore(cr_);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_path_destroy(path);
  }
}

void Canvas2D::SetLineWidth(double width) {
  if (std::isfinite(width) && width > 0) {
    state_.line_width = width;
  }
}

void Canvas2D::SetGlobalAlpha(double alpha) {
  if (std::isfinite(alpha) && alpha >= 0 && alpha <= 1) {
    state_.global_alpha = alpha;
  }
}

void Canvas2D::SetMiterLimit(double limit) {
  if (std::isfinite(limit) && limit > 0) {
    state_.miter_limit = limit;
  }
}

void Canvas2D::SetLineDash(std::vector<double> segments) {
  if (segments.size() > kMaxDashes ||
      !std::all_of(segments.begin(), segments.end(),
                   [](double v) { return std::isfinite(v) && v >= 0; })) {
    return;
  }
  if (segments.size() % 2 == 1) {
    segments.insert(segments.end(), segments.begin(), segments.end());
  }
  state_.dash = std::move(segments);
}

void Canvas2D::SetLineDashOffset(double offset) {
  if (std::isfinite(offset)) {
    state_.dash_offset = offset;
  }
}

void Canvas2D::SetShadowBlur(double blur) {
  if (std::isfinite(blur) && blur >= 0) {
    state_.shadow_blur = blur;
  }
}

void Canvas2D::SetShadowOffset(double x, double y) {
  if (std::isfinite(x)) {
    state_.shadow_offset_x = x;
  }
  if (std::isfinite(y)) {
    state_.shadow_offset_y = y;
  }
}

bool Canvas2D::SetGlobalCompositeOperation(std::string_view name) {
  for (const CompositeOperator& entry : kCompositeOperators) {
    if (name == entry.name) {
      state_.composite = entry.name;
      if (cr_) {
        // Part of cairo's saved state, as it is of the canvas's.
        cairo_set_operator(cr_, entry.op);
      }
      return true;
    }
  }
  return false;
}

void Canvas2D::SetFont(std::string_view font) {
  bool bold = false;
  bool italic = false;
  std::optional<double> size;
  for (std::string_view word :
       base::SplitStringPiece(font, " ", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    if (word == "bold" || word == "bolder" || word == "700" || word == "800" || word == "900") {
      bold = true;
    } else if (word == "italic" || word == "oblique") {
      italic = true;
    } else if (!size && word.ends_with("px")) {
      double value = 0;
      if (base::StringToDouble(word.substr(0, word.size() - 2), &value) && value > 0 &&
          value < 10000) {
        size = value;
      }
    }
  }
  if (!size) {
    return;
  }
  state_.font = std::string(font);
  state_.font_size = *size;
  state_.bold = bold;
  state_.italic = italic;
}

void Canvas2D::SetTextAlign(std::string_view align) {
  if (align == "start" || align == "end" || align == "left" || align == "right" ||
      align == "center") {
    state_.text_align = std::string(align);
  }
}

void Canvas2D::SetTextBaseline(std::string_view baseline) {
  if (baseline == "top" || baseline == "hanging" || baseline == "middle" ||
      baseline == "alphabetic" || baseline == "ideographic" || baseline == "bottom") {
    state_.text_baseline = std::string(baseline);
  }
}

void Canvas2D::Translate(double x, double y) {
  if (cr_ && Finite({x, y})) {
    cairo_translate(cr_, x, y);
  }
}

void Canvas2D::Scale(double x, double y) {
  if (cr_ && Finite({x, y}) && x != 0 && y != 0) {
    cairo_scale(cr_, x, y);
  }
}

void Canvas2D::Rotate(double angle) {
  if (cr_ && Finite({angle})) {
    cairo_rotate(cr_, angle);
  }
}

void Canvas2D::Transform(double a, double b, double c, double d, double e, double f) {
  if (cr_ && Finite({a, b, c, d, e, f})) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, a, b, c, d, e, f);
    cairo_transform(cr_, &matrix);
  }
}

void Canvas2D::SetTransform(double a, double b, double c, double d, double e, double f) {
  if (cr_ && Finite({a, b, c, d, e, f})) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, a, b, c, d, e, f);
    cairo_set_matrix(cr_, &matrix);
  }
}

void Canvas2D::ResetTransform() {
  if (cr_) {
    cairo_identity_matrix(cr_);
  }
}

void Canvas2D::ApplyPaint(const Paint& paint) {
  const Pattern* image = paint.pattern && paint.pattern->image ? &*paint.pattern : nullptr;
  if (image && image->repeat_x != image->repeat_y) {
    // Repeated along one axis: drawn within the band of pattern space the
    // image spans across the other, until FinishPaint().
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_new_path(cr_);
    cairo_save(cr_);
    paint_saved_ = true;
    cairo_save(cr_);
    const auto& t = image->transform;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t[0], t[1], t[2], t[3], t[4], t[5]);
    cairo_transform(cr_, &matrix);
    constexpr double kFar = 1e7;
    if (image->repeat_x) {
      cairo_rectangle(cr_, -kFar, 0, 2 * kFar, image->image->height);
    } else {
      cairo_rectangle(cr_, 0, -kFar, image->image->width, 2 * kFar);
    }
    cairo_restore(cr_);
    cairo_clip(cr_);
    cairo_append_path(cr_, path);
    cairo_path_destroy(path);
  }
  cairo_pattern_t* pattern = NewPattern(paint, state_.global_alpha);
  cairo_set_source(cr_, pattern);
  cairo_pattern_destroy(pattern);
}

void Canvas2D::FinishPaint() {
  if (paint_saved_) {
    paint_saved_ = false;
    cairo_restore(cr_);
  }
  // The source lets go of a pattern's pixels (which its paint owns).
  cairo_set_source_rgba(cr_, 0, 0, 0, 0);
}

std::array<double, 6> Canvas2D::transform() const {
  if (!cr_) {
    return {1, 0, 0, 1, 0, 0};
  }
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void Canvas2D::DrawImage(const Bitmap& image, double sx, double sy, double sw, double sh,
                         double dx, double dy, double dw, double dh) {
  if (!cr_ || image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    return;
  }
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels.data())),
      CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4);
  DrawSurface(surface, image.width, image.height, sx, sy, sw, sh, dx, dy, dw, dh);
  cairo_surface_destroy(surface);
}

void Canvas2D::DrawCanvas(const Canvas2D& source, double sx, double sy, double sw, double sh,
                          double dx, double dy, double dw, double dh) {
  if (!cr_ || !source.surface_) {
    return;
  }
  if (&source != this) {
    cairo_surface_flush(source.surface_);
    DrawSurface(source.surface_, source.width_, source.height_, sx, sy, sw, sh, dx, dy, dw, dh);
    return;
  }
  // Onto itself: from a copy of what it holds now.
  const Bitmap copy = ToBitmap();
  DrawImage(copy, sx, sy, sw, sh, dx, dy, dw, dh);
}

void Canvas2D::DrawSurface(cairo_surface_t* source, int source_width, int source_height,
                           double sx, double sy, double sw, double sh, double dx, double dy,
                           double dw, double dh) {
  if (!Finite({sx, sy, sw, sh, dx, dy, dw, dh})) {
    return;
  }
  // Negative sizes reach back from their corner.
  const auto normalise = [](double& origin, double& size) {
    if (size < 0) {
      origin += size;
      size = -size;
    }
  };
  normalise(sx, sw);
  normalise(sy, sh);
  normalise(dx, dw);
  normalise(dy, dh);
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) {
    return;
  }
  // The source clipped to the image, the destination with it.
  const double scale_x = dw / sw, scale_y = dh / sh;
  const double x0 = std::max(sx, 0.0), y0 = std::max(sy, 0.0);
  const double x1 = std::min(sx + sw, static_cast<double>(source_width));
  const double y1 = std::min(sy + sh, static_cast<double>(source_height));
  if (!(x1 > x0) || !(y1 > y0)) {
    return;
  }
  dx += (x0 - sx) * scale_x;
  dy += (y0 - sy) * scale_y;
  dw = (x1 - x0) * scale_x;
  dh = (y1 - y0) * scale_y;
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  cairo_save(cr_);
  cairo_rectangle(cr_, dx, dy, dw, dh);
  cairo_clip(cr_);
  cairo_translate(cr_, dx, dy);
  cairo_scale(cr_, scale_x, scale_y);
  cairo_translate(cr_, -x0, -y0);
  cairo_set_source_surface(cr_, source, 0, 0);
  cairo_pattern_t* pattern = cairo_get_source(cr_);
  cairo_pattern_set_filter(pattern,
                           state_.image_smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  // The image's edge pixels reach its edge (not faded into transparency).
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_paint_with_alpha(cr_, state_.global_alpha);
  cairo_restore(cr_);
  cairo_append_path(cr_, path);
  cairo_path_destroy(path);
}

Bitmap Canvas2D::ToBitmap() const {
  Bitmap bitmap;
  if (!surface_) {
    return bitmap;
  }
  cairo_surface_flush(surface_);
  bitmap.width = width_;
  bitmap.height = height_;
  bitmap.pixels.resize(static_cast<size_t>(width_) * height_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const unsigned char* rows = cairo_image_surface_get_data(surface_);
  for (int y = 0; y < height_; ++y) {
    std::memcpy(&bitmap.pixels[static_cast<size_t>(y) * width_], rows + y * stride,
                static_cast<size_t>(width_) * 4);
  }
  return bitmap;
}

void Canvas2D::FillRect(double x, double y, double w, double h) {
  if (!cr_ || !Finite({x, y, w, h})) {
    return;
  }
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  ApplyPaint(state_.fill);
  cairo_fill(cr_);
  FinishPaint();
  cairo_append_path(cr_, path);
  cairo_path_destroy(path);
}

void Canvas2D::StrokeRect(double x, double y, double w, double h) {
  if (!cr_ || !Finite({x, y, w, h})) {
    return;
  }
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  ApplyPaint(state_.stroke);
  ApplyStrokeStyle();
  cairo_stroke(cr_);
  FinishPaint();
  cairo_append_path(cr_, path);
  cairo_path_destroy(path);
}

void Canvas2D::ClearRect(double x, double y, double w, double h) {
  if (!cr_ || !Finite({x, y, w, h})) {
    return;
  }
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
  cairo_restore(cr_);
  cairo_append_path(cr_, path);
  cairo_path_destroy(path);
}

void Canvas2D::BeginPath() {
  if (cr_) {
    cairo_new_path(cr_);
  }
}

void Canvas2D::ClosePath() {
  if (cr_ && cairo_has_current_point(cr_)) {
    cairo_close_path(cr_);
  }
}

void Canvas2D::MoveTo(double x, double y) {
  if (cr_ && Finite({x, y})) {
    cairo_move_to(cr_, x, y);
  }
}

void Canvas2D::LineTo(double x, double y) {
  if (!cr_ || !Finite({x, y})) {
    return;
  }
  if (cairo_has_current_point(cr_)) {
    cairo_line_to(cr_, x, y);
  } else {
    cairo_move_to(cr_, x, y);
  }
}

void Canvas2D::QuadraticCurveTo(double cx, double cy, double x, double y) {
  if (!cr_ || !Finite({cx, cy, x, y})) {
    return;
  }
  if (!cairo_has_current_point(cr_)) {
    cairo_move_to(cr_, cx, cy);
  }
  double x0 = 0, y0 = 0;
  cairo_get_current_point(cr_, &x0, &y0);
  cairo_curve_to(cr_, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0),
                 x + 2.0 / 3 * (cx - x), y + 2.0 / 3 * (cy - y), x, y);
}

void Canvas2D::BezierCurveTo(double c1x, double c1y, double c2x, double c2y, double x,
                             double y) {
  if (!cr_ || !Finite({c1x, c1y, c2x, c2y, x, y})) {
    return;
  }
  if (!cairo_has_current_point(cr_)) {
    cairo_move_to(cr_, c1x, c1y);
  }
  cairo_curve_to(cr_, c1x, c1y, c2x, c2y, x, y);
}

void Canvas2D::Rect(double x, double y, double w, double h) {
  if (cr_ && Finite({x, y, w, h})) {
    cairo_rectangle(cr_, x, y, w, h);
  }
}

void Canvas2D::ArcTo(double x1, double y1, double x2, double y2, double radius) {
  if (!cr_ || !Finite({x1, y1, x2, y2, radius}) || radius < 0) {
    return;
  }
  // 1. With no current point, the subpath starts at (x1, y1).
  if (!cairo_has_current_point(cr_)) {
    cairo_move_to(cr_, x1, y1);
  }
  double x0 = 0, y0 = 0;
  cairo_get_current_point(cr_, &x0, &y0);
  // 2. Coincident points, a zero radius or three points on one line: a
  // straight line to (x1, y1).
  const double ax = x0 - x1, ay = y0 - y1, bx = x2 - x1, by = y2 - y1;
  const double a_length = std::hypot(ax, ay), b_length = std::hypot(bx, by);
  const double cross = ax * by - ay * bx;
  if (a_length == 0 || b_length == 0 || radius == 0 ||
      std::fabs(cross) <= 1e-12 * a_length * b_length) {
    LineTo(x1, y1);
    return;
  }
  // 3. The circle touching both lines: its tangent points lie `distance`
  // from the corner along each line, its centre on the bisector.
  const double cos_angle = std::clamp((ax * bx + ay * by) / (a_length * b_length), -1.0, 1.0);
  const double half = std::acos(cos_angle) / 2;
  const double distance = radius / std::tan(half);
  const double t0x = x1 + ax / a_length * distance, t0y = y1 + ay / a_length * distance;
  const double t1x = x1 + bx / b_length * distance, t1y = y1 + by / b_length * distance;
  const double bisector_x = ax / a_length + bx / b_length;
  const double bisector_y = ay / a_length + by / b_length;
  const double bisector_length = std::hypot(bisector_x, bisector_y);
  const double centre_distance = radius / std::sin(half);
  const double cx = x1 + bisector_x / bisector_length * centre_distance;
  const double cy = y1 + bisector_y / bisector_length * centre_distance;
  if (!Finite({t0x, t0y, t1x, t1y, cx, cy})) {
    LineTo(x1, y1);
    return;
  }
  // 4. A line to the first tangent point, then the shorter arc to the
  // second, turning the way the corner does.
  LineTo(t0x, t0y);
  const double start = std::atan2(t0y - cy, t0x - cx);
  const double end = std::atan2(t1y - cy, t1x - cx);
  double sweep = end - start;
  while (sweep > M_PI) {
    sweep -= 2 * M_PI;
  }
  while (sweep < -M_PI) {
    sweep += 2 * M_PI;
  }
  Arc(cx, cy, radius, start, start + sweep, sweep < 0);
}

void Canvas2D::Arc(double x, double y, double radius, double start, double end,
                   bool counter_clockwise) {
  if (!cr_ || !Finite({x, y, radius, start, end}) || radius < 0) {
    return;
  }
  end = ArcEnd(start, end, counter_clockwise);
  const double device_radius = DeviceLength(cr_, radius, 0, 0, radius);
  // A transform that takes the radius past every double leaves no count
  // cairo's search could reach (the tolerance over an infinite radius is
  // zero): such an arc lies beyond any device and adds nothing.
  cairo_matrix_t matrix;
  cairo_get_matrix(cr_, &matrix);
  if (!std::isfinite(device_radius) || !ArcMeasurableUnder(matrix)) {
    return;
  }
  const double tolerance = cairo_get_tolerance(cr_);
  const bool coarse = !(device_radius <= 1e6);
  if (coarse) {
    cairo_set_tolerance(cr_, device_radius * 1e-6);
  }
  if (counter_clockwise) {
    cairo_arc_negative(cr_, x, y, radius, start, end);
  } else {
    cairo_arc(cr_, x, y, radius, start, end);
  }
  if (coarse) {
    cairo_set_tolerance(cr_, tolerance);
  }
}

void Canvas2D::AddArc(double start, double end, bool counter_clockwise, double device_radius) {
  // cairo splits an arc into as many segments as its radius on the device
  // needs for its tolerance (0.1 device pixels), and searches for that
  // count one step at a time: a radius that a large transform makes 1e70
  // pixels would never finish. Past a million pixels (sixty times the
  // largest canvas) the tolerance grows with the radius, a millionth of
  // it: at most a pixel off where it can still be seen.
  const double tolerance = cairo_get_tolerance(cr_);
  const bool coarse = !(device_radius <= 1e6);
  if (coarse) {
    cairo_set_tolerance(cr_, device_radius * 1e-6);
  }
  if (counter_clockwise) {
    cairo_arc_negative(cr_, 0, 0, 1, start, end);
  } else {
    cairo_arc(cr_, 0, 0, 1, start, end);
  }
  if (coarse) {
    cairo_set_tolerance(cr_, tolerance);
  }
}

void Canvas2D::Ellipse(double x, double y, double rx, double ry, double rotation, double start,
                       double end, bool counter_clockwise) {
  if (!cr_ || !Finite({x, y, rx, ry, rotation, start, end}) || rx < 0 || ry < 0) {
    return;
  }
  end = ArcEnd(start, end, counter_clockwise);
  const double cos_r = std::cos(rotation), sin_r = std::sin(rotation);
  const double device_radius = DeviceLength(cr_, rx * cos_r, rx * sin_r, -ry * sin_r, ry * cos_r);
  if (!std::isfinite(device_radius)) {
    return;
  }
  // The ellipse as the unit circle under (current matrix) x translate x
  // rotate x scale. A matrix cairo cannot invert (a zero radius, or radii
  // so small the determinant underflows) would put the whole context in
  // an error state for good: such an ellipse is a segment, drawn as lines
  // through points of it.
  cairo_matrix_t saved;
  cairo_get_matrix(cr_, &saved);
  cairo_matrix_t ellipse;
  cairo_matrix_init_identity(&ellipse);
  cairo_matrix_translate(&ellipse, x, y);
  cairo_matrix_rotate(&ellipse, rotation);
  cairo_matrix_scale(&ellipse, rx, ry);
  cairo_matrix_t combined;
  cairo_matrix_multiply(&combined, &ellipse, &saved);
  if (!ArcMeasurableUnder(combined)) {
    return;
  }
  cairo_matrix_t inverse = combined;
  if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
    constexpr int kSegmentPoints = 16;
    for (int i = 0; i <= kSegmentPoints; ++i) {
      const double t = start + (end - start) * i / kSegmentPoints;
      const double ux = rx * std::cos(t), uy = ry * std::sin(t);
      LineTo(x + ux * cos_r - uy * sin_r, y + ux * sin_r + uy * cos_r);
    }
    return;
  }
  cairo_set_matrix(cr_, &combined);
  AddArc(start, end, counter_clockwise, device_radius);
  cairo_set_matrix(cr_, &saved);
}

void Canvas2D::Fill(bool evenodd) {
  if (!cr_) {
    return;
  }
  ApplyPaint(state_.fill);
  cairo_set_fill_rule(cr_, evenodd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_fill_preserve(cr_);
  FinishPaint();
}

void Canvas2D::ApplyStrokeStyle() {
  cairo_set_line_width(cr_, state_.line_width);
  cairo_set_line_cap(cr_, state_.line_cap == LineCap::kRound    ? CAIRO_LINE_CAP_ROUND
                          : state_.line_cap == LineCap::kSquare ? CAIRO_LINE_CAP_SQUARE
                                                                : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, state_.line_join == LineJoin::kRound   ? CAIRO_LINE_JOIN_ROUND
                           : state_.line_join == LineJoin::kBevel ? CAIRO_LINE_JOIN_BEVEL
                                                                  : CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr_, state_.miter_limit);
  double period = 0;
  for (double length : state_.dash) {
    period += length;
  }
  // All zeros (or nothing) is a solid line; so is a dash too fine for the
  // path's length.
  if (!(period > 0) || !std::isfinite(period) ||
      PathLength(cr_) / period > kMaxDashPeriods) {
    cairo_set_dash(cr_, nullptr, 0, 0);
    return;
  }
  cairo_set_dash(cr_, state_.dash.data(), static_cast<int>(state_.dash.size()),
                 state_.dash_offset);
}

void Canvas2D::Stroke() {
  if (!cr_) {
    return;
  }
  ApplyPaint(state_.stroke);
  ApplyStrokeStyle();
  cairo_stroke_preserve(cr_);
  FinishPaint();
}

void Canvas2D::Clip(bool evenodd) {
  if (!cr_) {
    return;
  }
  cairo_set_fill_rule(cr_, evenodd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_clip_preserve(cr_);
}

bool Canvas2D::IsPointInPath(double x, double y, bool evenodd) {
  if (!cr_ || !Finite({x, y})) {
    return false;
  }
  cairo_set_fill_rule(cr_, evenodd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  // The point is in canvas coordinates, the path in user space.
  cairo_device_to_user(cr_, &x, &y);
  return cairo_in_fill(cr_, x, y);
}

bool Canvas2D::IsPointInStroke(double x, double y) {
  if (!cr_ || !Finite({x, y})) {
    return false;
  }
  ApplyStrokeStyle();
  cairo_device_to_user(cr_, &x, &y);
  return cairo_in_stroke(cr_, x, y);
}

template <typename Use>
auto Canvas2D::WithPath(const svg::Path& path, Use&& use, decltype(use()) fallback) {
  if (!cr_) {
    return fallback;
  }
  cairo_path_t* saved = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  for (const svg::Path::Segment& segment : path.segments()) {
    const svg::Point* p = segment.points;
    switch (segment.verb) {
      case svg::Path::Verb::kMove:
        cairo_move_to(cr_, p[0].x, p[0].y);
        break;
      case svg::Path::Verb::kLine:
        cairo_line_to(cr_, p[0].x, p[0].y);
        break;
      case svg::Path::Verb::kQuad:
        QuadraticCurveTo(p[0].x, p[0].y, p[1].x, p[1].y);
        break;
      case svg::Path::Verb::kCubic:
        cairo_curve_to(cr_, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        break;
      case svg::Path::Verb::kClose:
        cairo_close_path(cr_);
        break;
    }
  }
  auto answer = use();
  cairo_new_path(cr_);
  if (saved->status == CAIRO_STATUS_SUCCESS) {
    cairo_append_path(cr_, saved);
  }
  cairo_path_destroy(saved);
  return answer;
}

void Canvas2D::FillPath(const svg::Path& path, bool evenodd) {
  WithPath(path, [&] { Fill(evenodd); return true; }, false);
}

void Canvas2D::StrokePath(const svg::Path& path) {
  WithPath(path, [&] { Stroke(); return true; }, false);
}

void Canvas2D::ClipPath(const svg::Path& path, bool evenodd) {
  WithPath(path, [&] { Clip(evenodd); return true; }, false);
}

bool Canvas2D::IsPointInPathOf(const svg::Path& path, double x, double y, bool evenodd) {
  return WithPath(path, [&] { return IsPointInPath(x, y, evenodd); }, false);
}

bool Canvas2D::IsPointInStrokeOf(const svg::Path& path, double x, double y) {
  return WithPath(path, [&] { return IsPointInStroke(x, y); }, false);
}

void Canvas2D::ApplyFont() {
  cairo_select_font_face(cr_, kBundledFace,
                         state_.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         state_.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, state_.font_size);
}

void Canvas2D::TextOrigin(std::string_view text, double* x, double* y) {
  const std::string owned(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, owned.c_str(), &extents);
  cairo_font_extents_t font;
  cairo_font_extents(cr_, &font);
  // start and end are left and right, or the other way round for
  // right-to-left text.
  const std::string& align = state_.text_align;
  const bool rtl = state_.direction == TextDirection::kRtl;
  if (align == "center") {
    *x -= extents.x_advance / 2;
  } else if (align == "right" || (align == "end" && !rtl) || (align == "start" && rtl)) {
    *x -= extents.x_advance;
  }
  const std::string& baseline = state_.text_baseline;
  if (baseline == "top" || baseline == "hanging") {
    *y += font.ascent;
  } else if (baseline == "middle") {
    *y += (font.ascent - font.descent) / 2;
  } else if (baseline == "bottom" || baseline == "ideographic") {
    *y -= font.descent;
  }
}

bool Canvas2D::TextFitsTheDevice() const {
  // The font's size on the device, as the transform makes it: past this
  // no glyph can be seen whole on any canvas, and cairo would rasterise
  // (or fail to scale, keeping the failed font for good) at any size asked.
  constexpr double kMaxDeviceFontSize = 1e5;
  double along_x = state_.font_size, along_y = 0, across_x = 0, across_y = state_.font_size;
  cairo_user_to_device_distance(cr_, &along_x, &along_y);
  cairo_user_to_device_distance(cr_, &across_x, &across_y);
  const double size = std::max(std::hypot(along_x, along_y), std::hypot(across_x, across_y));
  return size <= kMaxDeviceFontSize;
}

void Canvas2D::FillText(std::string_view page_text, double x, double y) {
  if (!cr_ || !Finite({x, y}) || !base::IsStringUTF8(page_text) || !TextFitsTheDevice()) {
    return;
  }
  const std::string text = PreparedText(page_text);
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  ApplyFont();
  ApplyPaint(state_.fill);
  TextOrigin(text, &x, &y);
  cairo_move_to(cr_, x, y);
  cairo_show_text(cr_, text.c_str());
  FinishPaint();
  cairo_new_path(cr_);
  cairo_append_path(cr_, path);
  cairo_path_destroy(path);
}

void Canvas2D::StrokeText(std::string_view page_text, double x, double y) {
  if (!cr_ || !Finite({x, y}) || !base::IsStringUTF8(page_text) || !TextFitsTheDevice()) {
    return;
  }
  const std::string text = PreparedText(page_text);
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  ApplyFont();
  ApplyPaint(state_.stroke);
  TextOrigin(text, &x, &y);
  cairo_move_to(cr_, x, y);
  cairo_text_path(cr_, text.c_str());
  ApplyStrokeStyle();
  cairo_stroke(cr_);
  FinishPaint();
  cairo_append_path(cr_, path);
  cairo_path_destroy(path);
}

TextMetrics Canvas2D::MeasureText(std::string_view page_text) {
  TextMetrics metrics;
  if (!base::IsStringUTF8(page_text)) {
    return metrics;
  }
  const std::string text = PreparedText(page_text);
  // A canvas without pixels still measures, on a scratch surface.
  cairo_surface_t* scratch = nullptr;
  cairo_t* cr = cr_;
  if (!cr) {
    scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cr = cairo_create(scratch);
  }
  std::swap(cr, cr_);
  // Text measures in the canvas's own units, whatever the transform is.
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  ApplyFont();
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, text.c_str(), &extents);
  cairo_font_extents_t font;
  cairo_font_extents(cr_, &font);
  cairo_restore(cr_);
  std::swap(cr, cr_);
  if (scratch) {
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
  }
  metrics.width = extents.x_advance;
  metrics.actual_bounding_box_left = -extents.x_bearing;
  metrics.actual_bounding_box_right = extents.x_bearing + extents.width;
  metrics.actual_bounding_box_ascent = -extents.y_bearing;
  metrics.actual_bounding_box_descent = extents.y_bearing + extents.height;
  metrics.font_bounding_box_ascent = font.ascent;
  metrics.font_bounding_box_descent = font.descent;
  return metrics;
}

std::vector<uint8_t> Canvas2D::GetImageData(int64_t x, int64_t y, int w, int h) const {
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxPixels) {
    return {};
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
  if (!surface_) {
    return rgba;
  }
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // The part of the rectangle inside the canvas, in its own coordinates.
  const int64_t col_begin = std::max<int64_t>(0, -x);
  const int64_t col_end = std::min<int64_t>(w, width_ - x);
  const int64_t row_end = std::min<int64_t>(h, height_ - y);
  for (int64_t row = std::max<int64_t>(0, -y); row < row_end; ++row) {
    const unsigned char* in = data + static_cast<size_t>(y + row) * stride;
    uint8_t* out = &rgba[static_cast<size_t>(row) * w * 4];
    for (int64_t col = col_begin; col < col_end; ++col) {
      uint32_t pixel;
      std::memcpy(&pixel, in + static_cast<size_t>(x + col) * 4, 4);
      const uint32_t a = pixel >> 24;
      uint8_t* o = out + static_cast<size_t>(col) * 4;
      if (a == 255) {
        o[0] = static_cast<uint8_t>(pixel >> 16);
        o[1] = static_cast<uint8_t>(pixel >> 8);
        o[2] = static_cast<uint8_t>(pixel);
        o[3] = 255;
        continue;
      }
      if (a == 0) {
        continue;
      }
      // Premultiplied to straight, rounded.
      const auto straight = [a](uint32_t c) {
        return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
      };
      o[0] = straight((pixel >> 16) & 0xff);
      o[1] = straight((pixel >> 8) & 0xff);
      o[2] = straight(pixel & 0xff);
      o[3] = static_cast<uint8_t>(a);
    }
  }
  return rgba;
}

void Canvas2D::PutImageData(const uint8_t* rgba, int w, int h, int64_t x, int64_t y) {
  if (!surface_ || !rgba || w <= 0 || h <= 0) {
    return;
  }
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int row = 0; row < h; ++row) {
    const int64_t dy = y + row;
    if (dy < 0 || dy >= height_) {
      continue;
    }
    for (int col = 0; col < w; ++col) {
      const int64_t dx = x + col;
      if (dx < 0 || dx >= width_) {
        continue;
      }
      const uint8_t* in = &rgba[(static_cast<size_t>(row) * w + col) * 4];
      const uint32_t a = in[3];
      const auto premultiplied = [a](uint32_t c) { return (c * a + 127) / 255; };
      const uint32_t pixel = (a << 24) | (premultiplied(in[0]) << 16) |
                             (premultiplied(in[1]) << 8) | premultiplied(in[2]);
      std::memcpy(data + dy * stride + dx * 4, &pixel, 4);
    }
  }
  cairo_surface_mark_dirty(surface_);
}

// static
std::string Canvas2D::EncodePng(const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    return std::string();
  }
  Canvas2D scratch(width, height);
  if (!scratch.has_pixels()) {
    return std::string();
  }
  scratch.PutImageData(rgba.data(), width, height, 0, 0);
  std::string png;
  if (cairo_surface_write_to_png_stream(scratch.surface_, &AppendToString, &png) !=
      CAIRO_STATUS_SUCCESS) {
    return std::string();
  }
  return png;
}

}  // namespace canvas
