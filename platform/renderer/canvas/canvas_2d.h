// The raster of a canvas element's 2D context, drawn with cairo: paths,
// rectangles, arcs and ellipses, solid and linear-gradient fill and stroke
// styles, line caps, joins, miter limits and dashes, clipping regions,
// global alpha and compositing, text in the renderer's bundled face (its
// alignment following the direction), pixel read-back and write, hit
// tests and PNG encoding. Pixels read back are straight
// (not premultiplied) RGBA, 4 bytes each, rows top to bottom.
//
// No script here: the bindings drive it. Lives on the renderer's main
// thread.
#ifndef RENDERER_CANVAS_CANVAS_2D_H_
#define RENDERER_CANVAS_CANVAS_2D_H_

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renderer/canvas/image_decoder.h"
#include "renderer/svg/path.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace canvas {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

// A CSS colour in any of the forms the style system reads (named colours,
// "transparent", "#rgb[a]", "#rrggbb[aa]", "rgb[a]()", "hsl[a]()");
// nothing for anything else, "currentcolor" included (the caller resolves
// it against its element).
std::optional<Color> ParseCssColor(std::string_view text);

// A gradient with its colour stops: linear from (x0, y0) to (x1, y1), or,
// with radii, radial from the circle of radius r0 at (x0, y0) to the one
// of radius r1 at (x1, y1), or, with a start angle, conic round (x0, y0)
// from that angle clockwise.
struct Gradient {
  struct Radii {
    double r0 = 0, r1 = 0;
  };
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::optional<Radii> radii;
  std::optional<double> conic_start;
  std::vector<std::pair<double, Color>> stops;
};

// An image repeated (in x, in y, both or neither) from the origin, under
// its own transform (pattern space to the user space it is drawn in).
struct Pattern {
  std::shared_ptr<const Bitmap> image;
  bool repeat_x = true;
  bool repeat_y = true;
  std::array<double, 6> transform{1, 0, 0, 1, 0, 0};
};

// What fills or strokes: a colour, a gradient or a pattern.
struct Paint {
  Color color;
  std::optional<Gradient> gradient;
  std::optional<Pattern> pattern;
};

enum class LineCap { kButt, kRound, kSquare };
enum class LineJoin { kMiter, kRound, kBevel };
enum class TextDirection { kInherit, kLtr, kRtl };

struct TextMetrics {
  double width = 0;
  double actual_bounding_box_left = 0;
  double actual_bounding_box_right = 0;
  double actual_bounding_box_ascent = 0;
  double actual_bounding_box_descent = 0;
  double font_bounding_box_ascent = 0;
  double font_bounding_box_descent = 0;
};

class Canvas2D {
 public:
  // Limits a page can ask for; bigger canvases have no pixels.
  static constexpr int kMaxDimension = 16384;
  static constexpr int64_t kMaxPixels = 4096 * 4096;

  Canvas2D(int width, int height);
  Canvas2D(const Canvas2D&) = delete;
  Canvas2D& operator=(const Canvas2D&) = delete;
  ~Canvas2D();

  int width() const { return width_; }
  int height() const { return height_; }
  // False for a zero-sized or too large canvas: it draws nothing and reads
  // back nothing.
  bool has_pixels() const { return surface_ != nullptr; }
  // Clears the pixels and the state (setting width or height does this).
  // Without pixels (`with_pixels` false, as when the document's canvases
  // already hold all the memory they may) the canvas keeps its size but
  // draws nothing, like a too large one.
  void Resize(int width, int height, bool with_pixels = true);
  // The pixels a canvas of this size holds: 0 when it would have none.
  static int64_t PixelsFor(int width, int height);

  // State.
  void Save();
  void Restore();
  void SetFillStyle(Paint paint) { state_.fill = std::move(paint); }
  void SetStrokeStyle(Paint paint) { state_.stroke = std::move(paint); }
  const Paint& fill_style() const { return state_.fill; }
  const Paint& stroke_style() const { return state_.stroke; }
  // Kept and read back; shadows are not drawn.
  void SetShadowColor(Color color) { state_.shadow_color = color; }
  const Color& shadow_color() const { return state_.shadow_color; }
  void SetLineWidth(double width);
  double line_width() const { return state_.line_width; }
  void SetGlobalAlpha(double alpha);
  double global_alpha() const { return state_.global_alpha; }
  void SetLineCap(LineCap cap) { state_.line_cap = cap; }
  LineCap line_cap() const { return state_.line_cap; }
  void SetLineJoin(LineJoin join) { state_.line_join = join; }
  LineJoin line_join() const { return state_.line_join; }
  // Ignored unless finite and positive.
  void SetMiterLimit(double limit);
  double miter_limit() const { return state_.miter_limit; }
  // The dash list: ignored when a length is negative or not finite, or
  // when there are more than kMaxDashes; an odd list is repeated to make
  // it even. Empty (or all zeros) strokes solid lines.
  static constexpr size_t kMaxDashes = 1024;
  void SetLineDash(std::vector<double> segments);
  const std::vector<double>& line_dash() const { return state_.dash; }
  // Ignored unless finite.
  void SetLineDashOffset(double offset);
  double line_dash_offset() const { return state_.dash_offset; }
  // Kept and read back; shadows are not drawn.
  void SetShadowBlur(double blur);
  double shadow_blur() const { return state_.shadow_blur; }
  void SetShadowOffset(double x, double y);
  double shadow_offset_x() const { return state_.shadow_offset_x; }
  double shadow_offset_y() const { return state_.shadow_offset_y; }
  // One of the compositing and blending operators' names ("source-over",
  // "multiply", ...); false (nothing changes) for any other text.
  bool SetGlobalCompositeOperation(std::string_view name);
  const std::string& global_composite_operation() const { return state_.composite; }
  void SetDirection(TextDirection direction) { state_.direction = direction; }
  TextDirection direction() const { return state_.direction; }
  // A CSS font shorthand: "[italic] [bold] <size>px <family>"; ignored when
  // it has no pixel size.
  void SetFont(std::string_view font);
  const std::string& font() const { return state_.font; }
  void SetTextAlign(std::string_view align);
  const std::string& text_align() const { return state_.text_align; }
  void SetTextBaseline(std::string_view baseline);
  const std::string& text_baseline() const { return state_.text_baseline; }
  void Translate(double x, double y);
  void Scale(double x, double y);
  void Rotate(double angle);
  // The current transform times (a b c d e f) / replaced by it / the
  // identity; non-finite numbers change nothing.
  void Transform(double a, double b, double c, double d, double e, double f);
  void SetTransform(double a, double b, double c, double d, double e, double f);
  void ResetTransform();
  // The current transform (a b c d e f).
  std::array<double, 6> transform() const;
  // Whether scaled images are smoothed (else their pixels are kept whole).
  void SetImageSmoothing(bool enabled) { state_.image_smoothing = enabled; }
  bool image_smoothing() const { return state_.image_smoothing; }

  // Images: the source rectangle (sx, sy, sw, sh) of `image` drawn into
  // (dx, dy, dw, dh) under the transform, clip, alpha and compositing. The
  // source is clipped to the image (the destination with it); an empty
  // one, or a number that is not finite, draws nothing.
  void DrawImage(const Bitmap& image, double sx, double sy, double sw, double sh, double dx,
                 double dy, double dw, double dh);
  // The same from another canvas (or this one) as it is now.
  void DrawCanvas(const Canvas2D& source, double sx, double sy, double sw, double sh, double dx,
                  double dy, double dw, double dh);
  // The pixels as a bitmap (a canvas used as a pattern's image).
  Bitmap ToBitmap() const;

  // Rectangles.
  void FillRect(double x, double y, double w, double h);
  void StrokeRect(double x, double y, double w, double h);
  void ClearRect(double x, double y, double w, double h);

  // The current path.
  void BeginPath();
  void ClosePath();
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void QuadraticCurveTo(double cx, double cy, double x, double y);
  void BezierCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void Rect(double x, double y, double w, double h);
  // A line towards (x1, y1) that turns into (x2, y2) along an arc of
  // `radius` (the caller refuses a negative one).
  void ArcTo(double x1, double y1, double x2, double y2, double radius);
  void Arc(double x, double y, double radius, double start, double end, bool counter_clockwise);
  // An arc of the ellipse with radii (rx, ry) turned by `rotation`; the
  // caller refuses negative radii.
  void Ellipse(double x, double y, double rx, double ry, double rotation, double start,
               double end, bool counter_clockwise);
  // `evenodd` picks the even-odd fill rule over non-zero.
  void Fill(bool evenodd = false);
  void Stroke();
  // Intersects the clipping region with the current path (kept as the
  // current path); Restore() brings back the region saved with it.
  void Clip(bool evenodd = false);
  bool IsPointInPath(double x, double y, bool evenodd = false);
  bool IsPointInStroke(double x, double y);
  // The same with a Path2D's path (in user space, under the current
  // transform) in place of the current path, which stays as it was.
  void FillPath(const svg::Path& path, bool evenodd);
  void StrokePath(const svg::Path& path);
  void ClipPath(const svg::Path& path, bool evenodd);
  bool IsPointInPathOf(const svg::Path& path, double x, double y, bool evenodd);
  bool IsPointInStrokeOf(const svg::Path& path, double x, double y);

  // Text in the bundled face.
  void FillText(std::string_view text, double x, double y);
  void StrokeText(std::string_view text, double x, double y);
  TextMetrics MeasureText(std::string_view text);

  // Straight RGBA of the rectangle (parts outside the canvas are
  // transparent black); empty when w * h is not in (0, kMaxPixels]. The
  // origin may lie anywhere a sum of two 32-bit page numbers can put it.
  std::vector<uint8_t> GetImageData(int64_t x, int64_t y, int w, int h) const;
  // Writes straight RGBA (w*h*4 bytes) at (x, y), clipped to the canvas.
  void PutImageData(const uint8_t* rgba, int w, int h, int64_t x, int64_t y);
  // The whole canvas as straight RGBA, and a PNG of such pixels.
  std::vector<uint8_t> Snapshot() const { return GetImageData(0, 0, width_, height_); }
  static std::string EncodePng(const std::vector<uint8_t>& rgba, int width, int height);

 private:
  struct State {
    Paint fill;
    Paint stroke;
    Color shadow_color{0, 0, 0, 0};
    double line_width = 1;
    double global_alpha = 1;
    LineCap line_cap = LineCap::kButt;
    LineJoin line_join = LineJoin::kMiter;
    double miter_limit = 10;
    std::vector<double> dash;
    double dash_offset = 0;
    double shadow_blur = 0;
    double shadow_offset_x = 0;
    double shadow_offset_y = 0;
    std::string composite = "source-over";
    TextDirection direction = TextDirection::kInherit;
    std::string font = "10px sans-serif";
    double font_size = 10;
    bool bold = false;
    bool italic = false;
    std::string text_align = "start";
    std::string text_baseline = "alphabetic";
    bool image_smoothing = true;
  };

  void DrawSurface(cairo_surface_t* source, int source_width, int source_height, double sx,
                   double sy, double sw, double sh, double dx, double dy, double dw, double dh);

  // Sets the paint as the source (a pattern repeated along one axis also
  // clips to its band); FinishPaint() ends that after the drawing.
  void ApplyPaint(const Paint& paint);
  void FinishPaint();
  // The line width, cap, join, miter limit and dashes, for a stroke.
  void ApplyStrokeStyle();
  // An arc of the unit circle under the current matrix (already moved to
  // the arc's centre and scaled by its radius), with cairo's tolerance
  // kept finite for huge radii. `device_radius` is the radius on the
  // device.
  void AddArc(double start, double end, bool counter_clockwise, double device_radius);
  // Runs `use` with `path` as cairo's path, then puts the current path
  // back; `use`'s answer, or `fallback` without pixels.
  template <typename Use>
  auto WithPath(const svg::Path& path, Use&& use, decltype(use()) fallback);
  // Whether text at the font's size is drawable under the transform.
  bool TextFitsTheDevice() const;
  void ApplyFont();
  // The pen position of `text` drawn at (x, y) under the align and
  // baseline.
  void TextOrigin(std::string_view text, double* x, double* y);

  int width_ = 0;
  int height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  State state_;
  std::vector<State> saved_;
  // ApplyPaint() saved cairo's state for a band clip.
  bool paint_saved_ = false;
};

}  // namespace canvas

#endif  // RENDERER_CANVAS_CANVAS_2D_H_
