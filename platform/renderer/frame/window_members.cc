#include "renderer/frame/window_members.h"

#include "renderer/bindings/event_bindings.h"
#include "renderer/frame/document_scroll.h"
#include "renderer/frame/frame_window.h"
#include "renderer/frame/navigator.h"

namespace content {
namespace {

// A world's bar; slot 0: its frame (which owns the world).
constexpr JSClass kBarPropClass = {"BarProp", JSCLASS_HAS_RESERVED_SLOTS(1)};

bool ReturnBar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, const char* key) {
  return ReturnNavigatorObject(cx, args, frame, key, "BarProp", &kBarPropClass);
}

// How far the current world's document is scrolled along one axis; 0 for
// a world no frame keeps.
double ScrollOffset(JSContext* cx, bool vertical) {
  RenderFrame* frame = FrameOfCurrentWorld(cx);
  if (!frame) {
    JS_ClearPendingException(cx);
    return 0;
  }
  return vertical ? WindowScrollY(frame) : WindowScrollX(frame);
}

// The client position as the event reports it, moved by the scroll.
bool ReturnPagePosition(JSContext* cx, JS::CallArgs& args, script::EventState::UiFields* self,
                        bool vertical) {
  if (!(vertical ? script::MouseEventClientY(cx, args, self)
                 : script::MouseEventClientX(cx, args, self))) {
    return false;
  }
  args.rval().setNumber(args.rval().toNumber() + ScrollOffset(cx, vertical));
  return true;
}

}  // namespace

bool WindowLocationbar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnBar(cx, args, frame, "window.locationbar");
}
bool WindowMenubar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnBar(cx, args, frame, "window.menubar");
}
bool WindowPersonalbar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnBar(cx, args, frame, "window.personalbar");
}
bool WindowScrollbars(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnBar(cx, args, frame, "window.scrollbars");
}
bool WindowStatusbar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnBar(cx, args, frame, "window.statusbar");
}
bool WindowToolbar(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnBar(cx, args, frame, "window.toolbar");
}

RenderFrame* ThisBarProp(JSContext* cx, const JS::CallArgs& args) {
  return FrameOfNavigatorObject(cx, args, &kBarPropClass);
}

bool BarPropVisible(RenderFrame*) {
  return true;
}

bool MouseEventPageX(JSContext* cx, JS::CallArgs& args, script::EventState::UiFields* self) {
  return ReturnPagePosition(cx, args, self, /*vertical=*/false);
}

bool MouseEventPageY(JSContext* cx, JS::CallArgs& args, script::EventState::UiFields* self) {
  return ReturnPagePosition(cx, args, self, /*vertical=*/true);
}

}  // namespace content
