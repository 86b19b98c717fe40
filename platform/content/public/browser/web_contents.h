// A tab without a window: its frames, its navigation controller and the
// loads of its documents. A navigation loads the main frame's document
// through a factory the content browser client may proxy, commits it, then
// loads what the document references (sub-resources through the frame's
// sub-resource factory, sub-frames as navigations of child frames), and
// tells the observers of every load and of the end of loading. When a
// renderer factory is registered, each committed document then runs in the
// tab's renderer (its scripts, the embedder's content scripts) before the
// frame's loading counts as done; nothing is painted.
//
// Lives on the UI thread; owned by whoever created it. It must go before its
// browser context.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/supports_user_data.h"
#include "content/common/renderer.mojom.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/open_url_params.h"
#include "content/public/browser/page.h"
#include "content/public/browser/site_instance.h"
#include "content/public/common/web_preferences.h"
#include "content/public/browser/visibility.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"

namespace url {
class Origin;
}

namespace content {

struct ContextMenuParams;

class BrowserContext;
class FrameLoader;
class NavigationHandle;
class RenderFrameHost;
class SessionStorageNamespace;
class WebUI;
class WebContentsDelegate;
class RenderProcessHost;
struct DocumentLoadReport;

class WebContents : public base::SupportsUserData {
 public:
  struct CreateParams {
    explicit CreateParams(BrowserContext* context) : browser_context(context) {}
    BrowserContext* browser_context;
  };

  // Sub-frames nested deeper than this are not loaded.
  static constexpr int kMaxFrameDepth = 3;

  static std::unique_ptr<WebContents> Create(const CreateParams& params);
  // The tab a frame belongs to; null when no live tab has that frame.
  static WebContents* FromFrameTreeNodeId(int frame_tree_node_id);
  static WebContents* FromRenderFrameHost(RenderFrameHost* frame);

  WebContents(const WebContents&) = delete;
  WebContents& operator=(const WebContents&) = delete;
  ~WebContents() override;

  BrowserContext* GetBrowserContext() const { return browser_context_; }
  RenderFrameHost* GetPrimaryMainFrame() const { return main_frame_; }
  // The main frame's current document; a new one at every commit of a new
  // document in the main frame (before the first: the initial empty one).
  Page& GetPrimaryPage() const { return *primary_page_; }
  // Runs `function` for every frame of the tab, the main frame first, then
  // the others in the order they were made.
  template <typename Function>
  void ForEachRenderFrameHost(Function&& function) const {
    for (const std::unique_ptr<RenderFrameHost>& frame : frames_) {
      function(frame.get());
    }
  }
  NavigationController& GetController() { return controller_; }
  // The main frame's committed URL; empty before the first commit.
  const GURL& GetLastCommittedURL() const;
  // The tab's renderer; null when renderers are off (no factory). A tab a
  // page opened for its own site (with its opener kept) shares its
  // opener's renderer.
  RenderProcessHost* GetRenderProcessHost() const { return process_.get(); }
  // True from a navigation's start until its last load has ended.
  bool IsLoading() const { return !loaders_.empty(); }

  void AddObserver(WebContentsObserver* observer);
  void RemoveObserver(WebContentsObserver* observer);

  // The URL the tab shows (its visible entry's virtual URL); empty for a
  // tab that shows nothing yet.
  const GURL& GetVisibleURL() const;
  // The page's title; the visible URL while the page has none.
  std::u16string GetTitle() const;
  // Sets the page's title as the user sees it: the committed entry keeps
  // it, observers hear TitleWasSet and the delegate a title change.
  void SetTitle(const std::u16string& title);

  // What the main frame's document shows, as its renderer last said: its
  // visible blocks of text in order. Empty until the document said, and
  // again for each new document.
  struct PageOutlineBlock {
    enum class Kind { kHeading, kText, kListItem, kButton, kCheck, kChecked, kField };
    Kind kind = Kind::kText;
    // 1 to 6 for a heading, else 0.
    int level = 0;
    std::u16string text;
    bool operator==(const PageOutlineBlock&) const = default;
  };
  const std::vector<PageOutlineBlock>& GetPageOutline() const { return page_outline_; }
  void SetPageOutline(std::vector<PageOutlineBlock> outline);
  // The blocks of a renderer's outline message: at most kMaxPageOutlineBlocks
  // lines "<kind> <text>", valid UTF-8, at most kMaxPageOutlineBytes in all;
  // none for anything else.
  static constexpr size_t kMaxPageOutlineBlocks = 64;
  static constexpr size_t kMaxPageOutlineBytes = 32 * 1024;
  static std::optional<std::vector<PageOutlineBlock>> PageOutlineFrom(std::string_view message);
  // What a page's title becomes before it shows: control characters and
  // the direction-changing ones become spaces, runs of white space one
  // space, none at either end, cut to kMaxTitleLength (never inside a
  // surrogate pair).
  static std::u16string TitleFromPage(std::u16string_view title);
  static constexpr size_t kMaxTitleLength = 1024;
  // Sound: whether the page is playing any, and whether the tab is muted.
  // Nothing plays headless; the audible state is what the page reported.
  bool IsCurrentlyAudible() const { return currently_audible_; }
  void SetCurrentlyAudible(bool audible) { currently_audible_ = audible; }
  bool IsAudioMuted() const { return audio_muted_; }
  void SetAudioMuted(bool muted) { audio_muted_ = muted; }

  // What the user can see of the tab: hidden until the window shows it.
  Visibility GetVisibility() const { return visibility_; }
  void WasShown() { UpdateVisibility(Visibility::kVisible); }
  void WasHidden() { UpdateVisibility(Visibility::kHidden); }
  void WasOccluded() { UpdateVisibility(Visibility::kOccluded); }

  // The view that shows the tab on screen, which takes the keyboard focus
  // for it. Set (and cleared) by that view; not owned.
  class FocusHost {
   public:
    virtual void FocusWebContents() = 0;

   protected:
    virtual ~FocusHost() = default;
  };
  void SetFocusHost(FocusHost* host) { focus_host_ = host; }
  FocusHost* GetFocusHost() const { return focus_host_; }
  // Gives the tab the keyboard focus: the view that shows it takes its
  // window's focus. Nothing while no view shows the tab.
  void Focus();

  // Full screen, as the page asks for it (granted at once: there is no
  // window to resize); observers hear of each change.
  void EnterFullscreenMode(bool will_cause_resize);
  void ExitFullscreen(bool will_cause_resize);
  bool IsFullscreen() const { return fullscreen_; }
  // The user pastes into the page: observers hear of it first, then the
  // focused frame's document gets what the clipboard holds (nothing when
  // it holds nothing).
  void Paste();
  // The frame the user last acted in: the frame of the last page menu while
  // it lives, else the main frame.
  RenderFrameHost* GetFocusedFrame() const;
  // `text` replaces the focused frame's selection where the user edits.
  void ReplaceSelection(const std::u16string& text);
  // The main frame's document scrolls to its top (its edit command
  // "ScrollToBeginningOfDocument").
  void ScrollToTopOfDocument();

  // The internal page the main frame shows; null for other documents.
  WebUI* GetWebUI() const { return web_ui_.get(); }
  // The controller of the page a main-frame navigation is going to, made
  // as it starts; null when none is under way.
  WebUI* GetPendingWebUI() const { return pending_web_ui_.get(); }

  // What the main frame's committed document was served as ("text/html"
  // when the server did not say); empty before the first document.
  const std::string& GetContentsMimeType() const { return main_document_mime_type_; }
  // Whether the page can be saved: an HTML or plain-text document.
  bool IsSavable() const;
  // What the page still loads ends as aborted.
  void Stop();
  // Closes the tab as its page closing itself would: the page's pagehide
  // and unload listeners run first, then the delegate closes the tab
  // (WebContentsDelegate::CloseContents). A second call while the first
  // runs does nothing.
  void ClosePage();
  enum SavePageType {
    // The document alone.
    SAVE_PAGE_TYPE_AS_ONLY_HTML,
    // The document and, in `dir_path`, the resources it loaded.
    SAVE_PAGE_TYPE_AS_COMPLETE_HTML,
  };
  // Saves the committed page through the context's download manager (a
  // save-page download item); false when the page cannot be saved.
  bool SavePage(const base::FilePath& main_file, const base::FilePath& dir_path,
                SavePageType type);

  // Opens `params` in this tab (the current-tab disposition, main frame);
  // answers this tab, or null when it cannot (another disposition or
  // frame). Never call it from inside a navigation throttle's hook: post.
  WebContents* OpenURL(const OpenURLParams& params);

  base::WeakPtr<WebContents> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // The window holding the tab; null for none. Not owned: the window
  // clears it before it lets the tab go.
  WebContentsDelegate* GetDelegate() const { return delegate_; }
  void SetDelegate(WebContentsDelegate* delegate) { delegate_ = delegate; }

  // The tab whose page opened this one (window.open() without "noopener",
  // and with script access to its opener); null for a tab nobody opened,
  // or once the opener is gone.
  WebContents* GetOpener() const { return opener_.get(); }
  // True when a page opened the tab, even one that gave up its opener.
  bool WasOpenedByPage() const { return opened_by_page_; }

  // The main frame's document has run up to its load event and every load
  // of the page has ended; false again once the next main-frame navigation
  // starts.
  bool IsDocumentOnLoadCompletedInPrimaryMainFrame() const {
    return document_on_load_completed_;
  }

  // The site of the main frame's document (empty before one commits).
  const SiteInstance& GetPrimaryMainFrameSiteInstance() const { return main_frame_site_; }
  // What the tab's documents are committed with: computed with the first
  // one (the content browser client adjusts the defaults), then adjusted
  // after each main-frame navigation.
  const WebPreferences& GetOrCreateWebPreferences();

  // A document of `opener` (one of this tab's frames) asks for a new
  // window: the content browser client decides, the delegate takes the new
  // tab, and the new tab's first navigation starts. The reply is what the
  // page's script gets back.
  mojom::CreateNewWindowReplyPtr CreateNewWindow(RenderFrameHost* opener,
                                                 const mojom::CreateNewWindowParams& params);
  // The same for a form that targets a new window: its first navigation
  // posts `post` when given.
  mojom::CreateNewWindowReplyPtr CreateNewWindow(RenderFrameHost* opener,
                                                 const mojom::CreateNewWindowParams& params,
                                                 const mojom::FormSubmissionParams* post);
  // A document of `frame` navigates its own frame: the tab's main frame
  // through the tab's history, a sub-frame in place (its own sub-frames go
  // with its document); `url` comes from the page.
  void NavigateFrameFromRenderer(RenderFrameHost* frame, const GURL& url,
                                 bool should_replace_current_entry, bool user_gesture);
  // A form of `frame`'s document submits (checked by the frame): its
  // target is this frame (a sub-frame loads in place), its parent or the
  // tab's main frame, or a new window. A frame the form's document holds
  // is named by the renderer, which has that frame submit.
  void SubmitFormFromRenderer(RenderFrameHost* frame, const mojom::FormSubmissionParams& params);
  // A right click in one of the tab's frames, checked by the frame: the
  // window shows its page menu. False when no one showed one.
  bool ShowContextMenu(RenderFrameHost& frame, const ContextMenuParams& params);

  // The tab's session storage, made on first use.
  SessionStorageNamespace* GetSessionStorageNamespace();

  // The content layer's loads report here (not for embedders).
  base::WeakPtr<NavigationHandle> StartMainFrameNavigation(
      const NavigationController::LoadURLParams& params);
  // `srcdoc`: the document of an "about:srcdoc" frame. `loaded` runs once
  // the child's first load is done (or failed), or at once when no child
  // is made.
  // `owner_element_id`: the parent's renderer's word for the child's element.
  void NavigateChildFrame(RenderFrameHost* parent, const GURL& url, int depth,
                          int32_t owner_element_id, const std::string& srcdoc = std::string(),
                          base::OnceClosure loaded = base::DoNothing());
  // Loads `params` into the sub-frame `frame`, whose own sub-frames (and
  // their loads) go first.
  void NavigateSubFrameInPlace(RenderFrameHost* frame,
                               const NavigationController::LoadURLParams& params);
  void OnResourceLoadComplete(RenderFrameHost* frame, const ResourceLoadInfo& info);
  void OnFrameLoaderDone(FrameLoader* loader);
  void NotifyDidStartNavigation(NavigationHandle* handle);
  void NotifyDidRedirectNavigation(NavigationHandle* handle);
  void NotifyReadyToCommitNavigation(NavigationHandle* handle);
  void NotifyRenderFrameCreated(RenderFrameHost* frame);
  void NotifyRenderFrameDeleted(RenderFrameHost* frame);
  void NotifyDidFinishNavigation(NavigationHandle* handle);
  void OnDocumentLoadedInFrame(RenderFrameHost* frame, const DocumentLoadReport& report);
  // The main frame's document moved within itself (its fragment, the
  // History API), or the tab's history moved it there: what the tab shows
  // changed.
  void OnMainFrameSameDocumentNavigation();
  // The frame's committed document did not run: its renderer went away
  // first. The tab still stops loading; the main frame's document never
  // completes its load.
  void OnDocumentFailedInRenderer(RenderFrameHost* frame);
  // The main frame's committed document and the resources it loaded, kept
  // for saving the page (bounded like the loads themselves).
  void OnMainDocumentLoaded(const std::string& mime_type, const std::string& document);
  void OnMainDocumentResourceLoaded(const GURL& url, const std::string& body);

 private:
  // `shared_process`: the renderer of a related tab of the same site, which
  // this tab's documents then run in too; null: a renderer of its own.
  WebContents(BrowserContext* browser_context, std::shared_ptr<RenderProcessHost> shared_process);

  RenderFrameHost* CreateFrame(RenderFrameHost* parent, int32_t owner_element_id = 0);
  void UpdateVisibility(Visibility visibility);
  void MaybeStopLoading();
  // Ends the sub-resource loads under way; false when that destroyed this.
  [[nodiscard]] bool AbortSubresourceLoads();

  BrowserContext* const browser_context_;
  WebContentsDelegate* delegate_ = nullptr;
  FocusHost* focus_host_ = nullptr;
  base::WeakPtr<WebContents> opener_;
  bool opened_by_page_ = false;
  bool document_on_load_completed_ = false;
  SiteInstance main_frame_site_;
  std::optional<WebPreferences> web_preferences_;
  // Shared with the related tabs of the same site a page of this one opened
  // (or that opened it); the renderer ends with the last of them.
  std::shared_ptr<RenderProcessHost> process_;
  const int process_id_;
  NavigationController controller_;
  std::vector<std::unique_ptr<RenderFrameHost>> frames_;
  RenderFrameHost* main_frame_ = nullptr;
  // The frame of the last page menu (its process and frame ids; the frame
  // may be gone since).
  std::pair<int, int> context_menu_frame_id_{-1, -1};
  std::unique_ptr<Page> primary_page_;
  std::vector<std::unique_ptr<FrameLoader>> loaders_;
  // Loaders that have ended, destroyed by the next MaybeStopLoading().
  std::vector<FrameLoader*> done_loaders_;
  bool stop_loading_posted_ = false;
  // The main frame's document committed since the last end of loading.
  bool main_document_committed_ = false;
  std::string main_document_mime_type_;
  std::string main_document_;
  std::vector<std::pair<GURL, std::string>> main_document_resources_;
  size_t main_document_resources_size_ = 0;
  base::ObserverList<WebContentsObserver> observers_;
  std::unique_ptr<SessionStorageNamespace> session_storage_;
  std::u16string title_;
  std::vector<PageOutlineBlock> page_outline_;
  bool currently_audible_ = false;
  bool audio_muted_ = false;
  bool fullscreen_ = false;
  Visibility visibility_ = Visibility::kHidden;
  // The internal page of the committed document, and of the main-frame
  // navigation under way.
  std::unique_ptr<WebUI> web_ui_;
  std::unique_ptr<WebUI> pending_web_ui_;
  // For the posted end-of-loading check, which a new navigation cancels.
  bool closing_page_ = false;
  base::WeakPtrFactory<WebContents> stop_loading_weak_factory_{this};
  base::WeakPtrFactory<WebContents> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_
