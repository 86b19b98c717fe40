/*
 * Paints shapes, text and other canvases through one cairo context onto an image surface that the
 * canvas owns. The constructor puts the image scale at the base of the transform, so drawing
 * methods work in logical units while GetPixel, ToBitmap and WriteToPng see physical pixels. The
 * context keeps its state between calls: methods that change the fill rule, line cap, antialiasing
 * or operator put it back, and strokes set their own line width. Save levels are mirrored in
 * `saves_`, which tells Restore whether a layer has to be put down.
 */
#include "ui/gfx/canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>

#include "base/strings/utf_string_conversions.h"
#include "ui/gfx/codec/png_surface.h"
#include "ui/gfx/path_cairo.h"

namespace gfx {
namespace {

// Appends a closed outline without clearing the current path, so that DrawShadow can combine two
// of them. cairo joins the four corner arcs with straight lines. The radius is cut to half the
// shorter side: 50 in a 30 x 10 box becomes 5.
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// `text` laid out in `font`, `width` wide, aligned; the caller unrefs it.
PangoLayout* MakeTextLayout(cairo_t* cr, const std::u16string& text, const FontList& font,
                            int width, Canvas::TextAlign align, float image_scale) {
  const std::string utf8 = base::UTF16ToUTF8(text);
  PangoLayout* layout = nullptr;
  if (image_scale == 1) {
    layout = pango_cairo_create_layout(cr);
  } else {
    // Laid out as at 1x, where views measure their text, then drawn at the
    // canvas's scale: a label sized for its text keeps all of it at 2x
    // (hinted 2x metrics run a little wider and would cut it short).
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    // The layout keeps the pango context it was created with, so this 1x context and its surface
    // are needed only for its creation.
    cairo_t* measure = cairo_create(surface);
    layout = pango_cairo_create_layout(measure);
    cairo_destroy(measure);
    cairo_surface_destroy(surface);
  }
  PangoFontDescription* description =
      pango_font_description_from_string(font.ToPangoDescription().c_str());
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  // Pango takes widths in units of 1/PANGO_SCALE. Alignment, wrapping and the ellipsis all work
  // against this width.
  pango_layout_set_width(layout, width * PANGO_SCALE);
  pango_layout_set_alignment(layout, align == Canvas::TEXT_ALIGN_CENTER  ? PANGO_ALIGN_CENTER
                                     : align == Canvas::TEXT_ALIGN_RIGHT ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_LEFT);
  return layout;
}

}  // namespace

Canvas::Canvas(const Size& size) : Canvas(size, 1.0f, false) {}

// Members are initialised in the order the class declares them, and each builds on the ones
// before: checked size, checked scale, pixel size, surface, context. Reordering the declarations
// would break this. Rounding up keeps a partly covered last pixel: 5 units at 1.5x need 7.5, so
// the surface gets 8.
Canvas::Canvas(const Size& size, float image_scale, bool is_opaque)
    : size_(size.IsEmpty() ? Size(1, 1) : size),
      image_scale_(std::isfinite(image_scale) && image_scale >= 1 && image_scale <= 8 ? image_scale
                                                                                     : 1.0f),
      pixel_size_(static_cast<int>(std::ceil(size_.width() * image_scale_)),
                  static_cast<int>(std::ceil(size_.height() * image_scale_))),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixel_size_.width(),
                                          pixel_size_.height())),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
  if (image_scale_ != 1) {
    cairo_scale(cr_, image_scale_, image_scale_);
  }
}

// Multiplies the inverse into the current matrix instead of resetting it, so earlier translations
// hold: after Translate by 4 on a 2x canvas the origin stays at physical pixel 8. A second call at
// the same Save level would shrink the drawing again.
float Canvas::UndoDeviceScaleFactor() {
  if (image_scale_ != 1) {
    cairo_scale(cr_, 1.0 / image_scale_, 1.0 / image_scale_);
  }
  return image_scale_;
}


// static
std::unique_ptr<Canvas> Canvas::FromPNG(std::string_view png, int max_side) {
  cairo_surface_t* image = DecodePNGSurface(png, max_side);
  if (!image) {
    return nullptr;
  }
  // The canvas is made at 1x, so one image pixel lands on one canvas pixel. The decoded surface is
  // released once it has been painted.
  auto canvas = std::make_unique<Canvas>(
      Size(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)));
  cairo_set_source_surface(canvas->cr_, image, 0, 0);
  cairo_paint(canvas->cr_);
  cairo_surface_destroy(image);
  return canvas;
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::Save() {
  cairo_save(cr_);
  // Each cairo_save made by Save or SaveLayerAlpha has one entry here; an empty one means there is
  // no layer to put down.
  saves_.push_back(std::nullopt);
}

void Canvas::SaveLayerAlpha(uint8_t alpha) {
  // The group keeps the transform and clip of the level it was made at.
  cairo_save(cr_);
  // From here drawing goes to a temporary surface, until Restore pops it.
  cairo_push_group(cr_);
  saves_.push_back(alpha);
}

void Canvas::Restore() {
  // An unmatched cairo_restore would put the context in an error state, after which it draws
  // nothing more.
  if (saves_.empty()) {
    return;
  }
  const std::optional<uint8_t> layer = saves_.back();
  saves_.pop_back();
  if (layer) {
    // The group becomes the source and is painted once, so overlapping shapes inside it fade
    // together. This must come before cairo_restore, while the clip of the layer's level still
    // holds. Nested layers multiply: 128 inside 128 ends at about 64.
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, *layer / 255.0);
  }
  cairo_restore(cr_);
}

void Canvas::Translate(const Vector2d& offset) {
  cairo_translate(cr_, offset.x, offset.y);
}

void Canvas::Scale(double factor) {
  cairo_scale(cr_, factor, factor);
}

void Canvas::ClipRect(const Rect& rect) {
  // cairo_clip intersects with the clip in force and clears the path, so a clip can only shrink
  // until the matching Restore.
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_clip(cr_);
}

void Canvas::ClipRoundRect(const Rect& rect, int radius) {
  RoundRectPath(cr_, rect.x(), rect.y(), rect.width(), rect.height(), radius);
  cairo_clip(cr_);
}

void Canvas::ClipPath(const Path& path) {
  AppendPathToCairo(cr_, path);
  cairo_clip(cr_);
  // The path's own fill rule must not carry over to later fills and clips, which count on winding.
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void Canvas::Scale(float scale) {
  cairo_scale(cr_, scale, scale);
}

void Canvas::FillPath(const Path& path, SkColor color, bool anti_alias) {
  if (path.IsEmpty()) {
    return;
  }
  SetSourceColor(color);
  AppendPathToCairo(cr_, path);
  if (!anti_alias) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  }
  cairo_fill(cr_);
  // Both settings outlive the fill on the shared context, so they go back to the values other
  // drawing expects.
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void Canvas::StrokePath(const Path& path, double width, SkColor color) {
  if (path.IsEmpty()) {
    return;
  }
  SetSourceColor(color);
  AppendPathToCairo(cr_, path);
  // The line is centred on the outline, half of `width` to either side, and the width is scaled by
  // the current transform.
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void Canvas::SetSourceColor(SkColor color) {
  cairo_set_source_rgba(cr_, SkColorGetR(color) / 255.0, SkColorGetG(color) / 255.0,
                        SkColorGetB(color) / 255.0, SkColorGetA(color) / 255.0);
}

void Canvas::DrawColor(SkColor color) {
  cairo_save(cr_);
  // SOURCE replaces pixels, alpha included, so a transparent colour clears the canvas. The default
  // operator would blend and leave the old pixels showing. The current clip still limits the area,
  // and cairo_restore brings the operator back.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  SetSourceColor(color);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Canvas::FillRect(const Rect& rect, SkColor color) {
  SetSourceColor(color);
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_fill(cr_);
}

void Canvas::FillRoundRect(const Rect& rect, int radius, SkColor color) {
  SetSourceColor(color);
  RoundRectPath(cr_, rect.x(), rect.y(), rect.width(), rect.height(), radius);
  cairo_fill(cr_);
}

void Canvas::DrawRect(const Rect& rect, SkColor color) {
  SetSourceColor(color);
  cairo_set_line_width(cr_, 1);
  // A stroke straddles its path, so the path runs through pixel centres: for a 10 wide rectangle
  // at 0 it goes from 0.5 to 9.5, and the ink fills 0 to 1 and 9 to 10.
  cairo_rectangle(cr_, rect.x() + 0.5, rect.y() + 0.5, rect.width() - 1, rect.height() - 1);
  cairo_stroke(cr_);
}

void Canvas::DrawRoundRect(const Rect& rect, int radius, int thickness, SkColor color) {
  SetSourceColor(color);
  cairo_set_line_width(cr_, thickness);
  // Insetting by half the thickness keeps the whole line inside `rect`: 4 thick in a 20 wide box,
  // the path runs from 2 to 18 and the ink from 0 to 20. `radius` applies to the middle of the
  // line.
  const double half = thickness / 2.0;
  RoundRectPath(cr_, rect.x() + half, rect.y() + half, rect.width() - thickness,
                rect.height() - thickness, radius);
  cairo_stroke(cr_);
}

void Canvas::DrawLine(const Point& from, const Point& to, SkColor color) {
  SetSourceColor(color);
  cairo_set_line_width(cr_, 1);
  // The half unit puts a horizontal or vertical line over one whole row or column at 1x instead of
  // half covering two.
  cairo_move_to(cr_, from.x + 0.5, from.y + 0.5);
  cairo_line_to(cr_, to.x + 0.5, to.y + 0.5);
  cairo_stroke(cr_);
}

void Canvas::FillCircle(const Point& center, int radius, SkColor color) {
  SetSourceColor(color);
  cairo_arc(cr_, center.x, center.y, radius, 0, 2 * M_PI);
  cairo_fill(cr_);
}

void Canvas::DrawStringRect(const std::u16string& text, const FontList& font, SkColor color,
                            const Rect& rect, TextAlign align) {
  if (text.empty() || rect.IsEmpty()) {
    return;
  }
  PangoLayout* layout = MakeTextLayout(cr_, text, font, rect.width(), align, image_scale_);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  int width = 0;
  int height = 0;
  // Measured after the ellipsis is set, so the height is that of the text as it will be drawn.
  pango_layout_get_pixel_size(layout, &width, &height);
  cairo_save(cr_);
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_clip(cr_);
  SetSourceColor(color);
  // Text 15 high in a 20 high box starts 2 down. Text taller than the box gets a negative offset
  // and is cropped by the clip at top and bottom.
  cairo_move_to(cr_, rect.x(), rect.y() + (rect.height() - height) / 2);
  pango_cairo_show_layout(cr_, layout);
  cairo_restore(cr_);
  g_object_unref(layout);
}

void Canvas::DrawMultilineText(const std::u16string& text, const FontList& font, SkColor color,
                               const Rect& rect, TextAlign align) {
  if (text.empty() || rect.IsEmpty()) {
    return;
  }
  PangoLayout* layout = MakeTextLayout(cr_, text, font, rect.width(), align, image_scale_);
  // Breaks between words where possible, and inside a word that is too long for a line. Lines that
  // run past the bottom of `rect` are clipped.
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  cairo_save(cr_);
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_clip(cr_);
  SetSourceColor(color);
  cairo_move_to(cr_, rect.x(), rect.y());
  pango_cairo_show_layout(cr_, layout);
  cairo_restore(cr_);
  g_object_unref(layout);
}

void Canvas::DrawShadow(const Rect& rect, int radius, int blur, const Vector2d& offset,
                        SkColor color) {
  // Rings of falling alpha stand in for a gaussian blur.
  const unsigned alpha = SkColorGetA(color);
  // Draws one-pixel rings from the outermost inwards, with alpha rising towards the rectangle. For
  // blur 4 and alpha 255, ring 4 has fade 0.2 and alpha 5, while ring 1 has fade 0.8 and alpha 82.
  // A blur of 0 draws nothing.
  for (int i = blur; i >= 1; --i) {
    const double fade = 1.0 - static_cast<double>(i) / (blur + 1);
    const unsigned a = static_cast<unsigned>(alpha * fade * fade / 2 + 0.5);
    if (a == 0) {
      continue;
    }
    SetSourceColor((color & 0x00FFFFFF) | (a << 24));
    RoundRectPath(cr_, rect.x() + offset.x - i, rect.y() + offset.y - i, rect.width() + 2 * i,
                  rect.height() + 2 * i, radius + i);
    RoundRectPath(cr_, rect.x() + offset.x - i + 1, rect.y() + offset.y - i + 1,
                  rect.width() + 2 * i - 2, rect.height() + 2 * i - 2, radius + i - 1);
    // Both outlines run the same way round, so winding would fill the inside too. Even-odd fills
    // only the band between them; the innermost ring ends at the moved rectangle, whose inside
    // stays unpainted.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  }
}

void Canvas::FillPolygon(const std::vector<Point>& points, SkColor color) {
  // Fewer than three points enclose no area.
  if (points.size() < 3) {
    return;
  }
  SetSourceColor(color);
  cairo_move_to(cr_, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) {
    cairo_line_to(cr_, points[i].x, points[i].y);
  }
  cairo_close_path(cr_);
  cairo_fill(cr_);
}

void Canvas::StrokePolyline(const std::vector<Point>& points, double width, SkColor color) {
  if (points.size() < 2) {
    return;
  }
  SetSourceColor(color);
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr_, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) {
    cairo_line_to(cr_, points[i].x, points[i].y);
  }
  cairo_stroke(cr_);
  // Back to cairo's default, because the other strokes do not set a cap of their own.
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

void Canvas::StrokeCircleWithGradient(const Point& center, int radius, double width,
                                      const Point& from, const Point& to,
                                      const std::vector<std::pair<double, SkColor>>& stops) {
  // Stop offsets run from 0 at `from` to 1 at `to`; beyond the ends cairo continues the nearest
  // stop's colour.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
  for (const auto& [offset, color] : stops) {
    cairo_pattern_add_color_stop_rgba(gradient, offset, SkColorGetR(color) / 255.0,
                                      SkColorGetG(color) / 255.0, SkColorGetB(color) / 255.0,
                                      SkColorGetA(color) / 255.0);
  }
  cairo_set_source(cr_, gradient);
  cairo_set_line_width(cr_, width);
  // Starts without a current point, so no line is drawn from an earlier one to the start of the
  // arc.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, center.x, center.y, radius, 0, 2 * M_PI);
  cairo_stroke(cr_);
  cairo_pattern_destroy(gradient);
}

void Canvas::DrawCanvas(const Canvas& other, const Point& origin) {
  cairo_surface_flush(other.surface_);
  cairo_save(cr_);
  cairo_translate(cr_, origin.x, origin.y);
  if (other.image_scale_ != 1) {
    // The source is measured in the other canvas's physical pixels, so dividing by its scale gives
    // its logical size: 20 pixels at 2x cover 10 units here.
    cairo_scale(cr_, 1.0 / other.image_scale_, 1.0 / other.image_scale_);
  }
  cairo_set_source_surface(cr_, other.surface_, 0, 0);
  // A picture enlarged by a whole factor (a 1x picture on a 2x canvas)
  // keeps its pixels' edges rather than blurring them into its neighbours.
  const double ratio = image_scale_ / other.image_scale_;
  // Only the two image scales count here, not a Scale call in force. 2x over 1x gives 2 and keeps
  // hard edges; 1.5 or 0.5 is smoothed.
  if (ratio >= 2 && ratio == std::floor(ratio)) {
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  }
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Canvas::DrawCanvasScaled(const Canvas& other, const Rect& dest) {
  if (dest.IsEmpty()) {
    return;
  }
  cairo_surface_flush(other.surface_);
  cairo_save(cr_);
  cairo_translate(cr_, dest.x(), dest.y());
  // Divides by the physical size because the source surface is in pixels: a 4 x 4 picture into 8 x
  // 8 is scaled by 2, whatever its image scale.
  cairo_scale(cr_, static_cast<double>(dest.width()) / other.pixel_size_.width(),
              static_cast<double>(dest.height()) / other.pixel_size_.height());
  cairo_set_source_surface(cr_, other.surface_, 0, 0);
  // The filter belongs to the pattern that cairo_set_source_surface has just made, so it has to be
  // set after that call.
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BEST);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Canvas::TileCanvas(const Canvas& other, const Rect& dest, const Vector2d& offset) {
  if (dest.IsEmpty()) {
    return;
  }
  cairo_surface_flush(other.surface_);
  cairo_save(cr_);
  // The clip is set before the origin moves, since `dest` is in the caller's coordinates. It also
  // bounds the paint below, which would otherwise repeat the picture without end.
  cairo_rectangle(cr_, dest.x(), dest.y(), dest.width(), dest.height());
  cairo_clip(cr_);
  // With `dest` at x 100 and offset 30 a copy starts at 70, so the view shows the picture from its
  // column 30 on.
  cairo_translate(cr_, dest.x() - offset.x, dest.y() - offset.y);
  if (other.image_scale_ != 1) {
    cairo_scale(cr_, 1.0 / other.image_scale_, 1.0 / other.image_scale_);
  }
  cairo_set_source_surface(cr_, other.surface_, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_REPEAT);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

Bitmap Canvas::ToBitmap() const {
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(pixel_size_.width()) *
                 static_cast<size_t>(pixel_size_.height()));
  for (int y = 0; y < pixel_size_.height(); ++y) {
    for (int x = 0; x < pixel_size_.width(); ++x) {
      // Row by row, so pixel (x, y) lands at y * width + x.
      pixels.push_back(GetPixel(x, y));
    }
  }
  return Bitmap(pixel_size_.width(), pixel_size_.height(), std::move(pixels));
}

SkColor Canvas::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= pixel_size_.width() || y >= pixel_size_.height()) {
    return SK_ColorTRANSPARENT;
  }
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // Rows are `stride` bytes apart, which may be more than width * 4. Each pixel is one
  // native-endian 32-bit value with alpha in the top byte, so the shifts hold on any byte order.
  const uint32_t premultiplied = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
  const unsigned a = premultiplied >> 24;
  // Also keeps the division below from dividing by zero.
  if (a == 0) {
    return SK_ColorTRANSPARENT;
  }
  // cairo stores colours multiplied by alpha; this divides it out, and adding a / 2 rounds to
  // nearest. Stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
  const auto unpremultiply = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
  return SkColorSetARGB(a, unpremultiply((premultiplied >> 16) & 0xFF),
                        unpremultiply((premultiplied >> 8) & 0xFF),
                        unpremultiply(premultiplied & 0xFF));
}

bool Canvas::WriteToPng(const base::FilePath& path) const {
  // The file gets the physical pixels: a 10 x 6 canvas at 2x is written as 20 x 12.
  cairo_surface_flush(surface_);
  return cairo_surface_write_to_png(surface_, path.value().c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace gfx
