/*
 * Ties a script world to its RenderFrame by keeping the frame's pointer in a holder object among
 * the context's private values. BindFrameWindow must have run for a context before the lookups can
 * find its frame; they differ in which realm they ask and in whether failure throws.
 */
#include "renderer/frame/frame_window.h"

#include <jsapi.h>
#include <js/Object.h>

#include "renderer/bindings/script_context.h"

namespace content {
namespace {

constexpr char kFrameWindowKey[] = "frameWindow";
// Holds a world's frame; slot 0: the frame.
constexpr JSClass kFrameWindowClass = {"FrameWindow", JSCLASS_HAS_RESERVED_SLOTS(1)};

// The frame kept with `context`, or null.
RenderFrame* KeptFrame(JSContext* cx, script::ScriptContext* context) {
  JS::RootedValue holder(cx);
  if (!context->GetPrivate(kFrameWindowKey, &holder)) {
    // A failed lookup counts as no frame, so its exception is dropped and the caller chooses what
    // to report.
    JS_ClearPendingException(cx);
    return nullptr;
  }
  // The class is compared before the slot is read, since slot 0 holds a frame pointer only in
  // objects of this class.
  if (!holder.isObject() || JS::GetClass(&holder.toObject()) != &kFrameWindowClass) {
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<RenderFrame>(&holder.toObject(), 0);
}

}  // namespace

bool BindFrameWindow(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject holder(cx, JS_NewObject(cx, &kFrameWindowClass));
  if (!holder) {
    JS_ClearPendingException(cx);
    return false;
  }
  // A raw pointer the garbage collector neither traces nor frees: the holder does not own the
  // frame.
  JS::SetReservedSlot(holder, 0, JS::PrivateValue(frame));
  JS::RootedValue value(cx, JS::ObjectValue(*holder));
  return context->SetPrivate(kFrameWindowKey, value);
}

RenderFrame* ThisFrameWindow(JSContext* cx, const JS::CallArgs& args) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  // A bare call arrives with `this` undefined and counts as a call on the current realm's global;
  // any other object is refused.
  if (context && (args.thisv().isUndefined() ||
                  (args.thisv().isObject() && &args.thisv().toObject() == context->global()))) {
    if (RenderFrame* frame = KeptFrame(cx, context)) {
      return frame;
    }
  }
  script::ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
  return nullptr;
}

RenderFrame* FrameOfCallingWorld(JSContext* cx) {
  JS::RootedObject caller(cx, JS::GetScriptedCallerGlobal(cx));
  if (!caller) {
    return nullptr;
  }
  // The context is looked up from the current realm, so the caller's must be entered first. Null
  // here comes without an error thrown, unlike in FrameOfCurrentWorld.
  JSAutoRealm in_caller(cx, caller);
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  return context ? KeptFrame(cx, context) : nullptr;
}

RenderFrame* FrameOfCurrentWorld(JSContext* cx) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  if (RenderFrame* frame = context ? KeptFrame(cx, context) : nullptr) {
    return frame;
  }
  script::ThrowError(cx, JSEXN_TYPEERR, "This world has no frame.");
  return nullptr;
}

}  // namespace content
