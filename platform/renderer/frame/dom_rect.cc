/*
 * Wraps four doubles in a script object and, for an object tied to an svg element, treats the
 * viewBox attribute as the real store and the doubles as a copy. A call begins in ThisRect or
 * ThisRectReadOnly, which check `this` and refresh that copy; the DomRect they return then goes to
 * a getter, a setter or RectToJson, none of which refreshes it again. A setter changes one number
 * and writes all four back, so it relies on the other three being fresh. Constructors, fromRect
 * and the C++ factories all end in NewRect, which hands the DomRect to its object.
 */
#include "renderer/frame/dom_rect.h"

#include <js/Conversions.h>
#include <js/Object.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/element.h"
#include "renderer/frame/canvas_binding.h"
#include "renderer/frame/canvas_dictionaries.h"
#include "renderer/svg/path_data.h"

namespace content {

// Defined outside the unnamed namespace because the header declares it for callers, who hold only
// pointers to it.
struct DomRect {
  // Kept as doubles, unrounded, for a plain rectangle. With `view_box_of` set they are a copy,
  // current only just after ViewBoxNumbers has filled them.
  std::array<double, 4> numbers{};  // x, y, width, height
  // The svg element whose viewBox the numbers are, if any.
  scoped_refptr<dom::Element> view_box_of;
};

namespace {

// Slot 0 holds the rectangle (owned), slot 1 whether it is a DOMRect.
void FreeRect(JS::GCContext*, JSObject* object) {
  // Slot 0 may still be unset if the object dies early; the pointer is then null and the delete
  // does nothing.
  delete JS::GetMaybePtrFromReservedSlot<DomRect>(object, 0);
}
constexpr JSClassOps kRectOps = {nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, FreeRect};
// Foreground finalizing runs FreeRect on the script's own thread, so the element reference a
// DomRect holds is dropped there and not on a collector's helper thread.
constexpr JSClass kRectClass = {
    "DOMRect", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE, &kRectOps};

// --- The viewBox ---------------------------------------------------------------

bool IsSpace(char c) {
  // Spelled out instead of calling isspace, which depends on the locale and also accepts a
  // vertical tab.
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
size_t SkipSpaces(std::string_view text, size_t pos) {
  while (pos < text.size() && IsSpace(text[pos])) {
    ++pos;
  }
  return pos;
}

// A number as a float holds it (Math.fround's rounding, beyond the
// largest float an infinity).
double ToFloat(double value) {
  // Converting a double beyond float's range is undefined in C++, so those values are settled by
  // hand. NaN fails this comparison and passes through the cast below as NaN.
  if (std::fabs(value) > FLT_MAX) {
    const double largest = static_cast<double>(FLT_MAX);
    // Halfway to the next power of two rounds to infinity, as fround does.
    if (std::fabs(value) < largest + std::ldexp(1.0, 103)) {
      return std::copysign(largest, value);
    }
    return std::copysign(HUGE_VAL, value);
  }
  return static_cast<double>(static_cast<float>(value));
}

// Four numbers separated by white space and at most one comma, as floats,
// the whole text and nothing else; the width and height not negative.
std::array<double, 4> ViewBoxNumbers(const dom::Element& svg) {
  // Any failure gives four zeros, not just a zero for the bad number: "0 0 100 -5" reads as 0 0 0
  // 0, the same as an absent attribute.
  const std::string* text = svg.GetAttribute("viewBox");
  if (!text) {
    return {};
  }
  std::vector<double> box;
  size_t pos = SkipSpaces(*text, 0);
  // A fifth number is let in on purpose: it makes the size check below fail, so "0 0 10 10 5" is
  // refused without reading the rest of a long attribute.
  while (pos < text->size() && box.size() < 5) {
    // A comma is passed over only once a number has been read, so one at the start stops
    // ReadNumber and the text is refused. Just one is taken, so "0,,0 10 10" fails too.
    if (!box.empty()) {
      pos = SkipSpaces(*text, pos);
      if (pos < text->size() && (*text)[pos] == ',') {
        pos = SkipSpaces(*text, pos + 1);
      }
    }
    std::optional<double> number = svg::ReadNumber(*text, &pos);
    // Finiteness is tested on the double, before rounding. A number such as 1e39 is finite here
    // and becomes an infinity only in ToFloat.
    if (!number || !std::isfinite(*number)) {
      break;
    }
    box.push_back(ToFloat(*number));
    pos = SkipSpaces(*text, pos);
  }
  // `pos` short of the end means that something other than a number stopped the loop, as in "0 0
  // 10 10px".
  if (box.size() != 4 || pos != text->size() || box[2] < 0 || box[3] < 0) {
    return {};
  }
  return {box[0], box[1], box[2], box[3]};
}

// A float written shortest: the fewest digits that read back as it, in
// the script's own way of writing the number they make.
std::optional<std::string> FloatText(JSContext* cx, double value) {
  // `value` must already be a float's value, since the search compares it with ToFloat's result.
  // For 0.1 it is 0.10000000149011612; one digit prints "0.1", which rounds to the same float, so
  // "0.1" is written.
  double shortest = value;
  if (value != 0 && std::isfinite(value)) {
    for (int digits = 1; digits < 9; ++digits) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
      const double read = std::strtod(buffer, nullptr);
      if (ToFloat(read) == value) {
        shortest = read;
        break;
      }
    }
  }
  // Going through the script's number-to-string gives its spelling, such as "100" where %g with
  // one digit printed "1e+02". Negative zero is made plain zero first.
  JS::RootedValue number(cx, JS::DoubleValue(shortest == 0 ? 0 : shortest));
  JS::RootedString text(cx, JS::ToString(cx, number));
  JS::UniqueChars bytes = text ? JS_EncodeStringToUTF8(cx, text) : nullptr;
  if (!bytes) {
    return std::nullopt;
  }
  return std::string(bytes.get());
}

// After a change: the four numbers back into the attribute.
bool WriteViewBox(JSContext* cx, DomRect* rect) {
  // A plain rectangle has nothing to write back, which counts as success.
  if (!rect->view_box_of) {
    return true;
  }
  // The text is complete before the attribute is touched, so a failed conversion leaves the old
  // viewBox in place. Numbers 0, 0, 0.5 and 50 become "0 0 0.5 50".
  std::string text;
  for (size_t i = 0; i < rect->numbers.size(); ++i) {
    std::optional<std::string> number = FloatText(cx, ToFloat(rect->numbers[i]));
    if (!number) {
      return false;
    }
    text += (i ? " " : "") + *number;
  }
  rect->view_box_of->SetAttribute("viewBox", text);
  return true;
}

// --- Objects -------------------------------------------------------------------

DomRect* RectOf(JSObject* object, bool writable_only) {
  // The class pointer is what identifies a rectangle; an object that merely inherits from the
  // prototype is refused. `writable_only` also turns away a DOMRectReadOnly, which shares the
  // class and differs only in slot 1.
  if (!object || JS::GetClass(object) != &kRectClass ||
      (writable_only && !JS::GetReservedSlot(object, 1).isTrue())) {
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<DomRect>(object, 0);
}

DomRect* ThisRectOf(JSContext* cx, const JS::CallArgs& args, bool writable_only) {
  DomRect* rect = RectOf(args.thisv().isObject() ? &args.thisv().toObject() : nullptr,
                         writable_only);
  if (!rect) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
    return nullptr;
  }
  // A viewBox's numbers are the attribute's now.
  if (rect->view_box_of) {
    // This must come before a setter changes its number: WriteViewBox writes all four, and stale
    // ones would undo what a script had since put in the attribute.
    rect->numbers = ViewBoxNumbers(*rect->view_box_of);
  }
  return rect;
}

JSObject* NewRect(JSContext* cx, JS::HandleObject proto, DomRect rect, RectAccess access) {
  // The object is made first, so a failure here leaves no DomRect to free. Nothing between this
  // and the slots being set can start a collection. The result is unrooted, so callers must store
  // or root it before allocating again.
  JSObject* object = JS_NewObjectWithGivenProto(cx, &kRectClass, proto);
  if (!object) {
    return nullptr;
  }
  JS::SetReservedSlot(object, 0, JS::PrivateValue(new DomRect(std::move(rect))));
  JS::SetReservedSlot(object, 1, JS::BooleanValue(access == RectAccess::kWritable));
  return object;
}

const char* InterfaceName(RectAccess access) {
  return access == RectAccess::kWritable ? "DOMRect" : "DOMRectReadOnly";
}

// The world's prototype of the interface (not one a page put on the
// global), or null with a TypeError.
JSObject* WorldPrototype(JSContext* cx, RectAccess access) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  JSObject* proto = world ? world->InterfacePrototype(InterfaceName(access)) : nullptr;
  if (!proto) {
    script::idl::ThrowTypeError(cx, std::string("The world has no ") + InterfaceName(access) +
                                        " interface.");
  }
  return proto;
}

// The result of a constructor or of fromRect (a subclass's object when
// `new` came through one).
bool ReturnRect(JSContext* cx, JS::CallArgs& args, std::array<double, 4> numbers,
                RectAccess access) {
  JS::RootedObject proto(cx);
  if (!PrototypeFor(cx, args, InterfaceName(access), &proto)) {
    return false;
  }
  JSObject* object = NewRect(cx, proto, DomRect{numbers, nullptr}, access);
  if (!object) {
    return false;
  }
  args.rval().setObject(*object);
  return true;
}

// NaN is tested by name because a bare comparison would give 1 for (NaN, 1), and std::fmin would
// drop the NaN as well.
double Smaller(double a, double b) {
  return std::isnan(a) || std::isnan(b) ? NAN : a < b ? a : b;
}
double Larger(double a, double b) {
  return std::isnan(a) || std::isnan(b) ? NAN : a > b ? a : b;
}

// The number is stored as given and only the written text is rounded. On a viewBox a width of -1
// is written too, and the next read then finds 0 0 0 0. False means the text could not be made.
bool SetNumber(JSContext* cx, DomRect* rect, size_t index, double value) {
  rect->numbers[index] = value;
  return WriteViewBox(cx, rect);
}

}  // namespace

JSObject* NewDomRectObject(JSContext* cx, double x, double y, double width, double height) {
  JS::RootedObject proto(cx, WorldPrototype(cx, RectAccess::kWritable));
  return proto ? NewRect(cx, proto, DomRect{{x, y, width, height}, nullptr}, RectAccess::kWritable)
               : nullptr;
}

// Callers come here without ThisRectOf, so the viewBox is read again here. No exception is set for
// an object of another kind.
std::optional<RectNumbers> RectNumbersOf(JSObject* object) {
  DomRect* rect = RectOf(object, /*writable_only=*/false);
  if (!rect) {
    return std::nullopt;
  }
  if (rect->view_box_of) {
    rect->numbers = ViewBoxNumbers(*rect->view_box_of);
  }
  return RectNumbers{rect->numbers, JS::GetReservedSlot(object, 1).isTrue()
                                        ? RectAccess::kWritable
                                        : RectAccess::kReadOnly};
}

// Looks the prototype up itself because WorldPrototype would throw where the world has none. The
// new rectangle is a plain one: even if the numbers came from a viewBox, changing it leaves the
// attribute alone.
JSObject* NewRectOfNumbers(JSContext* cx, const RectNumbers& rect) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  JS::RootedObject proto(cx, world ? world->InterfacePrototype(InterfaceName(rect.access)) : nullptr);
  return proto ? NewRect(cx, proto, DomRect{rect.numbers, nullptr}, rect.access) : nullptr;
}

// `svg` must not be null: its attribute is read at once, and the rectangle takes a reference to
// it.
JSObject* NewViewBoxRect(JSContext* cx, dom::Element* svg, RectAccess access) {
  JS::RootedObject proto(cx, WorldPrototype(cx, access));
  return proto ? NewRect(cx, proto, DomRect{ViewBoxNumbers(*svg), svg}, access) : nullptr;
}

DomRect* ThisRectReadOnly(JSContext* cx, const JS::CallArgs& args) {
  return ThisRectOf(cx, args, /*writable_only=*/false);
}
DomRect* ThisRect(JSContext* cx, const JS::CallArgs& args) {
  return ThisRectOf(cx, args, /*writable_only=*/true);
}

bool NewDOMRectReadOnly(JSContext* cx, JS::CallArgs& args, double x, double y, double width,
                        double height) {
  return ReturnRect(cx, args, {x, y, width, height}, RectAccess::kReadOnly);
}
bool NewDOMRect(JSContext* cx, JS::CallArgs& args, double x, double y, double width,
                double height) {
  return ReturnRect(cx, args, {x, y, width, height}, RectAccess::kWritable);
}
bool DOMRectReadOnlyFromRect(JSContext* cx, JS::CallArgs& args, const script::DOMRectInit& other) {
  return ReturnRect(cx, args, {other.x, other.y, other.width, other.height},
                    RectAccess::kReadOnly);
}
bool DOMRectFromRect(JSContext* cx, JS::CallArgs& args, const script::DOMRectInit& other) {
  return ReturnRect(cx, args, {other.x, other.y, other.width, other.height},
                    RectAccess::kWritable);
}

double RectX(DomRect* rect) {
  return rect->numbers[0];
}
double RectY(DomRect* rect) {
  return rect->numbers[1];
}
double RectWidth(DomRect* rect) {
  return rect->numbers[2];
}
double RectHeight(DomRect* rect) {
  return rect->numbers[3];
}
// The height may be negative, so the edges are compared, not assumed: y 10 and height -4 give a
// top of 6 and a bottom of 10.
double RectTop(DomRect* rect) {
  return Smaller(rect->numbers[1], rect->numbers[1] + rect->numbers[3]);
}
double RectRight(DomRect* rect) {
  return Larger(rect->numbers[0], rect->numbers[0] + rect->numbers[2]);
}
double RectBottom(DomRect* rect) {
  return Larger(rect->numbers[1], rect->numbers[1] + rect->numbers[3]);
}
double RectLeft(DomRect* rect) {
  return Smaller(rect->numbers[0], rect->numbers[0] + rect->numbers[2]);
}

bool SetRectX(JSContext* cx, JS::CallArgs&, DomRect* rect, double value) {
  return SetNumber(cx, rect, 0, value);
}
bool SetRectY(JSContext* cx, JS::CallArgs&, DomRect* rect, double value) {
  return SetNumber(cx, rect, 1, value);
}
bool SetRectWidth(JSContext* cx, JS::CallArgs&, DomRect* rect, double value) {
  return SetNumber(cx, rect, 2, value);
}
bool SetRectHeight(JSContext* cx, JS::CallArgs&, DomRect* rect, double value) {
  return SetNumber(cx, rect, 3, value);
}

bool RectToJson(JSContext* cx, JS::CallArgs& args, DomRect* rect) {
  // Rooted because defining a property can allocate and so collect. The eight values come from one
  // refresh of `rect`, so the edges agree with the numbers they derive from.
  JS::RootedObject object(cx, JS_NewPlainObject(cx));
  if (!object) {
    return false;
  }
  const std::pair<const char*, double> members[] = {
      {"x", RectX(rect)},         {"y", RectY(rect)},       {"width", RectWidth(rect)},
      {"height", RectHeight(rect)}, {"top", RectTop(rect)},   {"right", RectRight(rect)},
      {"bottom", RectBottom(rect)}, {"left", RectLeft(rect)}};
  JS::RootedValue value(cx);
  for (const auto& [name, number] : members) {
    value = JS::DoubleValue(number);
    if (!JS_DefineProperty(cx, object, name, value, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.rval().setObject(*object);
  return true;
}

}  // namespace content
