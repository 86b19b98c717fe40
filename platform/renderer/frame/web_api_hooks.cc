#include "renderer/frame/web_api_hooks.h"

#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"

namespace content {
namespace {

// The module's hooks of `frame`'s renderer, else the module's defaults
// (which keep no state, so one per process serves every renderer).
template <typename Hooks>
Hooks& HooksFor(const RenderFrame* frame) {
  if (frame && frame->render_thread()) {
    if (Hooks* hooks = frame->render_thread()->data().Get<Hooks>()) {
      return *hooks;
    }
  }
  static Hooks defaults;
  return defaults;
}

}  // namespace

// static
NavigatorHooks& NavigatorHooks::For(const RenderFrame* frame) {
  return HooksFor<NavigatorHooks>(frame);
}
// static
MediaHooks& MediaHooks::For(const RenderFrame* frame) {
  return HooksFor<MediaHooks>(frame);
}
// static
DeviceHooks& DeviceHooks::For(const RenderFrame* frame) {
  return HooksFor<DeviceHooks>(frame);
}
// static
ScreenHooks& ScreenHooks::For(const RenderFrame* frame) {
  return HooksFor<ScreenHooks>(frame);
}
// static
FontHooks& FontHooks::For(const RenderFrame* frame) {
  return HooksFor<FontHooks>(frame);
}
// static
CanvasHooks& CanvasHooks::For(const RenderFrame* frame) {
  return HooksFor<CanvasHooks>(frame);
}
// static
WebGLHooks& WebGLHooks::For(const RenderFrame* frame) {
  return HooksFor<WebGLHooks>(frame);
}
// static
AudioHooks& AudioHooks::For(const RenderFrame* frame) {
  return HooksFor<AudioHooks>(frame);
}
// static
WorkerHooks& WorkerHooks::For(const RenderFrame* frame) {
  return HooksFor<WorkerHooks>(frame);
}
// static
ConnectionHooks& ConnectionHooks::For(const RenderFrame* frame) {
  return HooksFor<ConnectionHooks>(frame);
}

}  // namespace content
