// Path2D objects: a path (renderer/svg's Path) a page builds with the
// canvas's path methods or from SVG path data, and draws, clips or
// hit-tests on any 2D context. Their glue is generated from path2d.idl
// (in the canvas module, whose include canvas_binding.cc compiles); these
// are the functions it calls, `this` checked and arguments converted.
//
// A path holds at most kMaxPath2DSegments segments: a call that would
// pass it adds nothing and throws a QuotaExceededError, so a page cannot
// grow one path without bound. The segments are counted as memory of
// the object's zone, so the collector reclaims forgotten paths.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_PATH2D_BINDING_H_
#define RENDERER_FRAME_PATH2D_BINDING_H_

#include <jsapi.h>

#include <cstddef>
#include <optional>

#include "renderer/frame/canvas_dictionaries.h"

namespace svg {
class Path;
}

namespace content {

inline constexpr size_t kMaxPath2DSegments = size_t{1} << 18;

// The path of a Path2D object (of this world), or null for another object.
svg::Path* UnwrapPath2D(JSObject* object);
svg::Path* ThisPath2D(JSContext* cx, const JS::CallArgs& args);

// `path` is a Path2D with a null object when none was given.
bool ConstructPath2D(JSContext* cx, JS::CallArgs& args, const script::Path2DOrDOMString& path);
bool Path2DAddPath(JSContext* cx, JS::CallArgs& args, svg::Path* self, JSObject* path,
                   const script::DOMMatrix2DInit& transform);
bool Path2DClosePath(JSContext* cx, JS::CallArgs& args, svg::Path* self);
bool Path2DMoveTo(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x, double y);
bool Path2DLineTo(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x, double y);
bool Path2DQuadraticCurveTo(JSContext* cx, JS::CallArgs& args, svg::Path* self, double cpx,
                            double cpy, double x, double y);
bool Path2DBezierCurveTo(JSContext* cx, JS::CallArgs& args, svg::Path* self, double cp1x,
                         double cp1y, double cp2x, double cp2y, double x, double y);
bool Path2DArcTo(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x1, double y1,
                 double x2, double y2, double radius);
bool Path2DRect(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x, double y, double w,
                double h);
bool Path2DRoundRect(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x, double y,
                     double w, double h, JS::HandleValue radii);
bool Path2DArc(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x, double y,
               double radius, double start, double end, bool counterclockwise);
bool Path2DEllipse(JSContext* cx, JS::CallArgs& args, svg::Path* self, double x, double y,
                   double rx, double ry, double rotation, double start, double end,
                   bool counterclockwise);

}  // namespace content

#endif  // RENDERER_FRAME_PATH2D_BINDING_H_
