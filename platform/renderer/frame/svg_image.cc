#include "renderer/frame/svg_image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "renderer/dom/css_color.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/html_parser.h"
#include "renderer/svg/affine_transform.h"
#include "renderer/svg/element_geometry.h"
#include "renderer/svg/path.h"
#include "renderer/svg/path_data.h"

namespace content {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsSvg(const dom::Element& element, std::string_view tag) {
  return element.element_namespace() == dom::Element::Namespace::kSvg && element.HasTag(tag);
}

// The first svg element of the parsed document (the body's, as the HTML
// parser places it), found by a walk with its own stack.
const dom::Element* RootSvg(const dom::Document& document) {
  std::vector<const dom::Node*> stack{&document};
  size_t visited = 0;
  while (!stack.empty() && ++visited <= kMaxSvgImageElements) {
    const dom::Node* node = stack.back();
    stack.pop_back();
    if (node->IsElement() && IsSvg(*node->AsElement(), "svg")) {
      return node->AsElement();
    }
    const auto& children = node->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.push_back(it->get());
    }
  }
  return nullptr;
}

// A length in px: a plain number or one ending in px, finite and not
// negative (percentages and other units are no size of their own).
std::optional<double> PixelAttribute(const dom::Element& element, const char* name) {
  const std::string* value = element.GetAttribute(name);
  if (!value) {
    return std::nullopt;
  }
  std::string_view text = base::TrimWhitespaceASCII(*value, base::TRIM_ALL);
  if (text.ends_with("px")) {
    text.remove_suffix(2);
  }
  double number = 0;
  if (!base::StringToDouble(text, &number) || !std::isfinite(number) || number < 0) {
    return std::nullopt;
  }
  return number;
}

// The viewBox's four numbers, its width and height positive; else none.
std::optional<svg::Rect> ViewBoxOf(const dom::Element& svg) {
  const std::string* value = svg.GetAttribute("viewBox");
  if (!value) {
    return std::nullopt;
  }
  const std::vector<double> numbers = svg::ParseNumberList(*value);
  if (numbers.size() != 4 || !(numbers[2] > 0) || !(numbers[3] > 0)) {
    return std::nullopt;
  }
  return svg::Rect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// The document of an SVG image's bytes, or null when they are not one.
scoped_refptr<dom::Document> ParseSvgImage(std::string_view bytes) {
  if (bytes.size() > kMaxSvgImageBytes || !LooksLikeSvg(bytes)) {
    return nullptr;
  }
  return dom::ParseHtmlDocument(bytes, "about:blank");
}

// --- Painting -----------------------------------------------------------------

// What a shape is painted with, inherited down the tree.
struct Paint {
  std::optional<dom::CssColor> fill = dom::CssColor{0, 0, 0, 255};
  std::optional<dom::CssColor> stroke;
  dom::CssColor color{0, 0, 0, 255};
  double fill_opacity = 1;
  double stroke_opacity = 1;
  double stroke_width = 1;
  svg::FillRule fill_rule = svg::FillRule::kNonZero;
  cairo_line_cap_t line_cap = CAIRO_LINE_CAP_BUTT;
  cairo_line_join_t line_join = CAIRO_LINE_JOIN_MITER;
};

// A property's value: the style attribute's declaration, else the
// presentation attribute; none when neither gives one.
std::optional<std::string> PropertyOf(const dom::Element& element, std::string_view name) {
  if (const std::string* style = element.GetAttribute("style")) {
    std::optional<std::string> found;
    for (std::string_view declaration : base::SplitStringPiece(
             *style, ";", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
      const size_t colon = declaration.find(':');
      if (colon == std::string_view::npos) {
        continue;
      }
      if (base::EqualsCaseInsensitiveASCII(
              base::TrimWhitespaceASCII(declaration.substr(0, colon), base::TRIM_ALL), name)) {
        found = std::string(base::TrimWhitespaceASCII(declaration.substr(colon + 1),
                                                      base::TRIM_ALL));
      }
    }
    if (found) {
      return found;
    }
  }
  if (const std::string* value = element.GetAttribute(name)) {
    return std::string(base::TrimWhitespaceASCII(*value, base::TRIM_ALL));
  }
  return std::nullopt;
}

std::optional<double> NumberOf(const std::string& text) {
  std::string_view value = text;
  if (value.ends_with("px")) {
    value.remove_suffix(2);
  }
  double number = 0;
  if (!base::StringToDouble(value, &number) || !std::isfinite(number)) {
    return std::nullopt;
  }
  return number;
}

// A fill or stroke: none, a colour, currentColor; a paint server
// (url(...)) paints nothing here. An unreadable value keeps the inherited
// one.
void ReadPaint(const std::string& text, const dom::CssColor& color,
               std::optional<dom::CssColor>* paint) {
  const std::string lower = base::ToLowerASCII(text);
  if (lower == "none" || lower.starts_with("url(")) {
    paint->reset();
  } else if (lower == "currentcolor") {
    *paint = color;
  } else if (std::optional<dom::CssColor> parsed = dom::ParseCssColor(text)) {
    *paint = parsed;
  }
}

double Clamped(double value) {
  return std::clamp(value, 0.0, 1.0);
}

Paint PaintOf(const dom::Element& element, const Paint& inherited) {
  Paint paint = inherited;
  if (std::optional<std::string> color = PropertyOf(element, "color")) {
    if (std::optional<dom::CssColor> parsed = dom::ParseCssColor(*color)) {
      paint.color = *parsed;
    }
  }
  if (std::optional<std::string> fill = PropertyOf(element, "fill")) {
    ReadPaint(*fill, paint.color, &paint.fill);
  }
  if (std::optional<std::string> stroke = PropertyOf(element, "stroke")) {
    ReadPaint(*stroke, paint.color, &paint.stroke);
  }
  const auto number = [&](const char* name, double* out) {
    if (std::optional<std::string> text = PropertyOf(element, name)) {
      if (std::optional<double> value = NumberOf(*text)) {
        *out = *value;
      }
    }
  };
  number("fill-opacity", &paint.fill_opacity);
  number("stroke-opacity", &paint.stroke_opacity);
  number("stroke-width", &paint.stroke_width);
  paint.fill_opacity = Clamped(paint.fill_opacity);
  paint.stroke_opacity = Clamped(paint.stroke_opacity);
  paint.stroke_width = std::max(0.0, paint.stroke_width);
  if (std::optional<std::string> rule = PropertyOf(element, "fill-rule")) {
    paint.fill_rule = *rule == "evenodd" ? svg::FillRule::kEvenOdd : svg::FillRule::kNonZero;
  }
  if (std::optional<std::string> cap = PropertyOf(element, "stroke-linecap")) {
    paint.line_cap = *cap == "round"    ? CAIRO_LINE_CAP_ROUND
                     : *cap == "square" ? CAIRO_LINE_CAP_SQUARE
                                        : CAIRO_LINE_CAP_BUTT;
  }
  if (std::optional<std::string> join = PropertyOf(element, "stroke-linejoin")) {
    paint.line_join = *join == "round"   ? CAIRO_LINE_JOIN_ROUND
                      : *join == "bevel" ? CAIRO_LINE_JOIN_BEVEL
                                         : CAIRO_LINE_JOIN_MITER;
  }
  return paint;
}

// The element's own opacity (not inherited: a group's applies to it as a
// whole).
double OpacityOf(const dom::Element& element) {
  std::optional<std::string> text = PropertyOf(element, "opacity");
  std::optional<double> value = text ? NumberOf(*text) : std::nullopt;
  return value ? Clamped(*value) : 1;
}

bool Undisplayed(const dom::Element& element) {
  std::optional<std::string> display = PropertyOf(element, "display");
  std::optional<std::string> visibility = PropertyOf(element, "visibility");
  return (display && *display == "none") ||
         (visibility && (*visibility == "hidden" || *visibility == "collapse"));
}

void SetColor(cairo_t* cr, const dom::CssColor& color, double opacity) {
  cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                        color.alpha / 255.0 * opacity);
}

void TracePath(cairo_t* cr, const svg::Path& path) {
  cairo_new_path(cr);
  svg::Point current;
  for (const svg::Path::Segment& segment : path.segments()) {
    switch (segment.verb) {
      case svg::Path::Verb::kMove:
        cairo_move_to(cr, segment.points[0].x, segment.points[0].y);
        current = segment.points[0];
        break;
      case svg::Path::Verb::kLine:
        cairo_line_to(cr, segment.points[0].x, segment.points[0].y);
        current = segment.points[0];
        break;
      case svg::Path::Verb::kQuad: {
        // As the cubic of the same curve.
        const svg::Point& c = segment.points[0];
        const svg::Point& end = segment.points[1];
        cairo_curve_to(cr, current.x + 2.0 / 3 * (c.x - current.x),
                       current.y + 2.0 / 3 * (c.y - current.y), end.x + 2.0 / 3 * (c.x - end.x),
                       end.y + 2.0 / 3 * (c.y - end.y), end.x, end.y);
        current = end;
        break;
      }
      case svg::Path::Verb::kCubic:
        cairo_curve_to(cr, segment.points[0].x, segment.points[0].y, segment.points[1].x,
                       segment.points[1].y, segment.points[2].x, segment.points[2].y);
        current = segment.points[2];
        break;
      case svg::Path::Verb::kClose:
        cairo_close_path(cr);
        double x = 0, y = 0;
        cairo_get_current_point(cr, &x, &y);
        current = {x, y};
        break;
    }
  }
}

void PaintShape(cairo_t* cr, const svg::Path& outline, const Paint& paint, double opacity) {
  TracePath(cr, outline);
  if (paint.fill) {
    SetColor(cr, *paint.fill, paint.fill_opacity * opacity);
    cairo_set_fill_rule(cr, paint.fill_rule == svg::FillRule::kEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                      : CAIRO_FILL_RULE_WINDING);
    cairo_fill_preserve(cr);
  }
  if (paint.stroke && paint.stroke_width > 0) {
    SetColor(cr, *paint.stroke, paint.stroke_opacity * opacity);
    cairo_set_line_width(cr, paint.stroke_width);
    cairo_set_line_cap(cr, paint.line_cap);
    cairo_set_line_join(cr, paint.line_join);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
}

void Apply(cairo_t* cr, const svg::AffineTransform& t) {
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.e, t.f);
  cairo_transform(cr, &matrix);
}

// The clipPath an element's clip-path property names by its id in the
// image's own document (url(#id), quoted or not); none for no property,
// another file's element (never fetched), or an id that names no
// clipPath, which clip nothing.
const dom::Element* ClipPathOf(const dom::Element& element) {
  std::optional<std::string> value = PropertyOf(element, "clip-path");
  if (!value || !base::ToLowerASCII(*value).starts_with("url(") || !value->ends_with(')')) {
    return nullptr;
  }
  std::string_view reference =
      base::TrimWhitespaceASCII(std::string_view(*value).substr(4, value->size() - 5),
                                base::TRIM_ALL);
  if (reference.size() >= 2 && (reference.front() == '\'' || reference.front() == '"') &&
      reference.back() == reference.front()) {
    reference = reference.substr(1, reference.size() - 2);
  }
  if (!reference.starts_with('#') || !element.document()) {
    return nullptr;
  }
  const dom::Element* clip = element.document()->GetElementById(reference.substr(1));
  return clip && IsSvg(*clip, "clipPath") ? clip : nullptr;
}

// A shape of a clipPath, from the referencing element's user space: its
// outline, the transform to it (the clipPath's units and transform, then
// the shape's own) and its clip-rule.
struct ClipShape {
  svg::Path outline;
  svg::AffineTransform transform;
  cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING;
};

// The shapes of `clip` over `element`: its displayed shape children,
// through the element's bounding box for clipPathUnits="objectBoundingBox".
// Each counts towards kMaxSvgImageElements with `drawn`; past it the rest
// are left out.
std::vector<ClipShape> ClipShapesOf(const dom::Element& clip, const dom::Element& element,
                                    size_t& drawn) {
  svg::AffineTransform to_clip;
  if (const std::string* units = clip.GetAttribute("clipPathUnits");
      units && base::TrimWhitespaceASCII(*units, base::TRIM_ALL) == "objectBoundingBox") {
    const svg::Rect box = svg::BoundingBox(element);
    to_clip = svg::AffineTransform{box.width, 0, 0, box.height, box.x, box.y};
  }
  if (const std::string* transform = clip.GetAttribute("transform")) {
    if (std::optional<svg::AffineTransform> t = svg::ParseTransformList(*transform)) {
      to_clip = to_clip.Multiply(*t);
    }
  }
  const std::optional<std::string> clip_rule = PropertyOf(clip, "clip-rule");
  std::vector<ClipShape> shapes;
  for (const dom::Element* shape = clip.FirstElementChild(); shape;
       shape = shape->NextElementSibling()) {
    if (++drawn > kMaxSvgImageElements) {
      break;
    }
    std::optional<svg::Path> outline = svg::ShapeOutline(*shape);
    if (!outline || Undisplayed(*shape)) {
      continue;
    }
    svg::AffineTransform transform = to_clip;
    if (const std::string* own = shape->GetAttribute("transform")) {
      if (std::optional<svg::AffineTransform> t = svg::ParseTransformList(*own)) {
        transform = transform.Multiply(*t);
      }
    }
    const std::optional<std::string> rule = PropertyOf(*shape, "clip-rule");
    const bool even_odd = (rule ? *rule : clip_rule.value_or("nonzero")) == "evenodd";
    shapes.push_back({std::move(*outline), transform,
                      even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING});
  }
  return shapes;
}

// Narrows cairo's clip to the box around `shapes` (nothing for none): the
// groups a clipped element draws into are then no larger than what its
// clip can keep, so a clip costs what drawing inside it costs.
void ClipToBoundsOf(cairo_t* cr, const std::vector<ClipShape>& shapes) {
  double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
  for (const ClipShape& shape : shapes) {
    if (std::optional<svg::Rect> box = shape.outline.Transformed(shape.transform).Bounds()) {
      min_x = std::min(min_x, box->x);
      min_y = std::min(min_y, box->y);
      max_x = std::max(max_x, box->x + box->width);
      max_y = std::max(max_y, box->y + box->height);
    }
  }
  cairo_new_path(cr);
  if (min_x <= max_x && min_y <= max_y) {
    cairo_rectangle(cr, min_x, min_y, max_x - min_x, max_y - min_y);
  }
  cairo_clip(cr);
}

// The mask of `shapes`, drawn in the element's user space (the current
// one): their union, each filled by its rule. None keeps nothing.
cairo_pattern_t* ClipMask(cairo_t* cr, const std::vector<ClipShape>& shapes) {
  cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
  for (const ClipShape& shape : shapes) {
    cairo_save(cr);
    Apply(cr, shape.transform);
    TracePath(cr, shape.outline);
    cairo_set_fill_rule(cr, shape.rule);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  return cairo_pop_group(cr);
}

// Ends the group an element's opacity or clip-path opened: its content
// through the clip's mask (none: unclipped), at its opacity.
void PaintGroup(cairo_t* cr, const dom::Element& element,
                const std::vector<ClipShape>* clip_shapes) {
  cairo_pattern_t* content = cairo_pop_group(cr);
  if (clip_shapes) {
    cairo_pattern_t* mask = ClipMask(cr, *clip_shapes);
    cairo_push_group(cr);
    cairo_set_source(cr, content);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_pattern_destroy(content);
    content = cairo_pop_group(cr);
  }
  cairo_set_source(cr, content);
  cairo_paint_with_alpha(cr, OpacityOf(element));
  cairo_pattern_destroy(content);
}

// The tree under the root, drawn in order with an explicit stack: an
// entry either opens an element (its transform, its opacity's and clip's
// group, its children after it) or closes one (restoring what it opened).
void PaintTree(cairo_t* cr, const dom::Element& root) {
  struct Entry {
    const dom::Element* element;
    Paint inherited;
    int depth;
    bool closing;
    bool grouped;
    // A clipped element's clip, from its own user space (its closing
    // entry's).
    std::optional<std::vector<ClipShape>> clip_shapes;
  };
  std::vector<Entry> stack;
  const Paint initial;
  stack.push_back({&root, initial, 0, false, false, std::nullopt});
  size_t drawn = 0;
  while (!stack.empty()) {
    Entry entry = std::move(stack.back());
    stack.pop_back();
    if (entry.closing) {
      if (entry.grouped) {
        PaintGroup(cr, *entry.element, entry.clip_shapes ? &*entry.clip_shapes : nullptr);
      }
      cairo_restore(cr);
      continue;
    }
    const dom::Element& element = *entry.element;
    if (++drawn > kMaxSvgImageElements || element.element_namespace() !=
                                              dom::Element::Namespace::kSvg ||
        Undisplayed(element)) {
      continue;
    }
    const bool container = &element == &root || IsSvg(element, "g") || IsSvg(element, "a") ||
                           IsSvg(element, "svg") || IsSvg(element, "switch");
    std::optional<svg::Path> outline = container ? std::nullopt : svg::ShapeOutline(element);
    if (!container && !outline) {
      continue;  // defs, text, paint servers, anything else: not drawn
    }
    const Paint paint = PaintOf(element, entry.inherited);
    cairo_save(cr);
    if (const std::string* transform = element.GetAttribute("transform")) {
      if (std::optional<svg::AffineTransform> t = svg::ParseTransformList(*transform)) {
        Apply(cr, *t);
      }
    }
    std::optional<std::vector<ClipShape>> clip_shapes;
    if (const dom::Element* clip = ClipPathOf(element)) {
      clip_shapes = ClipShapesOf(*clip, element, drawn);
      ClipToBoundsOf(cr, *clip_shapes);
    }
    if (!container) {
      if (clip_shapes) {
        cairo_push_group(cr);
        PaintShape(cr, *outline, paint, 1);
        PaintGroup(cr, element, &*clip_shapes);
      } else {
        PaintShape(cr, *outline, paint, OpacityOf(element));
      }
      cairo_restore(cr);
      continue;
    }
    if (&element != &root && IsSvg(element, "svg")) {
      // A nested svg: at its x and y (its own viewport is not clipped).
      Apply(cr, svg::AffineTransform::Translate(PixelAttribute(element, "x").value_or(0),
                                                PixelAttribute(element, "y").value_or(0)));
    }
    const bool grouped = OpacityOf(element) < 1 || clip_shapes;
    if (grouped) {
      cairo_push_group(cr);
    }
    stack.push_back({&element, paint, entry.depth, true, grouped, std::move(clip_shapes)});
    if (entry.depth + 1 > kMaxSvgImageDepth) {
      continue;
    }
    const auto& children = element.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if ((*it)->IsElement()) {
        stack.push_back({(*it)->AsElement(), paint, entry.depth + 1, false, false, std::nullopt});
      }
    }
  }
}

// From the viewBox to the picture's pixels, as preserveAspectRatio says
// (xMidYMid meet when absent or unreadable).
svg::AffineTransform ViewBoxTransform(const dom::Element& svg, const svg::Rect& box, int width,
                                      int height) {
  double sx = width / box.width, sy = height / box.height;
  std::string align = "xMidYMid";
  bool slice = false;
  if (const std::string* value = svg.GetAttribute("preserveAspectRatio")) {
    std::vector<std::string> words = base::SplitString(*value, " \t\n\r", base::TRIM_WHITESPACE,
                                                       base::SPLIT_WANT_NONEMPTY);
    if (!words.empty() && words[0] == "defer") {
      words.erase(words.begin());
    }
    if (!words.empty()) {
      align = words[0];
      slice = words.size() > 1 && words[1] == "slice";
    }
  }
  if (align == "none") {
    return svg::AffineTransform{sx, 0, 0, sy, -box.x * sx, -box.y * sy};
  }
  const double scale = slice ? std::max(sx, sy) : std::min(sx, sy);
  const double spare_x = width - box.width * scale, spare_y = height - box.height * scale;
  const double ax = align.starts_with("xMin") ? 0 : align.starts_with("xMax") ? 1 : 0.5;
  const double ay = align.ends_with("YMin") ? 0 : align.ends_with("YMax") ? 1 : 0.5;
  return svg::AffineTransform{scale, 0, 0, scale, spare_x * ax - box.x * scale,
                              spare_y * ay - box.y * scale};
}

}  // namespace

bool LooksLikeSvg(std::string_view bytes) {
  size_t at = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (;;) {
    while (at < bytes.size() && IsSpace(bytes[at])) {
      ++at;
    }
    std::string_view rest = bytes.substr(at);
    std::string_view end;
    if (rest.starts_with("<?")) {
      end = "?>";
    } else if (rest.starts_with("<!--")) {
      end = "-->";
    } else if (rest.starts_with("<!")) {
      end = ">";
    } else {
      return rest.starts_with("<svg") && rest.size() > 4 &&
             (IsSpace(rest[4]) || rest[4] == '>' || rest[4] == '/');
    }
    const size_t found = rest.find(end);
    if (found == std::string_view::npos) {
      return false;
    }
    at += found + end.size();
  }
}

std::optional<ImageSize> SvgImageSize(std::string_view bytes) {
  scoped_refptr<dom::Document> document = ParseSvgImage(bytes);
  const dom::Element* svg = document ? RootSvg(*document) : nullptr;
  if (!svg) {
    return std::nullopt;
  }
  std::optional<double> width = PixelAttribute(*svg, "width");
  std::optional<double> height = PixelAttribute(*svg, "height");
  const std::optional<svg::Rect> box = ViewBoxOf(*svg);
  const double ratio = box ? box->width / box->height : 2;
  if (!width && !height) {
    width = 300;
  }
  if (!width) {
    width = *height * ratio;
  }
  if (!height) {
    height = *width / ratio;
  }
  const double w = std::round(*width), h = std::round(*height);
  if (!(w >= 1) || !(h >= 1) || w > kMaxImageSide || h > kMaxImageSide) {
    return std::nullopt;
  }
  return ImageSize{static_cast<uint32_t>(w), static_cast<uint32_t>(h)};
}

std::optional<canvas::Bitmap> RasterizeSvgImage(std::string_view bytes, int width, int height,
                                                int64_t max_pixels) {
  if (width <= 0 || height <= 0 || int64_t{width} * height > max_pixels) {
    return std::nullopt;
  }
  scoped_refptr<dom::Document> document = ParseSvgImage(bytes);
  const dom::Element* svg = document ? RootSvg(*document) : nullptr;
  if (!svg) {
    return std::nullopt;
  }
  canvas::Bitmap out;
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<size_t>(width) * height, 0);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(out.pixels.data()), CAIRO_FORMAT_ARGB32, width, height,
      width * 4);
  cairo_t* cr = cairo_create(surface);
  // The picture's own size: the natural one, scaled to what was asked.
  std::optional<ImageSize> natural = SvgImageSize(bytes);
  if (const std::optional<svg::Rect> box = ViewBoxOf(*svg)) {
    Apply(cr, ViewBoxTransform(*svg, *box, width, height));
  } else if (natural) {
    Apply(cr, svg::AffineTransform::Scale(static_cast<double>(width) / natural->width,
                                          static_cast<double>(height) / natural->height));
  }
  PaintTree(cr, *svg);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace content
