// The browser's end of a renderer frame's network (content.mojom.FrameNetwork):
// opens the WebSockets and loads the frame's documents ask for (what their
// markup references and what their scripts fetch), each through the frame's
// own paths (its WebSocket interception and its sub-resource factory, where
// the embedder's proxies and throttles sit), relays their events to the
// renderer and tells the tab's observers of each load once it has ended:
// they hear of exactly the loads that went out.
//
// One per frame host, bound on the renderer's first request; lives on the
// UI thread.
#ifndef CONTENT_BROWSER_RENDERER_HOST_FRAME_NETWORK_HOST_H_
#define CONTENT_BROWSER_RENDERER_HOST_FRAME_NETWORK_HOST_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "content/common/frame_network.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace network {
class SharedURLLoaderFactory;
}

namespace content {

class RenderFrameHost;
struct ResourceLoadInfo;

class FrameNetworkHost : public mojom::FrameNetwork {
 public:
  // A fetch's body beyond this fails the fetch; an event stream is ended
  // (and may be reopened by the page) after it.
  static constexpr size_t kMaxFetchBodySize = 8 << 20;
  // A fetch that has not completed by then fails.
  static constexpr base::TimeDelta kFetchTimeout = base::Seconds(60);

  explicit FrameNetworkHost(RenderFrameHost* frame);
  FrameNetworkHost(const FrameNetworkHost&) = delete;
  FrameNetworkHost& operator=(const FrameNetworkHost&) = delete;
  ~FrameNetworkHost() override;

  void Bind(mojo::PendingReceiver<mojom::FrameNetwork> receiver);

  // mojom::FrameNetwork:
  void OpenWebSocket(const std::string& url, mojo::PendingReceiver<mojom::WebSocketChannel> channel,
                     mojo::PendingRemote<mojom::WebSocketChannelClient> client) override;
  void Fetch(mojom::FetchRequestPtr request,
             mojo::PendingRemote<mojom::FetchClient> client) override;
  void DidRefuseLoad(mojom::FetchRequestPtr request, int32_t net_error) override;

  // The loads under way end as aborted (the document is being replaced);
  // the tab's observers hear of each. The document's connections close:
  // nothing it asks for later goes out.
  void AbortLoads();

 private:
  class FetchRelay;
  // Whether the renderer's `request` is one a document may make.
  bool IsValidRequest(const mojom::FetchRequest& request) const;
  // `body` is the whole body of a load that succeeded (null otherwise).
  void OnFetchDone(FetchRelay* relay, const ResourceLoadInfo& info, const std::string* body);
  void DropFinishedFetches();

  RenderFrameHost* const frame_;
  mojo::ReceiverSet<mojom::FrameNetwork> receivers_;
  scoped_refptr<network::SharedURLLoaderFactory> factory_;
  std::vector<std::unique_ptr<FetchRelay>> fetches_;
  // Ended, possibly still on the stack: dropped from a task (or with this).
  std::vector<std::unique_ptr<FetchRelay>> finished_fetches_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<FrameNetworkHost> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_FRAME_NETWORK_HOST_H_
