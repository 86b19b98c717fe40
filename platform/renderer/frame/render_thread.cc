/*
 * Builds, serves and tears down one renderer per thread. A factory callback makes an
 * InProcessRendererThread whose Init runs on the new thread, creates the RenderThread there and
 * binds the browser's pipe to it. Frames then arrive from two sides: the browser's CreateFrame and
 * the renderer's own CreateLocalChildFrame, joined in one map, with an alias table where the
 * browser adopts a local frame. Teardown must happen on the renderer's thread too, and in a fixed
 * order, since frames use the per-renderer data and embedder state may need the isolate.
 */
#include "renderer/frame/render_thread.h"

#include <limits>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "content/public/renderer/content_renderer_client.h"
#include "mojo/public/cpp/bindings/sync_call_cancellation.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/web_security_policy.h"

namespace content {
namespace {

// Per thread, so several renderers in one process each find their own. The constructor sets it and
// the destructor clears it.
thread_local RenderThread* g_current_render_thread = nullptr;

// Console errors kept per load report.
constexpr size_t kMaxConsoleErrors = 50;

}  // namespace

// static
RenderThread* RenderThread::Get() {
  return g_current_render_thread;
}

// static
std::unique_ptr<RenderThread> RenderThread::Create(ContentRendererClient* client,
                                                   int process_id,
                                                   const script::ScriptBudget& budget) {
  // Made before the RenderThread, whose constructor dereferences it: a constructed RenderThread
  // starts with an isolate.
  std::unique_ptr<script::ScriptIsolate> isolate = script::ScriptIsolate::Create(budget);
  if (!isolate) {
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not call.
  return std::unique_ptr<RenderThread>(new RenderThread(client, process_id, std::move(isolate)));
}

// Must run on the renderer's own thread: it captures the current task runner and fills that
// thread's slot.
RenderThread::RenderThread(ContentRendererClient* client, int process_id,
                           std::unique_ptr<script::ScriptIsolate> isolate)
    : client_(client),
      process_id_(process_id),
      task_runner_(base::SingleThreadTaskRunner::GetCurrentDefault()),
      isolate_(std::move(isolate)) {
  DCHECK(!g_current_render_thread);
  g_current_render_thread = this;
  // Unretained because the isolate, which holds the sink, is itself owned by this object.
  isolate_->set_console_sink(
      base::BindRepeating(&RenderThread::OnConsoleMessage, base::Unretained(this)));
}

// Observers hear of the shutdown first, while frames, data and isolate all still exist.
RenderThread::~RenderThread() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (RenderThreadObserver& observer : observers_) {
    observer.OnRenderProcessShutdown();
  }
  frames_.clear();
  // Embedder state may hold script values: it goes before the isolate.
  ClearAllUserData();
  // After the frames, which use this data until they go. The isolate is a member, so it outlasts
  // this whole body.
  data_.Clear();
  // Cleared last, so that code run by the teardown above can still call Get().
  g_current_render_thread = nullptr;
}

void RenderThread::Bind(mojo::PendingReceiver<mojom::Renderer> receiver) {
  receiver_.Bind(std::move(receiver));
}

// Takes either id of an adopted frame. If the browser's 7 was aliased to 1073741824, both find the
// same frame; an id that is in neither map gives null.
RenderFrame* RenderThread::FindFrame(int32_t routing_id) const {
  if (auto alias = browser_routing_ids_.find(routing_id); alias != browser_routing_ids_.end()) {
    routing_id = alias->second;
  }
  auto it = frames_.find(routing_id);
  return it == frames_.end() ? nullptr : it->second.get();
}

RenderFrame* RenderThread::CreateLocalChildFrame(RenderFrame* parent, int32_t owner_element_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Stops one short of the maximum, so the increment below cannot overflow. Callers must handle
  // the null.
  if (next_local_routing_id_ == std::numeric_limits<int32_t>::max()) {
    return nullptr;
  }
  const int32_t routing_id = next_local_routing_id_++;
  // The host remote is empty for now: ConnectToBrowser supplies the real one if CreateFrame adopts
  // this frame.
  auto render_frame = std::make_unique<RenderFrame>(
      this, routing_id, base::UnguessableToken::Create(), parent, owner_element_id,
      mojo::PendingRemote<mojom::FrameHost>());
  RenderFrame* raw = render_frame.get();
  // Stored before the client is told, so that the client can already look the frame up by id.
  frames_[routing_id] = std::move(render_frame);
  if (client_) {
    client_->RenderFrameCreated(raw);
  }
  return raw;
}

void RenderThread::AddObserver(RenderThreadObserver* observer) {
  observers_.AddObserver(observer);
  observer->RegisterMojoInterfaces(&associated_interfaces_);
}

void RenderThread::RemoveObserver(RenderThreadObserver* observer) {
  observer->UnregisterMojoInterfaces(&associated_interfaces_);
  observers_.RemoveObserver(observer);
}

// Moving the vector out leaves the member empty, so the limit on kept errors counts from zero
// again after each take.
std::vector<std::string> RenderThread::TakeConsoleErrors() {
  return std::move(console_errors_);
}

void RenderThread::AddConsoleError(const std::string& text) {
  OnConsoleMessage({.level = script::ConsoleLevel::kError, .text = text});
}

void RenderThread::OnConsoleMessage(const script::ConsoleMessage& message) {
  if (message.level == script::ConsoleLevel::kError) {
    std::string text = message.text;
    if (!message.source.empty()) {
      text += " (" + message.source + ":" + std::to_string(message.line) + ")";
    }
    VLOG(1) << "Renderer " << process_id_ << " console error: " << text;
    if (console_errors_.size() < kMaxConsoleErrors) {
      console_errors_.push_back(std::move(text));
    }
  } else {
    VLOG(2) << "Renderer " << process_id_ << " console: " << message.text;
  }
}

// Follows the map, so by ascending routing id: an adopted frame sorts under its local id, after
// the frames the browser numbered.
std::vector<RenderFrame*> RenderThread::ChildFramesOf(const RenderFrame* parent) const {
  std::vector<RenderFrame*> children;
  for (const auto& [routing_id, frame] : frames_) {
    if (frame->parent() == parent) {
      children.push_back(frame.get());
    }
  }
  return children;
}

void RenderThread::CreateFrame(int32_t routing_id, int32_t parent_routing_id,
                               const base::UnguessableToken& frame_token,
                               int32_t owner_element_id,
                               mojo::PendingReceiver<mojom::Frame> frame,
                               mojo::PendingRemote<mojom::FrameHost> host) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An adopted frame's browser id is only in the alias table, hence the second check. Ids from
  // 1073741824 up are reserved for local frames; accepting one could collide with a later
  // CreateLocalChildFrame.
  if (frames_.count(routing_id) || browser_routing_ids_.count(routing_id) ||
      routing_id >= kFirstLocalRoutingId) {
    receiver_.ReportBadMessage("CreateFrame: the routing id is taken");
    return;
  }
  // A negative id means no parent. An id that matches no frame also yields null, and the frame is
  // then made without one.
  RenderFrame* parent = parent_routing_id >= 0 ? FindFrame(parent_routing_id) : nullptr;
  if (parent) {
    // The frame may be one the renderer made already, its initial empty
    // document shown: the browser takes it over.
    const RenderFrame::PendingChild pending = parent->TakePendingChild(owner_element_id);
    RenderFrame* local = pending.local_routing_id ? FindFrame(pending.local_routing_id) : nullptr;
    // The pending id counts only if its frame still exists under this same parent; otherwise a new
    // frame is made below.
    if (local && local->parent() == parent) {
      // The frame keeps its local key in the map, and the browser's id becomes an alias. The
      // client is not told again, having heard of the frame when it was made.
      browser_routing_ids_[routing_id] = pending.local_routing_id;
      local->ConnectToBrowser(frame_token, std::move(frame), std::move(host));
      return;
    }
    if (owner_element_id == 0) {
      owner_element_id = pending.owner_element_id;
    }
  }
  auto render_frame =
      std::make_unique<RenderFrame>(this, routing_id, frame_token, parent, owner_element_id,
                                    std::move(host));
  RenderFrame* raw = render_frame.get();
  frames_[routing_id] = std::move(render_frame);
  raw->Bind(std::move(frame));
  if (client_) {
    client_->RenderFrameCreated(raw);
  }
}

void RenderThread::GetAssociatedInterface(const std::string& name,
                                          mojo::ScopedMessagePipeHandle pipe) {
  if (!associated_interfaces_.TryBindInterface(name, std::move(pipe))) {
    VLOG(1) << "RenderThread::GetAssociatedInterface no binder for " << name;
  }
}

InProcessRendererThread::InProcessRendererThread(ContentRendererClient* client, int process_id,
                                                 const base::CommandLine& command_line,
                                                 mojo::PendingReceiver<mojom::Renderer> receiver,
                                                 const script::ScriptBudget& budget)
    : base::Thread("Renderer " + std::to_string(process_id)),
      client_(client),
      process_id_(process_id),
      command_line_(command_line),
      receiver_(std::move(receiver)),
      budget_(budget) {}

// Stop has to be called here, while this class's CleanUp override and members still exist; the
// base destructor would be too late.
InProcessRendererThread::~InProcessRendererThread() {
  // The renderer may wait in a synchronous call to the browser, which is
  // this thread, now joining it: its calls fail instead.
  const base::PlatformThreadId renderer_thread = GetThreadId();
  // The thread never started, so there is no task runner to post to.
  if (renderer_thread == base::kInvalidThreadId) {
    Stop();
    return;
  }
  mojo::ScopedSyncCallCancellation cancel_calls(renderer_thread);
  // The thread stops once it is idle, and a page's timers (an interval
  // shorter than its own callback) could keep it busy for ever: its
  // documents go first, and their timers with them.
  task_runner()->PostTask(FROM_HERE, base::BindOnce(&InProcessRendererThread::CleanUp,
                                                    base::Unretained(this)));
  Stop();
}

void InProcessRendererThread::Init() {
  receiver_scope_ = std::make_unique<mojo::SelfOwnedReceiverScope>();
  if (client_) {
    client_->RegisterWebSecurityPolicySchemes();
  }
  WebSecurityPolicy::RegisterPlatformSchemes();
  auto features = std::make_unique<WebRuntimeFeatures>();
  if (client_) {
    WebRuntimeFeatures::CurrentScope scope(features.get());
    client_->SetRuntimeFeaturesDefaultsBeforeBlinkInitialization();
  }
  // Applied after the client's defaults, so the command line has the last word.
  features->ApplyCommandLine(command_line_);
  render_thread_ = RenderThread::Create(client_, process_id_, budget_);
  // Init cannot return a failure: the thread keeps running without a RenderThread, and the pipe
  // stays unbound in receiver_.
  if (!render_thread_) {
    LOG(ERROR) << "InProcessRendererThread::Init renderer " << process_id_
               << " has no script engine";
    return;
  }
  render_thread_->set_command_line(command_line_);
  render_thread_->set_runtime_features(std::move(features));
  // Bound once the command line and features are in place, so that browser messages find them set.
  render_thread_->Bind(std::move(receiver_));
  if (client_) {
    client_->RenderThreadStarted();
  }
}

void InProcessRendererThread::CleanUp() {
  // The process ends: the receivers that own themselves go with it, while
  // the frames they may point at still exist, so that their browser-side
  // peers hear the disconnection. Nothing could deliver it once this
  // thread has stopped, and they would be left owning each other.
  if (receiver_scope_) {
    receiver_scope_->CloseAll();
  }
  // Reset here rather than by the owner's destructor, because ~RenderThread must run on this
  // thread. On the second run both pointers are already null.
  render_thread_.reset();
  receiver_scope_.reset();
}

namespace {

// The client and budget are bound at registration; the remaining arguments come with each launch.
// A thread that fails to start gives null.
std::unique_ptr<RenderProcessHost::InProcessRenderer> StartRenderer(
    ContentRendererClient* client, const script::ScriptBudget& budget, int process_id,
    const base::CommandLine& command_line, mojo::PendingReceiver<mojom::Renderer> receiver) {
  auto renderer = std::make_unique<InProcessRendererThread>(
      client, process_id, command_line, std::move(receiver), budget);
  base::Thread::Options options;
  // Room for the script engine's own stack quota and deep documents.
  options.stack_size = 8u << 20;
  if (!renderer->StartWithOptions(std::move(options))) {
    return nullptr;
  }
  return renderer;
}

}  // namespace

// The callback copies the budget but keeps the client as a raw pointer, so the client must outlive
// every renderer started with it.
void RegisterInProcessRenderers(ContentRendererClient* client,
                                const script::ScriptBudget& budget) {
  RenderProcessHost::RegisterRendererFactory(base::BindRepeating(&StartRenderer, client, budget));
}

ScopedInProcessRenderers::ScopedInProcessRenderers(ContentRendererClient* client) {
  if (!client) {
    own_client_ = std::make_unique<ContentRendererClient>();
    client = own_client_.get();
  }
  RegisterInProcessRenderers(client, script::ScriptBudget());
}

// The empty factory is registered before own_client_ is destroyed, so no new renderer can start
// with it. Renderers already running must have ended by then.
ScopedInProcessRenderers::~ScopedInProcessRenderers() {
  RenderProcessHost::RegisterRendererFactory({});
}

}  // namespace content
