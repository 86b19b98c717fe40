/*
 * Answers script's geometry questions about SVG elements by calling the svg:: geometry functions
 * and handing the result back through args.rval(). Rects, points and matrices travel as plain
 * numbers through ReturnMade to a script factory, so those members can fail when the factory call
 * does; lengths, counts and hit tests are set as primitives and return true. The hit tests and the
 * point lookup start from OutlineOf, so an element without an outline is treated as an empty path.
 */
#include "renderer/bindings/svg_bindings.h"

#include <js/ValueArray.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

#include "renderer/bindings/generated_glue.h"
#include "renderer/dom/element.h"
#include "renderer/svg/element_geometry.h"
#include "renderer/svg/path.h"

namespace script {
namespace {

// A new object of the world's factory `key` (an SVGSVGElement member of
// svg_types.js) made from `numbers`.
bool ReturnMade(JSContext* cx, JS::CallArgs& args, const char* key,
                std::initializer_list<double> numbers) {
  JS::RootedValueVector values(cx);
  for (double number : numbers) {
    // A failed append means the vector could not grow, so the call stops before the factory sees a
    // shortened list.
    if (!values.append(JS::NumberValue(number))) {
      return false;
    }
  }
  return CallScriptImplementation(cx, args, key, values);
}

bool ReturnMatrix(JSContext* cx, JS::CallArgs& args, const svg::AffineTransform& m) {
  // The factory receives the six numbers by position, so their order here has to match its
  // parameters.
  return ReturnMade(cx, args, "SVGSVGElement.createSVGMatrix", {m.a, m.b, m.c, m.d, m.e, m.f});
}

// The outline of a geometry element; a <path> without d has an empty one.
svg::Path OutlineOf(const dom::Element& element) {
  return svg::ShapeOutline(element).value_or(svg::Path());
}

// The nearest fill-rule attribute wins, starting with the element itself: a <path> without one
// inside <g fill-rule="evenodd"> is tested as even-odd. A value other than "evenodd" ends the walk
// as nonzero, and so does reaching an ancestor outside the SVG namespace.
svg::FillRule FillRuleOf(const dom::Element& element) {
  for (const dom::Element* up = &element;
       up && up->element_namespace() == dom::Element::Namespace::kSvg; up = up->ParentElement()) {
    if (const std::string* rule = up->GetAttribute("fill-rule")) {
      return *rule == "evenodd" ? svg::FillRule::kEvenOdd : svg::FillRule::kNonZero;
    }
  }
  return svg::FillRule::kNonZero;
}

}  // namespace

bool SvgGetBBox(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                const SVGBoundingBoxOptions&) {
  const svg::Rect box = svg::BoundingBox(*element);
  return ReturnMade(cx, args, "SVGSVGElement.createSVGRect", {box.x, box.y, box.width, box.height});
}

bool SvgGetCtm(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  return ReturnMatrix(cx, args,
                      svg::CurrentTransform(*element, svg::CtmReach::kToNearestViewport));
}

bool SvgGetScreenCtm(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  return ReturnMatrix(cx, args, svg::CurrentTransform(*element, svg::CtmReach::kToScreen));
}

bool SvgIsPointInFill(JSContext*, JS::CallArgs& args, dom::Element* element,
                      const DOMPointInit& point) {
  args.rval().setBoolean(OutlineOf(*element).FillContains({point.x, point.y}, FillRuleOf(*element)));
  return true;
}

bool SvgIsPointInStroke(JSContext*, JS::CallArgs& args, dom::Element* element,
                        const DOMPointInit& point) {
  args.rval().setBoolean(
      OutlineOf(*element).StrokeContains({point.x, point.y}, svg::StrokeWidth(*element)));
  return true;
}

bool SvgGetTotalLength(JSContext*, JS::CallArgs& args, dom::Element* element) {
  // Narrowed to float before it becomes a JS number, so a length of 0.1 reads as
  // 0.10000000149011612.
  args.rval().setNumber(static_cast<float>(svg::TotalLength(*element)));
  return true;
}

bool SvgGetPointAtLength(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                         float distance) {
  // An empty outline answers the origin.
  const svg::Point p = OutlineOf(*element).PointAtLength(distance).value_or(svg::Point());
  return ReturnMade(cx, args, "SVGSVGElement.createSVGPoint", {p.x, p.y});
}

bool SvgGetNumberOfChars(JSContext*, JS::CallArgs& args, dom::Element* element) {
  // Returned as a long: a text of more units than a long holds counts its most.
  const size_t count = svg::TextCharacterCount(*element);
  args.rval().setNumber(static_cast<double>(std::min<size_t>(count, INT32_MAX)));
  return true;
}

bool SvgGetComputedTextLength(JSContext*, JS::CallArgs& args, dom::Element* element) {
  args.rval().setNumber(static_cast<float>(svg::TextAdvance(*element)));
  return true;
}

}  // namespace script
