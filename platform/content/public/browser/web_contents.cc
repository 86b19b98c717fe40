/*
 * Runs a tab's frames and loads on the browser side. A RenderFrameHost receives its renderer's
 * messages, checks them against the frame's committed document and passes on what is allowed to
 * the WebContents, which owns the frames, the loaders and the navigation controller. Navigations
 * come back as FrameLoaders, whose progress is told to observers and the delegate. Those may close
 * the tab while being told, so several paths hold a weak pointer across the call and stop once it
 * is gone. The global frame maps have no lock, which ties the code to one thread.
 */
#include "content/public/browser/web_contents.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "base/logging.h"
#include "content/common/session_history_rules.h"
#include "content/public/browser/navigation_entry.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "content/browser/bluetooth/web_bluetooth_service_impl.h"
#include "content/browser/geolocation/geolocation_service_impl.h"
#include "content/browser/permissions/permission_service_impl.h"
#include "content/browser/renderer_host/frame_loader.h"
#include "content/browser/renderer_host/frame_network_host.h"
#include "content/browser/file_chooser/frame_file_chooser_host.h"
#include "content/browser/fullscreen/frame_fullscreen_host.h"
#include "content/browser/picture_in_picture/picture_in_picture_host.h"
#include "content/browser/renderer_host/frame_cookie_host.h"
#include "content/browser/renderer_host/frame_storage_host.h"
#include "content/browser/renderer_host/net_error_page.h"
#include "content/browser/bad_message.h"
#include "content/browser/webui/web_ui_url_loader_factory.h"
#include "content/browser/worker_host/shared_worker_connector_impl.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/context_menu_params.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/common/content_client.h"
#include "content/public/common/resource_type.h"
#include "services/network/public/cpp/resource_request.h"
#include "ui/base/clipboard/clipboard.h"
#include "content/public/common/web_ui_bridge_names.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/session_storage_namespace.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/child_process_security_policy.h"
#include "content/public/browser/new_window_request.h"
#include "content/public/browser/web_contents_delegate.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_ui.h"
#include "ui/gfx/codec/png_codec.h"
#include "url/url_constants.h"

namespace content {
namespace {

// Frame tree node ids and renderer "process" ids are unique in the process.
int g_next_frame_tree_node_id = 1;
int g_next_process_id = 1;

// Every live frame, by frame tree node id (UI thread only).
std::map<int, RenderFrameHost*>& LiveFrames() {
  // Allocated once and never freed, so the map is still there for a frame that unregisters itself
  // late in the process's life.
  static auto* frames = new std::map<int, RenderFrameHost*>();
  return *frames;
}

// The same frames by the token their renderer knows them by.
std::map<base::UnguessableToken, RenderFrameHost*>& FramesByToken() {
  static auto* frames = new std::map<base::UnguessableToken, RenderFrameHost*>();
  return *frames;
}

}  // namespace

// RenderFrameHost

RenderFrameHost::RenderFrameHost(WebContents* web_contents, RenderFrameHost* parent,
                                 int frame_tree_node_id, int process_id,
                                 int32_t owner_element_id)
    : web_contents_(web_contents),
      parent_(parent),
      frame_tree_node_id_(frame_tree_node_id),
      process_id_(process_id),
      owner_element_id_(owner_element_id),
      // The widget is the frame's own: it never outlives it.
      widget_host_(base::BindRepeating(&RenderFrameHost::NotifyUserActivation,
                                       base::Unretained(this))) {
  // Registered under both keys for as long as the object lives; the destructor erases the same two
  // entries. Were either step left out, the lookups below would miss a live frame or hand out a
  // dead one.
  LiveFrames()[frame_tree_node_id_] = this;
  FramesByToken()[frame_token_] = this;
}

RenderFrameHost::~RenderFrameHost() {
  LiveFrames().erase(frame_tree_node_id_);
  FramesByToken().erase(frame_token_);
}

// static
RenderFrameHost* RenderFrameHost::FromFrameToken(int process_id,
                                                 const base::UnguessableToken& frame_token) {
  // The token alone finds the frame, but the process id has to match as well: a token named on
  // behalf of another process gets null, the same answer as an unknown token.
  auto it = FramesByToken().find(frame_token);
  if (it == FramesByToken().end() || it->second->GetProcessId() != process_id) {
    return nullptr;
  }
  return it->second;
}

// static
RenderFrameHost* RenderFrameHost::FromID(int process_id, int routing_id) {
  // The routing id is the frame tree node id here. Those ids count up as frames are made, so an
  // old pair, such as the one a tab keeps for its context menu, yields null after the frame has
  // gone and not some newer frame.
  auto it = LiveFrames().find(routing_id);
  if (it == LiveFrames().end() || it->second->GetProcessId() != process_id) {
    return nullptr;
  }
  return it->second;
}

// False in a tab that got no renderer process; its frames and their ids exist all the same.
bool RenderFrameHost::HasRenderer() const {
  return web_contents_->GetRenderProcessHost() != nullptr;
}

// Connects the frame to a renderer frame on demand and tells whether there is one. The methods
// below that send to the renderer call it first, so a frame whose connection dropped is connected
// again at its next use. It does not load the committed document again.
bool RenderFrameHost::EnsureRendererFrame() {
  if (renderer_frame_) {
    return true;
  }
  RenderProcessHost* process = web_contents_->GetRenderProcessHost();
  if (!process || !process->Init() || !process->GetRendererInterface()) {
    return false;
  }
  // A receiver has to be unbound before a new pipe is made for it, and this one may still hold the
  // end that belonged to an earlier renderer frame.
  host_receiver_.reset();
  // The parent is named by its id, with -1 for a main frame. Calls made on renderer_frame_ right
  // afterwards wait in the pipe until the renderer takes up its end, so nothing has to be awaited
  // here.
  process->GetRendererInterface()->CreateFrame(
      frame_tree_node_id_, parent_ ? parent_->frame_tree_node_id_ : -1, frame_token_,
      owner_element_id_, renderer_frame_.BindNewPipeAndPassReceiver(), host_receiver_.BindNewPipeAndPassRemote());
  // The remote is the frame's own: the handler never outlives it.
  renderer_frame_.set_disconnect_handler(
      base::BindOnce(&RenderFrameHost::OnRendererFrameGone, base::Unretained(this)));
  web_contents_->NotifyRenderFrameCreated(this);
  // An observer may have ended the frame's connection already.
  return renderer_frame_.is_bound();
}

// Runs when the renderer's end of the pipe closes. It drops both connections, tells the observers,
// then fails each commit still waiting with a null report. The connections are reset before
// anybody is told, so a callee that needs the renderer again makes a new frame and does not write
// to the dead pipe.
void RenderFrameHost::OnRendererFrameGone() {
  if (pending_commits_.empty()) {
    VLOG(1) << "RenderFrameHost: the renderer frame of frame " << frame_tree_node_id_
            << " went away";
  } else {
    LOG(WARNING) << "RenderFrameHost: the renderer frame of frame " << frame_tree_node_id_
                 << " went away before its document loaded";
  }
  renderer_frame_.reset();
  host_receiver_.reset();
  // Moved to a local because a callback may start another commit, which would add to
  // pending_commits_ while the loop below walks it. The explicit clear() follows because a
  // moved-from map has unspecified contents.
  std::map<uint64_t, CommitCallback> unanswered = std::move(pending_commits_);
  pending_commits_.clear();
  auto weak = weak_factory_.GetWeakPtr();
  web_contents_->NotifyRenderFrameDeleted(this);
  if (!weak) {
    return;
  }
  // Each callback may delete the frame. After that only locals may be touched, and the callbacks
  // that remain are destroyed without being run.
  for (auto& [commit_id, done] : unanswered) {
    std::move(done).Run(nullptr);
    if (!weak) {
      return;
    }
  }
}

// Sends a document to the renderer. The callback gets the renderer's load report, or null when
// there is no renderer or it goes away first. It waits in pending_commits_ under a number and is
// not bound into the reply, because the reply of a closed pipe never runs and the waiting load
// would hear nothing.
void RenderFrameHost::CommitInRenderer(mojom::CommitNavigationParamsPtr params,
                                       CommitCallback done) {
  if (!EnsureRendererFrame()) {
    std::move(done).Run(nullptr);
    return;
  }
  const uint64_t commit_id = next_commit_id_++;
  pending_commits_[commit_id] = std::move(done);
  renderer_frame_->CommitNavigation(
      std::move(params),
      base::BindOnce(&RenderFrameHost::OnCommitted, weak_factory_.GetWeakPtr(), commit_id));
}

// A number without an entry means that OnRendererFrameGone() has already answered this commit, so
// the late report is ignored. The entry is erased before the callback runs, as the callback may
// start another commit or delete the frame.
void RenderFrameHost::OnCommitted(uint64_t commit_id, mojom::FrameLoadReportPtr report) {
  auto it = pending_commits_.find(commit_id);
  if (it == pending_commits_.end()) {
    return;
  }
  CommitCallback done = std::move(it->second);
  pending_commits_.erase(it);
  std::move(done).Run(std::move(report));
}

// Goes from the browser to the renderer, the opposite way to GetInterface(). Without a renderer
// the pipe is closed on return, and the caller's end sees a disconnect.
void RenderFrameHost::GetRemoteAssociatedInterface(const std::string& name,
                                                   mojo::ScopedMessagePipeHandle pipe) {
  if (EnsureRendererFrame()) {
    renderer_frame_->GetAssociatedInterface(name, std::move(pipe));
  }
}

// Finds a binder for a pipe by interface name. The order is fixed: the internal page's message
// host and script bridge, the internal page's own interfaces, the frame's broker, the associated
// registry, and last the process. The first that knows the name takes the pipe; one refused on the
// way closes as it goes out of scope.
void RenderFrameHost::GetInterface(const std::string& name, mojo::ScopedMessagePipeHandle pipe) {
  // The flag makes the registration, the embedder's hooks included, happen once per frame and not
  // once per request.
  if (!binders_registered_) {
    binders_registered_ = true;
    // The platform's own interfaces first: the embedder may replace them.
    broker_.AddInterface<mojom::FrameNetwork>(base::BindRepeating(
        [](RenderFrameHost* frame, mojo::PendingReceiver<mojom::FrameNetwork> receiver) {
          // The host is made when its interface is first asked for and then belongs to the frame;
          // a later request binds another receiver to the same host. The unretained frame pointer
          // holds because the broker that keeps this binder is itself a member of the frame.
          if (!frame->network_host_) {
            frame->network_host_ = std::make_unique<FrameNetworkHost>(frame);
          }
          frame->network_host_->Bind(std::move(receiver));
        },
        base::Unretained(this)));
    broker_.AddInterface<mojom::FrameStorage>(base::BindRepeating(
        [](RenderFrameHost* frame, mojo::PendingReceiver<mojom::FrameStorage> receiver) {
          if (!frame->storage_host_) {
            frame->storage_host_ = std::make_unique<FrameStorageHost>(frame);
          }
          frame->storage_host_->Bind(std::move(receiver));
        },
        base::Unretained(this)));
    broker_.AddInterface<mojom::FrameCookies>(base::BindRepeating(
        [](RenderFrameHost* frame, mojo::PendingReceiver<mojom::FrameCookies> receiver) {
          if (!frame->cookie_host_) {
            frame->cookie_host_ = std::make_unique<FrameCookieHost>(frame);
          }
          frame->cookie_host_->Bind(std::move(receiver));
        },
        base::Unretained(this)));
    broker_.AddInterface<mojom::MediaPlayerHost>(base::BindRepeating(
        [](RenderFrameHost* frame, mojo::PendingReceiver<mojom::MediaPlayerHost> receiver) {
          if (!frame->picture_in_picture_host_) {
            frame->picture_in_picture_host_ = std::make_unique<PictureInPictureHost>(frame);
          }
          frame->picture_in_picture_host_->Bind(std::move(receiver));
        },
        base::Unretained(this)));
    broker_.AddInterface<mojom::FullscreenHost>(base::BindRepeating(
        [](RenderFrameHost* frame, mojo::PendingReceiver<mojom::FullscreenHost> receiver) {
          frame->GetOrCreateFullscreenHost()->Bind(std::move(receiver));
        },
        base::Unretained(this)));
    broker_.AddInterface<mojom::WebBluetoothService>(base::BindRepeating(
        [](RenderFrameHost* frame, mojo::PendingReceiver<mojom::WebBluetoothService> receiver) {
          // This service gets a weak pointer, and the frame keeps none to it: unlike the hosts
          // above, it is not tied to the frame by ownership.
          WebBluetoothServiceImpl::Create(frame->weak_factory_.GetWeakPtr(), std::move(receiver));
        },
        base::Unretained(this)));
    broker_.AddInterface<mojom::FileChooserHost>(base::BindRepeating(
        [](RenderFrameHost* frame, mojo::PendingReceiver<mojom::FileChooserHost> receiver) {
          frame->GetOrCreateFileChooserHost()->Bind(std::move(receiver));
        },
        base::Unretained(this)));
    broker_.AddInterface<tarnel::mojom::SharedWorkerConnector>(
        base::BindRepeating(&SharedWorkerConnectorImpl::Create, base::Unretained(this)));
    broker_.AddInterface<device::mojom::Geolocation>(
        base::BindRepeating(&GeolocationServiceImpl::Create, base::Unretained(this)));
    broker_.AddInterface<content::mojom::PermissionService>(
        base::BindRepeating(&PermissionServiceImpl::Create, base::Unretained(this)));
    broker_.AddInterface(kNetErrorPageCommandsName,
                         base::BindRepeating(&BindNetErrorPageCommands, base::Unretained(this)));
    ContentClient* content_client = GetContentClient();
    if (ContentBrowserClient* client = content_client ? content_client->browser() : nullptr) {
      client->RegisterBrowserInterfaceBindersForFrame(this, &broker_);
      client->RegisterAssociatedInterfaceBindersForRenderFrameHost(*this, associated_registry_);
    }
  }
  // An internal page's own handlers come first, for its main frame's
  // document only.
  WebUI* web_ui = IsInPrimaryMainFrame() ? web_contents_->GetWebUI() : nullptr;
  // All three conditions matter: there is a controller, no error page stands in its page's place,
  // and the committed origin is the one the controller was made for. The origin test keeps the
  // controller's interfaces from another origin's document in the same frame.
  const bool is_web_ui_document =
      web_ui && !is_error_document_ &&
      last_committed_origin_.IsSameOriginWith(url::Origin::Create(web_ui->url()));
  // The page's plain messages: a renderer puts the sending function only
  // on a top-level "redoze://" document that is no error page, so a frame
  // outside that rule asking is not keeping its renderer's own rules.
  if (name == mojom::WebUIHost::Name_) {
    // Judged by what the frame committed and not by whether a controller exists. A sub-frame or a
    // web page that asks is reported as a bad message, while a top-level internal page that merely
    // has no controller passes and ends at the log line below.
    if (!IsInPrimaryMainFrame() || is_error_document_ ||
        !last_committed_url_.SchemeIs(WebUIURLLoaderFactory::kScheme) ||
        last_committed_origin_.opaque()) {
      bad_message::ReceivedBadMessage(process_id_,
                                      bad_message::BadMessageReason::kWebUIHostFromOtherFrame);
      return;
    }
    if (is_web_ui_document) {
      web_ui->BindWebUIHost(this, mojo::PendingReceiver<mojom::WebUIHost>(std::move(pipe)));
    } else {
      VLOG(1) << "RenderFrameHost::GetInterface: no internal page takes messages from "
              << last_committed_url_.spec();
    }
    return;
  }
  // The page script's bridge reaches the controller's interfaces and
  // nothing else.
  if (base::StartsWith(name, kWebUIBridgeInterfacePrefix)) {
    // What follows the prefix is the interface's real name. It is bound only if the controller has
    // the Mojo binding and registered that name; a refusal ends here, and the name is not tried on
    // the broker further down.
    const std::string interface_name = name.substr(std::strlen(kWebUIBridgeInterfacePrefix));
    if (is_web_ui_document && (web_ui->GetBindings() & WebUI::kBindingsMojo) &&
        web_ui->interfaces().HasInterface(interface_name)) {
      web_ui->interfaces().TryBindInterface(interface_name, std::move(pipe));
    } else {
      VLOG(1) << "RenderFrameHost::GetInterface refused the bridge " << interface_name;
    }
    return;
  }
  if (is_web_ui_document && web_ui->interfaces().HasInterface(name)) {
    web_ui->interfaces().TryBindInterface(name, std::move(pipe));
    return;
  }
  if (broker_.HasInterface(name)) {
    broker_.TryBindInterface(name, std::move(pipe));
    return;
  }
  if (associated_registry_.HasInterface(name)) {
    associated_registry_.TryBindInterface(name, std::move(pipe));
    return;
  }
  // Last, what the embedder exposes to the frame's renderer as a whole.
  RenderProcessHost* process = RenderProcessHost::FromID(process_id_);
  if (!process || !process->BindHostReceiver(name, std::move(pipe))) {
    VLOG(1) << "RenderFrameHost::GetInterface no binder for " << name;
  }
}

void RenderFrameHost::NotifyUserActivation() {
  // Nothing to act on before a document.
  if (last_committed_url_.is_empty()) {
    return;
  }
  // One expiry is computed for the whole chain, so the frame and its ancestors lapse together.
  // Children and siblings are left out: a click in an embedded frame also activates the page
  // around it, but a click on the page does not activate the embedded frame.
  const base::TimeTicks expiry = base::TimeTicks::Now() + kTransientActivationDuration;
  for (RenderFrameHost* frame = this; frame; frame = frame->parent_) {
    frame->transient_activation_expiry_ = expiry;
  }
  // The document hears of it too: its script claims the act only then.
  if (renderer_frame_) {
    renderer_frame_->NotifyUserActivation();
  }
}

FrameFullscreenHost* RenderFrameHost::GetOrCreateFullscreenHost() {
  if (!fullscreen_host_) {
    fullscreen_host_ = std::make_unique<FrameFullscreenHost>(this);
  }
  return fullscreen_host_.get();
}

FrameFileChooserHost* RenderFrameHost::GetOrCreateFileChooserHost() {
  if (!file_chooser_host_) {
    file_chooser_host_ = std::make_unique<FrameFileChooserHost>(this);
  }
  return file_chooser_host_.get();
}

bool RenderFrameHost::HasTransientUserActivation() const {
  // A null expiry means that no act is on record, either since the document committed or since an
  // act was used up. At the expiry itself the activation is already over.
  return !transient_activation_expiry_.is_null() &&
         base::TimeTicks::Now() < transient_activation_expiry_;
}

bool RenderFrameHost::ConsumeTransientUserActivation() {
  if (!HasTransientUserActivation()) {
    return false;
  }
  // Clears the whole tab, because one act marked several frames. If only this frame were cleared,
  // the same click could be spent here and once more in the parent.
  web_contents_->ForEachRenderFrameHost(
      [](RenderFrameHost* frame) { frame->transient_activation_expiry_ = base::TimeTicks(); });
  return true;
}

// Joins the renderer's claim to what the browser itself delivered; a gesture counts only when both
// agree. An unclaimed one returns before the activation is looked at, so such a message never uses
// up an act. With kRead the activation stays for later calls until it expires; with kConsume it is
// spent.
bool RenderFrameHost::CheckRendererUserGesture(bool claimed, ActivationUse use,
                                               const char* what) {
  if (!claimed) {
    return false;
  }
  const bool activated = use == ActivationUse::kConsume ? ConsumeTransientUserActivation()
                                                        : HasTransientUserActivation();
  if (!activated) {
    VLOG(1) << "RenderFrameHost::" << what
            << " ignored the renderer's user gesture: the browser delivered no input to the frame";
  }
  return activated;
}

void RenderFrameHost::CreateNewWindow(mojom::CreateNewWindowParamsPtr params,
                                      CreateNewWindowCallback callback) {
  // A window the user's act opens uses the act up.
  params->user_gesture =
      CheckRendererUserGesture(params->user_gesture, ActivationUse::kConsume, "CreateNewWindow");
  // The answer comes within this call: by the time the callback runs, the window has been made or
  // refused. The gesture was overwritten in params above, so the embedder's decision on pop-ups
  // rests on the checked value.
  std::move(callback).Run(web_contents_->CreateNewWindow(this, *params));
}

// The URL is not judged here; WebContents::NavigateFrameFromRenderer() does that when the task
// runs. If the frame has gone by then, the weak pointer cancels the navigation.
void RenderFrameHost::BeginNavigation(const std::string& url, bool should_replace_current_entry,
                                      bool user_gesture) {
  // Checked now, as the message arrives: the act may have expired by the
  // time the navigation starts.
  const bool checked_gesture =
      CheckRendererUserGesture(user_gesture, ActivationUse::kRead, "BeginNavigation");
  // Started from a task of its own: the tab's loads may be on the stack of
  // whatever delivered the message.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&RenderFrameHost::NavigateFromRenderer,
                                weak_factory_.GetWeakPtr(), GURL(url),
                                should_replace_current_entry, checked_gesture));
}

// Refuses a malformed submission whole and does not mend it. A GET carries its fields in the URL,
// so one that also has a body is turned away. Which frame or window the answer loads in is settled
// later, in WebContents::SubmitFormFromRenderer().
void RenderFrameHost::SubmitForm(mojom::FormSubmissionParamsPtr params) {
  // The page's word: a GET or a POST to the web, a bounded body.
  const GURL url(params ? params->url : std::string());
  // The test for null params stands first, since the tests after it read its fields.
  if (!params || !url.is_valid() || !url.SchemeIsHTTPOrHTTPS() ||
      (params->method != "GET" && params->method != "POST") ||
      params->body.size() > NavigationController::kMaxPostDataSize ||
      (params->method == "GET" && !params->body.empty()) || params->target.size() > 256) {
    VLOG(1) << "RenderFrameHost::SubmitForm refused a submission";
    return;
  }
  params->user_gesture =
      CheckRendererUserGesture(params->user_gesture, ActivationUse::kRead, "SubmitForm");
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<RenderFrameHost> frame,
                        mojom::FormSubmissionParamsPtr params) {
                       if (frame) {
                         frame->web_contents_->SubmitFormFromRenderer(frame.get(), *params);
                       }
                     },
                     weak_factory_.GetWeakPtr(), std::move(params)));
}

void RenderFrameHost::SelectText(const std::string& selector,
                                 base::OnceCallback<void(bool)> done) {
  if (!EnsureRendererFrame() || last_committed_url_.is_empty()) {
    std::move(done).Run(false);
    return;
  }
  // The user's drag over the page: their act on it.
  NotifyUserActivation();
  // Sent down the same pipe after the activation, so script that reacts to the selection already
  // finds the user's act on record.
  renderer_frame_->SelectText(selector, std::move(done));
}

// Lets the main document unload before the delegate is asked to close the tab. DispatchUnload()
// answers even when the renderer is missing or goes away, so a stuck connection that breaks does
// not leave the tab open. The flag makes further calls do nothing once a close is under way.
void WebContents::ClosePage() {
  if (closing_page_) {
    return;
  }
  closing_page_ = true;
  main_frame_->DispatchUnload(base::BindOnce(
      [](base::WeakPtr<WebContents> tab) {
        if (tab && tab->GetDelegate()) {
          tab->GetDelegate()->CloseContents(tab.get());
        }
      },
      GetWeakPtr()));
}

void RenderFrameHost::DispatchUnload(base::OnceClosure done) {
  if (!EnsureRendererFrame() || last_committed_url_.is_empty()) {
    std::move(done).Run();
    return;
  }
  // A renderer that goes away drops the reply: the runner's destruction
  // answers then.
  auto runner = std::make_unique<base::ScopedClosureRunner>(std::move(done));
  // RunAndReset() empties the runner, so its destruction right after an ordinary reply does not
  // run the closure a second time.
  renderer_frame_->DispatchUnload(base::BindOnce(
      [](std::unique_ptr<base::ScopedClosureRunner> runner) { runner->RunAndReset(); },
      std::move(runner)));
}

// Without a renderer or a document the callback is destroyed unrun, and the same happens when the
// reply is lost. Unlike with DispatchUnload(), a caller must not wait for the answer.
void RenderFrameHost::RequestErrorsSinceLoadReport(
    base::OnceCallback<void(int, std::vector<std::string>)> done) {
  if (!EnsureRendererFrame() || last_committed_url_.is_empty()) {
    return;
  }
  renderer_frame_->ErrorsSinceLoadReport(base::BindOnce(
      [](base::OnceCallback<void(int, std::vector<std::string>)> done, int32_t uncaught_errors,
         const std::vector<std::string>& console_errors) {
        // The renderer's figures: kept within the bounds its own report has.
        constexpr size_t kMaxConsoleErrors = 100;
        // A report of -3 errors with 250 messages arrives as 0 errors and the first 100 messages.
        std::vector<std::string> errors(
            console_errors.begin(),
            console_errors.begin() + std::min(console_errors.size(), kMaxConsoleErrors));
        std::move(done).Run(std::max(uncaught_errors, 0), std::move(errors));
      },
      std::move(done)));
}

void RenderFrameHost::RequestImageAtPoint(int x, int y,
                                          base::OnceCallback<void(const gfx::Bitmap&)> done) {
  if (!EnsureRendererFrame() || last_committed_url_.is_empty()) {
    return;
  }
  renderer_frame_->RequestImageAtPoint(
      x, y,
      base::BindOnce(
          [](base::OnceCallback<void(const gfx::Bitmap&)> done, bool found,
             const std::string& image) {
            // The renderer's bytes are the page's: decoded under a bound
            // on the picture's sides, and only as PNG.
            constexpr int kMaxImageSide = 4096;
            constexpr size_t kMaxImageBytes = 16 << 20;
            std::optional<gfx::Bitmap> bitmap;
            // A picture that was not found, is over 16,777,216 bytes (16 << 20) or does not decode
            // becomes an empty bitmap, so the callback still runs. The size is tested before the
            // decoder sees the bytes.
            if (found && image.size() <= kMaxImageBytes) {
              bitmap = gfx::PNGCodec::Decode(image, kMaxImageSide);
            }
            std::move(done).Run(bitmap.value_or(gfx::Bitmap()));
          },
          std::move(done)));
}

void RenderFrameHost::MoveMouseOver(const std::string& selector) {
  if (EnsureRendererFrame() && !last_committed_url_.is_empty()) {
    renderer_frame_->MoveMouseOver(selector);
  }
}

void RenderFrameHost::UpdateTargetURL(const std::string& url) {
  // A frame without a document has no links to rest on.
  if (last_committed_url_.is_empty()) {
    return;
  }
  // Stays empty for an empty, overlong or invalid URL. The delegate is told even so, because that
  // is how it learns that the earlier link is no longer under the pointer.
  GURL target;
  if (!url.empty() && url.size() <= kMaxTargetURLLength) {
    target = GURL(url);
    if (!target.is_valid()) {
      VLOG(1) << "RenderFrameHost::UpdateTargetURL: a link that does not parse counts as none";
      target = GURL();
    }
  }
  if (WebContentsDelegate* delegate = web_contents_->GetDelegate()) {
    delegate->UpdateTargetURL(web_contents_, target);
  }
}

void RenderFrameHost::UpdateTitle(const std::string& title) {
  // Sub-frames' titles name no tab, and a frame without a document has none.
  if (parent_ || last_committed_url_.is_empty() || is_error_document_) {
    return;
  }
  // This limit counts the message's bytes and comes before the scan and the conversion, which
  // bounds their cost. TitleFromPage() then applies its own limit in UTF-16 units.
  if (title.size() > kMaxTitleMessageBytes || !base::IsStringUTF8AllowingNoncharacters(title)) {
    VLOG(1) << "RenderFrameHost::UpdateTitle: a title that is too long or not UTF-8 is dropped";
    return;
  }
  web_contents_->SetTitle(WebContents::TitleFromPage(base::UTF8ToUTF16(title)));
}

// Records an address that script gave the current document without a load, as history.pushState()
// does. The document stays, so its origin, its activation and its count of child frames are left
// as they are.
void RenderFrameHost::DidNavigateSameDocument(const std::string& url, bool replace_current_entry,
                                              bool has_state, const std::vector<uint8_t>& state) {
  if (last_committed_url_.is_empty() || is_error_document_) {
    return;
  }
  const GURL target(url);
  // The renderer checked the same: a page cannot name another site's
  // address as its own, nor keep more state than the tab allows.
  if (url.size() > kMaxTargetURLLength || !CanDocumentRewriteURL(last_committed_url_, target) ||
      state.size() > kMaxHistoryStateBytes) {
    VLOG(1) << "RenderFrameHost::DidNavigateSameDocument refused " << url.substr(0, 256);
    return;
  }
  // Sub-frames get this update too, since later messages are checked against the committed URL.
  // Only the main frame's change goes on to the history.
  last_committed_url_ = target;
  if (parent_) {
    return;
  }
  // The entry is changed before the delegate hears of it, so the address it reads is already the
  // new one. A page that gave no state is passed as nullopt, which keeps it apart from one whose
  // state is empty.
  web_contents_->GetController().DidCommitSameDocumentNavigation(
      target, replace_current_entry, has_state ? std::optional(state) : std::nullopt);
  web_contents_->OnMainFrameSameDocumentNavigation();
}

void RenderFrameHost::GoToHistoryOffset(int32_t offset) {
  if (last_committed_url_.is_empty()) {
    return;
  }
  // From a task of its own, as the frame's other navigations.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<WebContents> tab, int32_t offset) {
                       // The task holds the tab and not the frame: history belongs to the tab, so
                       // the step is taken even if the frame that asked has been removed
                       // meanwhile.
                       if (tab) {
                         tab->GetController().GoToOffset(offset);
                       }
                     },
                     web_contents_->GetWeakPtr(), offset));
}

void RenderFrameHost::RunJavaScriptDialog(mojom::JavaScriptDialogType type,
                                          const std::string& message,
                                          const std::string& default_prompt,
                                          RunJavaScriptDialogCallback callback) {
  WebContentsDelegate* delegate = web_contents_->GetDelegate();
  RenderFrameHost* top = web_contents_->GetPrimaryMainFrame();
  // A refused dialog is answered as dismissed, with false and no text. In a sub-frame a dialog is
  // shown only if its origin is the same as the main frame's, which an opaque origin of its own
  // can never be.
  if (!delegate || last_committed_url_.is_empty() || message.size() > kMaxDialogTextBytes ||
      default_prompt.size() > kMaxDialogTextBytes || !base::IsStringUTF8(message) ||
      !base::IsStringUTF8(default_prompt) ||
      (parent_ && !last_committed_origin_.IsSameOriginWith(top->GetLastCommittedOrigin()))) {
    std::move(callback).Run(false, std::string());
    return;
  }
  // The page's script waits for the answer: it comes even if the delegate
  // lets its callback go unanswered.
  auto reply = std::make_shared<RunJavaScriptDialogCallback>(std::move(callback));
  base::ScopedClosureRunner dismissed(base::BindOnce(
      [](std::shared_ptr<RunJavaScriptDialogCallback> reply) {
        if (*reply) {
          std::move(*reply).Run(false, std::string());
        }
      },
      reply));
  delegate->RunJavaScriptDialog(
      web_contents_, last_committed_origin_, type, base::UTF8ToUTF16(message),
      base::UTF8ToUTF16(default_prompt),
      base::BindOnce(
          [](std::shared_ptr<RunJavaScriptDialogCallback> reply,
             base::ScopedClosureRunner dismissed, bool success, const std::u16string& input) {
            (void)dismissed.Release();
            if (*reply) {
              std::move(*reply).Run(success, base::UTF16ToUTF8(input));
            }
          },
          reply, std::move(dismissed)));
}

void RenderFrameHost::SetHidden(bool hidden) {
  if (renderer_frame_) {
    renderer_frame_->SetHidden(hidden);
  }
}

// Goes to a history entry that belongs to the document already on show, without loading anything.
// The entry's URL has to be one the document could have given itself. On false the committed URL
// is unchanged.
bool RenderFrameHost::RestoreSameDocumentEntry(const NavigationEntry& entry, int history_length,
                                               int history_index) {
  if (!EnsureRendererFrame() || last_committed_url_.is_empty() || is_error_document_ ||
      !CanDocumentRewriteURL(last_committed_url_, entry.GetURL())) {
    return false;
  }
  last_committed_url_ = entry.GetURL();
  const bool has_state = entry.GetState().has_value();
  // The flag travels beside the bytes because an empty vector can be a real state; the vector
  // alone would not tell it from none.
  renderer_frame_->RestoreSameDocumentEntry(entry.GetURL().spec(), has_state,
                                            has_state ? *entry.GetState() : std::vector<uint8_t>(),
                                            history_length, history_index);
  return true;
}

void RenderFrameHost::UpdateOutline(const std::string& outline) {
  // An error document is the browser's own page (a warning, a network
  // error): its outline is drawn like any other.
  if (parent_ || last_committed_url_.is_empty()) {
    return;
  }
  std::optional<std::vector<WebContents::PageOutlineBlock>> blocks =
      WebContents::PageOutlineFrom(outline);
  // A message that fails to parse leaves the earlier outline in place, while an empty message
  // parses to no blocks and so clears it.
  if (!blocks) {
    VLOG(1) << "RenderFrameHost::UpdateOutline: an outline that does not parse is dropped";
    return;
  }
  web_contents_->SetPageOutline(std::move(*blocks));
}

void RenderFrameHost::ContextMenuAt(const std::string& selector, int x, int y) {
  if (EnsureRendererFrame() && !last_committed_url_.is_empty()) {
    NotifyUserActivation();
    renderer_frame_->ContextMenuAt(selector, x, y);
  }
}

namespace {

// Declared ahead because CheckedURL() uses it and the definition comes much further down, in
// another unnamed namespace block of this file.
bool MayPageRequestURL(RenderFrameHost* frame, const GURL& url);

// A URL the renderer named for `frame`'s menu: kept only when it parses and
// the page could ask for it itself (a menu never offers what cannot be
// opened, and never hands a page's click a local file, a script URL or the
// browser's own pages to open or import).
GURL CheckedURL(RenderFrameHost* frame, const std::string& spec) {
  GURL url(spec);
  if (!url.is_valid() || url.SchemeIs("javascript") || !MayPageRequestURL(frame, url)) {
    return GURL();
  }
  return url;
}

// A page's text for the menu: not UTF-8 is refused (nullopt); a long one
// is cut at a character boundary.
std::optional<std::u16string> CheckedText(const std::string& text, size_t max_length) {
  if (!base::IsStringUTF8AllowingNoncharacters(text)) {
    return std::nullopt;
  }
  std::u16string checked = base::UTF8ToUTF16(text);
  if (checked.size() > max_length) {
    // Take a limit of 4 and the text "abc" followed by an emoji. Unit 3 is the first half of the
    // emoji's pair, so end goes from 4 to 3 and the emoji is dropped whole. The mask 0xFC00 keeps
    // the top six bits, which equal 0xD800 just for such first halves.
    size_t end = max_length;
    // Not between the two halves of a surrogate pair.
    if (end > 0 && (checked[end - 1] & 0xFC00) == 0xD800) {
      --end;
    }
    checked.resize(end);
  }
  return checked;
}

}  // namespace

// Builds fresh parameters from the renderer's account of a click. Text that is not UTF-8 cancels
// the menu, whereas a URL that fails CheckedURL() merely becomes empty and the menu still opens.
// The page and frame URLs are taken from the browser's own record and not from the message.
void RenderFrameHost::ShowContextMenu(mojom::UntrustworthyContextMenuParamsPtr params) {
  // A frame without a document has nothing to click on.
  if (!params || last_committed_url_.is_empty()) {
    return;
  }
  std::optional<std::u16string> selection =
      CheckedText(params->selection_text, ContextMenuParams::kMaxSelectionTextLength);
  std::optional<std::u16string> link_text =
      CheckedText(params->link_text, ContextMenuParams::kMaxSelectionTextLength);
  if (!selection || !link_text) {
    VLOG(1) << "RenderFrameHost::ShowContextMenu refused text that is not UTF-8";
    return;
  }
  ContextMenuParams checked;
  checked.x = params->x;
  checked.y = params->y;
  checked.link_url = CheckedURL(this, params->link_url);
  // Text without a usable link would describe nothing, so it is dropped along with the link.
  checked.link_text = checked.link_url.is_valid() ? std::move(*link_text) : std::u16string();
  checked.media_type = params->media_type;
  checked.src_url = CheckedURL(this, params->src_url);
  checked.has_image_contents =
      params->media_type == mojom::ContextMenuMediaType::kImage && params->has_image_contents;
  checked.selection_text = std::move(*selection);
  checked.is_editable = params->is_editable;
  // Masked to the flags listed, so other bits in the message do not reach the menu.
  checked.edit_flags =
      params->edit_flags & (kCanUndo | kCanRedo | kCanCut | kCanCopy | kCanPaste | kCanDelete |
                            kCanSelectAll | kCanEditRichly);
  checked.page_url = web_contents_->GetPrimaryMainFrame()->GetLastCommittedURL();
  checked.frame_url = last_committed_url_;
  web_contents_->ShowContextMenu(*this, checked);
}

bool WebContents::ShowContextMenu(RenderFrameHost& frame, const ContextMenuParams& params) {
  // Kept as ids and not as a pointer: the frame may be gone when a command from the menu is
  // carried out. GetFocusedFrame() looks it up again.
  context_menu_frame_id_ = {frame.GetProcessId(), frame.GetFrameTreeNodeId()};
  return delegate_ && delegate_->HandleContextMenu(frame, params);
}

// Answers with the frame that last opened a context menu, as long as it still lives in this tab,
// and otherwise with the main frame. Paste() and ReplaceSelection() act on that frame; no input
// focus is followed here.
RenderFrameHost* WebContents::GetFocusedFrame() const {
  RenderFrameHost* frame =
      RenderFrameHost::FromID(context_menu_frame_id_.first, context_menu_frame_id_.second);
  return frame && frame->GetWebContents() == this ? frame : GetPrimaryMainFrame();
}

void WebContents::ReplaceSelection(const std::u16string& text) {
  if (RenderFrameHost* frame = GetFocusedFrame()) {
    frame->ReplaceSelection(text);
  }
}

void WebContents::ScrollToTopOfDocument() {
  if (RenderFrameHost* frame = GetPrimaryMainFrame()) {
    frame->ExecuteEditCommand("ScrollToBeginningOfDocument");
  }
}

void RenderFrameHost::ReplaceSelection(const std::u16string& text) {
  if (EnsureRendererFrame() && !last_committed_url_.is_empty()) {
    renderer_frame_->ReplaceSelection(base::UTF16ToUTF8(text));
  }
}

void RenderFrameHost::Paste(const std::string& text, const std::string& markup) {
  // If either string fails, nothing is pasted, so the plain text and the markup never arrive
  // without each other.
  if (text.size() > kMaxClipboardTextBytes || markup.size() > kMaxClipboardTextBytes ||
      !base::IsStringUTF8(text) || !base::IsStringUTF8(markup)) {
    return;
  }
  if (EnsureRendererFrame() && !last_committed_url_.is_empty()) {
    renderer_frame_->Paste(text, markup);
  }
}

void RenderFrameHost::ExecuteEditCommand(const std::string& command) {
  if (EnsureRendererFrame() && !last_committed_url_.is_empty()) {
    renderer_frame_->ExecuteEditCommand(command);
  }
}

void RenderFrameHost::NavigateFromRenderer(const GURL& url, bool should_replace_current_entry,
                                           bool user_gesture) {
  web_contents_->NavigateFrameFromRenderer(this, url, should_replace_current_entry, user_gesture);
}

BrowserContext* RenderFrameHost::GetBrowserContext() const {
  return web_contents_->GetBrowserContext();
}

void RenderFrameHost::DidCommitNavigation(const GURL& url) {
  DidCommitNavigation(url, 0, /*is_error_page=*/false);
}

// Makes a new document the frame's current one. The message handlers judge the renderer's requests
// by the fields set here, and what counted against the previous document starts afresh: the child
// frames made, the download allowed without a gesture, and the user's activation.
void RenderFrameHost::DidCommitNavigation(const GURL& url, int64_t navigation_id,
                                          bool is_error_page, std::optional<url::Origin> origin) {
  last_committed_url_ = url;
  // An error page has an opaque origin: it is not the site's document.
  last_committed_origin_ = is_error_page ? url::Origin()
                           : origin      ? *origin
                                         : url::Origin::Create(url);
  last_committed_navigation_id_ = navigation_id;
  is_error_document_ = is_error_page;
  child_frames_created_ = 0;
  gestureless_download_started_ = false;
  // The document that goes takes its loads and its connections with it.
  if (network_host_) {
    network_host_->AbortLoads();
  }
  // The user acted on the document that went, not on this one.
  transient_activation_expiry_ = base::TimeTicks();
}

// Checks a page's request for a sub-frame and works out its depth, then leaves the loading to
// WebContents::NavigateChildFrame(). The callback is run for a refused frame as well, because
// whoever waits for the child to load would otherwise go on waiting.
void RenderFrameHost::CreateChildFrame(const std::string& url, const std::string& srcdoc,
                                       int32_t owner_element_id,
                                       CreateChildFrameCallback callback) {
  const GURL gurl(url);
  // The renderer's word is checked: its documents name http(s) pages, the
  // browser's untrusted pages (whose sources say where they may show),
  // empty frames, a srcdoc (no larger than a document may be) or a data:
  // URL, a bounded number of them.
  const bool is_srcdoc = gurl.spec() == url::kAboutSrcdocURL;
  const bool of_its_own = is_srcdoc || gurl.spec() == url::kAboutBlankURL;
  if (!gurl.is_valid() ||
      !(gurl.SchemeIsHTTPOrHTTPS() || gurl.SchemeIs(WebUIURLLoaderFactory::kUntrustedScheme) ||
        of_its_own || gurl.SchemeIs(url::kDataScheme)) ||
      (!is_srcdoc && !srcdoc.empty()) || srcdoc.size() > FrameLoader::kMaxBodySize ||
      is_error_document_ || child_frames_created_ >= kMaxChildFramesPerDocument) {
    VLOG(1) << "RenderFrameHost::CreateChildFrame refused " << gurl.possibly_invalid_spec();
    std::move(callback).Run();
    return;
  }
  // A page framing itself (or an ancestor) would nest its frames in every
  // branch down to the depth limit: a frame that would load its own
  // ancestor's page again is not made, as browsers do. (Every empty frame
  // and srcdoc has one URL: their nesting is held by the depth limit.)
  const GURL page = gurl.GetWithoutRef();
  // The walk starts at this frame, so a page framing itself is caught first. Fragments are left
  // out of the comparison: a page that frames its own address with another fragment is refused
  // too.
  for (const RenderFrameHost* frame = this; frame && !of_its_own; frame = frame->parent_) {
    if (frame->last_committed_url_.GetWithoutRef() == page) {
      VLOG(1) << "RenderFrameHost::CreateChildFrame refused an ancestor's own page "
              << gurl.possibly_invalid_spec();
      std::move(callback).Run();
      return;
    }
  }
  // Counts accepted frames alone. Removing a child does not lower the number; the next document
  // starts again at 0.
  ++child_frames_created_;
  // A child of the main frame has depth 1, since the main frame has no parent to add to it. A
  // child of that child has depth 2, and so on.
  int depth = 1;
  for (RenderFrameHost* frame = parent_; frame; frame = frame->parent_) {
    ++depth;
  }
  web_contents_->NavigateChildFrame(this, gurl, depth, owner_element_id, srcdoc,
                                    std::move(callback));
}

// Handles a page's request to save a file. A same-origin file goes to the download manager with a
// request built from the frame's own state; a file of another origin becomes an ordinary
// navigation of the frame.
void RenderFrameHost::DownloadURL(const std::string& url, const std::string& suggested_name,
                                  bool user_gesture) {
  const GURL gurl(url);
  if (!gurl.is_valid() || !gurl.SchemeIsHTTPOrHTTPS() || is_error_document_ ||
      last_committed_url_.is_empty()) {
    VLOG(1) << "RenderFrameHost::DownloadURL refused " << gurl.possibly_invalid_spec();
    return;
  }
  // Another site's file is not the page's to name: it is navigated to, and
  // its own server says whether it is saved.
  if (!last_committed_origin_.IsSameOriginWith(url::Origin::Create(gurl))) {
    // The claim is handed on as it came, because BeginNavigation() checks it. Consuming the
    // activation here first would leave nothing for that check to find.
    BeginNavigation(url, /*should_replace_current_entry=*/false, user_gesture);
    return;
  }
  // No page fills the folder unasked: one download without the user's act,
  // then one per act.
  const bool gesture =
      CheckRendererUserGesture(user_gesture, ActivationUse::kConsume, "DownloadURL");
  // Traced for one document: the first download without a gesture passes and sets the flag, a
  // second one is refused. After a click one more passes, and the flag stays set. It is cleared
  // when the next document commits.
  if (!gesture && gestureless_download_started_) {
    VLOG(1) << "RenderFrameHost::DownloadURL refused a second download without the user's act";
    return;
  }
  gestureless_download_started_ |= !gesture;
  RenderFrameHost* top = this;
  while (top->GetParent()) {
    top = top->GetParent();
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = gurl;
  request->request_initiator = last_committed_origin_;
  request->referrer = last_committed_url_.GetAsReferrer();
  const url::Origin top_origin = top->GetLastCommittedOrigin();
  // An opaque origin has no URL to name, so the request then carries an empty site for cookies.
  request->site_for_cookies = top_origin.opaque() ? GURL() : top_origin.GetURL();
  request->resource_type =
      static_cast<int>(parent_ ? ResourceType::kSubFrame : ResourceType::kMainFrame);
  DownloadManager::PageDownloadParams params;
  params.request = std::move(request);
  // Made as the frame's navigation factory, so that the embedder's proxies see the download as
  // they see the frame's navigations.
  params.factory = CreateFrameURLLoaderFactory(
      this, ContentBrowserClient::URLLoaderFactoryType::kNavigation, last_committed_origin_,
      std::nullopt);
  // The name is the page's own text, so its length is bounded before it goes further.
  params.suggested_name = suggested_name.substr(0, 4096);
  params.initiator = last_committed_url_;
  GetBrowserContext()->GetDownloadManager()->DownloadForPage(std::move(params));
}

void RenderFrameHost::WriteClipboard(const std::string& text, const std::string& html,
                                     bool user_gesture) {
  if (is_error_document_ || last_committed_url_.is_empty() ||
      text.size() > kMaxClipboardTextBytes || html.size() > kMaxClipboardTextBytes ||
      !base::IsStringUTF8(text) || !base::IsStringUTF8(html)) {
    VLOG(1) << "RenderFrameHost::WriteClipboard refused " << text.size() << " + " << html.size()
            << " bytes";
    return;
  }
  // A page's script writes nothing the user did not ask for.
  if (!CheckRendererUserGesture(user_gesture, ActivationUse::kRead, "WriteClipboard")) {
    return;
  }
  const RenderFrameHost* top = this;
  while (top->GetParent()) {
    top = top->GetParent();
  }
  // The writer puts its contents on the clipboard when it is destroyed, so text, markup and source
  // arrive together at the end of this method.
  ui::ScopedClipboardWriter writer;
  writer.WriteText(base::UTF8ToUTF16(text));
  if (!html.empty()) {
    writer.WriteHTML(html);
  }
  writer.SetDataSource(last_committed_url_, top->last_committed_url_);
}

void RenderFrameHost::ReadClipboard(bool user_gesture, ReadClipboardCallback callback) {
  const ui::Clipboard* clipboard = ui::Clipboard::GetForCurrentThread();
  if (is_error_document_ || last_committed_url_.is_empty() ||
      clipboard->IsMarkedByOriginatorAsConfidential() ||
      !CheckRendererUserGesture(user_gesture, ActivationUse::kRead, "ReadClipboard")) {
    // A refusal answers false with two empty strings. An empty clipboard that may be read answers
    // true with the same strings, so the caller can tell the two apart.
    std::move(callback).Run(false, std::string(), std::string());
    return;
  }
  std::move(callback).Run(true,
                          clipboard->ReadText() ? base::UTF16ToUTF8(*clipboard->ReadText())
                                                : std::string(),
                          clipboard->ReadHTML().value_or(std::string()));
}

void RenderFrameHost::UpdateFormState(int64_t document_sequence_number,
                                      const std::vector<uint8_t>& state) {
  // State is kept for the main frame's document alone. A state over the limit is dropped and not
  // cut, which leaves what the history already had.
  if (GetParent() || state.size() > kMaxFormStateBytes) {
    return;
  }
  web_contents_->GetController().SetFormStateOfDocument(document_sequence_number, state);
}

void RenderFrameHost::AbortDocumentLoads() {
  if (network_host_) {
    network_host_->AbortLoads();
  }
}

// Opens a page's WebSocket, either through the embedder or directly. An embedder that intercepts
// is handed the factory itself, and with it the task of opening the connection; the code after
// that branch is then skipped.
void RenderFrameHost::CreateWebSocket(
    const GURL& url, const std::optional<std::string>& user_agent,
    network::mojom::WebSocketHandshakeClient* handshake_client) {
  network::WebSocketFactory factory =
      GetBrowserContext()->GetDefaultStoragePartition()->CreateWebSocketFactory();
  // The page's top-level site.
  RenderFrameHost* top = this;
  while (top->GetParent()) {
    top = top->GetParent();
  }
  ContentClient* content_client = GetContentClient();
  ContentBrowserClient* client = content_client ? content_client->browser() : nullptr;
  if (client && client->WillInterceptWebSocket(this)) {
    client->CreateWebSocket(this, std::move(factory), url, top->GetLastCommittedURL(),
                            user_agent, handshake_client);
    return;
  }
  std::vector<network::mojom::HttpHeader> headers;
  if (user_agent) {
    headers.push_back({"User-Agent", *user_agent});
  }
  // The frame holds on to what the factory returns, so it is destroyed with the frame at the
  // latest.
  websocket_handshakes_.push_back(
      std::move(factory).Run(url, std::move(headers), handshake_client, nullptr, nullptr));
}

// WebContentsObserver

ResourceLoadInfo::ResourceLoadInfo() = default;
ResourceLoadInfo::ResourceLoadInfo(const ResourceLoadInfo&) = default;
ResourceLoadInfo& ResourceLoadInfo::operator=(const ResourceLoadInfo&) = default;
ResourceLoadInfo::~ResourceLoadInfo() = default;

DocumentLoadReport::DocumentLoadReport() = default;
DocumentLoadReport::DocumentLoadReport(const DocumentLoadReport&) = default;
DocumentLoadReport& DocumentLoadReport::operator=(const DocumentLoadReport&) = default;
DocumentLoadReport::~DocumentLoadReport() = default;

WebContentsObserver::WebContentsObserver(WebContents* web_contents) {
  Observe(web_contents);
}

WebContentsObserver::~WebContentsObserver() {
  Observe(nullptr);
}

// Moves the registration from one tab to another; null merely ends it. The old tab is left before
// the new one is joined. The destructor uses the null form, so an observer that goes before its
// tab leaves no dangling entry in the tab's list.
void WebContentsObserver::Observe(WebContents* web_contents) {
  if (web_contents_) {
    web_contents_->RemoveObserver(this);
  }
  web_contents_ = web_contents;
  if (web_contents_) {
    web_contents_->AddObserver(this);
  }
}

// WebContents

// static
std::unique_ptr<WebContents> WebContents::Create(const CreateParams& params) {
  CHECK(params.browser_context);
  return std::unique_ptr<WebContents>(new WebContents(params.browser_context, nullptr));
}

// static
WebContents* WebContents::FromFrameTreeNodeId(int frame_tree_node_id) {
  auto it = LiveFrames().find(frame_tree_node_id);
  return it == LiveFrames().end() ? nullptr : it->second->GetWebContents();
}

// static
WebContents* WebContents::FromRenderFrameHost(RenderFrameHost* frame) {
  return frame ? frame->GetWebContents() : nullptr;
}

namespace {

// A window that stays with its opener shares the opener's process; other tabs get a new one. The
// shared pointer keeps the renderer until the last tab that uses it has gone. A new id is used up
// even if Create() returns null, in which case the constructor draws another.
std::shared_ptr<RenderProcessHost> SharedOrNewProcess(BrowserContext* browser_context,
                                                      std::shared_ptr<RenderProcessHost> shared) {
  if (shared) {
    return shared;
  }
  return RenderProcessHost::Create(browser_context, g_next_process_id++);
}

}  // namespace

WebContents::WebContents(BrowserContext* browser_context,
                         std::shared_ptr<RenderProcessHost> shared_process)
    : browser_context_(browser_context),
      process_(SharedOrNewProcess(browser_context, std::move(shared_process))),
      // Without renderers a tab still has an id of its own.
      process_id_(process_ ? process_->GetID() : g_next_process_id++),
      controller_(this) {
  // Made in the body, once process_id_ is set, because CreateFrame() passes that id to the frame.
  // This frame stays for the tab's whole life: navigations change its document and remove the
  // others.
  main_frame_ = CreateFrame(nullptr);
  primary_page_ = std::make_unique<Page>(*main_frame_);
}

WebContents::~WebContents() {
  // The internal page's controller and handlers go while the tab is whole.
  pending_web_ui_.reset();
  web_ui_.reset();
  for (WebContentsObserver& observer : observers_) {
    observer.WebContentsDestroyed();
  }
  // A second pass, so that an observer can still use its tab while it hears of the end. Clearing
  // the pointer keeps a later ~WebContentsObserver() from calling RemoveObserver() on a tab that
  // no longer exists.
  for (WebContentsObserver& observer : observers_) {
    observer.web_contents_ = nullptr;
  }
  // Loads first: they refer to the frames.
  loaders_.clear();
  // Dropped before the frames, so data attached to the tab can still reach them while it is
  // destroyed.
  ClearAllUserData();
  frames_.clear();
  // Last: joins the renderer's thread.
  process_.reset();
}

const GURL& WebContents::GetVisibleURL() const {
  NavigationEntry* entry = controller_.GetVisibleEntry();
  return entry ? entry->GetVirtualURL() : GURL::EmptyGURL();
}

std::u16string WebContents::GetTitle() const {
  // A tab without a title shows its address, so the label is empty only when there is no address
  // either.
  if (!title_.empty()) {
    return title_;
  }
  return base::UTF8ToUTF16(GetVisibleURL().possibly_invalid_spec());
}

void WebContents::SetTitle(const std::u16string& title) {
  NavigationEntry* entry = controller_.GetLastCommittedEntry();
  if (entry) {
    // Done before the comparison below: two pages in a row may have the same title, and each needs
    // it in its own history entry although observers then hear nothing.
    entry->SetTitle(title);
  }
  if (title == title_) {
    return;
  }
  title_ = title;
  auto weak = GetWeakPtr();
  for (WebContentsObserver& observer : observers_) {
    observer.TitleWasSet(entry);
  }
  // The weak pointer is tested first, because an observer may have closed the tab and delegate_
  // could then no longer be read.
  if (weak && delegate_) {
    delegate_->NavigationStateChanged(this, WebContentsDelegate::kInvalidateTypeTitle);
  }
}

// static
std::u16string WebContents::TitleFromPage(std::u16string_view title) {
  // Makes a page's title fit for a single line. Runs of spaces, control characters and direction
  // marks become one space, the ends are trimmed and the length is capped: a tab, a line break and
  // two spaces between "a" and "b" leave "a b".
  std::u16string cleaned;
  cleaned.reserve(std::min(title.size(), kMaxTitleLength));
  for (char16_t c : title) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    // Embeddings, overrides and isolates would turn the text around it
    // (the address beside the title among it).
    const bool direction = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    const bool space = control || direction || c == u' ' || c == 0x3000 || c == 0x2028 ||
                       c == 0x2029 || c == 0xFEFF;
    if (space) {
      // A space is added only after something else, which trims the front and joins runs in the
      // same step.
      if (!cleaned.empty() && cleaned.back() != u' ') {
        cleaned.push_back(u' ');
      }
    } else {
      cleaned.push_back(c);
    }
    // The text may grow to one unit past the limit. That extra unit shows that something has to be
    // cut and lets the code below see what stands at the cut.
    if (cleaned.size() > kMaxTitleLength) {
      break;
    }
  }
  if (cleaned.size() > kMaxTitleLength) {
    size_t cut = kMaxTitleLength;
    // A low surrogate at the cut belongs to the pair before it.
    if (cut > 0 && cleaned[cut] >= 0xDC00 && cleaned[cut] <= 0xDFFF) {
      --cut;
    }
    cleaned.resize(cut);
  }
  // The cut may fall right after a space, so the end is trimmed last.
  while (!cleaned.empty() && cleaned.back() == u' ') {
    cleaned.pop_back();
  }
  return cleaned;
}

const GURL& WebContents::GetLastCommittedURL() const {
  return main_frame_->GetLastCommittedURL();
}

void WebContents::AddObserver(WebContentsObserver* observer) {
  observers_.AddObserver(observer);
}

void WebContents::RemoveObserver(WebContentsObserver* observer) {
  observers_.RemoveObserver(observer);
}

// The frames are held through unique pointers, so the pointer returned here stays valid when the
// vector grows.
RenderFrameHost* WebContents::CreateFrame(RenderFrameHost* parent, int32_t owner_element_id) {
  frames_.push_back(std::make_unique<RenderFrameHost>(this, parent, g_next_frame_tree_node_id++,
                                                      process_id_, owner_element_id));
  return frames_.back().get();
}

SessionStorageNamespace* WebContents::GetSessionStorageNamespace() {
  // Made at first use over the default partition; the tab owns it.
  if (!session_storage_) {
    session_storage_ =
        std::make_unique<SessionStorageNamespace>(browser_context_->GetDefaultStoragePartition());
  }
  return session_storage_.get();
}

// Takes only a load for this tab's own main frame, for which frame id 0 also stands. A request for
// another tab or window, or for a sub-frame, returns null and starts nothing.
WebContents* WebContents::OpenURL(const OpenURLParams& params) {
  if (params.disposition != WindowOpenDisposition::CURRENT_TAB ||
      (params.frame_tree_node_id != 0 &&
       params.frame_tree_node_id != main_frame_->GetFrameTreeNodeId())) {
    return nullptr;
  }
  NavigationController::LoadURLParams load(params.url);
  load.transition_type = params.transition;
  load.referrer = params.referrer;
  load.extra_headers = params.extra_headers;
  load.initiator_origin = params.initiator_origin;
  load.is_renderer_initiated = params.is_renderer_initiated;
  load.has_user_gesture = params.user_gesture;
  load.redirect_chain = params.redirect_chain;
  controller_.LoadURLWithParams(load);
  return this;
}

namespace {

// Whether a document of `frame` may ask for `url`: the web's schemes, its
// own scheme (the browser's pages among themselves), a blank document, or
// a scheme the browser hands to other programs (the handler decides).
// Never the browser's own pages from a web page.
bool MayPageRequestURL(RenderFrameHost* frame, const GURL& url) {
  // The comparison with the frame's own scheme is what lets one internal page link to another.
  if (url.SchemeIs("about") ||
      ChildProcessSecurityPolicy::GetInstance()->IsWebSafeScheme(url.scheme()) ||
      url.SchemeIs(frame->GetLastCommittedURL().scheme())) {
    return true;
  }
  ContentClient* content_client = GetContentClient();
  ContentBrowserClient* client = content_client ? content_client->browser() : nullptr;
  // The question is turned round here: a scheme the browser does not handle may be asked for, and
  // one it does handle but that is not web-safe may not. Without an embedder the answer is no.
  return client && !client->IsHandledURL(url);
}

}  // namespace

mojom::CreateNewWindowReplyPtr WebContents::CreateNewWindow(
    RenderFrameHost* opener, const mojom::CreateNewWindowParams& params) {
  return CreateNewWindow(opener, params, nullptr);
}

// The form is null for a plain window. When given, it matters only for a POST, whose body goes
// into the first load; a GET has its fields in the target URL already.
mojom::CreateNewWindowReplyPtr WebContents::CreateNewWindow(
    RenderFrameHost* opener, const mojom::CreateNewWindowParams& params,
    const mojom::FormSubmissionParams* post) {
  auto reply = mojom::CreateNewWindowReply::New();
  // Blocked is the starting answer, so the early returns before the embedder's consent are
  // refusals without further ado.
  reply->status = mojom::CreateNewWindowStatus::kBlocked;
  if (!opener || opener->GetWebContents() != this) {
    return reply;
  }
  // 1. What the page asks for, checked: a blank window, or a URL it could
  // navigate to itself. Script URLs have no document to run in here.
  GURL target_url = params.target_url.empty() ? GURL("about:blank") : GURL(params.target_url);
  if (!target_url.is_valid() || target_url.SchemeIs("javascript") ||
      !MayPageRequestURL(opener, target_url)) {
    return reply;
  }
  NewWindowRequest request;
  request.opener_url = opener->GetLastCommittedURL();
  request.opener_top_level_url = GetLastCommittedURL();
  request.source_origin = opener->GetLastCommittedOrigin();
  request.container_type = NewWindowRequest::ContainerType::kNormal;
  request.target_url = target_url;
  if (!params.no_referrer) {
    request.referrer = Referrer(request.opener_url, network::mojom::ReferrerPolicy::kDefault);
  }
  request.frame_name = params.frame_name;
  request.disposition = params.wants_popup ? WindowOpenDisposition::NEW_POPUP
                                           : WindowOpenDisposition::NEW_FOREGROUND_TAB;
  request.features = params.features;
  request.user_gesture = params.user_gesture;
  // Leaving out the referrer cuts the tie to the opener as well, as "noreferrer" does for links in
  // HTML.
  request.opener_suppressed = params.opener_suppressed || params.no_referrer;

  // 2. The embedder decides.
  bool no_javascript_access = false;
  ContentClient* content_client = GetContentClient();
  ContentBrowserClient* client = content_client ? content_client->browser() : nullptr;
  if (client && !client->CanCreateWindow(opener, request, &no_javascript_access)) {
    return reply;
  }
  // The page gets its window from here on, whatever becomes of the tab.
  reply->status = mojom::CreateNewWindowStatus::kSuccess;
  reply->no_javascript_access = no_javascript_access;
  // 3. The new tab, in the opener's context; the window takes it (a tab
  // without a window shows nothing it opens).
  if (!delegate_) {
    return reply;
  }
  // Process selection: a window that keeps its opener and shows the
  // opener document's site (as the effective URLs say) runs in the
  // opener's renderer.
  const bool keeps_opener = !request.opener_suppressed && !no_javascript_access;
  // Sites compare by scheme and registrable domain, so unless the embedder maps the URLs, two
  // sub-domains of one domain share a renderer, while http and https do not. A blank target has no
  // host and thus no site, and an empty site equals none: it gets a process of its own.
  const bool same_site =
      keeps_opener && SiteInstance::CreateForURL(browser_context_, target_url)
                          .IsSameSiteWith(SiteInstance::CreateForURL(browser_context_,
                                                                     request.opener_url));
  std::unique_ptr<WebContents> new_contents(
      new WebContents(browser_context_, same_site ? process_ : nullptr));
  new_contents->opened_by_page_ = true;
  // A window whose document may not script its opener has no way back to
  // it either.
  if (keeps_opener) {
    new_contents->opener_ = weak_factory_.GetWeakPtr();
  }
  // Taken before ownership passes to the delegate, which may destroy the tab within the call. It
  // is the only way left to ask whether the tab still exists.
  base::WeakPtr<WebContents> weak_new = new_contents->GetWeakPtr();
  bool was_blocked = false;
  delegate_->AddNewContents(this, std::move(new_contents), target_url, request.disposition,
                            request, &was_blocked);
  if (was_blocked || !weak_new) {
    return reply;
  }
  // 4. Its first navigation, as the opener's document asked for it. A
  // blank window has nothing to load.
  if (!target_url.SchemeIs("about")) {
    NavigationController::LoadURLParams load(target_url);
    load.transition_type = ui::PAGE_TRANSITION_LINK;
    load.referrer = request.referrer;
    load.initiator_origin = request.source_origin;
    load.is_renderer_initiated = true;
    if (post && post->method == "POST") {
      load.post_data = post->body;
      load.post_content_type = post->content_type;
    }
    load.has_user_gesture = request.user_gesture;
    weak_new->GetController().LoadURLWithParams(load);
  }
  return reply;
}

void WebContents::NavigateFrameFromRenderer(RenderFrameHost* frame, const GURL& url,
                                            bool should_replace_current_entry,
                                            bool user_gesture) {
  // A document navigates its own frame; script URLs run in the document
  // itself, never as a navigation.
  if (!frame || frame->GetWebContents() != this || !url.is_valid() ||
      url.SchemeIs("javascript") || !MayPageRequestURL(frame, url)) {
    return;
  }
  NavigationController::LoadURLParams load(url);
  load.transition_type = ui::PAGE_TRANSITION_LINK;
  load.referrer = Referrer(frame->GetLastCommittedURL(), network::mojom::ReferrerPolicy::kDefault);
  load.initiator_origin = frame->GetLastCommittedOrigin();
  load.is_renderer_initiated = true;
  load.has_user_gesture = user_gesture;
  load.should_replace_current_entry = should_replace_current_entry;
  // A sub-frame is loaded directly, whereas the main frame goes through the controller that keeps
  // the tab's history.
  if (frame != main_frame_) {
    load.transition_type = ui::PAGE_TRANSITION_MANUAL_SUBFRAME;
    NavigateSubFrameInPlace(frame, load);
    return;
  }
  controller_.LoadURLWithParams(load);
}

// Turns a form's target into a frame of this tab, or into a new window, and loads the submission
// there. Keywords are compared in lower case, while a new window gets its name as the page wrote
// it.
void WebContents::SubmitFormFromRenderer(RenderFrameHost* frame,
                                         const mojom::FormSubmissionParams& params) {
  if (!frame || frame->GetWebContents() != this) {
    return;
  }
  const GURL url(params.url);
  const std::string target = base::ToLowerASCII(params.target);
  RenderFrameHost* top = main_frame_;
  RenderFrameHost* destination = nullptr;
  if (target.empty() || target == "_self") {
    destination = frame;
  } else if (target == "_parent") {
    // In the main frame "_parent" means the frame itself.
    destination = frame->GetParent() ? frame->GetParent() : frame;
  } else if (target == "_top") {
    destination = top;
  }
  if (!destination) {
    // "_blank", or a name no frame of the tab has: a new window, as the
    // page's own link with that target would open (and as pop-up rules
    // allow).
    auto window = mojom::CreateNewWindowParams::New();
    window->target_url = url.spec();
    window->frame_name = target == "_blank" ? std::string() : params.target;
    window->user_gesture = params.user_gesture;
    CreateNewWindow(frame, *window, &params);
    return;
  }
  // A frame's form loads that frame or the tab's main frame; a parent's
  // document is not its child's to replace.
  if ((destination != top && destination != frame) || !MayPageRequestURL(frame, url)) {
    VLOG(1) << "WebContents::SubmitFormFromRenderer: no navigation of another sub-frame";
    return;
  }
  NavigationController::LoadURLParams load(url);
  load.transition_type = ui::PAGE_TRANSITION_FORM_SUBMIT;
  load.referrer = Referrer(frame->GetLastCommittedURL(), network::mojom::ReferrerPolicy::kDefault);
  load.initiator_origin = frame->GetLastCommittedOrigin();
  load.is_renderer_initiated = true;
  load.has_user_gesture = params.user_gesture;
  if (params.method == "POST") {
    load.post_data = params.body;
    load.post_content_type = params.content_type;
  }
  if (destination != top) {
    load.transition_type = ui::PAGE_TRANSITION_MANUAL_SUBFRAME;
    NavigateSubFrameInPlace(destination, load);
    return;
  }
  controller_.LoadURLWithParams(load);
}

// Made once, with the embedder's say for the current site, and then kept. After a main-frame
// commit NotifyDidFinishNavigation() lets the embedder amend the same object; it is not built
// again.
const WebPreferences& WebContents::GetOrCreateWebPreferences() {
  if (!web_preferences_) {
    web_preferences_.emplace();
    ContentClient* content_client = GetContentClient();
    if (ContentBrowserClient* client = content_client ? content_client->browser() : nullptr) {
      client->OverrideWebPreferences(this, main_frame_site_, &*web_preferences_);
    }
  }
  return *web_preferences_;
}

void WebContents::UpdateVisibility(Visibility visibility) {
  if (visibility == visibility_) {
    return;
  }
  const bool was_visible = visibility_ == Visibility::kVisible;
  visibility_ = visibility;
  // An occluded tab's pages are hidden as a background tab's are.
  if (was_visible != (visibility == Visibility::kVisible)) {
    const bool hidden = visibility != Visibility::kVisible;
    ForEachRenderFrameHost([hidden](RenderFrameHost* frame) { frame->SetHidden(hidden); });
  }
  for (WebContentsObserver& observer : observers_) {
    observer.OnVisibilityChanged(visibility);
  }
}

// The controller made here waits in pending_web_ui_ while the current page keeps its own.
// NotifyDidFinishNavigation() then puts it in place or drops it.
void WebContents::NotifyDidStartNavigation(NavigationHandle* handle) {
  if (handle->IsInPrimaryMainFrame()) {
    // Made before the document is asked for: its controller sets up the
    // data source that serves it.
    pending_web_ui_ = WebUI::CreateForURL(this, handle->GetURL());
  }
  for (WebContentsObserver& observer : observers_) {
    observer.DidStartNavigation(handle);
  }
  if (handle->IsInPrimaryMainFrame() && delegate_) {
    delegate_->NavigationStateChanged(this, WebContentsDelegate::kInvalidateTypeUrl);
  }
}

// The delegate is told straight from here, since DidNavigateSameDocument() calls neither the start
// nor the finish notification.
void WebContents::OnMainFrameSameDocumentNavigation() {
  if (delegate_) {
    delegate_->NavigationStateChanged(this, WebContentsDelegate::kInvalidateTypeUrl);
  }
}

void WebContents::NotifyDidRedirectNavigation(NavigationHandle* handle) {
  for (WebContentsObserver& observer : observers_) {
    observer.DidRedirectNavigation(handle);
  }
}

void WebContents::NotifyRenderFrameCreated(RenderFrameHost* frame) {
  for (WebContentsObserver& observer : observers_) {
    observer.RenderFrameCreated(frame);
  }
}

void WebContents::NotifyRenderFrameDeleted(RenderFrameHost* frame) {
  for (WebContentsObserver& observer : observers_) {
    observer.RenderFrameDeleted(frame);
  }
}

void WebContents::NotifyReadyToCommitNavigation(NavigationHandle* handle) {
  for (WebContentsObserver& observer : observers_) {
    observer.ReadyToCommitNavigation(handle);
  }
}

void WebContents::SetPageOutline(std::vector<PageOutlineBlock> outline) {
  // Read when the tab's web view paints; nothing else hears of it.
  page_outline_ = std::move(outline);
}

// static
std::optional<std::vector<WebContents::PageOutlineBlock>> WebContents::PageOutlineFrom(
    std::string_view message) {
  // The message has one block per line: a kind, a space, then the text. A line "h1 Welcome" gives
  // a heading of level 1, "li Milk" a list item. One bad line refuses the message as a whole, so
  // the tab never gets half an outline.
  if (message.size() > kMaxPageOutlineBytes || !base::IsStringUTF8AllowingNoncharacters(message)) {
    return std::nullopt;
  }
  static constexpr struct {
    std::string_view name;
    PageOutlineBlock::Kind kind;
    int level;
  } kKinds[] = {
      {"h1", PageOutlineBlock::Kind::kHeading, 1},  {"h2", PageOutlineBlock::Kind::kHeading, 2},
      {"h3", PageOutlineBlock::Kind::kHeading, 3},  {"h4", PageOutlineBlock::Kind::kHeading, 4},
      {"h5", PageOutlineBlock::Kind::kHeading, 5},  {"h6", PageOutlineBlock::Kind::kHeading, 6},
      {"p", PageOutlineBlock::Kind::kText, 0},      {"li", PageOutlineBlock::Kind::kListItem, 0},
      {"button", PageOutlineBlock::Kind::kButton, 0}, {"check", PageOutlineBlock::Kind::kCheck, 0},
      {"checked", PageOutlineBlock::Kind::kChecked, 0}, {"field", PageOutlineBlock::Kind::kField, 0},
  };
  std::vector<PageOutlineBlock> blocks;
  while (!message.empty()) {
    const size_t end = message.find('\n');
    // The last line needs its line break too; a message that stops in the middle of a line is
    // refused.
    if (end == std::string_view::npos) {
      return std::nullopt;
    }
    const std::string_view line = message.substr(0, end);
    message.remove_prefix(end + 1);
    const size_t space = line.find(' ');
    // The space is required even when the text is empty: "field" followed by a space is an empty
    // field, the bare word is refused. The count is tested before a block is added, so exactly
    // kMaxPageOutlineBlocks of them are accepted.
    if (space == std::string_view::npos || blocks.size() == kMaxPageOutlineBlocks) {
      return std::nullopt;
    }
    const std::string_view name = line.substr(0, space);
    PageOutlineBlock block;
    bool known = false;
    for (const auto& kind : kKinds) {
      if (kind.name == name) {
        block.kind = kind.kind;
        block.level = kind.level;
        known = true;
        break;
      }
    }
    if (!known) {
      return std::nullopt;
    }
    // Only the first space separates; any further ones belong to the text.
    block.text = base::UTF8ToUTF16(line.substr(space + 1));
    blocks.push_back(std::move(block));
  }
  return blocks;
}

// Brings the tab's own state up to date first, then tells the observers and last the delegate, so
// that those who are told already find the new site, preferences, controller and title.
void WebContents::NotifyDidFinishNavigation(NavigationHandle* handle) {
  if (handle->IsInPrimaryMainFrame() && handle->HasCommitted() && !handle->IsErrorPage()) {
    // This is what later lets MaybeStopLoading() announce a completed document. A failed
    // navigation or an error page does not set it.
    main_document_committed_ = true;
  }
  if (handle->IsInPrimaryMainFrame()) {
    // Taken out whether or not the navigation committed. Without a commit the new controller is
    // destroyed at the end of this block and the page on show keeps the one it has.
    std::unique_ptr<WebUI> pending = std::move(pending_web_ui_);
    if (handle->HasCommitted()) {
      // A new page: its document has not loaded yet, and it is set up for
      // its own site before it runs.
      document_on_load_completed_ = false;
      // Set before the preferences are made, because GetOrCreateWebPreferences() passes this site
      // to the embedder. That call also makes sure web_preferences_ holds a value for the
      // dereference below.
      main_frame_site_ = SiteInstance::CreateForURL(browser_context_, handle->GetURL());
      GetOrCreateWebPreferences();
      ContentClient* content_client = GetContentClient();
      if (ContentBrowserClient* client = content_client ? content_client->browser() : nullptr) {
        client->OverrideWebPreferencesAfterNavigation(this, main_frame_site_, &*web_preferences_);
      }
      // A different document replaces the page: its controller goes.
      web_ui_ = handle->IsErrorPage() ? nullptr : std::move(pending);
      // A new document has no title until it says one; a page back in
      // history shows the one it had until then.
      if (!handle->IsSameDocument()) {
        NavigationEntry* entry = controller_.GetLastCommittedEntry();
        title_ = entry ? entry->GetTitle() : std::u16string();
        page_outline_.clear();
      }
    }
  }
  auto weak = GetWeakPtr();
  if (handle->IsInPrimaryMainFrame() && handle->HasCommitted() && !handle->IsSameDocument()) {
    // The assignment destroys the previous Page before the observers hear of the change, so a
    // reference to it must not be used in PrimaryPageChanged().
    primary_page_ = std::make_unique<Page>(*main_frame_);
    for (WebContentsObserver& observer : observers_) {
      observer.PrimaryPageChanged(*primary_page_);
    }
    // An observer may have closed the tab.
    if (!weak) {
      return;
    }
  }
  for (WebContentsObserver& observer : observers_) {
    observer.DidFinishNavigation(handle);
  }
  // An observer may have closed the tab.
  if (weak && handle->IsInPrimaryMainFrame() && delegate_) {
    delegate_->NavigationStateChanged(this, WebContentsDelegate::kInvalidateTypeUrl |
                                                WebContentsDelegate::kInvalidateTypeTitle);
  }
}

void WebContents::EnterFullscreenMode(bool will_cause_resize) {
  if (fullscreen_) {
    return;
  }
  // Set before the observers are told, so a repeated call from one of them returns at once.
  fullscreen_ = true;
  for (WebContentsObserver& observer : observers_) {
    observer.DidToggleFullscreenModeForTab(true, will_cause_resize);
  }
}

void WebContents::ExitFullscreen(bool will_cause_resize) {
  if (!fullscreen_) {
    return;
  }
  // Cleared before the frames and observers are told: a frame's host or an observer that calls
  // back in finds nothing left to exit, and nobody is told twice.
  fullscreen_ = false;
  // The page that held the screen hears it is over.
  for (const std::unique_ptr<RenderFrameHost>& frame : frames_) {
    if (FrameFullscreenHost* host = frame->fullscreen_host()) {
      host->OnTabExitedFullscreen();
    }
  }
  for (WebContentsObserver& observer : observers_) {
    observer.DidToggleFullscreenModeForTab(false, will_cause_resize);
  }
}

void WebContents::Focus() {
  if (focus_host_) {
    focus_host_->FocusWebContents();
  }
}

void WebContents::Paste() {
  // Guards the reads of the tab's members after the observers have run.
  auto weak = GetWeakPtr();
  for (WebContentsObserver& observer : observers_) {
    observer.OnPaste();
  }
  // An observer may have closed the tab.
  if (!weak) {
    return;
  }
  const ui::Clipboard* clipboard = ui::Clipboard::GetForCurrentThread();
  RenderFrameHost* frame = GetFocusedFrame();
  // Text is required: a clipboard with markup alone pastes nothing.
  if (!frame || !clipboard->ReadText()) {
    return;
  }
  frame->Paste(base::UTF16ToUTF8(*clipboard->ReadText()), clipboard->ReadHTML().value_or(""));
}

// Ends what the present loaders are fetching and keeps the loaders themselves. False means the tab
// was destroyed on the way, and the caller must then touch none of its members.
bool WebContents::AbortSubresourceLoads() {
  // A list of weak pointers is walked in place of loaders_, because ending a load runs observers,
  // and these may remove loaders or add some. Removed ones are skipped and added ones are left
  // alone.
  std::vector<base::WeakPtr<FrameLoader>> loaders;
  for (const std::unique_ptr<FrameLoader>& loader : loaders_) {
    loaders.push_back(loader->GetWeakPtr());
  }
  auto weak = GetWeakPtr();
  for (const base::WeakPtr<FrameLoader>& loader : loaders) {
    if (loader) {
      loader->AbortLoads();
    }
    if (!weak) {
      return false;
    }
  }
  return true;
}

void WebContents::Stop() {
  // The result can be ignored because nothing after this call uses the tab.
  [[maybe_unused]] bool alive = AbortSubresourceLoads();
}

bool WebContents::IsSavable() const {
  return main_document_mime_type_ == "text/html" || main_document_mime_type_ == "text/plain" ||
         main_document_mime_type_ == "application/xhtml+xml";
}

// Hands the download manager what the tab kept from its own load. False means the type cannot be
// saved or no file was named; true means that the work was handed over, not that a file exists.
// The resources and their folder are passed on just for a complete page.
bool WebContents::SavePage(const base::FilePath& main_file, const base::FilePath& dir_path,
                           SavePageType type) {
  if (!IsSavable() || main_file.empty()) {
    return false;
  }
  std::vector<DownloadManager::PageResource> resources;
  if (type == SAVE_PAGE_TYPE_AS_COMPLETE_HTML) {
    resources = main_document_resources_;
  }
  browser_context_->GetDownloadManager()->SavePage(
      GetLastCommittedURL(), main_file,
      type == SAVE_PAGE_TYPE_AS_COMPLETE_HTML ? dir_path : base::FilePath(), main_document_,
      std::move(resources));
  return true;
}

void WebContents::OnMainDocumentLoaded(const std::string& mime_type, const std::string& document) {
  // A document without a type counts as HTML, and can therefore be saved.
  main_document_mime_type_ = mime_type.empty() ? "text/html" : mime_type;
  main_document_ = document;
  main_document_resources_.clear();
  main_document_resources_size_ = 0;
}

void WebContents::OnMainDocumentResourceLoaded(const GURL& url, const std::string& body) {
  // A resource that would exceed the total is left out whole, and later ones are still tried: with
  // 10 bytes left, a body of 12 is skipped and one of 8 after it is kept.
  if (main_document_resources_size_ + body.size() > FrameLoader::kMaxBodySize) {
    return;
  }
  main_document_resources_size_ += body.size();
  main_document_resources_.emplace_back(url, body);
}

// Clears away the previous page and starts the tab's next load. The order counts: loaders refer to
// frames and go first, then observers hear of the frames, then the frames are destroyed. Null
// comes back when an observer closed the tab along the way.
base::WeakPtr<NavigationHandle> WebContents::StartMainFrameNavigation(
    const NavigationController::LoadURLParams& params) {
  // An error page over the page: what the page still loads ends as
  // aborted, and its observers hear so.
  if (params.post_commit_error_page_html && !AbortSubresourceLoads()) {
    return nullptr;
  }
  // A new navigation ends the loads of the previous page and its sub-frames;
  // an end of loading not yet told is not told (what follows has begun).
  loaders_.clear();
  // These pointers lead into loaders_, so both lists are emptied together. The posted
  // MaybeStopLoading() is cancelled through a weak factory of its own, and the flag is reset so
  // that the next loader to finish can post again.
  done_loaders_.clear();
  stop_loading_weak_factory_.InvalidateWeakPtrs();
  stop_loading_posted_ = false;
  // The previous page's sub-frames go; their observers hear of each while
  // it still exists.
  auto weak = GetWeakPtr();
  for (const std::unique_ptr<RenderFrameHost>& frame : frames_) {
    if (frame.get() != main_frame_ && frame->IsRenderFrameLive()) {
      NotifyRenderFrameDeleted(frame.get());
      if (!weak) {
        return nullptr;
      }
    }
  }
  // Erased after all the notices, because erasing inside the loop above would invalidate it.
  std::erase_if(frames_, [this](const std::unique_ptr<RenderFrameHost>& frame) {
    return frame.get() != main_frame_;
  });
  main_document_committed_ = false;
  // Depth 0 is the main frame's.
  loaders_.push_back(std::make_unique<FrameLoader>(this, main_frame_, params, 0));
  return loaders_.back()->Start();
}

// Makes the child frame and starts its load as the parent's document. The closure runs when the
// load is done, or at once if the frame would be too deep, in which case no frame is made.
void WebContents::NavigateChildFrame(RenderFrameHost* parent, const GURL& url, int depth,
                                     int32_t owner_element_id, const std::string& srcdoc,
                                     base::OnceClosure loaded) {
  if (depth > kMaxFrameDepth) {
    std::move(loaded).Run();
    return;
  }
  RenderFrameHost* child = CreateFrame(parent, owner_element_id);
  NavigationController::LoadURLParams params(url);
  // The markup is passed on for a srcdoc address alone.
  if (url.spec() == url::kAboutSrcdocURL) {
    params.srcdoc = srcdoc;
  }
  params.transition_type = ui::PAGE_TRANSITION_AUTO_SUBFRAME;
  params.initiator_origin = parent->GetLastCommittedOrigin();
  params.is_renderer_initiated = true;
  params.referrer = Referrer(parent->GetLastCommittedURL(),
                             network::mojom::ReferrerPolicy::kDefault);
  loaders_.push_back(std::make_unique<FrameLoader>(this, child, params, depth));
  // Set before Start(), in case the load is over within that call.
  loaders_.back()->RunWhenDone(std::move(loaded));
  loaders_.back()->Start();
}

// Gives an existing sub-frame a new document. The frame object, its id and its place in the tree
// stay, and the controller is not involved.
void WebContents::NavigateSubFrameInPlace(RenderFrameHost* frame,
                                          const NavigationController::LoadURLParams& params) {
  // The walk begins at the parent, so a frame is not below itself: the frame being navigated and
  // its own loader are not matched.
  auto is_below = [frame](const RenderFrameHost* other) {
    for (const RenderFrameHost* up = other ? other->GetParent() : nullptr; up;
         up = up->GetParent()) {
      if (up == frame) {
        return true;
      }
    }
    return false;
  };
  // The frames of its document go with it; their observers hear of each
  // while it still exists, and their loads end first.
  auto weak = GetWeakPtr();
  for (const std::unique_ptr<RenderFrameHost>& other : frames_) {
    if (is_below(other.get()) && other->IsRenderFrameLive()) {
      NotifyRenderFrameDeleted(other.get());
      if (!weak) {
        return;
      }
    }
  }
  // Filtered while its pointers still lead to live loaders, since the test reads each loader's
  // frame; the next step destroys those loaders.
  std::erase_if(done_loaders_, [&](FrameLoader* loader) { return is_below(loader->frame()); });
  std::erase_if(loaders_, [&](const std::unique_ptr<FrameLoader>& loader) {
    return is_below(loader->frame());
  });
  std::erase_if(frames_,
                [&](const std::unique_ptr<RenderFrameHost>& other) { return is_below(other.get()); });
  // Counts ancestors, so a child of the main frame has depth 1, the same figure CreateChildFrame()
  // arrives at.
  int depth = 0;
  for (const RenderFrameHost* up = frame->GetParent(); up; up = up->GetParent()) {
    ++depth;
  }
  if (depth > kMaxFrameDepth) {
    return;
  }
  loaders_.push_back(std::make_unique<FrameLoader>(this, frame, params, depth));
  loaders_.back()->Start();
}

void WebContents::OnResourceLoadComplete(RenderFrameHost* frame, const ResourceLoadInfo& info) {
  for (WebContentsObserver& observer : observers_) {
    observer.ResourceLoadComplete(frame, info);
  }
}

void WebContents::OnFrameLoaderDone(FrameLoader* loader) {
  // Destroyed from a task: the loader is still on the stack.
  if (!stop_loading_posted_) {
    // One task serves all the loaders that finish before it runs; they gather in done_loaders_
    // meanwhile.
    stop_loading_posted_ = true;
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&WebContents::MaybeStopLoading,
                                  stop_loading_weak_factory_.GetWeakPtr()));
  }
  done_loaders_.push_back(loader);
}

void WebContents::OnDocumentLoadedInFrame(RenderFrameHost* frame,
                                          const DocumentLoadReport& report) {
  for (WebContentsObserver& observer : observers_) {
    observer.DocumentLoadedInFrame(frame, report);
  }
}

void WebContents::OnDocumentFailedInRenderer(RenderFrameHost* frame) {
  if (frame == main_frame_) {
    // The renderer did not get the document loaded, so MaybeStopLoading() will not announce it as
    // complete. The end of loading is still told.
    main_document_committed_ = false;
  }
}

// Frees the loaders that have finished and, if none is left, tells the observers that loading is
// over. While a sub-frame is still loading it stays silent; that frame's loader will post the task
// again.
void WebContents::MaybeStopLoading() {
  stop_loading_posted_ = false;
  // The list is taken over before its loaders are destroyed, so no member is left pointing at
  // them.
  std::vector<FrameLoader*> done = std::move(done_loaders_);
  done_loaders_.clear();
  const bool was_loading = !loaders_.empty();
  std::erase_if(loaders_, [&done](const std::unique_ptr<FrameLoader>& loader) {
    return std::find(done.begin(), done.end(), loader.get()) != done.end();
  });
  if (was_loading && loaders_.empty()) {
    auto weak = weak_factory_.GetWeakPtr();
    if (main_document_committed_) {
      // Cleared before the observers run, so one commit is announced at most once.
      main_document_committed_ = false;
      document_on_load_completed_ = true;
      for (WebContentsObserver& observer : observers_) {
        observer.DocumentOnLoadCompletedInPrimaryMainFrame();
      }
      // An observer may have closed the tab or begun another load. In the second case loading has
      // not stopped after all, and the new load will bring its own notice.
      if (!weak || !loaders_.empty()) {
        return;
      }
    }
    for (WebContentsObserver& observer : observers_) {
      observer.DidStopLoading();
    }
  }
}

}  // namespace content
