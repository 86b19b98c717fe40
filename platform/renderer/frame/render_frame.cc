#include "renderer/frame/render_frame.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "content/public/common/context_menu_data.h"
#include "content/public/common/resource_type.h"
#include "content/public/renderer/content_renderer_client.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/dom/html_parser.h"
#include "renderer/dom/selector.h"
#include "renderer/frame/audio_binding.h"
#include "renderer/frame/canvas_binding.h"
#include "renderer/frame/device_binding.h"
#include "renderer/frame/fonts_binding.h"
#include "renderer/frame/navigator.h"
#include "renderer/frame/network_binding.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/screen_binding.h"
#include "renderer/frame/storage_binding.h"

namespace content {
namespace {

// Whether a script element's type is a classic script's.
bool IsClassicScript(const dom::Element& script) {
  const std::string* type = script.GetAttribute("type");
  if (!type) {
    return true;
  }
  std::string lower = base::ToLowerASCII(base::TrimWhitespaceASCII(*type, base::TRIM_ALL));
  return lower.empty() || lower == "text/javascript" || lower == "application/javascript" ||
         lower == "text/ecmascript" || lower == "application/x-javascript";
}

}  // namespace

// One sub-resource's pass through the client's throttles, asked in order;
// the first to cancel refuses it.
class RenderFrame::ResourceCheck : public URLLoaderThrottle::Delegate {
 public:
  ResourceCheck(RenderFrame* frame, network::ResourceRequest request,
                std::vector<std::unique_ptr<URLLoaderThrottle>> throttles)
      : frame_(frame), request_(std::move(request)), throttles_(std::move(throttles)) {
    for (const std::unique_ptr<URLLoaderThrottle>& throttle : throttles_) {
      throttle->set_delegate(this);
    }
  }
  ResourceCheck(const ResourceCheck&) = delete;
  ResourceCheck& operator=(const ResourceCheck&) = delete;
  ~ResourceCheck() override = default;

  const GURL& url() const { return request_.url; }
  bool done() const { return done_; }
  bool allowed() const { return allowed_; }

  // Answers that come before Start() returns are read from done() and
  // allowed(); later ones reach the frame.
  void Start() {
    starting_ = true;
    AskNextThrottle();
    starting_ = false;
  }

  // URLLoaderThrottle::Delegate:
  void CancelWithError(int error_code, std::string_view custom_reason) override {
    if (done_) {
      return;
    }
    VLOG(1) << "RenderFrame: " << request_.url.spec() << " refused (" << error_code << ", "
            << custom_reason << ")";
    allowed_ = false;
    Finish();
  }
  void Resume() override {
    // Only a throttle that held the resource lets it go on.
    if (done_ || !deferred_) {
      return;
    }
    deferred_ = false;
    ++next_throttle_;
    AskNextThrottle();
  }

 private:
  void AskNextThrottle() {
    while (!done_ && next_throttle_ < throttles_.size()) {
      bool defer = false;
      throttles_[next_throttle_]->WillStartRequest(&request_, &defer);
      if (done_) {
        return;
      }
      if (defer) {
        deferred_ = true;
        return;
      }
      ++next_throttle_;
    }
    if (!done_) {
      Finish();
    }
  }
  // May destroy this check (through the frame): nothing may follow it.
  void Finish() {
    done_ = true;
    if (!starting_) {
      frame_->OnResourceChecked(this, allowed_);
    }
  }

  RenderFrame* const frame_;
  network::ResourceRequest request_;
  std::vector<std::unique_ptr<URLLoaderThrottle>> throttles_;
  size_t next_throttle_ = 0;
  bool deferred_ = false;
  bool starting_ = false;
  bool done_ = false;
  bool allowed_ = true;
};

RenderFrame::RenderFrame(RenderThread* render_thread, int32_t routing_id,
                         const base::UnguessableToken& frame_token, RenderFrame* parent,
                         mojo::PendingRemote<mojom::FrameHost> host)
    : render_thread_(render_thread),
      routing_id_(routing_id),
      frame_token_(frame_token),
      parent_(parent),
      host_(std::move(host)),
      window_geometry_(InitialWindowGeometry()) {}

RenderFrame::~RenderFrame() {
  for (RenderFrameObserver& observer : observers_) {
    observer.RenderFrameGone();
    observer.OnDestruct();
  }
  ResetDocument();
}

void RenderFrame::Bind(mojo::PendingReceiver<mojom::Frame> receiver) {
  receiver_.Bind(std::move(receiver));
}

RenderFrame::LoadDelay::LoadDelay(base::WeakPtr<RenderFrame> frame) : frame_(std::move(frame)) {
  if (frame_) {
    ++frame_->load_delays_;
  }
}

RenderFrame::LoadDelay::~LoadDelay() {
  if (frame_) {
    frame_->OnLoadDelayEnded();
  }
}

std::unique_ptr<RenderFrame::LoadDelay> RenderFrame::DelayLoad() {
  return std::make_unique<LoadDelay>(weak_factory_.GetWeakPtr());
}

void RenderFrame::OnLoadDelayEnded() {
  if (--load_delays_ == 0 && pending_finish_) {
    render_thread_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&RenderFrame::MaybeFinishLoad, weak_factory_.GetWeakPtr()));
  }
}

void RenderFrame::MaybeFinishLoad() {
  if (load_delays_ == 0 && pending_finish_) {
    FinishLoad(std::move(pending_finish_));
  }
}

void RenderFrame::ResetDocument() {
  weak_factory_.InvalidateWeakPtrs();
  load_delays_ = 0;
  pending_finish_.Reset();
  geolocation_.reset();
  document_user_data_.ClearAllUserData();
  isolated_worlds_.clear();
  main_world_.reset();
  started_scripts_.clear();
  resource_checks_.clear();
  checked_params_.reset();
  checked_callback_.Reset();
  if (document_) {
    document_->RemoveObserver(this);
  }
  document_ = nullptr;
  // The user acted on the document that goes, not on the next one.
  transient_activation_expiry_ = base::TimeTicks();
}

void RenderFrame::GetBrowserInterface(const std::string& name,
                                      mojo::ScopedMessagePipeHandle pipe) {
  if (host_) {
    host_->GetInterface(name, std::move(pipe));
  }
}

mojom::CreateNewWindowReplyPtr RenderFrame::RequestNewWindow(
    mojom::CreateNewWindowParamsPtr params) {
  mojom::CreateNewWindowReplyPtr reply;
  if (!host_ || !host_->CreateNewWindow(std::move(params), &reply) || !reply) {
    reply = mojom::CreateNewWindowReply::New();
    reply->status = mojom::CreateNewWindowStatus::kBlocked;
  }
  return reply;
}

void RenderFrame::RequestNavigation(const GURL& url, bool should_replace_current_entry) {
  if (host_ && url.is_valid()) {
    host_->BeginNavigation(url.spec(), should_replace_current_entry,
                           HasTransientUserActivation());
  }
}

bool RenderFrame::HasTransientUserActivation() const {
  return !transient_activation_expiry_.is_null() &&
         base::TimeTicks::Now() < transient_activation_expiry_;
}

bool RenderFrame::ConsumeTransientUserActivation() {
  const bool had = HasTransientUserActivation();
  transient_activation_expiry_ = base::TimeTicks();
  return had;
}

void RenderFrame::NotifyUserActivation() {
  if (document_) {
    transient_activation_expiry_ = base::TimeTicks::Now() + kTransientActivationDuration;
  }
}

void RenderFrame::GetAssociatedInterface(const std::string& name,
                                         mojo::ScopedMessagePipeHandle pipe) {
  if (!associated_interfaces_.TryBindInterface(name, std::move(pipe))) {
    VLOG(1) << "RenderFrame::GetAssociatedInterface no binder for " << name;
  }
}

dom::Element* RenderFrame::FindElement(const std::string& selector) const {
  if (!document_) {
    return nullptr;
  }
  std::optional<dom::SelectorList> selectors = dom::SelectorList::Parse(selector);
  if (!selectors) {
    return nullptr;
  }
  std::optional<std::vector<dom::Element*>> found =
      document_->QuerySelectorAll(*document_, *selectors, 1);
  return found && !found->empty() ? found->front() : nullptr;
}

void RenderFrame::SelectText(const std::string& selector, SelectTextCallback callback) {
  if (selector.empty() && document_) {
    document_->ClearSelection();
    std::move(callback).Run(true);
    return;
  }
  dom::Node* target = FindElement(selector);
  if (!target) {
    std::move(callback).Run(false);
    return;
  }
  document_->SelectNodeContents(target);
  std::move(callback).Run(true);
}

void RenderFrame::ContextMenuAt(const std::string& selector, int32_t x, int32_t y) {
  if (!document_ || !host_) {
    return;
  }
  // A selector that meets nothing is a click on the page itself.
  mojom::UntrustworthyContextMenuParamsPtr params =
      BuildContextMenuParams(selector.empty() ? nullptr : FindElement(selector));
  params->x = x;
  params->y = y;
  host_->ShowContextMenu(std::move(params));
}

mojom::UntrustworthyContextMenuParamsPtr RenderFrame::BuildContextMenuParams(
    dom::Element* target) const {
  auto params = mojom::UntrustworthyContextMenuParams::New();
  params->media_type = mojom::ContextMenuMediaType::kNone;
  params->selection_text = document_ ? document_->SelectedText() : std::string();
  const bool has_selection = !params->selection_text.empty();
  int edit_flags = kCanSelectAll | (has_selection ? kCanCopy : 0);
  for (dom::Element* element = target; element; element = element->ParentElement()) {
    if (element == target) {
      const std::string* src = element->GetAttribute("src");
      if (element->HasTag("img")) {
        params->media_type = mojom::ContextMenuMediaType::kImage;
        // Images are not decoded here: one with a source stands for one
        // whose contents arrived.
        params->has_image_contents = src && !src->empty();
      } else if (element->HasTag("video")) {
        params->media_type = mojom::ContextMenuMediaType::kVideo;
      } else if (element->HasTag("audio")) {
        params->media_type = mojom::ContextMenuMediaType::kAudio;
      }
      if (params->media_type != mojom::ContextMenuMediaType::kNone && src && !src->empty()) {
        params->src_url = document_url_.Resolve(*src).possibly_invalid_spec();
      }
      const std::string* editable = element->GetAttribute("contenteditable");
      if (element->HasTag("input") || element->HasTag("textarea") ||
          (editable && *editable != "false")) {
        params->is_editable = true;
        edit_flags |= kCanPaste | kCanDelete | (has_selection ? kCanCut : 0);
      }
    }
    const std::string* href = element->GetAttribute("href");
    if (params->link_url.empty() && element->HasTag("a") && href) {
      params->link_url = document_url_.Resolve(*href).possibly_invalid_spec();
      params->link_text = element->TextContent();
    }
  }
  params->edit_flags = edit_flags;
  return params;
}

void RenderFrame::AddToLoadCounter(const std::string& name, int32_t by) {
  report_.counters[name] += by;
}

void RenderFrame::DidBlockContentType(int32_t content_type) {
  if (std::find(report_.blocked_content_types.begin(), report_.blocked_content_types.end(),
                content_type) == report_.blocked_content_types.end()) {
    report_.blocked_content_types.push_back(content_type);
  }
}

void RenderFrame::SetIsolatedWorldInfo(int32_t world_id, std::string security_origin,
                                       std::string content_security_policy) {
  // Scripts of isolated worlds run under no page policy here; the policy
  // text is kept with the origin for when one is enforced.
  render_thread_->SetIsolatedWorldOrigin(world_id, std::move(security_origin));
}

void RenderFrame::CreateMainWorld() {
  main_world_ = script::ScriptContext::Create(render_thread_->isolate(), 0,
                                              security_origin_.Serialize());
  if (!main_world_ || !script::DomWorld::Install(main_world_.get(), document_.get(),
                                                 render_thread_->task_runner())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no script context for "
               << document_url_.spec();
    main_world_.reset();
    return;
  }
  if (!InstallCanvas(this, main_world_.get()) || !InstallAudio(this, main_world_.get()) ||
      !InstallScreen(this, main_world_.get()) || !InstallFonts(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no canvas for " << document_url_.spec();
  }
  if (!InstallNavigator(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no navigator for " << document_url_.spec();
  }
  if (!InstallDeviceApis(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no device APIs for " << document_url_.spec();
  }
  if (!InstallStorage(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no storage for " << document_url_.spec();
  }
  if (!InstallNetwork(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no network for " << document_url_.spec();
  }
  for (RenderFrameObserver& observer : observers_) {
    observer.DidCreateScriptContext(main_world_.get(), 0);
  }
}

Geolocation* RenderFrame::GetGeolocation() {
  if (!document_) {
    return nullptr;
  }
  if (!geolocation_) {
    geolocation_ = std::make_unique<Geolocation>(this);
  }
  return geolocation_.get();
}

script::ScriptContext* RenderFrame::IsolatedWorldContext(int32_t world_id) {
  if (!document_ || world_id == 0) {
    return world_id == 0 ? main_world_.get() : nullptr;
  }
  auto it = isolated_worlds_.find(world_id);
  if (it != isolated_worlds_.end()) {
    return it->second.get();
  }
  std::unique_ptr<script::ScriptContext> context = script::ScriptContext::Create(
      render_thread_->isolate(), world_id, render_thread_->IsolatedWorldOrigin(world_id));
  if (!context || !script::DomWorld::Install(context.get(), document_.get(),
                                             render_thread_->task_runner())) {
    LOG(ERROR) << "RenderFrame::IsolatedWorldContext no context for world " << world_id;
    return nullptr;
  }
  if (!InstallNavigator(this, context.get()) || !InstallCanvas(this, context.get())) {
    LOG(ERROR) << "RenderFrame::IsolatedWorldContext no navigator for world " << world_id;
  }
  script::ScriptContext* raw = context.get();
  isolated_worlds_[world_id] = std::move(context);
  for (RenderFrameObserver& observer : observers_) {
    observer.DidCreateScriptContext(raw, world_id);
  }
  return raw;
}

script::ScriptResult RenderFrame::ExecuteScriptInMainWorld(std::string_view source,
                                                           std::string_view resource_name) {
  if (!main_world_) {
    script::ScriptResult result;
    result.error = script::ScriptError{"The frame has no document", "", 0};
    return result;
  }
  return main_world_->Execute(source, resource_name);
}

script::ScriptResult RenderFrame::ExecuteScriptInIsolatedWorld(int32_t world_id,
                                                               std::string_view source,
                                                               std::string_view resource_name) {
  script::ScriptContext* context = IsolatedWorldContext(world_id);
  if (!context) {
    script::ScriptResult result;
    result.error = script::ScriptError{"The frame has no document", "", 0};
    return result;
  }
  return context->Execute(source, resource_name);
}

void RenderFrame::InsertUserStyleSheet(std::string_view css) {
  if (document_) {
    document_->AddUserStyleSheet(dom::StyleSheet::Parse(css, dom::StyleSheet::Origin::kUser));
  }
}

void RenderFrame::CommitNavigation(mojom::CommitNavigationParamsPtr params,
                                   CommitNavigationCallback callback) {
  // What the browser told the frame's other interfaces before this commit
  // (their pipes' tasks are queued already) is handled first.
  render_thread_->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&RenderFrame::RunCommit, commit_weak_factory_.GetWeakPtr(),
                                std::move(params), std::move(callback)));
}

void RenderFrame::RunCommit(mojom::CommitNavigationParamsPtr params,
                            CommitNavigationCallback callback) {
  // A document still loading is replaced: its commit is answered now, with
  // what it reported so far. Left unanswered, the call would close the
  // frame's connection, and this commit's answer would be lost with it.
  for (CommitNavigationCallback* replaced : {&checked_callback_, &pending_finish_}) {
    if (*replaced) {
      std::move(*replaced).Run(report_.Clone());
    }
  }
  ResetDocument();
  report_ = mojom::FrameLoadReport();
  (void)render_thread_->TakeConsoleErrors();
  const GURL url(params->url);
  // 1. The navigation is ready to commit: observers fetch what they need.
  for (RenderFrameObserver& observer : observers_) {
    observer.DidStartNavigation(url);
  }
  document_url_ = url;
  security_origin_ = url::Origin::Create(url);
  top_origin_ = IsMainFrame() ? security_origin_ : url::Origin::Create(GURL(params->top_origin));
  web_preferences_.preferred_color_scheme =
      params->web_preferences ? params->web_preferences->preferred_color_scheme
                              : mojom::PreferredColorScheme::kLight;
  web_preferences_.allow_non_empty_navigator_plugins =
      params->web_preferences && params->web_preferences->allow_non_empty_navigator_plugins;
  for (RenderFrameObserver& observer : observers_) {
    observer.ReadyToCommitNavigation();
  }
  // 2. The document, parsed whole; its scripts run after the document-start
  // step, in document order.
  document_ = dom::ParseHtmlDocument(params->html, params->url);
  document_->AddObserver(this);
  for (RenderFrameObserver& observer : observers_) {
    observer.DidCommitNavigation();
  }
  for (RenderFrameObserver& observer : observers_) {
    observer.DidCreateNewDocument();
  }
  CreateMainWorld();
  // 3. Document start.
  if (ContentRendererClient* client = render_thread_->client()) {
    client->RunScriptsAtDocumentStart(this);
  }
  CheckLoadedScripts(std::move(params), std::move(callback));
}

void RenderFrame::CheckLoadedScripts(mojom::CommitNavigationParamsPtr params,
                                     CommitNavigationCallback callback) {
  ContentRendererClient* client = render_thread_->client();
  for (mojom::ScriptResourcePtr& script : params->scripts) {
    if (!client || !script->loaded) {
      continue;
    }
    network::ResourceRequest request;
    request.url = GURL(script->url);
    request.resource_type = static_cast<int>(ResourceType::kScript);
    request.request_initiator = security_origin_;
    request.site_for_cookies = IsMainFrame() ? document_url_ : GURL(params->top_origin);
    std::vector<std::unique_ptr<URLLoaderThrottle>> throttles =
        client->CreateURLLoaderThrottles(this, request);
    if (throttles.empty()) {
      continue;
    }
    auto check = std::make_unique<ResourceCheck>(this, std::move(request), std::move(throttles));
    check->Start();
    if (!check->done()) {
      resource_checks_.push_back(std::move(check));
    } else if (!check->allowed()) {
      script->loaded = false;
    }
  }
  if (resource_checks_.empty()) {
    RunLoadedDocument(std::move(params), std::move(callback));
    return;
  }
  checked_params_ = std::move(params);
  checked_callback_ = std::move(callback);
}

void RenderFrame::OnResourceChecked(ResourceCheck* check, bool allowed) {
  if (!allowed && checked_params_) {
    for (mojom::ScriptResourcePtr& script : checked_params_->scripts) {
      if (GURL(script->url) == check->url()) {
        script->loaded = false;
      }
    }
  }
  for (const std::unique_ptr<ResourceCheck>& pending : resource_checks_) {
    if (!pending->done()) {
      return;
    }
  }
  // The last answer may come from inside a throttle: the checks go after it
  // has returned.
  render_thread_->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<RenderFrame> frame) {
                       if (!frame || !frame->checked_params_) {
                         return;
                       }
                       frame->resource_checks_.clear();
                       frame->RunLoadedDocument(std::move(frame->checked_params_),
                                                std::move(frame->checked_callback_));
                     },
                     weak_factory_.GetWeakPtr()));
}

void RenderFrame::RunLoadedDocument(mojom::CommitNavigationParamsPtr params,
                                    CommitNavigationCallback callback) {
  // 4. The page's scripts, and its media asking to play by themselves
  // (there is no media engine: the answer only decides what is reported).
  RunParsedScripts(*params);
  CheckAutoplayElements();
  document_->set_ready_state(dom::Document::ReadyState::kInteractive);
  DispatchToAllWorlds(document_.get(), "DOMContentLoaded");
  // 5. Tasks the page queued so far run before the load event, and
  // whatever holds the load back.
  pending_finish_ = std::move(callback);
  render_thread_->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&RenderFrame::MaybeFinishLoad, weak_factory_.GetWeakPtr()));
}

void RenderFrame::RunParsedScripts(const mojom::CommitNavigationParams& params) {
  std::vector<scoped_refptr<dom::Element>> scripts;
  for (dom::Node* node = document_->FirstChild(); node; node = node->NextInTree(document_.get())) {
    if (dom::Element* element = node->AsElement(); element && element->HasTag("script")) {
      scripts.push_back(element);
    }
  }
  for (const scoped_refptr<dom::Element>& script : scripts) {
    if (!document_ || started_scripts_.count(script.get())) {
      continue;
    }
    started_scripts_.insert(script.get());
    if (!IsClassicScript(*script)) {
      continue;
    }
    const std::string* src = script->GetAttribute("src");
    if (!src) {
      if (MayRunScript(nullptr)) {
        RunScriptElement(script.get(), script->TextContent(), document_url_.spec());
      }
      continue;
    }
    GURL script_url = document_url_.Resolve(*src);
    const mojom::ScriptResource* resource = nullptr;
    for (const mojom::ScriptResourcePtr& candidate : params.scripts) {
      if (GURL(candidate->url) == script_url) {
        resource = candidate.get();
        break;
      }
    }
    if (!resource || !resource->loaded) {
      // Refused by the browser (or never loaded): the script never runs.
      ++report_.scripts_blocked;
      VLOG(1) << "RenderFrame: script not run (not loaded): " << script_url.spec();
      continue;
    }
    if (MayRunScript(&script_url)) {
      RunScriptElement(script.get(), resource->body, script_url.spec());
    }
  }
}

void RenderFrame::RunScriptElement(dom::Element* script, const std::string& source,
                                   const std::string& resource_name) {
  if (!main_world_) {
    return;
  }
  script::ScriptResult result = main_world_->Execute(source, resource_name);
  if (result.ok()) {
    ++report_.scripts_run;
  } else {
    ++report_.scripts_failed;
  }
}

void RenderFrame::OnScriptElementConnected(dom::Element* script) {
  // A script element a script inserted: it runs at once, in the page's
  // world, whoever inserted it (the scriptlets of the embedder's content
  // scripts reach the page this way).
  if (started_scripts_.count(script) || !IsClassicScript(*script)) {
    return;
  }
  if (script->HasAttribute("src")) {
    // Inserted external scripts are not fetched by this renderer.
    started_scripts_.insert(script);
    return;
  }
  std::string text = script->TextContent();
  if (text.empty()) {
    // Runs once it gets text (the HTML rule): not marked started.
    return;
  }
  started_scripts_.insert(script);
  if (main_world_ && MayRunScript(nullptr)) {
    main_world_->Execute(text, document_url_.spec());
  }
}

bool RenderFrame::MayRunScript(const GURL* script_url) {
  if (!content_settings_client_) {
    return true;
  }
  const bool allowed =
      script_url ? content_settings_client_->AllowScriptFromSource(true, *script_url)
                 : content_settings_client_->AllowScript(true);
  if (!allowed) {
    ++report_.scripts_blocked;
    content_settings_client_->DidNotAllowScript();
  }
  return allowed;
}

void RenderFrame::CheckAutoplayElements() {
  if (!content_settings_client_ || !document_) {
    return;
  }
  for (dom::Node* node = document_->FirstChild(); node; node = node->NextInTree(document_.get())) {
    dom::Element* element = node->AsElement();
    if (element && (element->HasTag("video") || element->HasTag("audio")) &&
        element->GetAttribute("autoplay")) {
      content_settings_client_->AllowAutoplay(/*play_requested=*/true);
    }
  }
}

void RenderFrame::DispatchToAllWorlds(dom::Node* target, const std::string& type) {
  if (main_world_) {
    script::DomWorld::FromContext(main_world_.get())->DispatchEvent(target, type);
  }
  for (auto& [world_id, context] : isolated_worlds_) {
    script::DomWorld::FromContext(context.get())->DispatchEvent(target, type);
  }
}

void RenderFrame::FinishLoad(CommitNavigationCallback callback) {
  document_->set_ready_state(dom::Document::ReadyState::kComplete);
  DispatchToAllWorlds(nullptr, "load");
  for (RenderFrameObserver& observer : observers_) {
    observer.DidFinishLoad();
  }
  report_.elements_hidden = CountHiddenElements();
  report_.console_errors = render_thread_->TakeConsoleErrors();
  std::move(callback).Run(report_.Clone());
}

int32_t RenderFrame::CountHiddenElements() const {
  int32_t hidden = 0;
  for (dom::Node* node = document_->FirstChild(); node; node = node->NextInTree(document_.get())) {
    dom::Element* element = node->AsElement();
    if (!element) {
      continue;
    }
    dom::Document::ComputedValue display = document_->Compute(*element, "display");
    if (display.value == "none" && display.sheet &&
        (display.sheet->origin() == dom::StyleSheet::Origin::kUser ||
         display.sheet->made_by_isolated_world())) {
      ++hidden;
    }
  }
  return hidden;
}

}  // namespace content
