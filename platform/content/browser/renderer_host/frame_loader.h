// Loads one navigation of one frame: the document through a navigation
// request (with its throttles) over a navigation factory, then commits it in
// the frame's renderer, which loads what the document references and what
// its scripts ask for through the frame's sub-resource factory
// (FrameNetworkHost) and asks for its <iframe>s' child frames. Both
// factories are made over the browser context's network share after the
// content browser client has had its chance to put proxies in front of them.
// The loader is done once the renderer has answered with its report (after
// the document's load event). An error page the navigation committed in
// the document's place (a warning, a refusal, the network's error) runs in
// the renderer the same way.
//
// Owned by the tab's WebContents; UI thread.
#ifndef CONTENT_BROWSER_RENDERER_HOST_FRAME_LOADER_H_
#define CONTENT_BROWSER_RENDERER_HOST_FRAME_LOADER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_controller.h"
#include "content/browser/loader/cookie_url_loader_factory.h"
#include "content/common/renderer.mojom.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace network {
class SharedURLLoaderFactory;
}  // namespace network

namespace content {

class NavigationHandle;
class NavigationRequest;
class RenderFrameHost;
class WebContents;

// A factory for `frame`'s loads of `type` over its context's network share,
// with whatever proxies the embedder puts in front of it. A navigation's
// factory names it, so that its loads' throttles see its id and data.
// Without `throttled`, the embedder's URL-loader throttles are left out:
// a navigation runs its own over all its hops (ThrottlesForFrameRequest).
scoped_refptr<network::SharedURLLoaderFactory> CreateFrameURLLoaderFactory(
    RenderFrameHost* frame, ContentBrowserClient::URLLoaderFactoryType type,
    const url::Origin& initiator, std::optional<int64_t> navigation_id,
    base::WeakPtr<NavigationHandle> navigation = base::WeakPtr<NavigationHandle>(),
    bool throttled = true);
// The embedder's URL-loader throttles of one load of the frame
// `frame_tree_node_id` (a navigation's, when `navigation_id` is set).
std::vector<std::unique_ptr<URLLoaderThrottle>> ThrottlesForFrameRequest(
    int frame_tree_node_id, std::optional<int64_t> navigation_id,
    base::WeakPtr<NavigationHandle> navigation, const network::ResourceRequest& request);
// The jar and SameSite standing of `request`, a load of the frame
// `frame_tree_node_id`; none when it goes without cookies.
std::optional<CookieAccess> CookieAccessForFrameRequest(int frame_tree_node_id,
                                                        const network::ResourceRequest& request);
// Unique in the process; a later one is larger.
int64_t NextNavigationId();
int64_t NextResourceRequestId();

class FrameLoader {
 public:
  // Documents larger than this fail to load; what saving a page keeps of
  // its sub-resources is bounded by it too.
  static constexpr size_t kMaxBodySize = 16 << 20;

  // `params.initiator_origin` is the origin that asked for the navigation
  // (none when the browser did); `depth` is 0 for the main frame.
  FrameLoader(WebContents* web_contents, RenderFrameHost* frame,
              const NavigationController::LoadURLParams& params, int depth);
  FrameLoader(const FrameLoader&) = delete;
  FrameLoader& operator=(const FrameLoader&) = delete;
  ~FrameLoader();

  // The navigation it started; null once that ended.
  base::WeakPtr<NavigationHandle> Start();
  // `done` runs when the load is done (its document loaded, failed, or was
  // no document), or when the loader goes before that.
  void RunWhenDone(base::OnceClosure done) { when_done_.ReplaceClosure(std::move(done)); }
  RenderFrameHost* frame() const { return frame_; }
  // The document's sub-resource loads still under way end as aborted: the
  // tab's observers hear of each (the document is being replaced).
  void AbortLoads();
  // The frame's depth in the tab: 0 for the main frame.
  int depth() const { return depth_; }
  base::WeakPtr<FrameLoader> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  void OnNavigationDone(std::optional<std::string> document);
  void CommitInRenderer();
  // The navigation committed an error page: it runs in the renderer in
  // place of the document.
  void CommitErrorPageInRenderer();
  void OnRendererDone(mojom::FrameLoadReportPtr report);
  void Done();

  WebContents* const web_contents_;
  RenderFrameHost* const frame_;
  const NavigationController::LoadURLParams params_;
  const int depth_;
  std::unique_ptr<NavigationRequest> navigation_;
  // When the document's body had all come (the navigation's response end).
  base::TimeTicks response_end_;
  // The committed HTML document, kept for the renderer.
  std::optional<std::string> html_;
  bool is_error_page_ = false;
  base::ScopedClosureRunner when_done_;
  base::WeakPtrFactory<FrameLoader> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_FRAME_LOADER_H_
