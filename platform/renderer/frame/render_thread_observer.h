// Observes one renderer's main thread: registers interfaces the browser
// binds on the renderer as a whole.
#ifndef RENDERER_FRAME_RENDER_THREAD_OBSERVER_H_
#define RENDERER_FRAME_RENDER_THREAD_OBSERVER_H_

#include "base/observer_list_types.h"

namespace content {

class InterfaceRegistry;

class RenderThreadObserver : public base::CheckedObserver {
 public:
  virtual void RegisterMojoInterfaces(InterfaceRegistry* associated_interfaces) {}
  virtual void UnregisterMojoInterfaces(InterfaceRegistry* associated_interfaces) {}
  virtual void OnRenderProcessShutdown() {}
};

}  // namespace content

#endif  // RENDERER_FRAME_RENDER_THREAD_OBSERVER_H_
