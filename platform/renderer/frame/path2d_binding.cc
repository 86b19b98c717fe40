/*
 * Backs script's Path2D objects with an svg::Path that each object owns through its reserved slot.
 * ConstructPath2D makes the pair from another path, from path data or empty, and the drawing
 * methods then get the unwrapped path as `self`. They check their numbers, where a non-finite one
 * means quietly doing nothing, and hand the change to Grow, which tests the segment limit before
 * the path is touched and charges new memory to the object. The collector ends it all in
 * FinalizePath2D, so a pointer from UnwrapPath2D is good only while its object lives.
 */
#include "renderer/frame/path2d_binding.h"

#include <js/Array.h>
#include <js/MemoryFunctions.h>
#include <js/Object.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/canvas_binding.h"
#include "renderer/svg/path.h"
#include "renderer/svg/path_data.h"

namespace content {
namespace {

constexpr char kWhat[] = "on 'Path2D'";

// Slot 0: the path (owned, freed with the object).
void FinalizePath2D(JS::GCContext* gcx, JSObject* object);
// The hooks are positional and the seventh is the finalizer. There is no trace hook, as the slot
// holds a plain C++ pointer and no reference to a script object.
constexpr JSClassOps kPath2DOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, FinalizePath2D, nullptr, nullptr, nullptr};
// The address of this class is also the type check: UnwrapPath2D compares against it, so a path
// object must be created with exactly this constant. Foreground finalization keeps the deletion of
// the path on the main thread.
constexpr JSClass kPath2DClass = {
    "Path2D", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kPath2DOps};

// Counts capacity, not size, because that is what the vector has allocated. Adding and removing
// associated memory must both use this measure, or the collector's total for the object drifts.
size_t BytesOf(const svg::Path& path) {
  return path.segments().capacity() * sizeof(svg::Path::Segment);
}

// The collector learns of the path's memory as it grows.
class MemoryCount {
 public:
  // Takes the size before the change, so it must be constructed before the path is modified and
  // destroyed after. Both pointers are borrowed.
  MemoryCount(JSObject* object, svg::Path* path)
      : object_(object), path_(path), before_(BytesOf(*path)) {}
  ~MemoryCount() {
    const size_t after = BytesOf(*path_);
    // Often nothing is reported, as a new segment may fit the spare capacity. If capacity goes
    // from 4 to 8 segments, the size of 4 segments is added.
    if (after > before_) {
      JS::AddAssociatedMemory(object_, after - before_, JS::MemoryUse::Embedding1);
    }
  }

 private:
  JSObject* object_;
  svg::Path* path_;
  size_t before_;
};

// Runs when the collector frees the object. The slot is still empty if the object died before
// ConstructPath2D filled it, and then there is nothing to free or uncount.
void FinalizePath2D(JS::GCContext* gcx, JSObject* object) {
  auto* path = JS::GetMaybePtrFromReservedSlot<svg::Path>(object, 0);
  if (!path) {
    return;
  }
  // Must come before the delete, since the size is read from the path. It takes back the
  // constructor's amount plus the growth reported by MemoryCount.
  JS::RemoveAssociatedMemory(object, BytesOf(*path), JS::MemoryUse::Embedding1);
  delete path;
}

bool Finite(std::initializer_list<double> values) {
  for (double value : values) {
    if (!std::isfinite(value)) {
      return false;
    }
  }
  return true;
}

// Whether `more` segments fit; a QuotaExceededError thrown when not.
bool Room(JSContext* cx, const svg::Path& path, size_t more, const char* method) {
  // Filling the path exactly to the limit is allowed. One segment below it, `more` of 1 passes and
  // `more` of 2 throws.
  if (path.segments().size() + more <= kMaxPath2DSegments) {
    return true;
  }
  script::idl::ThrowDomException(
      cx, script::idl::DomExceptionName::kQuotaExceededError,
      std::string("Failed to execute '") + method + "' " + kWhat + ": The path holds more than " +
          std::to_string(kMaxPath2DSegments) + " segments.");
  return false;
}

bool RefuseNegativeRadius(JSContext* cx, const char* method, double radius) {
  return script::idl::ThrowDomException(
      cx, script::idl::DomExceptionName::kIndexSizeError,
      std::string("Failed to execute '") + method + "' " + kWhat + ": The radius provided (" +
          std::to_string(radius) + ") is negative.");
}

// Requires `this` to be an object, which ThisPath2D has established for a path it returned.
JSObject* ThisObject(const JS::CallArgs& args) {
  return &args.thisv().toObject();
}

// Every method's common steps: room for `more` segments (a few for any
// one call), then the change, counted as the object's memory.
template <typename Change>
bool Grow(JSContext* cx, const JS::CallArgs& args, svg::Path* self, const char* method,
          size_t more, Change&& change) {
  // Checked before the change, so a refused call leaves the path as it was. Nothing is checked
  // afterwards: `more` must cover what `change` can add, or the path could pass the limit. `self`
  // must be the path of `this`, as the memory is charged to that object.
  if (!Room(cx, *self, more, method)) {
    return false;
  }
  MemoryCount count(ThisObject(args), self);
  change();
  return true;
}

// One roundRect() radius: a number (both radii) or a DOMPointInit (x and
// y). None, with the exception thrown, when it is neither or negative.
std::optional<svg::Point> CornerRadius(JSContext* cx, JS::HandleValue value) {
  constexpr char kMethod[] = "Failed to execute 'roundRect' on 'Path2D'";
  svg::Point radius;
  if (value.isObject()) {
    script::DOMPointInit point(cx);
    if (!script::ConvertDOMPointInit(cx, value, kMethod, &point)) {
      return std::nullopt;
    }
    radius = {point.x, point.y};
  } else {
    double number = 0;
    if (!JS::ToNumber(cx, value, &number)) {
      return std::nullopt;
    }
    radius = {number, number};
  }
  // Tested before the sign, so {-5, NaN} is ignored and doesn't throw. The NaN point is a marker
  // distinct from nullopt, which means an exception is pending; the caller goes on converting the
  // remaining radii before it gives up.
  if (!Finite({radius.x, radius.y})) {
    // Ignored as the other numbers are: the caller draws nothing.
    return svg::Point{NAN, NAN};
  }
  if (radius.x < 0 || radius.y < 0) {
    script::idl::ThrowRangeError(cx, std::string(kMethod) + ": A radius provided (" +
                                         std::to_string(radius.x < 0 ? radius.x : radius.y) +
                                         ") is negative.");
    return std::nullopt;
  }
  return radius;
}

// arc() and ellipse(): {x, y, rx, ry, rotation, start, end}.
bool AddEllipse(JSContext* cx, const JS::CallArgs& args, svg::Path* self, const char* method,
                std::array<double, 7> n, bool counterclockwise) {
  // Comes before the radius check: an arc with a NaN centre and a radius of -1 does nothing and
  // throws nothing.
  if (!Finite({n[0], n[1], n[2], n[3], n[4], n[5], n[6]})) {
    return true;
  }
  if (n[2] < 0 || n[3] < 0) {
    // Names the first negative radius. With rx 5 and ry -2 the message shows -2; for arc() both
    // are the same number.
    return RefuseNegativeRadius(cx, method, n[2] < 0 ? n[2] : n[3]);
  }
  return Grow(cx, args, self, method, 9, [&] {
    self->Ellipse({n[0], n[1]}, n[2], n[3], n[4], n[5], n[6], counterclockwise);
  });
}

}  // namespace

// Gives null for a null object or one of another class, so it doubles as the type test. The path
// stays owned by the object.
svg::Path* UnwrapPath2D(JSObject* object) {
  if (!object || JS::GetClass(object) != &kPath2DClass) {
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<svg::Path>(object, 0);
}

// On null the TypeError is already pending and the caller must just return.
svg::Path* ThisPath2D(JSContext* cx, const JS::CallArgs& args) {
  svg::Path* path = args.thisv().isObject() ? UnwrapPath2D(&args.thisv().toObject()) : nullptr;
  if (!path) {
    script::ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
  }
  return path;
}

bool ConstructPath2D(JSContext* cx, JS::CallArgs& args, const script::Path2DOrDOMString& from) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  if (!world) {
    return script::idl::ThrowTypeError(cx, "Failed to construct 'Path2D': no window here.");
  }
  // 1. The path: a copy, the data's segments up to its first error, or
  // none.
  auto path = std::make_unique<svg::Path>();
  if (from.kind == script::Path2DOrDOMString::Kind::kPath2D) {
    // A null value leaves the new path empty. Otherwise the segments are copied, so later changes
    // to one path don't show in the other.
    if (from.path2_d_value) {
      *path = *UnwrapPath2D(from.path2_d_value);
    }
  } else {
    svg::PathData data = svg::ParsePathData(from.domstring_value);
    // Overlong data is cut at the limit without an exception, which also bounds the conversion
    // below. Only growth during that conversion can still make the constructor throw.
    if (data.segments.size() > kMaxPath2DSegments) {
      data.segments.resize(kMaxPath2DSegments);
    }
    *path = svg::Path::FromPathData(data.segments);
    // Arcs become several curves.
    if (path->segments().size() > kMaxPath2DSegments) {
      // The count is already over the limit and is tested against an empty path, so Room throws
      // here and returns false.
      return Room(cx, svg::Path(), path->segments().size(), "constructor");
    }
  }
  // 2. The object, of the subclass `new` was called for.
  JS::RootedObject object(cx, world->NewPlatformObject("Path2D", &kPath2DClass));
  // The path still belongs to the unique_ptr here and is freed on this return.
  if (!object) {
    return false;
  }
  // Read before release(), which leaves `path` null. From the slot assignment on, the finalizer
  // owns the path, so the failure return below doesn't leak it.
  const size_t bytes = BytesOf(*path);
  JS::SetReservedSlot(object, 0, JS::PrivateValue(path.release()));
  JS::AddAssociatedMemory(object, bytes, JS::MemoryUse::Embedding1);
  if (!script::AdoptNewTargetPrototype(cx, args, object)) {
    return false;
  }
  args.rval().setObject(*object);
  return true;
}

bool Path2DAddPath(JSContext* cx, JS::CallArgs& args, svg::Path* self, JSObject* path,
                   const script::DOMMatrix2DInit& transform) {
  // Read first, as an unusable transform throws and must leave the path unchanged.
  std::optional<std::array<double, 6>> m =
      Matrix2DOf(cx, transform, "Failed to execute 'addPath' on 'Path2D'");
  if (!m) {
    return false;
  }
  // A matrix that is not finite adds nothing.
  if (!Finite({(*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]})) {
    return true;
  }
  // A copy first: the path may be this one.
  const svg::Path other = *UnwrapPath2D(path);
  // Here the number of segments is not a small constant but the other path's size. Adding a path
  // of 3 segments to itself asks room for 3 more.
  return Grow(cx, args, self, "addPath", other.segments().size(), [&] {
    self->AddPath(other, {(*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]});
  });
}

bool Path2DClosePath(JSContext* cx, JS::CallArgs& args, svg::Path* self) {
  return Grow(cx, args, self, "closePath", 1, [&] { self->Close(); });
}

bool Path2DMoveTo(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x, double y) {
  // Returning before Grow means a call with a NaN or infinite coordinate succeeds even on a full
  // path.
  if (!Finite({x, y})) {
    return true;
  }
  return Grow(cx, args, self, "moveTo", 1, [&] { self->MoveTo({x, y}); });
}

bool Path2DLineTo(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x, double y) {
  if (!Finite({x, y})) {
    return true;
  }
  return Grow(cx, args, self, "lineTo", 1, [&] { self->LineTo({x, y}); });
}

bool Path2DQuadraticCurveTo(JSContext* cx, JS::CallArgs& args, svg::Path* self, double cpx,
                            double cpy, double x, double y) {
  if (!Finite({cpx, cpy, x, y})) {
    return true;
  }
  return Grow(cx, args, self, "quadraticCurveTo", 2,
              [&] { self->QuadTo({cpx, cpy}, {x, y}); });
}

bool Path2DBezierCurveTo(JSContext* cx, JS::CallArgs& args, svg::Path* self, double cp1x,
                         double cp1y, double cp2x, double cp2y, double x, double y) {
  if (!Finite({cp1x, cp1y, cp2x, cp2y, x, y})) {
    return true;
  }
  return Grow(cx, args, self, "bezierCurveTo", 2,
              [&] { self->CubicTo({cp1x, cp1y}, {cp2x, cp2y}, {x, y}); });
}

bool Path2DArcTo(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x1, double y1,
                 double x2, double y2, double radius) {
  if (!Finite({x1, y1, x2, y2, radius})) {
    return true;
  }
  // Zero is accepted and passed on; only a radius below zero throws.
  if (radius < 0) {
    return RefuseNegativeRadius(cx, "arcTo", radius);
  }
  return Grow(cx, args, self, "arcTo", 5,
              [&] { self->ArcToTangent({x1, y1}, {x2, y2}, radius); });
}

bool Path2DRect(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x, double y, double w,
                double h) {
  if (!Finite({x, y, w, h})) {
    return true;
  }
  return Grow(cx, args, self, "rect", 5, [&] { self->AddRect({x, y, w, h}); });
}

bool Path2DRoundRect(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x, double y,
                     double w, double h, JS::HandleValue radii) {
  // 1. The radii: one value, or a list of one to four (top-left first,
  // clockwise; missing corners repeat the opposite one's).
  std::vector<svg::Point> given;
  bool is_list = false;
  if (radii.isObject() && !JS::IsArrayObject(cx, radii, &is_list)) {
    return false;
  }
  if (is_list) {
    JS::RootedObject list(cx, &radii.toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, list, &length)) {
      return false;
    }
    // An empty list throws too, so `given` holds one to four radii from here on.
    if (length < 1 || length > 4) {
      return script::idl::ThrowRangeError(
          cx, "Failed to execute 'roundRect' on 'Path2D': " + std::to_string(length) +
                  " radii provided. Between one and four radii are necessary.");
    }
    JS::RootedValue item(cx);
    for (uint32_t i = 0; i < length; ++i) {
      if (!JS_GetElement(cx, list, i, &item)) {
        return false;
      }
      std::optional<svg::Point> radius = CornerRadius(cx, item);
      if (!radius) {
        return false;
      }
      given.push_back(*radius);
    }
  } else {
    std::optional<svg::Point> radius = CornerRadius(cx, radii);
    if (!radius) {
      return false;
    }
    given.push_back(*radius);
  }
  if (!Finite({x, y, w, h})) {
    return true;
  }
  for (const svg::Point& radius : given) {
    if (!Finite({radius.x, radius.y})) {
      return true;
    }
  }
  // [tl, tr, br, bl] from 1 (all), 2 (tl+br, tr+bl), 3 (tl, tr+bl, br)
  // or 4 values.
  svg::Point corners[4];
  // For radii 1, 2, 3 the corners become 1, 2, 3, 2. The default case reads four entries, which
  // the length check guarantees.
  switch (given.size()) {
    case 1:
      corners[0] = corners[1] = corners[2] = corners[3] = given[0];
      break;
    case 2:
      corners[0] = corners[2] = given[0];
      corners[1] = corners[3] = given[1];
      break;
    case 3:
      corners[0] = given[0];
      corners[1] = corners[3] = given[1];
      corners[2] = given[2];
      break;
    default:
      for (int i = 0; i < 4; ++i) {
        corners[i] = given[i];
      }
  }
  // 2. A negative width or height flips the rectangle, and the corners
  // with it.
  if (w < 0) {
    // With x 10 and w -4 the rectangle becomes x 6, w 4, and left and right corners trade places.
    // If h is negative as well, both pairs of swaps together exchange diagonally opposite corners.
    x += w;
    w = -w;
    std::swap(corners[0], corners[1]);
    std::swap(corners[2], corners[3]);
  }
  if (h < 0) {
    y += h;
    h = -h;
    std::swap(corners[0], corners[3]);
    std::swap(corners[1], corners[2]);
  }
  // 3. Radii that overlap on a side are scaled down together.
  double scale = 1;
  // One factor serves all four sides, so the tightest side decides and the corners keep their
  // proportions. On a side of 10, radii 8 and 12 sum to 20, giving 0.5 and thus 4 and 6. The sides
  // must already be non-negative, or the factor would turn negative.
  auto fit = [&scale](double side, double a, double b) {
    if (a + b > side && a + b > 0) {
      scale = std::min(scale, side / (a + b));
    }
  };
  fit(w, corners[0].x, corners[1].x);
  fit(h, corners[1].y, corners[2].y);
  fit(w, corners[3].x, corners[2].x);
  fit(h, corners[0].y, corners[3].y);
  for (svg::Point& corner : corners) {
    corner = {corner.x * scale, corner.y * scale};
  }
  return Grow(cx, args, self, "roundRect", 16,
              [&] { self->AddRoundRect({x, y, w, h}, corners); });
}

bool Path2DArc(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x, double y,
               double radius, double start, double end, bool counterclockwise) {
  // A circle is an ellipse with equal radii and no rotation. The method name is passed along so
  // that errors mention arc().
  return AddEllipse(cx, args, self, "arc", {x, y, radius, radius, 0, start, end},
                    counterclockwise);
}

bool Path2DEllipse(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x, double y,
                   double rx, double ry, double rotation, double start, double end,
                   bool counterclockwise) {
  return AddEllipse(cx, args, self, "ellipse", {x, y, rx, ry, rotation, start, end},
                    counterclockwise);
}

}  // namespace content
