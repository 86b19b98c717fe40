#include "renderer/frame/screen_binding.h"

#include <jsapi.h>

#include <utility>

#include "base/functional/bind.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/web_api_hooks.h"

namespace content {
namespace {

// The headless screen and window.
constexpr ScreenGeometry kScreen = {1920, 1080, 0, 0, 1920, 1040};
constexpr WindowGeometry kWindow = {kViewportWidth, kViewportHeight + 85, 0, 0};
constexpr int kColorDepth = 24;

ScreenGeometry ScreenOf(RenderFrame* frame) {
  return WebApiHooks::Get().Screen(frame, kScreen, kViewportWidth, kViewportHeight);
}

WindowGeometry WindowOf(RenderFrame* frame) {
  return WebApiHooks::Get().Window(frame, kWindow, kViewportWidth, kViewportHeight);
}

}  // namespace

bool InstallScreen(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  JS::RootedObject screen(cx, JS_NewPlainObject(cx));
  if (!screen) {
    return false;
  }
  struct Getter {
    JS::HandleObject target;
    const char* name;
    int (*read)(RenderFrame*);
  };
  const Getter getters[] = {
      {screen, "width", [](RenderFrame* f) { return ScreenOf(f).width; }},
      {screen, "height", [](RenderFrame* f) { return ScreenOf(f).height; }},
      {screen, "availWidth", [](RenderFrame* f) { return ScreenOf(f).avail_width; }},
      {screen, "availHeight", [](RenderFrame* f) { return ScreenOf(f).avail_height; }},
      {screen, "availLeft", [](RenderFrame* f) { return ScreenOf(f).avail_left; }},
      {screen, "availTop", [](RenderFrame* f) { return ScreenOf(f).avail_top; }},
      {screen, "colorDepth", [](RenderFrame*) { return kColorDepth; }},
      {screen, "pixelDepth", [](RenderFrame*) { return kColorDepth; }},
      {global, "outerWidth", [](RenderFrame* f) { return WindowOf(f).outer_width; }},
      {global, "outerHeight", [](RenderFrame* f) { return WindowOf(f).outer_height; }},
      {global, "screenX", [](RenderFrame* f) { return WindowOf(f).screen_x; }},
      {global, "screenLeft", [](RenderFrame* f) { return WindowOf(f).screen_x; }},
      {global, "screenY", [](RenderFrame* f) { return WindowOf(f).screen_y; }},
      {global, "screenTop", [](RenderFrame* f) { return WindowOf(f).screen_y; }},
      {global, "innerWidth", [](RenderFrame*) { return kViewportWidth; }},
      {global, "innerHeight", [](RenderFrame*) { return kViewportHeight; }},
  };
  for (const Getter& getter : getters) {
    if (!context->DefineAccessor(
            getter.target, getter.name,
            base::BindRepeating(
                [](RenderFrame* frame, int (*read)(RenderFrame*), script::ScriptArguments& args) {
                  args.Return(static_cast<int32_t>(read(frame)));
                  return true;
                },
                frame, getter.read))) {
      JS_ClearPendingException(cx);
      return false;
    }
  }
  JS::RootedValue value(cx, JS::ObjectValue(*screen));
  JS::RootedValue ratio(cx, JS::DoubleValue(1));
  if (!JS_DefineProperty(cx, global, "screen", value, JSPROP_ENUMERATE | JSPROP_READONLY) ||
      !JS_DefineProperty(cx, global, "devicePixelRatio", ratio, JSPROP_ENUMERATE)) {
    JS_ClearPendingException(cx);
    return false;
  }
  return true;
}

}  // namespace content
