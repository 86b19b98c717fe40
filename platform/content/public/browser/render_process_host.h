// The browser's side of one renderer: the renderer is an in-process context
// with its own thread, reached only through the `content.mojom.Renderer`
// pipe this host holds (the "channel"). Each tab has one, which the tabs a
// page opens for its own site share. The renderer
// itself is made by the factory the embedder registers at start-up (the
// browser process links the renderer in); without one, tabs load pages but
// run nothing, as before.
//
// Lives on the UI thread; owned by the tabs that use it (the last one to
// go ends the renderer).
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_PROCESS_HOST_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_PROCESS_HOST_H_

#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "content/common/renderer.mojom.h"
#include "content/public/common/interface_registry.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace content {

class BrowserContext;

class RenderProcessHost {
 public:
  // What keeps a renderer running (its thread); the renderer ends when it
  // is destroyed.
  class InProcessRenderer {
   public:
    virtual ~InProcessRenderer() = default;
  };
  // `command_line` is the renderer's own (the browser's switches do not
  // reach it).
  using RendererFactory = base::RepeatingCallback<std::unique_ptr<InProcessRenderer>(
      int process_id, const base::CommandLine& command_line,
      mojo::PendingReceiver<mojom::Renderer> receiver)>;

  // Once per browser process, before the first tab (the browser's main
  // delegate does it); a null factory switches renderers off again (tests).
  static void RegisterRendererFactory(RendererFactory factory);
  static bool HasRendererFactory();

  // Null when no renderer factory is registered.
  static std::unique_ptr<RenderProcessHost> Create(BrowserContext* browser_context,
                                                   int process_id);
  // The live host of `process_id`, or null.
  static RenderProcessHost* FromID(int process_id);
  // Every live host, in the order they were made.
  static std::vector<RenderProcessHost*> AllHosts();

  RenderProcessHost(const RenderProcessHost&) = delete;
  RenderProcessHost& operator=(const RenderProcessHost&) = delete;
  ~RenderProcessHost();

  int GetID() const { return id_; }
  BrowserContext* GetBrowserContext() const { return browser_context_; }
  // True while a launched renderer runs (its channel exists from Create on,
  // and again after Shutdown()).
  bool IsInitialized() const { return renderer_ != nullptr; }

  // Launches the renderer: the content browser client first hears that it
  // will launch (and may send on the channel already), then the renderer's
  // thread starts. False when the renderer could not be made.
  bool Init();
  // Ends the renderer as a crash would: its thread stops and every pipe to
  // it closes, so its frames' hosts answer whatever waited on them. The
  // next Init() launches a new renderer under the same id. Joins the
  // renderer's thread (call it from a task of the UI thread, as the
  // destructor is).
  void Shutdown();

  mojom::Renderer* GetRendererInterface() { return renderer_remote_.get(); }
  // Binds an interface the renderer offers as a whole (its render thread's
  // registry); the pipe closes when it offers none by that name.
  void GetRemoteAssociatedInterface(const std::string& name, mojo::ScopedMessagePipeHandle pipe);
  template <typename Interface>
  void GetRemoteAssociatedInterface(mojo::PendingReceiver<Interface> receiver) {
    GetRemoteAssociatedInterface(Interface::Name_, receiver.PassPipe());
  }

  // Binds one of the interfaces the embedder exposes to this renderer as a
  // whole (ExposeInterfacesToRenderer at its launch), first among its plain
  // ones, then its associated ones; false, and the pipe closed, when it
  // exposes none by that name (or the renderer is not running).
  bool BindHostReceiver(const std::string& name, mojo::ScopedMessagePipeHandle pipe);

 private:
  RenderProcessHost(BrowserContext* browser_context, int process_id);

  BrowserContext* const browser_context_;
  const int id_;
  mojo::Remote<mojom::Renderer> renderer_remote_;
  mojo::PendingReceiver<mojom::Renderer> pending_renderer_receiver_;
  std::unique_ptr<InProcessRenderer> renderer_;
  // Made afresh at each launch.
  std::unique_ptr<InterfaceRegistry> exposed_interfaces_;
  std::unique_ptr<InterfaceRegistry> exposed_associated_interfaces_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_PROCESS_HOST_H_
