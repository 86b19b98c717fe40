// One renderer: its main thread's state. Each renderer is an in-process
// context with a thread of its own (InProcessRendererThread makes it); the
// browser reaches it only through the `content.mojom.Renderer` pipe, and
// its frames through their own pipes. It owns the renderer's script
// isolate (so the page's budgets are this renderer's), its frames, the
// registry of interfaces the browser binds on it, and whatever per-renderer
// state the embedder keeps (as user data, or by type in data(): each API
// module's hooks, the page graph's registries).
//
// Lives on the renderer's main thread; RenderThread::Get() answers there.
#ifndef RENDERER_FRAME_RENDER_THREAD_H_
#define RENDERER_FRAME_RENDER_THREAD_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/observer_list.h"
#include "base/supports_user_data.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/thread.h"
#include "content/common/renderer.mojom.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/common/interface_registry.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/frame/render_thread_observer.h"
#include "renderer/frame/typed_data_bag.h"
#include "renderer/frame/web_runtime_features.h"

namespace content {

class ContentRendererClient;
class RenderFrame;

class RenderThread : public mojom::Renderer, public base::SupportsUserData {
 public:
  // The render thread of the calling thread, or null off renderer threads.
  static RenderThread* Get();

  // Null when the script engine cannot start.
  static std::unique_ptr<RenderThread> Create(ContentRendererClient* client, int process_id,
                                              const script::ScriptBudget& budget);
  RenderThread(const RenderThread&) = delete;
  RenderThread& operator=(const RenderThread&) = delete;
  ~RenderThread() override;

  void Bind(mojo::PendingReceiver<mojom::Renderer> receiver);

  int process_id() const { return process_id_; }
  // The renderer's own command line (what the browser appended for it),
  // set before the client hears the thread started.
  const base::CommandLine& command_line() const { return command_line_; }
  void set_command_line(const base::CommandLine& command_line) { command_line_ = command_line; }
  // The renderer's runtime web features, set before the client hears the
  // thread started.
  const WebRuntimeFeatures& runtime_features() const { return *runtime_features_; }
  void set_runtime_features(std::unique_ptr<WebRuntimeFeatures> features) {
    runtime_features_ = std::move(features);
  }
  ContentRendererClient* client() const { return client_; }
  script::ScriptIsolate* isolate() const { return isolate_.get(); }
  scoped_refptr<base::SingleThreadTaskRunner> task_runner() const { return task_runner_; }
  InterfaceRegistry* associated_interfaces() { return &associated_interfaces_; }
  // By the renderer's id of the frame or the browser's.
  RenderFrame* FindFrame(int32_t routing_id) const;
  // A child frame of `parent` for the element `owner_element_id`, made by
  // the renderer before the browser knows of it (for its initial empty
  // document); the browser's CreateFrame for it takes it over. Its routing
  // id is the renderer's own, out of the browser's range.
  RenderFrame* CreateLocalChildFrame(RenderFrame* parent, int32_t owner_element_id);
  // The frames whose parent is `parent`, in the order they were made.
  std::vector<RenderFrame*> ChildFramesOf(const RenderFrame* parent) const;

  // This renderer's objects by type: the hooks each API module asks (the
  // embedder stores its own when the thread starts, so two renderers of one
  // process can have different ones) and per-renderer registries. They
  // outlive the renderer's frames.
  TypedDataBag& data() { return data_; }
  const TypedDataBag& data() const { return data_; }

  void AddObserver(RenderThreadObserver* observer);
  void RemoveObserver(RenderThreadObserver* observer);

  // The security origin scripts of an isolated world act under in every
  // frame of this renderer ("" until set).
  void SetIsolatedWorldOrigin(int32_t world_id, std::string origin) {
    isolated_world_origins_[world_id] = std::move(origin);
  }
  std::string IsolatedWorldOrigin(int32_t world_id) const {
    auto it = isolated_world_origins_.find(world_id);
    return it == isolated_world_origins_.end() ? std::string() : it->second;
  }

  // Error-level console messages since the last take (for load reports).
  std::vector<std::string> TakeConsoleErrors();
  // An error the renderer itself reports on a page's console.
  void AddConsoleError(const std::string& text);

  // mojom::Renderer:
  void CreateFrame(int32_t routing_id, int32_t parent_routing_id,
                   const base::UnguessableToken& frame_token, int32_t owner_element_id,
                   mojo::PendingReceiver<mojom::Frame> frame,
                   mojo::PendingRemote<mojom::FrameHost> host) override;
  void GetAssociatedInterface(const std::string& name,
                              mojo::ScopedMessagePipeHandle pipe) override;

 private:
  RenderThread(ContentRendererClient* client, int process_id,
               std::unique_ptr<script::ScriptIsolate> isolate);
  void OnConsoleMessage(const script::ConsoleMessage& message);

  ContentRendererClient* const client_;
  const int process_id_;
  base::CommandLine command_line_{base::CommandLine::NO_PROGRAM};
  std::unique_ptr<WebRuntimeFeatures> runtime_features_ = std::make_unique<WebRuntimeFeatures>();
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  std::unique_ptr<script::ScriptIsolate> isolate_;
  // Before the frames: they use it until they go.
  TypedDataBag data_;
  InterfaceRegistry associated_interfaces_;
  base::ObserverList<RenderThreadObserver> observers_;
  std::map<int32_t, std::unique_ptr<RenderFrame>> frames_;
  // The browser's routing id of a frame the renderer made -> its own.
  std::map<int32_t, int32_t> browser_routing_ids_;
  int32_t next_local_routing_id_ = kFirstLocalRoutingId;
  static constexpr int32_t kFirstLocalRoutingId = 1 << 30;
  std::vector<std::string> console_errors_;
  std::map<int32_t, std::string> isolated_world_origins_;
  mojo::Receiver<mojom::Renderer> receiver_{this};
  SEQUENCE_CHECKER(sequence_checker_);
};

// Owns a renderer's thread: starts it, makes the RenderThread on it (and
// tells the client), and ends both when destroyed.
class InProcessRendererThread : public base::Thread,
                                public RenderProcessHost::InProcessRenderer {
 public:
  InProcessRendererThread(ContentRendererClient* client, int process_id,
                          const base::CommandLine& command_line,
                          mojo::PendingReceiver<mojom::Renderer> receiver,
                          const script::ScriptBudget& budget);
  ~InProcessRendererThread() override;

 protected:
  void Init() override;
  void CleanUp() override;

 private:
  ContentRendererClient* const client_;
  const int process_id_;
  const base::CommandLine command_line_;
  mojo::PendingReceiver<mojom::Renderer> receiver_;
  const script::ScriptBudget budget_;
  // The process's self-owned receivers, which go with it.
  std::unique_ptr<mojo::SelfOwnedReceiverScope> receiver_scope_;  // on the thread
  std::unique_ptr<RenderThread> render_thread_;  // on the thread
};

// Makes every tab's renderer an InProcessRendererThread with `client` and
// `budget`. The browser process calls it once at start-up.
void RegisterInProcessRenderers(ContentRendererClient* client,
                                const script::ScriptBudget& budget);

// For tests: real in-process renderers for every tab while alive (with
// `client`, or the platform's own client when none is given); renderers
// are off again once it goes. Pages then load what their documents ask for,
// as in the browser.
class ScopedInProcessRenderers {
 public:
  explicit ScopedInProcessRenderers(ContentRendererClient* client = nullptr);
  ScopedInProcessRenderers(const ScopedInProcessRenderers&) = delete;
  ScopedInProcessRenderers& operator=(const ScopedInProcessRenderers&) = delete;
  ~ScopedInProcessRenderers();

 private:
  std::unique_ptr<ContentRendererClient> own_client_;
};

}  // namespace content

#endif  // RENDERER_FRAME_RENDER_THREAD_H_
