#include "renderer/frame/element_geometry.h"

#include <cmath>
#include <optional>

#include <js/Array.h>

#include "renderer/dom/element.h"
#include "renderer/frame/document_scroll.h"
#include "renderer/frame/dom_rect.h"
#include "renderer/frame/fonts_binding.h"
#include "renderer/frame/frame_window.h"
#include "renderer/frame/screen_binding.h"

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

bool ReturnZero(JS::CallArgs& args) {
  args.rval().setInt32(0);
  return true;
}

}  // namespace

bool ElementGetClientRects(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  std::optional<ElementBox> box = BoxOf(cx, *element);
  JS::RootedObject rects(cx, JS::NewArrayObject(cx, 0));
  if (!rects) {
    return false;
  }
  if (box) {
    JS::RootedValue rect(cx);
    JSObject* made = NewDomRectObject(cx, 0, 0, box->border.width, box->border.height);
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
  JSObject* rect = box ? NewDomRectObject(cx, 0, 0, box->border.width, box->border.height)
                       : NewDomRectObject(cx, 0, 0, 0, 0);
  if (!rect) {
    return false;
  }
  args.rval().setObject(*rect);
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
