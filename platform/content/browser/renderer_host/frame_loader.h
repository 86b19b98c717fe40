// Loads one navigation of one frame: the document through a navigation
// request (with its throttles) over a navigation factory, then, once it has
// committed, the document's sub-resources through the frame's sub-resource
// factory. Both factories are made over the browser context's network share
// after the content browser client has had its chance to put proxies in
// front of them. Sub-frames found in the document are handed to the tab as
// navigations of child frames.
//
// Owned by the tab's WebContents; UI thread.
#ifndef CONTENT_BROWSER_RENDERER_HOST_FRAME_LOADER_H_
#define CONTENT_BROWSER_RENDERER_HOST_FRAME_LOADER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_controller.h"
#include "content/common/renderer.mojom.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace net {
struct RedirectInfo;
}

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
namespace mojom {
struct URLResponseHead;
}
}  // namespace network

namespace content {

class NavigationRequest;
class RenderFrameHost;
class WebContents;

// A factory for `frame`'s loads of `type` over its context's network share,
// with whatever proxies the embedder puts in front of it.
scoped_refptr<network::SharedURLLoaderFactory> CreateFrameURLLoaderFactory(
    RenderFrameHost* frame, ContentBrowserClient::URLLoaderFactoryType type,
    const url::Origin& initiator, std::optional<int64_t> navigation_id);
// Unique in the process; a later one is larger.
int64_t NextNavigationId();
int64_t NextResourceRequestId();

class FrameLoader {
 public:
  // Documents and sub-resources larger than this fail to load.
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
  RenderFrameHost* frame() const { return frame_; }
  // The document's sub-resource loads still under way end as aborted: the
  // tab's observers hear of each (the document is being replaced).
  void AbortLoads();
  base::WeakPtr<FrameLoader> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  struct Load;

  std::unique_ptr<Load> MakeLoad(const GURL& url, ResourceType type,
                                 const std::optional<url::Origin>& initiator,
                                 const GURL& referrer);
  void OnRedirect(Load* load, const GURL& url_before, const net::RedirectInfo& redirect_info,
                  const network::mojom::URLResponseHead& head);
  void OnNavigationDone(std::optional<std::string> document);
  void LoadSubresources(const std::string& document);
  void OnSubresourceLoaded(Load* load, std::optional<std::string> body);
  void Finish(Load* load, const std::optional<std::string>& body);
  void MaybeDone();
  void CommitInRenderer();
  void OnRendererDone(mojom::FrameLoadReportPtr report);
  void Done();

  WebContents* const web_contents_;
  RenderFrameHost* const frame_;
  const NavigationController::LoadURLParams params_;
  const int depth_;
  std::unique_ptr<NavigationRequest> navigation_;
  std::vector<std::unique_ptr<Load>> subresources_;
  scoped_refptr<network::SharedURLLoaderFactory> subresource_factory_;
  size_t pending_ = 0;
  bool done_ = false;
  // The committed HTML document, kept for the renderer.
  std::optional<std::string> html_;
  // The document's scripts as loaded (a blocked one has no body).
  std::vector<mojom::ScriptResourcePtr> scripts_;
  base::WeakPtrFactory<FrameLoader> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_FRAME_LOADER_H_
