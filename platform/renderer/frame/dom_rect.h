// DOMRectReadOnly and DOMRect (idl/geometry.idl): a rectangle's four
// numbers, and what it derives from them (top, right, bottom and left, NaN
// where a number is). A rectangle may stand for an svg element's viewBox:
// it reads the attribute before each use (0 0 0 0 for one absent or not
// four numbers with a width and height not negative) and, when writable,
// writes all four numbers back after each change; the rectangle holds the
// element while it lives.
//
// The glue (canvas_binding.cc includes it) has checked `this` and
// converted the arguments before any of these run. Lives on the
// renderer's main thread.
#ifndef RENDERER_FRAME_DOM_RECT_H_
#define RENDERER_FRAME_DOM_RECT_H_

#include <jsapi.h>

#include <array>
#include <optional>

class JSObject;
struct JSContext;

namespace dom {
class Element;
}

namespace script {
struct DOMRectInit;
}

namespace content {

struct DomRect;

// A new DOMRect of the current world's interface, or null with an
// exception pending.
JSObject* NewDomRectObject(JSContext* cx, double x, double y, double width, double height);
// The rectangle of `svg`'s viewBox (a DOMRect when `writable`, else a
// DOMRectReadOnly), or null with an exception pending.
enum class RectAccess { kReadOnly, kWritable };
JSObject* NewViewBoxRect(JSContext* cx, dom::Element* svg, RectAccess access);

// A rectangle's four numbers (a viewBox's as its attribute has them now)
// and whether it is a DOMRect; nullopt for another object.
struct RectNumbers {
  std::array<double, 4> numbers{};
  RectAccess access = RectAccess::kReadOnly;
};
std::optional<RectNumbers> RectNumbersOf(JSObject* object);
// A new rectangle of the current world's interface, or null (nothing
// pending where the world has none).
JSObject* NewRectOfNumbers(JSContext* cx, const RectNumbers& rect);

// The glue's.
DomRect* ThisRectReadOnly(JSContext* cx, const JS::CallArgs& args);
DomRect* ThisRect(JSContext* cx, const JS::CallArgs& args);
bool NewDOMRectReadOnly(JSContext* cx, JS::CallArgs& args, double x, double y, double width,
                        double height);
bool NewDOMRect(JSContext* cx, JS::CallArgs& args, double x, double y, double width,
                double height);
bool DOMRectReadOnlyFromRect(JSContext* cx, JS::CallArgs& args, const script::DOMRectInit& other);
bool DOMRectFromRect(JSContext* cx, JS::CallArgs& args, const script::DOMRectInit& other);
double RectX(DomRect* rect);
double RectY(DomRect* rect);
double RectWidth(DomRect* rect);
double RectHeight(DomRect* rect);
double RectTop(DomRect* rect);
double RectRight(DomRect* rect);
double RectBottom(DomRect* rect);
double RectLeft(DomRect* rect);
bool SetRectX(JSContext* cx, JS::CallArgs& args, DomRect* rect, double value);
bool SetRectY(JSContext* cx, JS::CallArgs& args, DomRect* rect, double value);
bool SetRectWidth(JSContext* cx, JS::CallArgs& args, DomRect* rect, double value);
bool SetRectHeight(JSContext* cx, JS::CallArgs& args, DomRect* rect, double value);
bool RectToJson(JSContext* cx, JS::CallArgs& args, DomRect* rect);

}  // namespace content

#endif  // RENDERER_FRAME_DOM_RECT_H_
