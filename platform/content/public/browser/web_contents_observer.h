// Hears what happens in one tab: its navigations step by step, the loads of
// its frames and the end of loading. Observes from construction (or
// Observe()) until destroyed.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_OBSERVER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_OBSERVER_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/public/common/resource_type.h"
#include "services/network/public/mojom/request_destination.h"
#include "content/public/browser/visibility.h"
#include "url/gurl.h"

namespace content {

class NavigationEntry;
class NavigationHandle;
class Page;
class RenderFrameHost;
class WebContents;

// The outcome of one load of a frame: its document or a sub-resource.
struct ResourceLoadInfo {
  ResourceLoadInfo();
  ResourceLoadInfo(const ResourceLoadInfo&);
  ResourceLoadInfo& operator=(const ResourceLoadInfo&);
  ~ResourceLoadInfo();

  struct Redirect {
    GURL url;  // Where the redirect pointed.
    int status_code = 0;
    // Made by a proxy in front of the network (not by the server).
    bool by_embedder = false;
  };

  // Unique in the process; a later load has a larger id.
  int64_t request_id = 0;
  GURL original_url;
  GURL final_url;
  ResourceType resource_type = ResourceType::kSubResource;
  std::string method = "GET";
  int net_error = 0;
  int http_status_code = 0;
  std::string mime_type;
  std::vector<Redirect> redirects;
  int64_t body_length = 0;
  // What the load was for (its Fetch destination).
  network::mojom::RequestDestination request_destination =
      network::mojom::RequestDestination::kEmpty;
  // The body's bytes as they came off the wire, and everything received
  // for the load: the response head of every hop and the body.
  int64_t raw_body_bytes = 0;
  int64_t total_received_bytes = 0;
  // The HTTP cache answered without asking the server.
  bool was_cached = false;
};

// What a frame's document did in the renderer, once it has loaded.
struct DocumentLoadReport {
  DocumentLoadReport();
  DocumentLoadReport(const DocumentLoadReport&);
  DocumentLoadReport& operator=(const DocumentLoadReport&);
  ~DocumentLoadReport();

  GURL url;
  int scripts_run = 0;
  // Not run because the browser did not load them (blocked or failed).
  int scripts_blocked = 0;
  // Ran and threw (or were stopped by their budget).
  int scripts_failed = 0;
  // Elements a user style sheet or a content script's sheet hides.
  int elements_hidden = 0;
  // Counts of the embedder's renderer parts, by name.
  std::map<std::string, int> counters;
  std::vector<std::string> console_errors;
  // Content-setting types (their numbers) the frame blocked on the page,
  // each once.
  std::vector<int> blocked_content_types;
};

class WebContentsObserver {
 public:
  WebContentsObserver(const WebContentsObserver&) = delete;
  WebContentsObserver& operator=(const WebContentsObserver&) = delete;

  // A load of `frame` ended (successfully or not). Documents of frames are
  // reported as well as their sub-resources.
  virtual void ResourceLoadComplete(RenderFrameHost* frame, const ResourceLoadInfo& info) {}
  // A frame's document side came to life in the renderer (the frame can
  // now be sent messages and bind interfaces), and went away again: the
  // renderer went away, or the frame was removed from the tab (told while
  // the host still exists). A frame whose renderer comes back is told
  // created again.
  virtual void RenderFrameCreated(RenderFrameHost* render_frame_host) {}
  virtual void RenderFrameDeleted(RenderFrameHost* render_frame_host) {}
  // The host of a frame was replaced by another (`old_host` null: the
  // frame had none before). The old host's frame has been told deleted
  // when it was live.
  virtual void RenderFrameHostChanged(RenderFrameHost* old_host, RenderFrameHost* new_host) {}
  // A navigation of one of the tab's frames started, was redirected, is
  // about to commit (its document or an error page), and ended: committed,
  // failed or cancelled (HasCommitted() and GetNetErrorCode() tell).
  virtual void DidStartNavigation(NavigationHandle* navigation_handle) {}
  virtual void DidRedirectNavigation(NavigationHandle* navigation_handle) {}
  virtual void ReadyToCommitNavigation(NavigationHandle* navigation_handle) {}
  virtual void DidFinishNavigation(NavigationHandle* navigation_handle) {}
  // The main frame committed a new document (an error page included; not a
  // same-document navigation): `page` is the tab's new primary page. Told
  // before the navigation's DidFinishNavigation.
  virtual void PrimaryPageChanged(Page& page) {}
  // The page's title changed (WebContents::GetTitle() has it); `entry` is
  // the tab's committed entry, which keeps it.
  virtual void TitleWasSet(NavigationEntry* entry) {}
  // The primary main frame's document and what it references have loaded.
  virtual void DocumentOnLoadCompletedInPrimaryMainFrame() {}
  // `frame`'s document ran in the renderer up to its load event.
  virtual void DocumentLoadedInFrame(RenderFrameHost* frame, const DocumentLoadReport& report) {}
  // Every load the last navigation started has ended.
  virtual void DidStopLoading() {}
  // The tab became hidden, occluded or visible (told only on a change).
  virtual void OnVisibilityChanged(Visibility visibility) {}
  // The tab entered or left full screen.
  virtual void DidToggleFullscreenModeForTab(bool entered_fullscreen, bool will_cause_resize) {}
  // The user pasted into the page.
  virtual void OnPaste() {}
  // The tab is going away; observe nothing of it afterwards.
  virtual void WebContentsDestroyed() {}

  WebContents* web_contents() const { return web_contents_; }

 protected:
  explicit WebContentsObserver(WebContents* web_contents = nullptr);
  virtual ~WebContentsObserver();
  // Starts observing `web_contents` instead (null: nothing).
  void Observe(WebContents* web_contents);

 private:
  friend class WebContents;
  WebContents* web_contents_ = nullptr;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_OBSERVER_H_
