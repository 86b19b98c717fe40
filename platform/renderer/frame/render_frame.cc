#include "renderer/frame/render_frame.h"

#include <js/Array.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/task/bind_post_task.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/strings/string_util.h"
#include "content/common/session_history_rules.h"
#include "content/public/common/context_menu_data.h"
#include "content/public/common/resource_type.h"
#include "content/public/renderer/content_renderer_client.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/frame/form_state.h"
#include "renderer/dom/html_parser.h"
#include "renderer/dom/selector.h"
#include "renderer/frame/audio_binding.h"
#include "renderer/frame/document_scroll.h"
#include "renderer/frame/selection_replacement.h"
#include "renderer/frame/canvas_binding.h"
#include "renderer/frame/device_binding.h"
#include "renderer/frame/document_loader.h"
#include "renderer/frame/error_page_controllers.h"
#include "renderer/frame/resource_fetcher.h"
#include "renderer/frame/fonts_binding.h"
#include "renderer/frame/navigator.h"
#include "renderer/frame/web_api_interfaces.h"
#include "renderer/frame/performance_binding.h"
#include "renderer/frame/network_binding.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/render_thread.h"
#include "renderer/bindings/module_map.h"
#include "renderer/frame/file_input_binding.h"
#include "renderer/frame/frame_window.h"
#include "renderer/frame/fullscreen_binding.h"
#include "renderer/frame/history_binding.h"
#include "renderer/frame/meta_refresh.h"
#include "renderer/bindings/location_bindings.h"
#include "renderer/frame/media_binding.h"
#include "renderer/frame/message_binding.h"
#include "renderer/frame/screen_binding.h"
#include "renderer/frame/storage_binding.h"
#include "renderer/frame/text_decoding.h"
#include "renderer/frame/web_ui_bridge.h"
#include "renderer/frame/web_ui_messaging.h"
#include "url/url_constants.h"

namespace content {

class RenderFrame::LoaderDelegate : public DocumentLoader::Delegate {
 public:
  explicit LoaderDelegate(RenderFrame* frame) : frame_(frame) {}

  // DocumentLoader::Delegate:
  bool MayRunScript(const GURL* script_url) override { return frame_->MayRunScript(script_url); }
  void RunScript(const std::string& source, const std::string& resource_name, Counted counted,
                 const script::ScriptOrigin& origin) override {
    frame_->RunScript(source, resource_name, counted == Counted::kYes, origin);
  }
  void CountScriptNotLoaded(const GURL& url) override { frame_->CountScriptNotLoaded(url); }
  void RunModule(const std::string& key) override { frame_->RunModule(key); }
  script::ModuleMap* ModuleMapOfDocument() override {
    return frame_->main_world_ ? frame_->main_world_->modules() : nullptr;
  }
  void FireElementEvent(dom::Element* element, const std::string& type) override {
    frame_->DispatchToAllWorlds(element, type);
  }
  std::unique_ptr<base::ScopedClosureRunner> DelayLoadEvent() override {
    return std::make_unique<base::ScopedClosureRunner>(
        base::BindOnce([](std::unique_ptr<LoadDelay>) {}, frame_->DelayLoad()));
  }
  void CreateChildFrame(const GURL& url, dom::Element* owner,
                        base::OnceClosure loaded) override {
    const std::string* srcdoc =
        owner && url.spec() == url::kAboutSrcdocURL ? owner->GetAttribute("srcdoc") : nullptr;
    frame_->CreateChildFrame(url, owner ? owner->dom_node_id() : 0,
                             srcdoc ? *srcdoc : std::string(), std::move(loaded));
  }
  void AddConsoleError(const std::string& text) override {
    frame_->render_thread_->AddConsoleError(text);
  }
  std::optional<std::string> ObjectUrlBytes(const GURL& url) override {
    return content::ObjectUrlBytes(frame_->main_world_.get(), url.spec());
  }

 private:
  RenderFrame* const frame_;
};

RenderFrame::RenderFrame(RenderThread* render_thread, int32_t routing_id,
                         const base::UnguessableToken& frame_token, RenderFrame* parent,
                         int32_t owner_element_id, mojo::PendingRemote<mojom::FrameHost> host)
    : render_thread_(render_thread),
      routing_id_(routing_id),
      frame_token_(frame_token),
      parent_(parent),
      probe_sink_(parent ? parent->probe_sink_ : std::make_shared<probe::ProbeSink>()),
      owner_element_id_(parent ? owner_element_id : 0),
      host_(std::move(host)),
      window_geometry_(InitialWindowGeometry()),
      loader_delegate_(std::make_unique<LoaderDelegate>(this)),
      link_hover_(base::BindRepeating(&RenderFrame::SendTargetURL, base::Unretained(this))) {
  // Unretained: the frame owns its scroll state, whose tasks die with it.
  document_scroll_ = std::make_unique<DocumentScroll>(
      render_thread_->task_runner(),
      base::BindRepeating(&RenderFrame::FireDocumentScroll, base::Unretained(this)));
}

RenderFrame::~RenderFrame() {
  for (RenderFrameObserver& observer : observers_) {
    observer.RenderFrameGone();
    observer.OnDestruct();
  }
  frame_data_.Clear();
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

void RenderFrame::DidEndResourceLoad(ResourceTiming timing) {
  document_timing_.AddResource(std::move(timing));
  PostPerformanceTimelineNotice();
}

void RenderFrame::PostPerformanceTimelineNotice() {
  if (performance_notice_posted_) {
    return;
  }
  performance_notice_posted_ = true;
  render_thread_->task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&RenderFrame::NotifyPerformanceTimeline, weak_factory_.GetWeakPtr()));
}

void RenderFrame::NotifyPerformanceTimeline() {
  performance_notice_posted_ = false;
  if (main_world_) {
    NotifyPerformanceTimelineOf(main_world_.get());
  }
}

void RenderFrame::MaybeFinishLoad() {
  if (load_delays_ == 0 && pending_finish_) {
    FinishLoad(std::move(pending_finish_));
  }
}



namespace {

// Where custom_elements.js keeps its two hooks of the form state: save()
// gives [key, ordinal, state] of each form-associated element with a
// string state, restore(records) gives the elements theirs back.
constexpr char kFormStateHooksKey[] = "formState.hooks";

// The page world's hook `name` called with `argument` (undefined: none):
// false when the world has none, or it threw (reported).
bool CallFormStateHook(script::ScriptContext* context, const char* name, JS::HandleValue argument,
                       JS::MutableHandleValue result) {
  JSContext* cx = context->cx();
  script::EntryScope entry(context);
  JS::RootedValue hooks(cx), hook(cx);
  bool ok = context->GetPrivate(kFormStateHooksKey, &hooks);
  if (ok && !hooks.isObject()) {
    (void)entry.Finish(true);
    return false;
  }
  if (ok) {
    JS::RootedObject hooks_object(cx, &hooks.toObject());
    JS::RootedValueArray<1> argv(cx);
    argv[0].set(argument);
    ok = JS_GetProperty(cx, hooks_object, name, &hook) &&
         JS::Call(cx, JS::UndefinedHandleValue, hook, argv, result);
  }
  return !entry.Finish(ok).has_value() && ok;
}

std::vector<CustomElementFormState> SavedCustomElementStates(script::ScriptContext* context) {
  std::vector<CustomElementFormState> states;
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedValue list(cx);
  if (!CallFormStateHook(context, "save", JS::UndefinedHandleValue, &list) || !list.isObject()) {
    return states;
  }
  JS::RootedObject array(cx, &list.toObject());
  uint32_t length = 0;
  if (!JS::GetArrayLength(cx, array, &length)) {
    JS_ClearPendingException(cx);
    return states;
  }
  JS::RootedValue record(cx), key(cx), ordinal(cx), state(cx);
  for (uint32_t i = 0; i < length; ++i) {
    if (!JS_GetElement(cx, array, i, &record) || !record.isObject()) {
      break;
    }
    JS::RootedObject fields(cx, &record.toObject());
    if (!JS_GetElement(cx, fields, 0, &key) || !JS_GetElement(cx, fields, 1, &ordinal) ||
        !JS_GetElement(cx, fields, 2, &state) || !key.isString() || !ordinal.isInt32() ||
        !state.isString()) {
      break;
    }
    states.push_back({script::ToUtf8(cx, key.toString()), ordinal.toInt32(),
                      script::ToUtf8(cx, state.toString())});
  }
  JS_ClearPendingException(cx);
  return states;
}

void RestoreCustomElementStates(script::ScriptContext* context,
                                const std::vector<CustomElementFormState>& states) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject records(cx, JS::NewArrayObject(cx, 0));
  if (!records) {
    JS_ClearPendingException(cx);
    return;
  }
  for (size_t i = 0; i < states.size(); ++i) {
    JS::RootedString key(cx, script::NewString(cx, states[i].key));
    JS::RootedString state(cx, key ? script::NewString(cx, states[i].state) : nullptr);
    if (!state) {
      JS_ClearPendingException(cx);
      return;
    }
    JS::RootedValueArray<3> fields(cx);
    fields[0].setString(key);
    fields[1].setInt32(states[i].ordinal);
    fields[2].setString(state);
    JS::RootedObject record(cx, JS::NewArrayObject(cx, fields));
    if (!record || !JS_DefineElement(cx, records, static_cast<uint32_t>(i), record, JSPROP_ENUMERATE)) {
      JS_ClearPendingException(cx);
      return;
    }
  }
  JS::RootedValue argument(cx, JS::ObjectValue(*records)), ignored(cx);
  (void)CallFormStateHook(context, "restore", argument, &ignored);
}

}  // namespace

bool DefineFormStateHooksNative(script::ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(
      natives, "keepFormStateHooks", 2, base::BindRepeating([](script::ScriptArguments& args) {
        JSContext* cx = args.cx();
        if (!args.args().get(0).isObject() || !args.args().get(1).isObject()) {
          return args.ThrowTypeError("keepFormStateHooks(save, restore)");
        }
        JS::RootedObject hooks(cx, JS_NewObjectWithGivenProto(cx, nullptr, nullptr));
        if (!hooks || !JS_DefineProperty(cx, hooks, "save", args.args()[0], 0) ||
            !JS_DefineProperty(cx, hooks, "restore", args.args()[1], 0)) {
          return false;
        }
        JS::RootedValue value(cx, JS::ObjectValue(*hooks));
        args.args().rval().setUndefined();
        return args.context()->SetPrivate(kFormStateHooksKey, value);
      }));
}

void RenderFrame::SendFormState() {
  if (!host_ || !document_ || !IsMainFrame() || is_error_page_ || document_sequence_number_ <= 0) {
    return;
  }
  std::vector<CustomElementFormState> custom;
  if (main_world_) {
    custom = SavedCustomElementStates(main_world_.get());
  }
  host_->UpdateFormState(document_sequence_number_, SaveFormState(*document_, custom));
}

void RenderFrame::ResetDocument() {
  weak_factory_.InvalidateWeakPtrs();
  // A notice posted for the old document went with the weak pointers: the
  // next document's timeline is told afresh.
  performance_notice_posted_ = false;
  if (document_) {
    document_->set_probe_sink(nullptr);
  }
  load_delays_ = 0;
  pending_finish_.Reset();
  geolocation_.reset();
  document_user_data_.ClearAllUserData();
  const bool had_worlds = main_world_ || !isolated_worlds_.empty();
  isolated_worlds_.clear();
  main_world_.reset();
  if (had_worlds) {
    // The worlds that went are garbage now, but no zone of theirs grows to
    // start a collection: a tab going from document to document would fill
    // the heap until it refused the next world.
    render_thread_->isolate()->CollectGarbageIfHalfFull();
  }
  commit_callback_.Reset();
  pending_report_.Reset();
  // The loader watches the document and uses the fetcher: it goes first.
  document_loader_.reset();
  resource_fetcher_.reset();
  last_image_click_.reset();
  link_hover_.DocumentChanged();
  hovered_element_ = nullptr;
  edit_target_ = nullptr;
  document_scroll_->Reset();
  title_notifier_.reset();
  outline_notifier_.reset();
  document_ = nullptr;
  initial_empty_document_ = false;
  initial_child_frames_made_ = 0;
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

void RenderFrame::SetHistoryPlace(int32_t length, int32_t index) {
  history_length_ = std::clamp(length, 1, kMaxSessionHistoryEntries);
  history_index_ = std::clamp(index, 0, history_length_ - 1);
}

bool RenderFrame::AllowHistoryChange() {
  constexpr int kMaxChangesPerWindow = 200;
  constexpr base::TimeDelta kWindow = base::Seconds(10);
  const base::TimeTicks now = base::TimeTicks::Now();
  if (history_window_start_.is_null() || now - history_window_start_ >= kWindow) {
    history_window_start_ = now;
    history_changes_in_window_ = 0;
  }
  if (history_changes_in_window_ >= kMaxChangesPerWindow) {
    if (history_changes_in_window_++ == kMaxChangesPerWindow) {
      render_thread_->AddConsoleError(
          "Throttling history changes: more than 200 in 10 seconds are ignored.");
    }
    return false;
  }
  ++history_changes_in_window_;
  return true;
}

void RenderFrame::DidNavigateSameDocument(const GURL& url, bool replace,
                                          std::optional<std::vector<uint8_t>> state) {
  if (!document_ || !url.is_valid() || !AllowHistoryChange()) {
    return;
  }
  document_->set_url(url.spec());
  document_url_ = url;
  history_state_ = std::move(state);
  ++history_state_version_;
  if (!replace) {
    // The new entry follows the current one in place of any forward
    // entries; at the limit the oldest goes.
    history_length_ = std::min(history_index_ + 2, kMaxSessionHistoryEntries);
    history_index_ = history_length_ - 1;
  }
  if (host_) {
    const bool has_state = history_state_.has_value();
    host_->DidNavigateSameDocument(url.spec(), replace, has_state,
                                   has_state ? *history_state_ : std::vector<uint8_t>());
  }
}

void RenderFrame::DidNavigateToFragment(const GURL& url, bool replace) {
  const uint64_t version = history_state_version_;
  DidNavigateSameDocument(url, replace, std::nullopt);
  // Not when the change was refused (too many of them).
  if (history_state_version_ != version && main_world_) {
    DispatchPopState(main_world_.get());
  }
}

void RenderFrame::GoToHistoryOffset(int offset) {
  if (host_ && AllowHistoryChange()) {
    host_->GoToHistoryOffset(offset);
  }
}

void RenderFrame::RunJavaScriptDialog(mojom::JavaScriptDialogType type,
                                      const std::string& message,
                                      const std::string& default_prompt, bool* success,
                                      std::string* user_input) {
  *success = false;
  user_input->clear();
  if (!host_ || !document_ || unload_dispatched_ ||
      !host_->RunJavaScriptDialog(type, message, default_prompt, success, user_input)) {
    *success = false;
    user_input->clear();
  }
}

void RenderFrame::RestoreSameDocumentEntry(const std::string& url, bool has_state,
                                           const std::vector<uint8_t>& state,
                                           int32_t history_length, int32_t history_index) {
  const GURL target(url);
  // The browser's word, still held to the document's own origin.
  if (!document_ || !CanDocumentRewriteURL(document_url_, target)) {
    return;
  }
  const std::string old_url = document_url_.spec();
  document_->set_url(target.spec());
  document_url_ = target;
  history_state_.reset();
  if (has_state && state.size() <= kMaxHistoryStateBytes) {
    history_state_ = state;
  }
  ++history_state_version_;
  SetHistoryPlace(history_length, history_index);
  render_thread_->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&RenderFrame::FireRestoredEntryEvents,
                                weak_factory_.GetWeakPtr(), old_url, target.spec()));
}

void RenderFrame::FireRestoredEntryEvents(std::string old_url, std::string new_url) {
  if (!main_world_) {
    return;
  }
  DispatchPopState(main_world_.get());
  // Then hashchange when the entry's fragment is another (popstate may
  // have ended the document).
  const GURL old_gurl(old_url), new_gurl(new_url);
  if (main_world_ &&
      (old_gurl.has_ref() != new_gurl.has_ref() || old_gurl.ref() != new_gurl.ref())) {
    if (script::DomWorld* world = script::DomWorld::FromContext(main_world_.get())) {
      script::FireHashChange(world, old_url, new_url);
    }
  }
}

void RenderFrame::RequestDownload(const GURL& url, const std::string& suggested_name) {
  if (host_ && url.is_valid()) {
    host_->DownloadURL(url.spec(), suggested_name, HasTransientUserActivation());
  }
}

bool RenderFrame::SubmitForm(mojom::FormSubmissionParamsPtr params) {
  params->user_gesture = HasTransientUserActivation();
  // A frame the renderer made before the browser did: the browser's first
  // commit replaces its document, so the submission follows that commit.
  if (initial_empty_document_) {
    if (submissions_before_browser_.size() >= kMaxSubmissionsBeforeBrowser) {
      return false;
    }
    submissions_before_browser_.push_back(std::move(params));
    return true;
  }
  if (!host_) {
    return false;
  }
  host_->SubmitForm(std::move(params));
  return true;
}

bool RenderFrame::WriteClipboard(const std::string& text, const std::string& html) {
  if (!host_ || !document_ || text.size() > kMaxClipboardTextBytes ||
      html.size() > kMaxClipboardTextBytes || !HasTransientUserActivation()) {
    return false;
  }
  host_->WriteClipboard(text, html, /*user_gesture=*/true);
  return true;
}

std::optional<RenderFrame::ClipboardData> RenderFrame::ReadClipboard() {
  if (!host_ || !document_ || !HasTransientUserActivation()) {
    return std::nullopt;
  }
  bool allowed = false;
  ClipboardData data;
  if (!host_->ReadClipboard(/*user_gesture=*/true, &allowed, &data.text, &data.html) || !allowed ||
      data.text.size() > kMaxClipboardTextBytes || data.html.size() > kMaxClipboardTextBytes) {
    return std::nullopt;
  }
  return data;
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

void RenderFrame::MoveMouseOver(const std::string& selector) {
  if (!document_) {
    return;
  }
  dom::Element* element = selector.empty() ? nullptr : FindElement(selector);
  link_hover_.PointerMovedOver(element, document_url_);
  if (element == hovered_element_.get()) {
    return;
  }
  // The page hears the pointer leave one element and enter the next; its
  // handlers may change the document, so both stay held while they run.
  scoped_refptr<dom::Node> left = std::move(hovered_element_);
  hovered_element_ = element;
  scoped_refptr<dom::Node> entered = hovered_element_;
  if (left) {
    DispatchToAllWorlds(left.get(), "mouseout");
  }
  if (entered) {
    DispatchToAllWorlds(entered.get(), "mouseover");
  }
}

void RenderFrame::SendTargetURL(const std::string& url) {
  if (host_) {
    host_->UpdateTargetURL(url);
  }
}

void RenderFrame::NotifyUserActivation() {
  if (document_) {
    transient_activation_expiry_ = base::TimeTicks::Now() + kTransientActivationDuration;
  }
}

void RenderFrame::ErrorsSinceLoadReport(ErrorsSinceLoadReportCallback callback) {
  script::DomWorld* world =
      main_world_ ? script::DomWorld::FromContext(main_world_.get()) : nullptr;
  std::move(callback).Run(world ? world->uncaught_errors() : 0, render_thread_->TakeConsoleErrors());
}

void RenderFrame::DispatchUnload(DispatchUnloadCallback callback) {
  // Once only: a document that has been unloaded stays unloaded.
  if (document_ && !unload_dispatched_) {
    unload_dispatched_ = true;
    auto weak = weak_factory_.GetWeakPtr();
    DispatchToAllWorlds(nullptr, "pagehide");
    if (weak && document_) {
      DispatchToAllWorlds(nullptr, "unload");
    }
  }
  std::move(callback).Run();
}

void RenderFrame::SetHidden(bool hidden) {
  if (!document_ || document_->hidden() == hidden) {
    return;
  }
  document_->set_hidden(hidden);
  DispatchToAllWorlds(document_.get(), "visibilitychange");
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
  dom::Element* target = selector.empty() ? nullptr : FindElement(selector);
  edit_target_ = target && IsEditableElement(*target) ? target : nullptr;
  mojom::UntrustworthyContextMenuParamsPtr params = BuildContextMenuParams(target);
  params->x = x;
  params->y = y;
  last_image_click_.reset();
  if (params->media_type == mojom::ContextMenuMediaType::kImage && params->has_image_contents) {
    last_image_click_ = ImageClick{x, y, GURL(params->src_url)};
  }
  host_->ShowContextMenu(std::move(params));
}

void RenderFrame::ReplaceSelection(const std::string& text) {
  if (!document_) {
    return;
  }
  dom::Element* target = edit_target_ && edit_target_->IsConnected() ? edit_target_.get() : nullptr;
  if (!target) {
    for (dom::Node* node = document_->selection_node(); node; node = node->parent()) {
      if (dom::Element* element = node->AsElement(); element && IsEditableElement(*element)) {
        target = element;
        break;
      }
    }
  }
  scoped_refptr<dom::Element> edited(target);
  if (!target || !ReplaceSelectionIn(*document_, *target, text)) {
    return;
  }
  if (main_world_) {
    script::DomWorld::FromContext(main_world_.get())->DispatchTextInput(target, text);
  }
  for (auto& [world_id, context] : isolated_worlds_) {
    script::DomWorld::FromContext(context.get())->DispatchTextInput(target, text);
  }
}

void RenderFrame::Paste(const std::string& text, const std::string& html) {
  // The page's own world hears the paste; the editing commands (its
  // editing.js) act on it there.
  if (!document_ || !main_world_ || text.size() > kMaxClipboardTextBytes ||
      html.size() > kMaxClipboardTextBytes) {
    return;
  }
  script::ScriptContext* context = main_world_.get();
  JSContext* cx = context->cx();
  script::EntryScope entry(context);
  JS::RootedObject document(cx, script::DomWorld::FromContext(context)
                                    ? script::DomWorld::FromContext(context)->Wrap(document_.get())
                                    : nullptr);
  JS::RootedString text_string(cx, document ? script::NewString(cx, text) : nullptr);
  JS::RootedString html_string(cx, text_string ? script::NewString(cx, html) : nullptr);
  bool ok = html_string != nullptr;
  if (ok) {
    JS::RootedValueArray<2> values(cx);
    values[0].setString(text_string);
    values[1].setString(html_string);
    JS::RootedValue receiver(cx, JS::ObjectValue(*document));
    JS::RootedValue ignored(cx);
    ok = script::CallScriptImplementationOn(cx, receiver, "Editing.userPaste", values, &ignored);
  }
  (void)entry.Finish(ok);
}

void RenderFrame::ExecuteEditCommand(const std::string& command) {
  if (document_) {
    document_scroll_->ExecuteEditCommand(*document_, command);
  }
}

void RenderFrame::FireDocumentScroll() {
  if (document_) {
    DispatchToAllWorlds(document_.get(), "scroll");
  }
}

void RenderFrame::RequestImageAtPoint(int32_t x, int32_t y,
                                      RequestImageAtPointCallback callback) {
  if (!document_ || !resource_fetcher_ || !last_image_click_ || last_image_click_->x != x ||
      last_image_click_->y != y || !last_image_click_->url.is_valid()) {
    std::move(callback).Run(false, std::string());
    return;
  }
  // The image as the document loaded it (the cache answers a repeat load),
  // under the fetcher's limits and the shields' checks.
  ResourceFetcher::Request request;
  request.url = last_image_click_->url;
  request.type = ResourceType::kImage;
  // The browser's ask, none of the page's.
  request.timing_entry = ResourceFetcher::Request::TimingEntry::kNone;
  resource_fetcher_->Load(
      std::move(request),
      base::BindOnce(
          [](RequestImageAtPointCallback callback, ResourceFetcher::Response response) {
            if (!response.ok()) {
              std::move(callback).Run(false, std::string());
              return;
            }
            std::move(callback).Run(true, std::move(response.body));
          },
          std::move(callback)));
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
      if (IsEditableElement(*element)) {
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

void RenderFrame::ForgetChildWindowIndices() {
  auto forget = [](script::ScriptContext* world) {
    if (world && !world->ForgetChildWindowIndices()) {
      JS_ClearPendingException(world->cx());
    }
  };
  forget(main_world_.get());
  for (auto& entry : isolated_worlds_) {
    forget(entry.second.get());
  }
}

void RenderFrame::CreateMainWorld() {
  main_world_ = script::ScriptContext::Create(render_thread_->isolate(), 0,
                                              security_origin_.Serialize());
  if (main_world_) {
    main_world_->set_probe_target(probe_sink(), document_.get());
  }
  // The parent's indices may hold this frame's old window.
  if (parent_) {
    parent_->ForgetChildWindowIndices();
  }
  if (!main_world_ || !script::DomWorld::Install(main_world_.get(), document_.get(),
                                                 render_thread_->task_runner())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no script context for "
               << document_url_.spec();
    main_world_.reset();
    return;
  }
  // The page's clock starts with its navigation, before its fetch.
  script::DomWorld::FromContext(main_world_.get())
      ->SetTimeOrigin(document_timing_.fetch().navigation_start);
  if (!InstallWebApiInterfaces(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no Web API interfaces for "
               << document_url_.spec();
  }
  if (!InstallDomScripts(main_world_.get(), this)) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no DOM scripts for " << document_url_.spec();
  }
  if (!InstallCanvas(this, main_world_.get()) || !InstallAudio(this, main_world_.get()) ||
      !InstallScreen(this, main_world_.get()) || !InstallFonts(this, main_world_.get()) ||
      !InstallFileInput(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no canvas for " << document_url_.spec();
  }
  if (!InstallMessaging(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no messaging for " << document_url_.spec();
  }
  if (!BindFrameWindow(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no window members for " << document_url_.spec();
  }
  if (!InstallHistory(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no history for " << document_url_.spec();
  }
  if (!InstallPerformance(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no performance for " << document_url_.spec();
  }
  if (!InstallNavigator(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no navigator for " << document_url_.spec();
  }
  // After the navigator: the media script adds navigator.mediaSession.
  if (!InstallMedia(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no media for " << document_url_.spec();
  }
  if (!InstallDeviceApis(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no device APIs for " << document_url_.spec();
  }
  if (!InstallStorage(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no storage for " << document_url_.spec();
  }
  // Tests that measure the process's heap empty the page's garbage first.
  if (base::CommandLine::InitializedForCurrentProcess() &&
      base::CommandLine::ForCurrentProcess()->HasSwitch(kExposeGcForTestingSwitch)) {
    JSContext* cx = main_world_->cx();
    script::ContextScope scope(main_world_.get());
    JS::RootedObject global(cx, main_world_->global());
    if (!main_world_->DefineFunction(
            global, "gc", 0, base::BindRepeating([](script::ScriptArguments& args) {
              args.context()->isolate()->CollectAndCompactGarbage();
              args.args().rval().setUndefined();
              return true;
            }))) {
      JS_ClearPendingException(cx);
    }
  }
  if (!InstallWebApis(main_world_.get()) || !InstallCustomElements(main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no web APIs for " << document_url_.spec();
  }
  // After the web APIs, which look at what is on the global: the network's
  // classes are made when a page first uses one.
  if (!InstallNetwork(this, main_world_.get())) {
    LOG(ERROR) << "RenderFrame::CreateMainWorld no network for " << document_url_.spec();
  }
  if (IsWebUIBridgeDocument(*this)) {
    if (!InstallWebUIBridge(this, main_world_.get())) {
      LOG(ERROR) << "RenderFrame::CreateMainWorld no interface bridge for " << document_url_.spec();
    }
    if (!InstallWebUIMessaging(this, main_world_.get())) {
      LOG(ERROR) << "RenderFrame::CreateMainWorld no page messages for " << document_url_.spec();
    }
  }
  for (RenderFrameObserver& observer : observers_) {
    observer.DidCreateScriptContext(main_world_.get(), 0);
  }
  for (RenderFrameObserver& observer : observers_) {
    observer.DidClearWindowObject();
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
  if (!InstallWebApiInterfaces(this, context.get()) || !BindFrameWindow(this, context.get()) ||
      !InstallDomScripts(context.get()) ||
      !InstallNavigator(this, context.get()) ||
      !InstallCanvas(this, context.get()) || !InstallFonts(this, context.get()) ||
      !InstallWebApis(context.get())) {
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
                                                           std::string_view resource_name,
                                                           const script::ScriptOrigin& origin) {
  if (!main_world_) {
    script::ScriptResult result;
    result.error = script::ScriptError{"The frame has no document", "", 0};
    return result;
  }
  return main_world_->Execute(source, resource_name, origin);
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
  // The browser's first commit of a frame the renderer made: submissions
  // made into it meanwhile navigate it now, after this document.
  if (host_ && !submissions_before_browser_.empty()) {
    render_thread_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&RenderFrame::SendSubmissionsBeforeBrowser,
                                  commit_weak_factory_.GetWeakPtr()));
  }
  // The browser's about:blank in a frame that shows its initial one, of
  // the same origin: the document stays (what the page did to it too).
  if (initial_empty_document_) {
    initial_empty_document_ = false;
    if (document_ && !params->is_error_page && params->url == url::kAboutBlankURL &&
        security_origin_.IsSameOriginWith(url::Origin::Create(GURL(params->origin)))) {
      std::move(callback).Run(report_.Clone());
      return;
    }
  }
  // A document still loading is replaced: its commit is answered now, with
  // what it reported so far. Left unanswered, the call would close the
  // frame's connection, and this commit's answer would be lost with it.
  for (CommitNavigationCallback* replaced :
       {&commit_callback_, &pending_finish_, &pending_report_}) {
    if (*replaced) {
      std::move(*replaced).Run(report_.Clone());
    }
  }
  SendFormState();
  ResetDocument();
  report_ = mojom::FrameLoadReport();
  if (!committing_initial_document_) {
    (void)render_thread_->TakeConsoleErrors();
  }
  const GURL url(params->url);
  // 1. The navigation is ready to commit: observers fetch what they need.
  for (RenderFrameObserver& observer : observers_) {
    observer.DidStartNavigation(url);
  }
  document_url_ = url;
  is_error_page_ = params->is_error_page;
  unload_dispatched_ = false;
  // An error page is not the site's document: it gets none of its storage
  // or its rights.
  const url::Origin previous_origin = security_origin_;
  security_origin_ = is_error_page_ ? url::Origin() : url::Origin::Create(url);
  if (!is_error_page_ &&
      (url.spec() == url::kAboutBlankURL || url.spec() == url::kAboutSrcdocURL)) {
    // An empty frame or a srcdoc is its maker's document, of the origin
    // the browser says.
    security_origin_ = url::Origin::Create(GURL(params->origin));
  }
  // A tab's name is no way to carry data from one site to the next.
  if (IsMainFrame() && !previous_origin.IsSameOriginWith(security_origin_)) {
    window_name_.reset();
  }
  content_security_policy_ = is_error_page_
                                 ? ContentSecurityPolicy()
                                 : ContentSecurityPolicy::Parse(params->content_security_policy);
  top_origin_ = IsMainFrame() ? security_origin_ : url::Origin::Create(GURL(params->top_origin));
  web_preferences_.preferred_color_scheme =
      params->web_preferences ? params->web_preferences->preferred_color_scheme
                              : mojom::PreferredColorScheme::kLight;
  web_preferences_.allow_non_empty_navigator_plugins =
      params->web_preferences && params->web_preferences->allow_non_empty_navigator_plugins;
  SetHistoryPlace(params->history_length, params->history_index);
  history_state_.reset();
  if (params->has_history_state && params->history_state.size() <= kMaxHistoryStateBytes) {
    history_state_ = std::move(params->history_state);
  }
  ++history_state_version_;
  document_sequence_number_ = params->document_sequence_number;
  form_state_to_restore_.clear();
  if (!is_error_page_ && params->form_state.size() <= kMaxFormStateBytes) {
    form_state_to_restore_ = std::move(params->form_state);
  }
  for (RenderFrameObserver& observer : observers_) {
    observer.ReadyToCommitNavigation();
  }
  // 2. The document, built up to its first script; the parser goes on as
  // its scripts run, after the document-start step.
  const uint64_t document_request_id = probe::NextRequestId();
  probe::Dispatch(probe_sink(), [&](probe::PageGraphAgent* agent) {
    agent->DocumentRequestStarted(
        document_request_id, params->url,
        IsMainFrame() ? probe::FrameKind::kMainFrame : probe::FrameKind::kSubFrame);
  });
  // The bytes as served are text in the encoding they tell (valid UTF-8
  // is moved through, not copied); the browser's own documents are UTF-8
  // already.
  const size_t document_bytes = params->html.size();
  document_timing_.Reset(is_error_page_ ? mojom::DocumentNavigationType::kNavigate
                                        : params->navigation_type,
                         is_error_page_ ? 0 : params->redirect_count,
                         static_cast<int64_t>(document_bytes),
                         DocumentTiming::FetchFrom(*params, base::TimeTicks::Now()));
  document_timing_.Mark(DocumentTiming::Moment::kDomLoading);
  std::optional<DecodedDocument> decoded;
  if (params->decode_as_served) {
    decoded = DecodeHtmlDocument(std::move(params->html), params->charset);
  }
  auto parser = std::make_unique<dom::HtmlDocumentParser>(
      decoded ? std::string_view(decoded->text) : std::string_view(params->html), params->url);
  parser->BuildToBeforeNextScript();
  document_ = parser->document();
  if (decoded) {
    document_->set_character_set(std::string(TextEncodingName(decoded->encoding)));
    decoded.reset();
  }
  document_->set_probe_sink(probe_sink());
  // The browser's word, checked as a URL: anything else is no referrer.
  if (const GURL referrer(params->referrer); referrer.is_valid() && referrer.SchemeIsHTTPOrHTTPS()) {
    document_->set_referrer(referrer.spec());
  }
  document_->set_hidden(params->hidden);
  if (params->last_modified_ms > 0) {
    document_->set_last_modified(
        base::Time::FromMillisecondsSinceUnixEpoch(params->last_modified_ms));
  }
  if (IsMainFrame() && host_) {
    title_notifier_ = std::make_unique<DocumentTitleNotifier>(
        document_.get(), render_thread_->task_runner(),
        base::BindRepeating(
            [](RenderFrame* frame, const std::string& title) { frame->host_->UpdateTitle(title); },
            base::Unretained(this)));
    outline_notifier_ = std::make_unique<DocumentOutlineNotifier>(
        document_.get(), render_thread_->task_runner(),
        base::BindRepeating([](RenderFrame* frame,
                               const std::string& outline) { frame->host_->UpdateOutline(outline); },
                            base::Unretained(this)));
  }
  document_->set_media_environment(MediaEnvironmentOf(this));
  probe::Dispatch(probe_sink(), [&](probe::PageGraphAgent* agent) {
    agent->DocumentParsed(document_.get());
    agent->DocumentRequestFinished(document_.get(), document_request_id,
                                   static_cast<int64_t>(document_bytes));
  });
  // What the document references loads from here on (also what the
  // document-start step inserts).
  resource_fetcher_ = std::make_unique<ResourceFetcher>(this);
  document_loader_ =
      std::make_unique<DocumentLoader>(document_.get(), url, resource_fetcher_.get(),
                                       loader_delegate_.get());
  document_loader_->SetParser(std::move(parser));
  for (RenderFrameObserver& observer : observers_) {
    observer.DidCommitNavigation();
  }
  probe::Dispatch(probe_sink(),
                  [&](probe::PageGraphAgent* agent) { agent->DidCommitLoad(document_.get()); });
  for (RenderFrameObserver& observer : observers_) {
    observer.DidCreateNewDocument();
  }
  CreateMainWorld();
  // 3. Document start.
  if (ContentRendererClient* client = render_thread_->client()) {
    client->RunScriptsAtDocumentStart(this);
  }
  // 4. The page's scripts, in document order as they load.
  commit_callback_ = std::move(callback);
  document_loader_->Start(
      base::BindOnce(&RenderFrame::OnParserScriptsDone, weak_factory_.GetWeakPtr()));
}

void RenderFrame::OnParserScriptsDone() {
  if (!commit_callback_) {
    return;
  }
  // The page's media asking to play by themselves (there is no media
  // engine: the answer only decides what is reported).
  CheckAutoplayElements();
  // What the user left in the form when the entry last showed this page,
  // once the parser has made the controls.
  if (!form_state_to_restore_.empty()) {
    const RestoredFormState restored = RestoreFormState(*document_, form_state_to_restore_);
    form_state_to_restore_.clear();
    if (!restored.custom.empty() && main_world_) {
      RestoreCustomElementStates(main_world_.get(), restored.custom);
    }
  }
  document_->set_ready_state(dom::Document::ReadyState::kInteractive);
  document_timing_.Mark(DocumentTiming::Moment::kDomInteractive);
  document_loader_->LoadStyleSheetImports();
  // The readiness changed: readystatechange, then DOMContentLoaded.
  DispatchToAllWorlds(document_.get(), "readystatechange");
  if (!commit_callback_ || !document_) {
    return;
  }
  document_timing_.Mark(DocumentTiming::Moment::kDomContentLoadedEventStart);
  DispatchToAllWorlds(document_.get(), "DOMContentLoaded");
  if (document_) {
    document_timing_.Mark(DocumentTiming::Moment::kDomContentLoadedEventEnd);
  }
  // A listener of the page may have ended this load already (a new
  // document took its place): only the document still loading is told.
  if (commit_callback_) {
    for (RenderFrameObserver& observer : observers_) {
      observer.DidDispatchDOMContentLoadedEvent();
    }
  }
  // 5. Tasks the page queued so far run before the load event, and
  // whatever holds the load back (the elements' loads among them).
  pending_finish_ = std::move(commit_callback_);
  render_thread_->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&RenderFrame::MaybeFinishLoad, weak_factory_.GetWeakPtr()));
}

bool RenderFrame::MayRunScript(const GURL* script_url) {
  // The document's own policy first: what it refuses, no setting allows.
  if (!content_security_policy_.IsEmpty() &&
      !(script_url ? content_security_policy_.AllowsScript(*script_url, security_origin_)
                   : content_security_policy_.AllowsInlineScript())) {
    ++report_.scripts_blocked;
    VLOG(1) << "RenderFrame: script refused by the document's policy: "
            << (script_url ? script_url->spec() : std::string("inline"));
    return false;
  }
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

bool RenderFrame::PolicyAllowsLoad(ContentSecurityPolicy::LoadKind kind, const GURL& url) {
  if (content_security_policy_.IsEmpty()) {
    return true;
  }
  const std::string directive =
      content_security_policy_.RefusingDirective(kind, url, security_origin_);
  if (directive.empty()) {
    return true;
  }
  const bool image = kind == ContentSecurityPolicy::LoadKind::kImage;
  render_thread_->AddConsoleError(
      std::string(image ? "Refused to load the image '" : "Refused to connect to '") +
      url.possibly_invalid_spec() +
      "' because it violates the following Content Security Policy directive: \"" + directive +
      "\".");
  return false;
}

void RenderFrame::RunScript(const std::string& source, const std::string& resource_name,
                            bool counted, const script::ScriptOrigin& origin) {
  if (!main_world_) {
    return;
  }
  // What the parser inserted since the last script is seen by this one as
  // after any task: the mutation records are delivered first, so the
  // custom elements defined earlier are upgraded and the page's observers
  // have heard of the new nodes. (An entry that runs nothing: its end is
  // the checkpoint, which does nothing inside another script.)
  { script::EntryScope checkpoint(main_world_.get()); }
  // A page's script has no use for its completion value: it is never
  // converted (a framework's last expression may be its whole app).
  const bool ok = !main_world_
                       ->ExecuteWithValue(source, resource_name,
                                          script::ScriptContext::ValueUser(), origin)
                       .has_value();
  if (!counted) {
    return;
  }
  if (ok) {
    ++report_.scripts_run;
  } else {
    ++report_.scripts_failed;
  }
}

void RenderFrame::RunModule(const std::string& key) {
  if (!main_world_) {
    return;
  }
  if (main_world_->modules()->Evaluate(key)) {
    ++report_.scripts_failed;
  } else {
    ++report_.scripts_run;
  }
}

void RenderFrame::CountScriptNotLoaded(const GURL& url) {
  // Refused on its way (or failed): the script never runs.
  ++report_.scripts_blocked;
  VLOG(1) << "RenderFrame: script not run (not loaded): " << url.spec();
}

void RenderFrame::CreateChildFrame(const GURL& url, int32_t owner_element_id,
                                   const std::string& srcdoc, base::OnceClosure loaded) {
  // A frame of the document's own making (about:blank, about:srcdoc) is
  // no load the policy governs.
  if (!host_ || (!url.SchemeIs(url::kAboutScheme) &&
                 !content_security_policy_.AllowsFrame(url, security_origin_))) {
    VLOG(1) << "RenderFrame: frame refused by the document's policy: " << url.spec();
    render_thread_->task_runner()->PostTask(FROM_HERE, std::move(loaded));
    return;
  }
  // The element's frame has its initial empty document before the
  // element's insertion returns; a frame the element has already keeps its
  // document until the browser's commit.
  int32_t local_routing_id = 0;
  const std::vector<RenderFrame*> children = render_thread_->ChildFramesOf(this);
  const bool has_frame =
      owner_element_id != 0 &&
      std::any_of(children.begin(), children.end(), [&](const RenderFrame* child) {
        return child->owner_element_id() == owner_element_id;
      });
  if (!has_frame && initial_child_frames_made_ < kMaxInitialChildFramesPerDocument) {
    if (RenderFrame* child = render_thread_->CreateLocalChildFrame(this, owner_element_id)) {
      ++initial_child_frames_made_;
      local_routing_id = child->routing_id();
      child->CommitInitialEmptyDocument();
    }
  }
  // The element loads when the child's first document has fired its load
  // event: the child made here says so itself (ChildFrameLoaded), before
  // the browser's answer, which comes once the child's report is in (after
  // its fetches too) or at once for a frame it does not make. Whichever
  // comes first runs `loaded`. A dropped answer ends the wait too. The
  // owner goes with the request and comes back with the frame the browser
  // makes, if any: frames it refuses or makes late never stand for another
  // element.
  const uint64_t request = ++last_child_load_request_;
  pending_children_.push_back({owner_element_id, local_routing_id, request});
  pending_child_loads_.push_back({request, owner_element_id, std::move(loaded)});
  base::ScopedClosureRunner answered(base::BindPostTask(
      render_thread_->task_runner(),
      base::BindOnce(&RenderFrame::OnChildFrameAnswered, weak_factory_.GetWeakPtr(), request)));
  host_->CreateChildFrame(
      url.spec(), srcdoc, owner_element_id,
      base::BindOnce([](base::ScopedClosureRunner answered) { answered.RunAndReset(); },
                     std::move(answered)));
}

RenderFrame::PendingChild RenderFrame::TakePendingChild(int32_t owner_element_id) {
  // The browser names the element it made the frame for; without a name,
  // the oldest request.
  auto it = owner_element_id == 0
                ? pending_children_.begin()
                : std::find_if(pending_children_.begin(), pending_children_.end(),
                               [owner_element_id](const PendingChild& child) {
                                 return child.owner_element_id == owner_element_id;
                               });
  if (it == pending_children_.end()) {
    return {};
  }
  const PendingChild child = *it;
  pending_children_.erase(it);
  return child;
}

void RenderFrame::CommitInitialEmptyDocument() {
  if (!parent_) {
    return;
  }
  // Of its creator's origin and top origin, with its preferences.
  auto params = mojom::CommitNavigationParams::New();
  params->url = url::kAboutBlankURL;
  params->origin = parent_->security_origin().Serialize();
  params->is_main_frame = false;
  params->top_origin = parent_->top_origin().Serialize();
  params->web_preferences = mojom::WebPreferences::New();
  params->web_preferences->preferred_color_scheme =
      parent_->web_preferences().preferred_color_scheme;
  params->web_preferences->allow_non_empty_navigator_plugins =
      parent_->web_preferences().allow_non_empty_navigator_plugins;
  params->history_length = 1;
  params->history_index = 0;
  // The console errors so far are the loading parent's.
  committing_initial_document_ = true;
  RunCommit(std::move(params), base::DoNothing());
  committing_initial_document_ = false;
  initial_empty_document_ = document_ != nullptr;
  // Nothing to parse or load: the document is complete within the call
  // (unless the embedder's document-start step holds it).
  MaybeFinishLoad();
}

void RenderFrame::ConnectToBrowser(const base::UnguessableToken& frame_token,
                                   mojo::PendingReceiver<mojom::Frame> receiver,
                                   mojo::PendingRemote<mojom::FrameHost> host) {
  frame_token_ = frame_token;
  host_.reset();
  host_.Bind(std::move(host));
  receiver_.reset();
  Bind(std::move(receiver));
}

void RenderFrame::SendSubmissionsBeforeBrowser() {
  std::vector<mojom::FormSubmissionParamsPtr> submissions;
  submissions.swap(submissions_before_browser_);
  for (mojom::FormSubmissionParamsPtr& submission : submissions) {
    if (host_) {
      host_->SubmitForm(std::move(submission));
    }
  }
}

void RenderFrame::OnChildFrameAnswered(uint64_t request) {
  // A frame the browser did not make leaves no request behind.
  std::erase_if(pending_children_,
                [request](const PendingChild& child) { return child.request == request; });
  auto it = std::find_if(pending_child_loads_.begin(), pending_child_loads_.end(),
                         [request](const PendingChildLoad& load) { return load.request == request; });
  if (it == pending_child_loads_.end()) {
    return;  // the child's own word came first
  }
  base::OnceClosure loaded = std::move(it->loaded);
  pending_child_loads_.erase(it);
  std::move(loaded).Run();
}

void RenderFrame::ChildFrameLoaded(int32_t owner_element_id) {
  auto it = std::find_if(
      pending_child_loads_.begin(), pending_child_loads_.end(),
      [owner_element_id](const PendingChildLoad& load) { return load.owner == owner_element_id; });
  if (it == pending_child_loads_.end()) {
    return;
  }
  // Not inside the child's load event: the element's comes as a task.
  render_thread_->task_runner()->PostTask(FROM_HERE, std::move(it->loaded));
  pending_child_loads_.erase(it);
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
  document_timing_.Mark(DocumentTiming::Moment::kDomComplete);
  DispatchToAllWorlds(document_.get(), "readystatechange");
  if (!document_) {
    return;
  }
  document_timing_.Mark(DocumentTiming::Moment::kLoadEventStart);
  DispatchToAllWorlds(nullptr, "load");
  if (!document_) {
    return;
  }
  // The navigation's entry is complete: observers hear of it.
  document_timing_.Mark(DocumentTiming::Moment::kLoadEventEnd);
  PostPerformanceTimelineNotice();
  DispatchToAllWorlds(nullptr, "pageshow");
  if (!document_) {
    return;
  }
  for (RenderFrameObserver& observer : observers_) {
    observer.DidFinishLoad();
  }
  if (!is_error_page_) {
    ScheduleMetaRefresh();
  }
  if (is_error_page_) {
    EnableErrorPageFunctions();
    if (!document_) {
      return;
    }
  }
  // An initial empty document reports to nobody.
  if (initial_empty_document_) {
    return;
  }
  // The element that holds this frame loads with the frame's first
  // document (not the initial empty one), whatever that document still fetches.
  if (parent_ && !told_owner_of_load_) {
    told_owner_of_load_ = true;
    parent_->ChildFrameLoaded(owner_element_id_);
  }
  // 6. The report waits for the loads the document started (fetches its
  // scripts made among them), so it tells all that went out.
  pending_report_ = std::move(callback);
  resource_fetcher_->WhenIdle(
      base::BindOnce(&RenderFrame::SendLoadReport, weak_factory_.GetWeakPtr()));
}

void RenderFrame::ScheduleMetaRefresh() {
  // The first refresh the document's markup asks for; it replaces the
  // document's entry once its delay has passed, unless the document went.
  for (dom::Node* node = document_->FirstChild(); node; node = node->NextInTree(document_.get())) {
    const dom::Element* element = node->AsElement();
    if (!element || !element->HasTag("meta")) {
      continue;
    }
    const std::string* equiv = element->GetAttribute("http-equiv");
    const std::string* content = element->GetAttribute("content");
    if (!equiv || !content || !base::EqualsCaseInsensitiveASCII(*equiv, "refresh")) {
      continue;
    }
    // A srcdoc's own URL says nothing of where it is: its URLs resolve
    // against its parent's base.
    GURL base = script::DocumentBaseUrl(document_.get());
    if (base.spec() == url::kAboutSrcdocURL && parent_ && parent_->document()) {
      base = script::DocumentBaseUrl(parent_->document());
    }
    const std::optional<MetaRefresh> refresh = ParseMetaRefresh(*content, base);
    if (!refresh || refresh->url.SchemeIs("javascript")) {
      return;
    }
    render_thread_->task_runner()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&RenderFrame::RequestNavigation, weak_factory_.GetWeakPtr(), refresh->url,
                       /*should_replace_current_entry=*/true),
        refresh->delay);
    return;
  }
}

void RenderFrame::EnableErrorPageFunctions() {
  // A shown error page.
  base::UmaHistogramExactLinear("Net.ErrorPageCounts", 0, 30);
  // The platform's warning-page object, the embedder's, then the network
  // error page's.
  InstallCertificateErrorPageController(this);
  if (ContentRendererClient* client = render_thread_->client()) {
    client->InstallErrorPageControllers(this);
  }
  InstallNetErrorPageController(this);
}

void RenderFrame::SendLoadReport() {
  if (!pending_report_ || !document_) {
    return;
  }
  CommitNavigationCallback callback = std::move(pending_report_);
  report_.elements_hidden = CountHiddenElements();
  report_.console_errors = render_thread_->TakeConsoleErrors();
  if (script::DomWorld* world = script::DomWorld::FromContext(main_world_.get())) {
    report_.counters["uncaught_errors"] = world->uncaught_errors();
  }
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
