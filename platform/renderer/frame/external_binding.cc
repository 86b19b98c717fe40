/*
 * Serves window.external through the navigator helpers: one makes or returns the object, the other
 * turns `this` back into its frame.
 */
#include "renderer/frame/external_binding.h"

#include "renderer/frame/navigator.h"

namespace content {
namespace {

constexpr char kExternalKey[] = "window.external";
// A world's External; slot 0: its frame (which owns the world).
constexpr JSClass kExternalClass = {"External", JSCLASS_HAS_RESERVED_SLOTS(1)};

}  // namespace

bool WindowExternal(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  // The class given here must be the one ThisExternal() passes, since that is what the receiver is
  // checked against.
  return ReturnNavigatorObject(cx, args, frame, kExternalKey, "External", &kExternalClass);
}

RenderFrame* ThisExternal(JSContext* cx, const JS::CallArgs& args) {
  return FrameOfNavigatorObject(cx, args, &kExternalClass);
}

bool ExternalNoOp(JSContext*, JS::CallArgs& args, RenderFrame*) {
  args.rval().setUndefined();
  return true;
}

}  // namespace content
