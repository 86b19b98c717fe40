// One frame of a tab: the main frame or a sub-frame, with the document it
// last committed. Owned by its WebContents; lives on the UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "content/common/renderer.mojom.h"
#include "content/public/browser/render_widget_host.h"
#include "content/public/common/interface_registry.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "services/network/public/cpp/websocket.h"
#include "ui/gfx/bitmap.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class BrowserContext;
class WebContents;

class FrameNetworkHost;
class FrameCookieHost;
class PictureInPictureHost;
class FrameFullscreenHost;
class FrameFileChooserHost;
class FrameStorageHost;

class NavigationEntry;

class RenderFrameHost : public mojom::FrameHost {
 public:
  // `owner_element_id`: the parent document's renderer's word for the
  // element holding this frame (0 for a main frame), handed back to it as
  // the renderer's frame is made.
  RenderFrameHost(WebContents* web_contents, RenderFrameHost* parent, int frame_tree_node_id,
                  int process_id, int32_t owner_element_id = 0);
  RenderFrameHost(const RenderFrameHost&) = delete;
  RenderFrameHost& operator=(const RenderFrameHost&) = delete;
  ~RenderFrameHost() override;

  // The live frame of renderer process `process_id` that the renderer knows
  // by `frame_token`, or null (no such frame, or another process's: a
  // renderer names only its own frames). UI thread.
  static RenderFrameHost* FromFrameToken(int process_id, const base::UnguessableToken& frame_token);
  // The same by routing id (the frame tree node id the renderer was given).
  static RenderFrameHost* FromID(int process_id, int routing_id);

  // Unique in the process, never 0, never reused.
  int GetFrameTreeNodeId() const { return frame_tree_node_id_; }
  // The frame's id in its renderer process (what FromID takes): the frame
  // tree node id, since a frame keeps one host for its whole life.
  int GetRoutingID() const { return frame_tree_node_id_; }
  // Names the frame across processes; unguessable, never reused.
  const base::UnguessableToken& GetFrameToken() const { return frame_token_; }
  // The id of the renderer "process" the frame's documents run in.
  int GetProcessId() const { return process_id_; }
  // Null for the main frame.
  RenderFrameHost* GetParent() const { return parent_; }
  bool IsInPrimaryMainFrame() const { return parent_ == nullptr; }
  WebContents* GetWebContents() const { return web_contents_; }
  BrowserContext* GetBrowserContext() const;

  // Empty (and an opaque origin) until a document commits.
  const GURL& GetLastCommittedURL() const { return last_committed_url_; }
  const url::Origin& GetLastCommittedOrigin() const { return last_committed_origin_; }

  // The content layer's navigation commits a document (or, with
  // `is_error_page`, an error page in its place).
  void DidCommitNavigation(const GURL& url);
  // `origin`: the document's when not its URL's (an empty frame's is its
  // maker's).
  void DidCommitNavigation(const GURL& url, int64_t navigation_id, bool is_error_page,
                           std::optional<url::Origin> origin = std::nullopt);
  // Where the user's input for the frame's page arrives.
  RenderWidgetHost* GetRenderWidgetHost() { return &widget_host_; }

  // The user's activation of the frame's document, as the browser saw it:
  // set when the browser delivers the user's input to the frame (a press of
  // a mouse button or of a key, a right click, a selection), for the frame
  // and the frames that hold it; live for a short while, gone when the
  // frame commits another document. A renderer's word that its page acts
  // for the user counts only while this record agrees.
  static constexpr base::TimeDelta kTransientActivationDuration = base::Seconds(5);
  void NotifyUserActivation();
  bool HasTransientUserActivation() const;
  // The frame's picture-in-picture end; null until its page asked for it.
  FrameFullscreenHost* fullscreen_host() const { return fullscreen_host_.get(); }
  // The frame's end of its page's full-screen requests, made on first use.
  FrameFullscreenHost* GetOrCreateFullscreenHost();
  // The frame's end of its page's file inputs, made on first use.
  FrameFileChooserHost* GetOrCreateFileChooserHost();
  PictureInPictureHost* picture_in_picture_host_for_testing() const {
    return picture_in_picture_host_.get();
  }
  // True when the activation was live; it is then gone in every frame of
  // the tab (one act of the user opens one window).
  bool ConsumeTransientUserActivation();

  // The id of the navigation whose document the frame shows; 0 before one.
  int64_t GetLastCommittedNavigationId() const { return last_committed_navigation_id_; }
  bool IsErrorDocument() const { return is_error_document_; }

  // The frame's document in its renderer: made there on first use. False
  // when the tab has no renderer.
  bool HasRenderer() const;
  // The frame's document side exists in the renderer now (made on first
  // use; gone when the renderer went away, until the next use).
  bool IsRenderFrameLive() const { return renderer_frame_.is_bound(); }
  // Commits the loaded document in the renderer and runs it; `done` gets
  // the renderer's report, or null when the renderer did not run it: it did
  // not start, or the frame's connection to it closed first (the renderer
  // went away). The next commit then runs in a new renderer frame.
  using CommitCallback = base::OnceCallback<void(mojom::FrameLoadReportPtr)>;
  void CommitInRenderer(mojom::CommitNavigationParamsPtr params, CommitCallback done);
  // Binds one of the frame's interfaces in the renderer (its registry).
  void GetRemoteAssociatedInterface(const std::string& name, mojo::ScopedMessagePipeHandle pipe);
  template <typename Interface>
  void GetRemoteAssociatedInterface(mojo::PendingReceiver<Interface> receiver) {
    GetRemoteAssociatedInterface(Interface::Name_, receiver.PassPipe());
  }

  // mojom::FrameHost: the renderer asks for a browser interface, a new
  // window, or a navigation of its frame.
  void GetInterface(const std::string& name, mojo::ScopedMessagePipeHandle pipe) override;
  void CreateNewWindow(mojom::CreateNewWindowParamsPtr params,
                       CreateNewWindowCallback callback) override;
  void BeginNavigation(const std::string& url, bool should_replace_current_entry,
                       bool user_gesture) override;
  // Checked here (method, scheme, body size, target) before the tab
  // navigates.
  void SubmitForm(mojom::FormSubmissionParamsPtr params) override;
  // Checked here (the selection's text, the URLs) before the tab's window
  // hears of it.
  void ShowContextMenu(mojom::UntrustworthyContextMenuParamsPtr params) override;
  // Only http(s) URLs, at most kMaxChildFramesPerDocument per document,
  // and no deeper than the tab allows.
  void CreateChildFrame(const std::string& url, const std::string& srcdoc,
                        int32_t owner_element_id, CreateChildFrameCallback callback) override;
  // A same-origin http(s) link is saved under the page's name for it
  // through the tab's download manager; any other address is navigated to
  // instead (the server then decides whether it is saved). A document may
  // start one download without the user's act; more need one each.
  void DownloadURL(const std::string& url, const std::string& suggested_name,
                   bool user_gesture) override;
  // The page's copy or cut goes on the clipboard (its text, and its markup
  // when it gave some), named as the frame's, only in the user's act the
  // browser saw, each valid UTF-8 of at most kMaxClipboardTextBytes;
  // anything else is dropped (and logged).
  void WriteClipboard(const std::string& text, const std::string& html,
                      bool user_gesture) override;
  // The page's script reads the clipboard only in the user's act the
  // browser saw, and never what its writer marked confidential (a
  // password): refused then, and on an error page.
  void ReadClipboard(bool user_gesture, ReadClipboardCallback callback) override;
  // The main frame's document's form state goes on its history entries;
  // a child frame's, or one past kMaxFormStateBytes, is dropped.
  void UpdateFormState(int64_t document_sequence_number, const std::vector<uint8_t>& state) override;
  static constexpr size_t kMaxFormStateBytes = 256u << 10;
  static constexpr size_t kMaxClipboardTextBytes = 4u << 20;
  static constexpr int kMaxChildFramesPerDocument = 64;
  // The link under the pointer, for the tab's delegate (its window's status
  // bubble): only from a frame with a committed document, only a URL that
  // parses and is at most kMaxTargetURLLength long; anything else counts
  // as no link.
  void UpdateTargetURL(const std::string& url) override;
  static constexpr size_t kMaxTargetURLLength = 2 * 1024 * 1024;
  // The document's title, for the tab: only from the main frame with a
  // committed document; a message longer than kMaxTitleMessageBytes or not
  // UTF-8 is dropped, the rest is cleaned (see WebContents::TitleFromPage).
  void UpdateTitle(const std::string& title) override;
  static constexpr size_t kMaxTitleMessageBytes = 64 * 1024;
  // What the document shows, for the tab's web view to draw: only from the
  // main frame with a committed document; a message that does not parse
  // as an outline (see WebContents::PageOutlineFrom) is dropped.
  void UpdateOutline(const std::string& outline) override;
  // The document's own move within its origin (checked again here), for
  // the frame's URL and, in the main frame, the tab's history.
  void DidNavigateSameDocument(const std::string& url, bool replace_current_entry,
                               bool has_state, const std::vector<uint8_t>& state) override;
  void GoToHistoryOffset(int32_t offset) override;
  // A page's dialog, for the tab's delegate: only from a committed document
  // of the tab's own origin (a frame of another site shows none over it),
  // with a message and default of at most kMaxDialogTextBytes of UTF-8.
  // Answered as dismissed when the delegate shows none.
  void RunJavaScriptDialog(mojom::JavaScriptDialogType type, const std::string& message,
                           const std::string& default_prompt,
                           RunJavaScriptDialogCallback callback) override;
  static constexpr size_t kMaxDialogTextBytes = 64 * 1024;
  // The tab's history moved to `entry`, one of the committed document's:
  // the document takes its URL and state and hears popstate. False when
  // the frame's document cannot take it (it must load instead).
  // `history_index` is the entry's place among the `history_length`.
  bool RestoreSameDocumentEntry(const NavigationEntry& entry, int history_length,
                                int history_index);
  // The tab went to the background or came back: the frame's document
  // hears of it (nothing when the frame has no renderer yet: its commit
  // says how the tab stands).
  void SetHidden(bool hidden);

  // The loads the frame's document started that are still under way end
  // as aborted; the tab's observers hear of each.
  void AbortDocumentLoads();

  // The user's input that a page menu needs, delivered to the frame's
  // document: selecting the text of the first element `selector` matches
  // ("" clears the selection; `done` hears whether that was done),
  // and a right click on one (the renderer answers with ShowContextMenu).
  // Nothing happens when the frame has no document in a renderer.
  void SelectText(const std::string& selector, base::OnceCallback<void(bool)> done);
  // The document's pagehide and unload run; `done` runs once they have,
  // or at once without a document in a renderer, or when the renderer
  // goes away first.
  void DispatchUnload(base::OnceClosure done);
  void ContextMenuAt(const std::string& selector, int x = 0, int y = 0);
  // `text` replaces the document's selection where the user edits (see
  // mojom::Frame::ReplaceSelection); not a paste, so the page hears no
  // paste event and cannot refuse it.
  void ReplaceSelection(const std::u16string& text);
  // The user pastes the clipboard's `text` and `markup` (UTF-8, "" for
  // none) into the document (see mojom::Frame::Paste). Nothing past
  // kMaxClipboardTextBytes or not UTF-8 goes.
  void Paste(const std::string& text, const std::string& markup);
  // Runs one of the browser's editing commands on the document (see
  // mojom::Frame::ExecuteEditCommand).
  void ExecuteEditCommand(const std::string& command);
  // The user's pointer rests on the first element `selector` matches (""
  // when it left the page's elements); the document answers with
  // UpdateTargetURL when that enters or leaves a link. (There is no layout
  // to hit-test a point against, so input names its element.)
  void MoveMouseOver(const std::string& selector);
  // The picture of the image under (x, y), in the frame's view (the frame
  // has no offset in its tab's view here); `done` hears an empty bitmap when
  // there is none, its load failed or it is not a PNG this can decode. Not
  // run when the frame has no document in a renderer.
  void RequestImageAtPoint(int x, int y, base::OnceCallback<void(const gfx::Bitmap&)> done);
  // The uncaught errors the frame's document has counted since it loaded
  // (in all) and the console errors its renderer heard since its last
  // report. Not run when the frame has no document in a renderer (or the
  // renderer goes away first).
  void RequestErrorsSinceLoadReport(
      base::OnceCallback<void(int uncaught_errors, std::vector<std::string> console_errors)> done);

  // Opens a WebSocket for the frame's document, through the content
  // browser client when it intercepts the frame's WebSockets, else straight
  // through the network (the handshake then lives as long as the frame).
  // `handshake_client` must outlive the frame.
  void CreateWebSocket(const GURL& url, const std::optional<std::string>& user_agent,
                       network::mojom::WebSocketHandshakeClient* handshake_client);

 private:
  WebContents* const web_contents_;
  RenderFrameHost* const parent_;
  const int frame_tree_node_id_;
  const int process_id_;
  const int32_t owner_element_id_;
  const base::UnguessableToken frame_token_ = base::UnguessableToken::Create();
  GURL last_committed_url_;
  url::Origin last_committed_origin_;
  int64_t last_committed_navigation_id_ = 0;
  // The child frames the current document asked for.
  int child_frames_created_ = 0;
  // The current document started a download without the user's act.
  bool gestureless_download_started_ = false;
  bool is_error_document_ = false;
  // Until when the document has the user's activation (null: none).
  base::TimeTicks transient_activation_expiry_;
  RenderWidgetHost widget_host_;
  std::vector<std::unique_ptr<network::WebSocketHandshake>> websocket_handshakes_;
  // The frame's WebSockets and fetches, bound on first use.
  std::unique_ptr<FrameNetworkHost> network_host_;
  // The frame's DOM storage, bound on first use.
  std::unique_ptr<FrameStorageHost> storage_host_;
  // The document's cookies as its script sees them, bound on first use.
  std::unique_ptr<FrameCookieHost> cookie_host_;
  // The document's media elements and their picture-in-picture window.
  std::unique_ptr<PictureInPictureHost> picture_in_picture_host_;
  // The page's full-screen requests, bound on first use.
  std::unique_ptr<FrameFullscreenHost> fullscreen_host_;
  // The page's file choosers and the files picked for it.
  std::unique_ptr<FrameFileChooserHost> file_chooser_host_;

  bool EnsureRendererFrame();
  // What the renderer claims for its page's act, checked against the
  // browser's record: a claim without the user's activation is refused.
  enum class ActivationUse { kRead, kConsume };
  bool CheckRendererUserGesture(bool claimed, ActivationUse use, const char* what);
  void NavigateFromRenderer(const GURL& url, bool should_replace_current_entry, bool user_gesture);
  void OnCommitted(uint64_t commit_id, mojom::FrameLoadReportPtr report);
  // The frame's connection to its renderer closed: every commit waiting on
  // it ends without a report, and the next use makes the frame anew.
  void OnRendererFrameGone();

  // Filled by the content browser client when the first interface is asked
  // for.
  bool binders_registered_ = false;
  InterfaceRegistry broker_;
  InterfaceRegistry associated_registry_;
  mojo::Remote<mojom::Frame> renderer_frame_;
  // Commits sent to the renderer frame and not yet answered, by id. A
  // closed connection drops their replies unrun; they are answered here
  // instead, so no load waits for ever.
  std::map<uint64_t, CommitCallback> pending_commits_;
  uint64_t next_commit_id_ = 1;
  mojo::Receiver<mojom::FrameHost> host_receiver_{this};
  base::WeakPtrFactory<RenderFrameHost> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
