// A drawing surface backed by a cairo image surface (32-bit ARGB), with
// text laid out by pango. Views paint into it; it can be read pixel by pixel
// and written to a PNG file. Drawing calls take coordinates in the current
// transform (Translate, Save/Restore) and are clipped to the current clip.
//
// A canvas has an image scale (the device scale factor it is drawn for):
// its size is in device-independent pixels, its surface has size x scale
// physical pixels, and drawing starts scaled by it. A painter that wants
// whole physical pixels (a one-pixel line) calls UndoDeviceScaleFactor
// inside a Save/Restore. Pixels are read and written in physical pixels.
//
// Not thread-safe; one painter at a time.
#ifndef UI_GFX_CANVAS_H_
#define UI_GFX_CANVAS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "ui/gfx/color.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/bitmap.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/path.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Canvas {
 public:
  // Text placement inside its rectangle.
  enum TextAlign { TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTER, TEXT_ALIGN_RIGHT };

  // A transparent canvas of `size` (an empty size gives a 1x1 canvas).
  explicit Canvas(const Size& size);
  // A canvas of `size` (device-independent pixels) for `image_scale`
  // (1 or more; other values count as 1). `is_opaque` is a hint that the
  // painter covers every pixel; the surface starts transparent either way.
  Canvas(const Size& size, float image_scale, bool is_opaque);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  // In device-independent pixels.
  const Size& size() const { return size_; }
  // The surface's own size, in physical pixels.
  const Size& pixel_size() const { return pixel_size_; }
  float image_scale() const { return image_scale_; }
  // Drops the image scale from the current transform, so that what follows
  // is drawn in physical pixels from the same origin; returns the scale
  // that was undone. Pair with Save/Restore.
  float UndoDeviceScaleFactor();

  // A canvas holding the PNG image `png`; null when the bytes are not a
  // PNG or the image is wider or higher than `max_side`.
  static std::unique_ptr<Canvas> FromPNG(std::string_view png, int max_side = 512);

  void Save();
  // Like Save, but what is drawn until the matching Restore is put down
  // at `alpha` (0 clear, 255 opaque) as one picture.
  void SaveLayerAlpha(uint8_t alpha);
  void Restore();
  void Translate(const Vector2d& offset);
  // Multiplies later drawing's coordinates (and line widths) by `factor`.
  void Scale(double factor);
  // Narrows the clip to `rect` (until the matching Restore).
  void ClipRect(const Rect& rect);
  // Narrows the clip to a rectangle with `radius` corners (anti-aliased).
  void ClipRoundRect(const Rect& rect, int radius);
  // Narrows the clip to the filled shape of `path` (anti-aliased).
  void ClipPath(const Path& path);
  // Scales what follows about the current origin.
  void Scale(float scale);

  void DrawColor(SkColor color);
  void FillRect(const Rect& rect, SkColor color);
  void FillRoundRect(const Rect& rect, int radius, SkColor color);
  // A one-pixel outline just inside `rect`.
  void DrawRect(const Rect& rect, SkColor color);
  void DrawRoundRect(const Rect& rect, int radius, int thickness, SkColor color);
  void DrawLine(const Point& from, const Point& to, SkColor color);
  void FillCircle(const Point& center, int radius, SkColor color);
  // One line of text, vertically centred in `rect`, cut at its right edge.
  void DrawStringRect(const std::u16string& text, const FontList& font, SkColor color,
                      const Rect& rect, TextAlign align = TEXT_ALIGN_LEFT);

  // Text wrapped at word boundaries to `rect`'s width, lines from its top.
  void DrawMultilineText(const std::u16string& text, const FontList& font, SkColor color,
                         const Rect& rect, TextAlign align = TEXT_ALIGN_LEFT);
  // A soft shadow around `rect` (which it leaves to the caller to paint):
  // `blur` pixels of fading `color`, moved by `offset`, with `radius`
  // corners.
  void DrawShadow(const Rect& rect, int radius, int blur, const Vector2d& offset, SkColor color);
  // A polygon through `points`: filled, or stroked `width` wide with round
  // caps and left open.
  void FillPolygon(const std::vector<Point>& points, SkColor color);
  void StrokePolyline(const std::vector<Point>& points, double width, SkColor color);
  // `path` filled (anti-aliased unless `anti_alias` is false), or its
  // outline stroked `width` wide.
  void FillPath(const Path& path, SkColor color, bool anti_alias = true);
  void StrokePath(const Path& path, double width, SkColor color);
  // A circle outline `width` wide painted with a linear gradient from
  // `from` to `to` (in canvas coordinates) through `stops` (offset, colour).
  void StrokeCircleWithGradient(const Point& center, int radius, double width, const Point& from,
                                const Point& to,
                                const std::vector<std::pair<double, SkColor>>& stops);

  // Draws `other` with its top-left corner at `origin` (a window's bubble
  // or dialog over it, in one picture), at its own size in
  // device-independent pixels whatever its image scale.
  void DrawCanvas(const Canvas& other, const Point& origin);
  // `other` scaled to fill `dest`.
  void DrawCanvasScaled(const Canvas& other, const Rect& dest);
  // `other` repeated over `dest` (and the current clip), one copy's corner
  // at `dest`'s origin moved back by `offset`: a picture that a window
  // paints across several views lines up from one view to the next.
  void TileCanvas(const Canvas& other, const Rect& dest, const Vector2d& offset = Vector2d());

  // The pixel at (x, y) in physical pixels, unpremultiplied ARGB;
  // transparent outside the canvas.
  SkColor GetPixel(int x, int y) const;
  // The whole canvas as a picture (unpremultiplied ARGB).
  Bitmap ToBitmap() const;
  // Writes the canvas as a PNG file; false when the file cannot be written.
  [[nodiscard]] bool WriteToPng(const base::FilePath& path) const;

 private:
  void SetSourceColor(SkColor color);

  Size size_;
  float image_scale_ = 1;
  Size pixel_size_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  // Per Save level: the alpha of a layer to put down at its Restore.
  std::vector<std::optional<uint8_t>> saves_;
};

}  // namespace gfx

#endif  // UI_GFX_CANVAS_H_
