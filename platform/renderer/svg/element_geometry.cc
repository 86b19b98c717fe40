#include "renderer/svg/element_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "renderer/dom/element.h"
#include "renderer/svg/path_data.h"

namespace svg {
namespace {

constexpr double kDefaultFontSize = 16;
constexpr double kDefaultViewportWidth = 300;
constexpr double kDefaultViewportHeight = 150;

bool IsSvg(const dom::Element& element, std::string_view tag) {
  return element.element_namespace() == dom::Element::Namespace::kSvg && element.HasTag(tag);
}

bool IsSvgElement(const dom::Element* element) {
  return element && element->element_namespace() == dom::Element::Namespace::kSvg;
}

// The nearest <svg> above `element`, or null.
const dom::Element* NearestViewport(const dom::Element& element) {
  for (const dom::Element* up = element.ParentElement(); IsSvgElement(up); up = up->ParentElement()) {
    if (up->HasTag("svg")) {
      return up;
    }
  }
  return nullptr;
}

enum class Axis { kX, kY, kDiagonal };

double ViewportSize(const dom::Element& element, Axis axis);

// A length attribute in user units: a number with px or no unit, an
// absolute CSS unit, em (of the default font size) or a percentage of the
// nearest viewport's size on `axis`. None when absent or unparsable.
std::optional<double> LengthAttribute(const dom::Element& element, std::string_view name,
                                      Axis axis) {
  const std::string* text = element.GetAttribute(name);
  if (!text) {
    return std::nullopt;
  }
  const std::string_view trimmed = base::TrimWhitespaceASCII(*text, base::TRIM_ALL);
  size_t pos = 0;
  std::optional<double> number = ReadNumber(trimmed, &pos);
  if (!number) {
    return std::nullopt;
  }
  const std::string unit = base::ToLowerASCII(trimmed.substr(pos));
  if (unit.empty() || unit == "px") {
    return number;
  }
  if (unit == "%") {
    return *number / 100 * ViewportSize(element, axis);
  }
  static constexpr std::pair<std::string_view, double> kUnits[] = {
      {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"pt", 96.0 / 72},
      {"pc", 16}, {"em", kDefaultFontSize}, {"rem", kDefaultFontSize}};
  for (const auto& [name_of_unit, factor] : kUnits) {
    if (unit == name_of_unit) {
      return *number * factor;
    }
  }
  return std::nullopt;
}

// The nearest viewport's width, height or normalised diagonal, for
// percentages: its width and height attributes when they are plain
// lengths.
double ViewportSize(const dom::Element& element, Axis axis) {
  const dom::Element* viewport = NearestViewport(element);
  auto plain = [viewport](std::string_view name, double fallback) {
    if (!viewport) {
      return fallback;
    }
    const std::string* text = viewport->GetAttribute(name);
    if (!text) {
      return fallback;
    }
    size_t pos = 0;
    const std::string_view trimmed = base::TrimWhitespaceASCII(*text, base::TRIM_ALL);
    std::optional<double> number = ReadNumber(trimmed, &pos);
    const std::string_view unit = trimmed.substr(pos);
    return number && *number >= 0 && (unit.empty() || unit == "px") ? *number : fallback;
  };
  const double width = plain("width", kDefaultViewportWidth);
  const double height = plain("height", kDefaultViewportHeight);
  switch (axis) {
    case Axis::kX:
      return width;
    case Axis::kY:
      return height;
    case Axis::kDiagonal:
      return std::sqrt((width * width + height * height) / 2);
  }
  return width;
}

double Length(const dom::Element& element, std::string_view name, Axis axis) {
  return LengthAttribute(element, name, axis).value_or(0);
}

// A circle's or an ellipse's radii (an ellipse's missing one is the
// other's, as SVG's auto has it).
std::pair<double, double> RadiiOf(const dom::Element& element) {
  if (element.HasTag("circle")) {
    const double r = Length(element, "r", Axis::kDiagonal);
    return {r, r};
  }
  std::optional<double> x = LengthAttribute(element, "rx", Axis::kX);
  std::optional<double> y = LengthAttribute(element, "ry", Axis::kY);
  return {x.value_or(y.value_or(0)), y.value_or(x.value_or(0))};
}

// The transform an element's content is drawn through into its parent's
// user space: an <svg>'s viewport (where it is placed and its viewBox),
// anyone else's transform attribute (none when it does not parse).
AffineTransform ViewportTransform(const dom::Element& svg);

AffineTransform OwnTransform(const dom::Element& element) {
  if (IsSvg(element, "svg")) {
    return ViewportTransform(element);
  }
  const std::string* text = element.GetAttribute("transform");
  if (!text) {
    return AffineTransform();
  }
  return ParseTransformList(*text).value_or(AffineTransform());
}

AffineTransform ViewportTransform(const dom::Element& svg) {
  // 1. An inner <svg> is placed at its x and y.
  AffineTransform placed;
  if (NearestViewport(svg)) {
    placed = AffineTransform::Translate(Length(svg, "x", Axis::kX), Length(svg, "y", Axis::kY));
  }
  // 2. The viewBox fitted into the width and height as preserveAspectRatio
  // says (xMidYMid meet unless told), when all of them are known.
  const std::string* view_box_text = svg.GetAttribute("viewBox");
  if (!view_box_text) {
    return placed;
  }
  const std::vector<double> box = ParseNumberList(*view_box_text);
  if (box.size() != 4 || box[2] <= 0 || box[3] <= 0) {
    return placed;
  }
  const double width = LengthAttribute(svg, "width", Axis::kX).value_or(box[2]);
  const double height = LengthAttribute(svg, "height", Axis::kY).value_or(box[3]);
  double sx = width / box[2], sy = height / box[3];
  std::string_view align = "xMidYMid";
  bool slice = false;
  if (const std::string* aspect = svg.GetAttribute("preserveAspectRatio")) {
    std::vector<std::string_view> words = base::SplitStringPiece(
        *aspect, " \t\n\r", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    if (!words.empty()) {
      align = words[0];
      slice = words.size() > 1 && words[1] == "slice";
    }
  }
  if (align == "none") {
    return placed.Multiply(AffineTransform{sx, 0, 0, sy, -box[0] * sx, -box[1] * sy});
  }
  const double scale = slice ? std::max(sx, sy) : std::min(sx, sy);
  double tx = -box[0] * scale, ty = -box[1] * scale;
  const double spare_x = width - box[2] * scale, spare_y = height - box[3] * scale;
  if (align.size() == 8) {
    const std::string_view x = align.substr(1, 3), y = align.substr(5, 3);
    tx += x == "Mid" ? spare_x / 2 : x == "Max" ? spare_x : 0;
    ty += y == "Mid" ? spare_y / 2 : y == "Max" ? spare_y : 0;
  }
  return placed.Multiply(AffineTransform{scale, 0, 0, scale, tx, ty});
}

bool IsContainer(const dom::Element& element) {
  return IsSvg(element, "g") || IsSvg(element, "svg") || IsSvg(element, "a") ||
         IsSvg(element, "switch");
}

bool IsHidden(const dom::Element& element) {
  const std::string* display = element.GetAttribute("display");
  return display && base::TrimWhitespaceASCII(*display, base::TRIM_ALL) == "none";
}

// The font size a text is set in: its own or the nearest ancestor's
// font-size attribute, else the default.
double FontSize(const dom::Element& element) {
  for (const dom::Element* up = &element; IsSvgElement(up); up = up->ParentElement()) {
    if (std::optional<double> size = LengthAttribute(*up, "font-size", Axis::kY)) {
      return *size;
    }
  }
  return kDefaultFontSize;
}

// A text's box without a font engine: each character 0.6 of the font size
// wide (about the average advance of a sans-serif face), the line one
// font size high with its baseline 0.8 of it down, moved by text-anchor.
// Pages use it to size labels; an estimate is all they can get without
// layout.
Rect TextBounds(const dom::Element& text) {
  const double size = FontSize(text);
  const std::vector<double> xs = ParseNumberList(text.GetAttribute("x") ? *text.GetAttribute("x") : "");
  const std::vector<double> ys = ParseNumberList(text.GetAttribute("y") ? *text.GetAttribute("y") : "");
  const double width = TextAdvance(text);
  double x = xs.empty() ? 0 : xs[0];
  if (const std::string* anchor = text.GetAttribute("text-anchor")) {
    x -= *anchor == "middle" ? width / 2 : *anchor == "end" ? width : 0;
  }
  return {x, (ys.empty() ? 0 : ys[0]) - 0.8 * size, width, size};
}

}  // namespace

size_t TextCharacterCount(const dom::Element& element) {
  return base::UTF8ToUTF16(element.TextContent()).size();
}

double TextAdvance(const dom::Element& element) {
  size_t code_points = 0;
  for (unsigned char c : element.TextContent()) {
    code_points += (c & 0xC0) != 0x80;  // UTF-8 lead bytes
  }
  return 0.6 * FontSize(element) * code_points;
}

std::optional<Path> ShapeOutline(const dom::Element& element) {
  if (element.element_namespace() != dom::Element::Namespace::kSvg) {
    return std::nullopt;
  }
  Path path;
  if (element.HasTag("path")) {
    const std::string* d = element.GetAttribute("d");
    return d ? Path::FromPathData(ParsePathData(*d).segments) : path;
  }
  if (element.HasTag("rect")) {
    const double x = Length(element, "x", Axis::kX), y = Length(element, "y", Axis::kY);
    const double width = std::max(0.0, Length(element, "width", Axis::kX));
    const double height = std::max(0.0, Length(element, "height", Axis::kY));
    // rx and ry: each the other when absent, at most half the side.
    std::optional<double> rx = LengthAttribute(element, "rx", Axis::kX);
    std::optional<double> ry = LengthAttribute(element, "ry", Axis::kY);
    if (rx && *rx < 0) {
      rx.reset();
    }
    if (ry && *ry < 0) {
      ry.reset();
    }
    const double radius_x = std::min(rx.value_or(ry.value_or(0)), width / 2);
    const double radius_y = std::min(ry.value_or(rx.value_or(0)), height / 2);
    if (radius_x > 0 && radius_y > 0) {
      const Point corner{radius_x, radius_y};
      const Point radii[4] = {corner, corner, corner, corner};
      path.AddRoundRect({x, y, width, height}, radii);
    } else {
      path.AddRect({x, y, width, height});
    }
    return path;
  }
  if (element.HasTag("circle") || element.HasTag("ellipse")) {
    const Point center{Length(element, "cx", Axis::kX), Length(element, "cy", Axis::kY)};
    const auto [rx, ry] = RadiiOf(element);
    if (rx <= 0 || ry <= 0) {
      return path;
    }
    // From the rightmost point, the positive way round (as SVG starts
    // them, which getPointAtLength shows).
    path.Ellipse(center, rx, ry, 0, 0, 2 * std::numbers::pi, false);
    path.Close();
    return path;
  }
  if (element.HasTag("line")) {
    path.MoveTo({Length(element, "x1", Axis::kX), Length(element, "y1", Axis::kY)});
    path.LineTo({Length(element, "x2", Axis::kX), Length(element, "y2", Axis::kY)});
    return path;
  }
  if (element.HasTag("polyline") || element.HasTag("polygon")) {
    const std::string* points = element.GetAttribute("points");
    const std::vector<double> numbers = ParseNumberList(points ? *points : "");
    // Pairs; an odd last number is dropped.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
      if (i == 0) {
        path.MoveTo({numbers[0], numbers[1]});
      } else {
        path.LineTo({numbers[i], numbers[i + 1]});
      }
    }
    if (element.HasTag("polygon") && !path.empty()) {
      path.Close();
    }
    return path;
  }
  return std::nullopt;
}

Rect BoundingBox(const dom::Element& root) {
  double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
  auto include = [&](const std::optional<Rect>& r) {
    if (!r) {
      return;
    }
    min_x = std::min(min_x, r->x);
    min_y = std::min(min_y, r->y);
    max_x = std::max(max_x, r->x + r->width);
    max_y = std::max(max_y, r->y + r->height);
  };
  // Each element with the transform from its user space to the root's
  // (the root's own transform is not its box's).
  std::vector<std::pair<const dom::Element*, AffineTransform>> stack = {{&root, {}}};
  while (!stack.empty()) {
    auto [element, transform] = stack.back();
    stack.pop_back();
    if (element->element_namespace() != dom::Element::Namespace::kSvg ||
        (element != &root && IsHidden(*element))) {
      continue;
    }
    if (std::optional<Path> outline = ShapeOutline(*element)) {
      include(outline->Transformed(transform).Bounds());
    } else if (element->HasTag("text")) {
      Path box;
      box.AddRect(TextBounds(*element));
      include(box.Transformed(transform).Bounds());
    } else if (element->HasTag("foreignObject") || element->HasTag("image")) {
      // Its viewport: x, y, width and height (an empty one draws nothing).
      const double width = Length(*element, "width", Axis::kX);
      const double height = Length(*element, "height", Axis::kY);
      if (width > 0 && height > 0) {
        Path box;
        box.AddRect({Length(*element, "x", Axis::kX), Length(*element, "y", Axis::kY), width, height});
        include(box.Transformed(transform).Bounds());
      }
    } else if (IsContainer(*element)) {
      for (const dom::Element* child = element->FirstElementChild(); child;
           child = child->NextElementSibling()) {
        stack.push_back({child, transform.Multiply(OwnTransform(*child))});
      }
    }
  }
  if (min_x > max_x) {
    return Rect();
  }
  return {min_x, min_y, max_x - min_x, max_y - min_y};
}

AffineTransform CurrentTransform(const dom::Element& element, CtmReach reach) {
  AffineTransform ctm = OwnTransform(element);
  for (const dom::Element* up = element.ParentElement(); IsSvgElement(up); up = up->ParentElement()) {
    ctm = OwnTransform(*up).Multiply(ctm);
    if (reach == CtmReach::kToNearestViewport && up->HasTag("svg")) {
      break;
    }
  }
  return ctm;
}

double StrokeWidth(const dom::Element& element) {
  for (const dom::Element* up = &element; IsSvgElement(up); up = up->ParentElement()) {
    if (std::optional<double> width = LengthAttribute(*up, "stroke-width", Axis::kDiagonal)) {
      return std::max(0.0, *width);
    }
  }
  return 1;
}

double TotalLength(const dom::Element& element) {
  if (element.HasTag("circle") || element.HasTag("ellipse")) {
    const auto [rx, ry] = RadiiOf(element);
    if (rx <= 0 || ry <= 0) {
      return 0;
    }
    if (rx == ry) {
      return 2 * std::numbers::pi * rx;
    }
    // Ramanujan's second approximation: within 1e-9 of the perimeter for
    // any but the flattest ellipses, far closer than curves flattened.
    const double h = (rx - ry) * (rx - ry) / ((rx + ry) * (rx + ry));
    return std::numbers::pi * (rx + ry) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
  }
  std::optional<Path> outline = ShapeOutline(element);
  return outline ? outline->Length() : 0;
}

}  // namespace svg
