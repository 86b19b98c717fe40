// One frame in a renderer: the document the browser committed in it, the
// script worlds of that document (the page's main world and the isolated
// worlds of the embedder's content scripts), its observers, the registry
// of interfaces the browser binds on it and its broker to the browser.
//
// Committing a navigation runs the document: the observers are told the
// navigation is ready to commit, the HTML is parsed, the client's
// document-start step runs (before any page script), the document's loader
// loads what the markup references and runs the page's scripts in document
// order (those that did not load never run), then DOMContentLoaded fires,
// load fires once the elements' loads have ended, and the frame answers
// with its report once the loads the document started have ended.
//
// Owned by its RenderThread; lives on the renderer's main thread.
#ifndef RENDERER_FRAME_RENDER_FRAME_H_
#define RENDERER_FRAME_RENDER_FRAME_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/time/time.h"
#include "base/supports_user_data.h"
#include "base/unguessable_token.h"
#include "content/common/renderer.mojom.h"
#include "content/public/common/interface_registry.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/script_context.h"
#include "content/common/content_security_policy.h"
#include "renderer/core/probe/page_graph_probe.h"
#include "renderer/dom/document.h"
#include "renderer/frame/document_outline_notifier.h"
#include "renderer/frame/document_timing.h"
#include "renderer/frame/document_title_notifier.h"
#include "renderer/frame/link_hover_notifier.h"
#include "renderer/frame/render_frame_observer.h"
#include "renderer/frame/typed_data_bag.h"
#include "renderer/frame/web_api_hooks.h"
#include "renderer/frame/web_content_settings_client.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class DocumentLoader;
class Geolocation;
class RenderThread;
class ResourceFetcher;

class DocumentScroll;

// Defines natives.keepFormStateHooks(save, restore) for custom_elements.js:
// the form-associated custom elements' part of the form state (see
// form_state.h). False when out of memory.
bool DefineFormStateHooksNative(script::ScriptContext* context, JS::HandleObject natives);

class RenderFrame : public mojom::Frame {
 public:
  // `owner_element_id`: the element of the parent's document that hosts
  // the frame, as this renderer named it when it asked for the frame.
  RenderFrame(RenderThread* render_thread, int32_t routing_id,
              const base::UnguessableToken& frame_token, RenderFrame* parent,
              int32_t owner_element_id, mojo::PendingRemote<mojom::FrameHost> host);
  RenderFrame(const RenderFrame&) = delete;
  RenderFrame& operator=(const RenderFrame&) = delete;
  ~RenderFrame() override;

  void Bind(mojo::PendingReceiver<mojom::Frame> receiver);

  // A child frame's first document, made as its <iframe> connects: an
  // empty about:blank of the parent's origin, complete at once, so that
  // the parent's script reaches it in the task that inserted the element.
  // The browser's first commit replaces it, unless that is about:blank too.
  void CommitInitialEmptyDocument();
  bool HasInitialEmptyDocument() const { return initial_empty_document_; }
  // The browser made the frame this renderer made already (see
  // CommitInitialEmptyDocument()): from now on it is the browser's.
  void ConnectToBrowser(const base::UnguessableToken& frame_token,
                        mojo::PendingReceiver<mojom::Frame> receiver,
                        mojo::PendingRemote<mojom::FrameHost> host);

  // A child frame asked of the browser that it has not made yet: the
  // element that hosts it, the frame the renderer made for it already (0:
  // none) and the request's number.
  struct PendingChild {
    int32_t owner_element_id = 0;
    int32_t local_routing_id = 0;
    uint64_t request = 0;
  };
  // The one the browser makes now, for the element `owner_element_id`
  // (0: the oldest); none when it asked for none.
  PendingChild TakePendingChild(int32_t owner_element_id);
  // Child frames a document makes itself at most (as many as the browser
  // makes for it).
  static constexpr int kMaxInitialChildFramesPerDocument = 64;

  RenderThread* render_thread() const { return render_thread_; }
  int32_t routing_id() const { return routing_id_; }
  // How the browser's interfaces know this frame (a token of the
  // renderer's own until the browser takes over a frame it made).
  const base::UnguessableToken& frame_token() const { return frame_token_; }
  RenderFrame* parent() const { return parent_; }
  bool IsMainFrame() const { return parent_ == nullptr; }
  // The element of the parent's document that hosts this frame (its DOM
  // node id; 0 for a top frame or when unknown).
  int32_t owner_element_id() const { return owner_element_id_; }

  // window.name, which the frame's documents share: a child frame's is its
  // container's name attribute until a script gives it one; a top frame
  // forgets it when it navigates to another origin.
  const std::optional<std::string>& window_name() const { return window_name_; }
  void set_window_name(std::string name) { window_name_ = std::move(name); }

  // Where the frame's documents, scripts and loads report to the page
  // graph's recorders: one sink for a frame tree, its root's, so that the
  // recorders of the tree see every frame's events. It outlives every
  // document of the frame.
  probe::ProbeSink* probe_sink() { return probe_sink_.get(); }

  // Provisional: made for a navigation and not yet committed.
  bool IsProvisional() const { return !document_; }

  // The committed document and its origins (empty and opaque before).
  dom::Document* document() const { return document_.get(); }
  // Where the document is scrolled to.
  DocumentScroll* document_scroll() const { return document_scroll_.get(); }
  const GURL& document_url() const { return document_url_; }
  const url::Origin& security_origin() const { return security_origin_; }
  const ContentSecurityPolicy& content_security_policy() const { return content_security_policy_; }
  // Whether the document's policy lets `url` load as `kind`; a refusal is
  // written to the page's console and the load must not leave.
  bool PolicyAllowsLoad(ContentSecurityPolicy::LoadKind kind, const GURL& url);
  const url::Origin& top_origin() const { return top_origin_; }
  // The committed document is an error page shown in place of
  // document_url() (its origin is opaque).
  bool IsErrorPage() const { return is_error_page_; }
  // What the browser set the current document up with.
  const mojom::WebPreferences& web_preferences() const { return web_preferences_; }

  // What the embedder keeps for the current document; emptied when the
  // document goes.
  base::SupportsUserData& document_user_data() { return document_user_data_; }
  // The current document's `T` kept under `key`, made on first use.
  template <typename T>
  T& GetOrCreateDocumentData(const void* key) {
    if (auto* existing = static_cast<T*>(document_user_data_.GetUserData(key))) {
      return *existing;
    }
    auto created = std::make_unique<T>();
    T* raw = created.get();
    document_user_data_.SetUserData(key, std::move(created));
    return *raw;
  }

  // What the frame's modules keep for the frame's whole life, by type (the
  // page graph's recorder): it goes right after the observers have heard
  // OnDestruct, before the document is torn down.
  TypedDataBag& frame_data() { return frame_data_; }
  const TypedDataBag& frame_data() const { return frame_data_; }

  // The frame's window on the screen (what its tab's window is when this
  // is a top frame); it outlives the frame's documents.
  WindowGeometry& window_geometry() { return window_geometry_; }

  // Invalid once the current document goes.
  base::WeakPtr<RenderFrame> GetDocumentWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // The page's script context, or null before a commit.
  script::ScriptContext* MainWorldContext() const { return main_world_.get(); }
  // The isolated world's context for the current document, made on first
  // use (observers then see DidCreateScriptContext); null before a commit.
  script::ScriptContext* IsolatedWorldContext(int32_t world_id);
  // The security origin (and content security policy) scripts of an
  // isolated world act under, in every document of this renderer.
  void SetIsolatedWorldInfo(int32_t world_id, std::string security_origin,
                            std::string content_security_policy);

  script::ScriptResult ExecuteScriptInMainWorld(std::string_view source,
                                                std::string_view resource_name,
                                                const script::ScriptOrigin& origin = {});
  script::ScriptResult ExecuteScriptInIsolatedWorld(int32_t world_id, std::string_view source,
                                                    std::string_view resource_name);

  // The current document's geolocation, made on first use; null before a
  // commit.
  Geolocation* GetGeolocation();

  // Adds a style sheet of user origin to the current document; it stays
  // until the document goes.
  void InsertUserStyleSheet(std::string_view css);

  // Interfaces the browser binds on this frame, and the frame's broker to
  // the browser's.
  InterfaceRegistry* associated_interfaces() { return &associated_interfaces_; }
  void GetBrowserInterface(const std::string& name, mojo::ScopedMessagePipeHandle pipe);
  template <typename Interface>
  void GetBrowserInterface(mojo::PendingReceiver<Interface> receiver) {
    GetBrowserInterface(Interface::Name_, receiver.PassPipe());
  }

  // Asks the browser for the new window a document's window.open()
  // wants; the page's script waits for the answer. Blocked when the
  // browser cannot be reached.
  mojom::CreateNewWindowReplyPtr RequestNewWindow(mojom::CreateNewWindowParamsPtr params);
  // The first element of the current document `selector` matches, or
  // null (none, a selector that does not parse, no document).
  dom::Element* FindElement(const std::string& selector) const;

  // The document navigates its frame; the browser starts the navigation
  // once the page's task is over.
  void RequestNavigation(const GURL& url, bool should_replace_current_entry);
  // A link with a download attribute: the browser saves `url` (or
  // navigates to it when it is another site's).
  void RequestDownload(const GURL& url, const std::string& suggested_name);
  // A form of the document submits (see form_submission.h); false when
  // the frame has no browser to send it to. Into a child frame the browser
  // has not made yet (one showing its initial empty document), the
  // submission waits for the browser's first commit of the frame, then
  // navigates it (at most kMaxSubmissionsBeforeBrowser wait).
  bool SubmitForm(mojom::FormSubmissionParamsPtr params);
  static constexpr size_t kMaxSubmissionsBeforeBrowser = 8;

  // The user's activation of the current document: live for a short while
  // after the browser told of the user's input. A window the document opens
  // uses it up; a navigation only reads it. What the frame claims here is
  // checked by the browser against its own record.
  static constexpr base::TimeDelta kTransientActivationDuration = base::Seconds(5);
  bool HasTransientUserActivation() const;
  // The document's copy or cut, for the browser to put `text` (and its
  // markup `html`, "" for none) on the clipboard: false (nothing sent)
  // without the user's activation or a browser to send it to, or past
  // kMaxClipboardTextBytes.
  bool WriteClipboard(const std::string& text, const std::string& html);
  // The clipboard's text and markup for the document's script, asked of
  // the browser while the script waits: none without the user's activation
  // or a browser, when the browser refuses, or past kMaxClipboardTextBytes.
  struct ClipboardData {
    std::string text;
    std::string html;
  };
  std::optional<ClipboardData> ReadClipboard();
  static constexpr size_t kMaxClipboardTextBytes = 4u << 20;
  // True (and the activation is gone) when it was live.
  bool ConsumeTransientUserActivation();

  // Holds the current document's load event (and its report) back while
  // alive: embedder parts waiting for an answer that belongs to the
  // document's first state. Dropped with the document.
  class LoadDelay {
   public:
    explicit LoadDelay(base::WeakPtr<RenderFrame> frame);
    LoadDelay(const LoadDelay&) = delete;
    LoadDelay& operator=(const LoadDelay&) = delete;
    ~LoadDelay();

   private:
    base::WeakPtr<RenderFrame> frame_;
  };
  std::unique_ptr<LoadDelay> DelayLoad();

  // A count for the load report (embedder parts add theirs).
  void AddToLoadCounter(const std::string& name, int32_t by);
  // The frame blocked content of a content-setting type on its page; the
  // browser learns it with the load's report.
  void DidBlockContentType(int32_t content_type);

  // Asked before each script of the frame's documents runs; null: none.
  void SetContentSettingsClient(WebContentSettingsClient* client) {
    content_settings_client_ = client;
  }
  WebContentSettingsClient* content_settings_client() const { return content_settings_client_; }

  void AddObserver(RenderFrameObserver* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(RenderFrameObserver* observer) { observers_.RemoveObserver(observer); }

  // mojom::Frame:
  void CommitNavigation(mojom::CommitNavigationParamsPtr params,
                        CommitNavigationCallback callback) override;
  void GetAssociatedInterface(const std::string& name,
                              mojo::ScopedMessagePipeHandle pipe) override;
  void SelectText(const std::string& selector, SelectTextCallback callback) override;
  void ContextMenuAt(const std::string& selector, int32_t x, int32_t y) override;
  void ReplaceSelection(const std::string& text) override;
  void Paste(const std::string& text, const std::string& html) override;
  void ExecuteEditCommand(const std::string& command) override;
  void RequestImageAtPoint(int32_t x, int32_t y, RequestImageAtPointCallback callback) override;
  void NotifyUserActivation() override;
  void DispatchUnload(DispatchUnloadCallback callback) override;
  void ErrorsSinceLoadReport(ErrorsSinceLoadReportCallback callback) override;
  void SetHidden(bool hidden) override;
  void MoveMouseOver(const std::string& selector) override;

  void RestoreSameDocumentEntry(const std::string& url, bool has_state,
                                const std::vector<uint8_t>& state, int32_t history_length,
                                int32_t history_index) override;

  // The session history as the document sees it: set at the commit, then
  // kept up to date by the document's own same-document navigations.
  int history_length() const { return history_length_; }
  const std::optional<std::vector<uint8_t>>& history_state() const { return history_state_; }
  // Changes whenever history_state() does (the page's cached copy goes).
  uint64_t history_state_version() const { return history_state_version_; }
  // The document moved to `url` (within its origin) without loading; the
  // browser gets the entry (a new one or the current one replaced) with
  // `state`. At most 200 such changes (and history moves) count in 10 s:
  // more are ignored, so a page cannot flood the tab's history.
  void DidNavigateSameDocument(const GURL& url, bool replace,
                               std::optional<std::vector<uint8_t>> state);
  // The document moved to another fragment of itself: a new entry with no
  // state, then popstate at once (hashchange follows as a task).
  void DidNavigateToFragment(const GURL& url, bool replace);
  void GoToHistoryOffset(int offset);
  // The page's dialog, asked of the browser while the page waits; not
  // shown (dismissed) once the document is unloading or without a browser.
  void RunJavaScriptDialog(mojom::JavaScriptDialogType type, const std::string& message,
                           const std::string& default_prompt, bool* success,
                           std::string* user_input);

  // The link hover notifier's report, to the browser.
  void SendTargetURL(const std::string& url);

  // What a right click on `target` (null: the page) shows the browser: the
  // link and media element it is in, the selection, whether it edits.
  mojom::UntrustworthyContextMenuParamsPtr BuildContextMenuParams(dom::Element* target) const;

  // The current document's loads (null before a commit): every request of
  // the document goes through it.
  ResourceFetcher* resource_fetcher() const { return resource_fetcher_.get(); }

  // The current document's own load and the sub-resource loads that ended,
  // as its performance timeline reads them.
  const DocumentTiming& document_timing() const { return document_timing_; }
  std::vector<ResourceTiming> TakeResourceTimings() { return document_timing_.TakeResources(); }
  // A sub-resource load of the document ended: the page's timeline hears
  // of it from a task.
  void DidEndResourceLoad(ResourceTiming timing);

 private:
  // The main world's performance timeline learns of what was recorded
  // since it last looked (ended loads, the end of the load event).
  void PostPerformanceTimelineNotice();
  void NotifyPerformanceTimeline();
  bool AllowHistoryChange();
  // The browser's word on the tab's history, kept to what can be: at least
  // one entry, the document on one of them.
  void SetHistoryPlace(int32_t length, int32_t index);
  void ScheduleMetaRefresh();
  void FireRestoredEntryEvents(std::string old_url, std::string new_url);
  void RunCommit(mojom::CommitNavigationParamsPtr params, CommitNavigationCallback callback);
  // The current main-frame document's form state, to the browser for its
  // history entry (form_state.h), as the document goes.
  void SendFormState();
  void ResetDocument();
  void CreateMainWorld();
  // A child's window changed: its worlds' globals find their indices again.
  void ForgetChildWindowIndices();
  void OnParserScriptsDone();
  void DispatchToAllWorlds(dom::Node* target, const std::string& type);
  // The document's scroll position changed.
  void FireDocumentScroll();
  // An error page finished loading: the embedder puts its controllers on
  // the page's global (what the page's buttons call).
  void EnableErrorPageFunctions();
  void FinishLoad(CommitNavigationCallback callback);
  void SendLoadReport();
  void MaybeFinishLoad();
  void OnLoadDelayEnded();
  int32_t CountHiddenElements() const;

  // What the document's loader asks of the frame.
  class LoaderDelegate;
  bool MayRunScript(const GURL* script_url);
  void RunScript(const std::string& source, const std::string& resource_name, bool counted,
                 const script::ScriptOrigin& origin);
  void CountScriptNotLoaded(const GURL& url);
  void RunModule(const std::string& key);
  void CreateChildFrame(const GURL& url, int32_t owner_element_id, const std::string& srcdoc,
                        base::OnceClosure loaded);
  void SendSubmissionsBeforeBrowser();
  // The browser's answer to child frame request `request`.
  void OnChildFrameAnswered(uint64_t request);
  // A child frame of this one, held by element `owner_element_id`, fired
  // its first document's load event.
  void ChildFrameLoaded(int32_t owner_element_id);
  // Asks the content-settings client about every media element of the
  // document that would start playing by itself.
  void CheckAutoplayElements();

  RenderThread* const render_thread_;
  const int32_t routing_id_;
  base::UnguessableToken frame_token_;
  RenderFrame* const parent_;
  std::optional<std::string> window_name_;
  // Before every document and world: they report to it. Shared by the
  // frames of one tree, whichever of them goes first.
  const std::shared_ptr<probe::ProbeSink> probe_sink_;
  const int32_t owner_element_id_;
  // The child frames asked of the browser, in order.
  std::vector<PendingChild> pending_children_;
  // The current document is the frame's initial about:blank.
  bool initial_empty_document_ = false;
  // Submissions into the frame before the browser made it.
  std::vector<mojom::FormSubmissionParamsPtr> submissions_before_browser_;
  bool committing_initial_document_ = false;
  // Child frames the current document made itself.
  int initial_child_frames_made_ = 0;
  // Whether this frame told its parent of its first document's load.
  bool told_owner_of_load_ = false;
  // The child frames asked for whose elements wait to load, in order.
  struct PendingChildLoad {
    uint64_t request = 0;
    int32_t owner = 0;
    base::OnceClosure loaded;
  };
  std::vector<PendingChildLoad> pending_child_loads_;
  uint64_t last_child_load_request_ = 0;
  mojo::Remote<mojom::FrameHost> host_;
  mojo::Receiver<mojom::Frame> receiver_{this};
  InterfaceRegistry associated_interfaces_;
  base::ObserverList<RenderFrameObserver> observers_;
  WebContentSettingsClient* content_settings_client_ = nullptr;
  WindowGeometry window_geometry_;

  // The browser's number for the current document, and the form state to
  // give it once parsed (form_state.h).
  int64_t document_sequence_number_ = 0;
  std::vector<uint8_t> form_state_to_restore_;
  scoped_refptr<dom::Document> document_;
  GURL document_url_;
  // Where the document's last right click met an image, and its source:
  // what RequestImageAtPoint() reads (the frame has no layout to hit-test).
  struct ImageClick {
    int32_t x = 0;
    int32_t y = 0;
    GURL url;
  };
  std::optional<ImageClick> last_image_click_;
  // Until when the document has the user's activation (null: none).
  base::TimeTicks transient_activation_expiry_;
  url::Origin security_origin_;
  ContentSecurityPolicy content_security_policy_;
  url::Origin top_origin_;
  bool is_error_page_ = false;
  // The committed document has had its pagehide and unload.
  bool unload_dispatched_ = false;
  mojom::WebPreferences web_preferences_{mojom::PreferredColorScheme::kLight, false};
  std::unique_ptr<script::ScriptContext> main_world_;
  std::map<int32_t, std::unique_ptr<script::ScriptContext>> isolated_worlds_;
  // Holds pointers to the worlds above: goes first.
  std::unique_ptr<Geolocation> geolocation_;
  base::SupportsUserData document_user_data_;
  TypedDataBag frame_data_;
  std::unique_ptr<ResourceFetcher> resource_fetcher_;
  std::unique_ptr<LoaderDelegate> loader_delegate_;
  // The link under the user's pointer, as the browser last heard it.
  LinkHoverNotifier link_hover_;
  // The element of the current document the pointer rests on.
  scoped_refptr<dom::Node> hovered_element_;
  // The editable element the last right click met, where the browser's
  // replacement of the selection goes.
  scoped_refptr<dom::Element> edit_target_;
  std::unique_ptr<DocumentScroll> document_scroll_;
  // A main frame's document title, as the browser hears it; goes before
  // the document.
  std::unique_ptr<DocumentTitleNotifier> title_notifier_;
  std::unique_ptr<DocumentOutlineNotifier> outline_notifier_;
  // Goes before the fetcher and the document (it watches the one and uses
  // the other).
  std::unique_ptr<DocumentLoader> document_loader_;
  // The commit's reply while the parser's scripts run.
  CommitNavigationCallback commit_callback_;

  mojom::FrameLoadReport report_;
  DocumentTiming document_timing_;
  bool performance_notice_posted_ = false;
  int load_delays_ = 0;
  int history_length_ = 1;
  // The entry the document is on, from 0: a new entry drops those after it.
  int history_index_ = 0;
  std::optional<std::vector<uint8_t>> history_state_;
  uint64_t history_state_version_ = 0;
  base::TimeTicks history_window_start_;
  int history_changes_in_window_ = 0;
  // The commit's reply, once the document is waiting only for its delays.
  CommitNavigationCallback pending_finish_;
  // The commit's reply after the load event, while the loads the document
  // started end.
  CommitNavigationCallback pending_report_;
  base::WeakPtrFactory<RenderFrame> weak_factory_{this};
  // For commits waiting in the task queue (and the submissions that
  // follow a frame's first commit); documents going does not drop them.
  base::WeakPtrFactory<RenderFrame> commit_weak_factory_{this};
};

}  // namespace content

#endif  // RENDERER_FRAME_RENDER_FRAME_H_
