#include "renderer/frame/element_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <js/Array.h>

#include "base/strings/string_number_conversions.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/shadow_tree.h"
#include "renderer/frame/document_scroll.h"
#include "renderer/frame/dom_rect.h"
#include "renderer/frame/fonts_binding.h"
#include "renderer/frame/frame_window.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/screen_binding.h"
#include "renderer/frame/web_api_dictionaries.h"
#include "renderer/svg/element_geometry.h"

namespace content {
namespace {

enum class Edge { kWidth, kHeight };
enum class Box { kBorder, kClient };

// The box's `edge` in whole CSS pixels (halves round up, as the engine's
// Math.round does); 0 when the element has no box.
std::optional<ElementBox> BoxOf(JSContext* cx, const dom::Element& element) {
  RenderFrame* frame = FrameOfCurrentWorld(cx);
  if (!frame) {
    // A world without a frame draws nothing: no box.
    JS_ClearPendingException(cx);
    return std::nullopt;
  }
  // A box read is a style change event, as a computed style's read is.
  if (script::DomWorld* world = script::DomWorld::FromCurrentRealm(cx)) {
    world->FlushStyleChanges();
  }
  return ElementBoxOf(frame, element);
}

int BoxEdge(JSContext* cx, const dom::Element& element, Box which, Edge edge) {
  std::optional<ElementBox> box = BoxOf(cx, element);
  if (!box) {
    return 0;
  }
  const canvas::TextRunSize& size = which == Box::kBorder ? box->border : box->client;
  const double value = edge == Edge::kWidth ? size.width : size.height;
  return std::isfinite(value) ? static_cast<int>(std::floor(value + 0.5)) : 0;
}

bool ReturnEdge(JSContext* cx, JS::CallArgs& args, const dom::Element* element, Box which,
                Edge edge) {
  args.rval().setInt32(BoxEdge(cx, *element, which, edge));
  return true;
}

// An element inside an <svg> has no box of its own: its client rectangle
// is its bounding box taken to the page through the transforms above it
// (the outermost <svg> at the origin, as the rest of the geometry has it),
// the rectangle around the box's four corners there. None for the
// outermost <svg> itself (its box is a replaced element's), for what is
// not displayed, and for what draws nothing.
std::optional<svg::Rect> SvgClientRectOf(const dom::Element& element) {
  const dom::Element* parent = element.ParentElement();
  const dom::Document* document = element.document();
  if (element.element_namespace() != dom::Element::Namespace::kSvg || !parent ||
      parent->element_namespace() != dom::Element::Namespace::kSvg || !document ||
      document->HasNoBox(element)) {
    return std::nullopt;
  }
  const svg::Rect box = svg::BoundingBox(element);
  if (box.x == 0 && box.y == 0 && box.width == 0 && box.height == 0) {
    return std::nullopt;
  }
  const svg::AffineTransform to_page = svg::CurrentTransform(element, svg::CtmReach::kToScreen);
  const svg::Point corners[] = {to_page.Apply({box.x, box.y}),
                                to_page.Apply({box.x + box.width, box.y}),
                                to_page.Apply({box.x, box.y + box.height}),
                                to_page.Apply({box.x + box.width, box.y + box.height})};
  double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const svg::Point& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) ||
      !std::isfinite(bottom)) {
    return std::nullopt;
  }
  return svg::Rect{left, top, right - left, bottom - top};
}

bool ReturnZero(JS::CallArgs& args) {
  args.rval().setInt32(0);
  return true;
}

}  // namespace

bool ElementGetClientRects(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  std::optional<ElementBox> box = BoxOf(cx, *element);
  const std::optional<svg::Rect> svg_rect = box ? std::nullopt : SvgClientRectOf(*element);
  JS::RootedObject rects(cx, JS::NewArrayObject(cx, 0));
  if (!rects) {
    return false;
  }
  if (box || svg_rect) {
    JS::RootedValue rect(cx);
    JSObject* made =
        svg_rect ? NewDomRectObject(cx, svg_rect->x, svg_rect->y, svg_rect->width, svg_rect->height)
                 : NewDomRectObject(cx, 0, 0, box->border.width, box->border.height);
    if (!made) {
      return false;
    }
    rect.setObject(*made);
    if (!JS_DefineElement(cx, rects, 0, rect, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.rval().setObject(*rects);
  return true;
}

bool ElementGetBoundingClientRect(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  std::optional<ElementBox> box = BoxOf(cx, *element);
  const std::optional<svg::Rect> svg_rect = box ? std::nullopt : SvgClientRectOf(*element);
  JSObject* rect =
      box        ? NewDomRectObject(cx, 0, 0, box->border.width, box->border.height)
      : svg_rect ? NewDomRectObject(cx, svg_rect->x, svg_rect->y, svg_rect->width, svg_rect->height)
                 : NewDomRectObject(cx, 0, 0, 0, 0);
  if (!rect) {
    return false;
  }
  args.rval().setObject(*rect);
  return true;
}

bool ElementCheckVisibility(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                            const script::CheckVisibilityOptions& options) {
  args.rval().setBoolean(false);
  RenderFrame* frame = FrameOfCurrentWorld(cx);
  if (!frame) {
    JS_ClearPendingException(cx);
    return true;
  }
  if (script::DomWorld* world = script::DomWorld::FromCurrentRealm(cx)) {
    world->FlushStyleChanges();
  }
  // 1. Without a box, not visible.
  const dom::Document* document = element->document();
  if (!document || document != frame->document() || document->HasNoBox(*element) ||
      document->Compute(*element, "display").value == "contents") {
    return true;
  }
  const bool check_opacity = options.checkOpacity || options.opacityProperty;
  const bool check_visibility = options.checkVisibilityCSS || options.visibilityProperty;
  // 4. Its own visibility (inherited, so an ancestor's shows in it).
  if (check_visibility && document->ResolvedValue(*element, "visibility") != "visible") {
    return true;
  }
  // 2. and 3. Up the rendered tree: content-visibility: hidden on an
  // ancestor, an opacity of 0 on it or an ancestor.
  for (const dom::Element* at = element; at;) {
    if (at != element && document->ResolvedValue(*at, "content-visibility") == "hidden") {
      return true;
    }
    if (check_opacity) {
      double opacity = 1;
      if (base::StringToDouble(document->ResolvedValue(*at, "opacity"), &opacity) &&
          opacity == 0) {
        return true;
      }
    }
    const dom::Element* up = dom::AssignedSlotOf(at);
    if (!up) {
      up = at->ParentElement();
    }
    if (!up) {
      up = dom::ShadowHostOf(at->parent());
    }
    at = up;
  }
  args.rval().setBoolean(true);
  return true;
}

bool ElementClientTop(JSContext*, JS::CallArgs& args, dom::Element*) {
  return ReturnZero(args);
}

bool ElementClientLeft(JSContext*, JS::CallArgs& args, dom::Element*) {
  return ReturnZero(args);
}

// The scrolling element's client box is the viewport (no scroll bar is
// drawn): pages take the viewport's size from the root's clientWidth and
// clientHeight, and the scroll bar's width from innerWidth less it.
bool ElementClientWidth(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  if (IsViewportElement(cx, element)) {
    args.rval().setInt32(kViewportWidth);
    return true;
  }
  return ReturnEdge(cx, args, element, Box::kClient, Edge::kWidth);
}

bool ElementClientHeight(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  if (IsViewportElement(cx, element)) {
    args.rval().setInt32(kViewportHeight);
    return true;
  }
  return ReturnEdge(cx, args, element, Box::kClient, Edge::kHeight);
}

bool HTMLElementOffsetParent(JSContext*, JS::CallArgs& args, dom::Element*) {
  args.rval().setNull();
  return true;
}

bool HTMLElementOffsetTop(JSContext*, JS::CallArgs& args, dom::Element*) {
  return ReturnZero(args);
}

bool HTMLElementOffsetLeft(JSContext*, JS::CallArgs& args, dom::Element*) {
  return ReturnZero(args);
}

bool HTMLElementOffsetWidth(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  return ReturnEdge(cx, args, element, Box::kBorder, Edge::kWidth);
}

bool HTMLElementOffsetHeight(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  return ReturnEdge(cx, args, element, Box::kBorder, Edge::kHeight);
}

}  // namespace content
