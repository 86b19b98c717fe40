#include "content/browser/renderer_host/frame_network_host.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "content/browser/renderer_host/frame_loader.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/resource_type.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/simple_url_loader_stream_consumer.h"
#include "services/network/public/cpp/url_response_head.h"
#include "services/network/public/cpp/websocket.h"

namespace content {
namespace {

constexpr net::NetworkTrafficAnnotationTag kFrameFetchAnnotation =
    net::DefineNetworkTrafficAnnotation("frame_network_fetch", R"(
      semantics { sender: "Content layer" description: "A page's own fetches and event streams." }
      policy { cookies_allowed: YES })");

// One WebSocket of a frame: the handshake's client, then the connection's,
// relaying both to the renderer. It owns itself: it must outlive the
// handshake (whoever runs it calls back until it succeeds or fails), so it
// goes only once the handshake has ended and the renderer's side or the
// connection is gone.
class WebSocketRelay : public network::mojom::WebSocketHandshakeClient,
                       public network::mojom::WebSocketClient,
                       public mojom::WebSocketChannel {
 public:
  WebSocketRelay(mojo::PendingReceiver<mojom::WebSocketChannel> channel,
                 mojo::PendingRemote<mojom::WebSocketChannelClient> client)
      : channel_(this, std::move(channel)), client_(std::move(client)) {
    channel_.set_disconnect_handler(
        base::BindOnce(&WebSocketRelay::OnRendererGone, base::Unretained(this)));
    client_.set_disconnect_handler(
        base::BindOnce(&WebSocketRelay::OnRendererGone, base::Unretained(this)));
  }
  WebSocketRelay(const WebSocketRelay&) = delete;
  WebSocketRelay& operator=(const WebSocketRelay&) = delete;
  ~WebSocketRelay() override = default;

  // network::mojom::WebSocketHandshakeClient:
  void OnOpeningHandshakeStarted(
      const network::mojom::WebSocketHandshakeRequest& request) override {}
  void OnFailure(const std::string& message, int net_error, int response_code) override {
    handshake_done_ = true;
    if (client_) {
      client_->OnFailed(message.empty() ? net::ErrorToString(net_error) : message);
    }
    delete this;
  }
  void OnConnectionEstablished(std::unique_ptr<network::WebSocketConnection> socket,
                               const network::mojom::WebSocketHandshakeResponse& response) override {
    handshake_done_ = true;
    if (renderer_gone_) {
      delete this;
      return;
    }
    socket_ = std::move(socket);
    socket_->SetClient(this);
    client_->OnOpened(response.selected_protocol, response.extensions);
  }

  // network::mojom::WebSocketClient:
  void OnMessage(network::mojom::WebSocketMessageType type, std::string_view data) override {
    if (client_) {
      client_->OnMessage(type == network::mojom::WebSocketMessageType::kBinary,
                         std::string(data));
    }
  }
  void OnDropChannel(bool was_clean, uint16_t code, const std::string& reason) override {
    if (client_) {
      client_->OnClosed(was_clean, code, reason);
    }
    delete this;
  }

  // mojom::WebSocketChannel:
  void Send(bool binary, const std::string& data) override {
    if (socket_) {
      socket_->SendMessage(binary ? network::mojom::WebSocketMessageType::kBinary
                                  : network::mojom::WebSocketMessageType::kText,
                           data);
    }
  }
  void Close(uint16_t code, const std::string& reason) override {
    if (socket_) {
      socket_->StartClosingHandshake(code, reason);
    }
  }

 private:
  void OnRendererGone() {
    renderer_gone_ = true;
    channel_.reset();
    client_.reset();
    if (handshake_done_) {
      delete this;
    }
  }

  mojo::Receiver<mojom::WebSocketChannel> channel_;
  mojo::Remote<mojom::WebSocketChannelClient> client_;
  std::unique_ptr<network::WebSocketConnection> socket_;
  bool handshake_done_ = false;
  bool renderer_gone_ = false;
};

}  // namespace

// One fetch of a frame, streamed to the renderer.
class FrameNetworkHost::FetchRelay : public network::SimpleURLLoaderStreamConsumer {
 public:
  FetchRelay(FrameNetworkHost* host, std::unique_ptr<network::SimpleURLLoader> loader,
             mojo::PendingRemote<mojom::FetchClient> client)
      : host_(host), loader_(std::move(loader)), client_(std::move(client)) {
    client_.set_disconnect_handler(
        base::BindOnce(&FrameNetworkHost::OnFetchDone, base::Unretained(host_), this));
    loader_->SetOnResponseStartedCallback(
        base::BindOnce(&FetchRelay::OnResponseStarted, base::Unretained(this)));
  }

  // Nothing more reaches the renderer (the relay is on its way out).
  void MarkDone() { done_ = true; }

  void Start(network::SharedURLLoaderFactory* factory) {
    loader_->DownloadAsStream(factory, this);
  }

  // network::SimpleURLLoaderStreamConsumer:
  void OnDataReceived(std::string_view piece, base::OnceClosure resume) override {
    if (done_) {
      return;
    }
    received_ += piece.size();
    if (received_ > kMaxFetchBodySize) {
      client_->OnComplete(net::ERR_FILE_TOO_BIG);
      host_->OnFetchDone(this);  // destroys this
      return;
    }
    client_->OnData(std::string(piece));
    std::move(resume).Run();
  }
  void OnComplete(bool success) override {
    if (done_) {
      return;
    }
    client_->OnComplete(success ? net::OK
                                : (loader_->NetError() == net::OK ? net::ERR_FAILED
                                                                  : loader_->NetError()));
    host_->OnFetchDone(this);  // destroys this
  }
  void OnRetry(base::OnceClosure start_retry) override { std::move(start_retry).Run(); }

 private:
  void OnResponseStarted(const GURL& final_url, const network::mojom::URLResponseHead& head) {
    if (done_) {
      return;
    }
    std::map<std::string, std::string> headers;
    int status = 0;
    if (head.headers) {
      status = head.headers->response_code();
      size_t iter = 0;
      std::string name, value;
      while (head.headers->EnumerateHeaderLines(&iter, &name, &value)) {
        headers[base::ToLowerASCII(name)] = value;
      }
    }
    client_->OnResponse(status, head.mime_type, headers);
  }

  FrameNetworkHost* const host_;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  mojo::Remote<mojom::FetchClient> client_;
  size_t received_ = 0;
  bool done_ = false;
};

FrameNetworkHost::FrameNetworkHost(RenderFrameHost* frame) : frame_(frame) {}

FrameNetworkHost::~FrameNetworkHost() = default;

void FrameNetworkHost::Bind(mojo::PendingReceiver<mojom::FrameNetwork> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Add(this, std::move(receiver));
}

void FrameNetworkHost::OpenWebSocket(const std::string& url,
                                     mojo::PendingReceiver<mojom::WebSocketChannel> channel,
                                     mojo::PendingRemote<mojom::WebSocketChannelClient> client) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL gurl(url);
  auto* relay = new WebSocketRelay(std::move(channel), std::move(client));
  if (!gurl.is_valid() || !gurl.SchemeIsWSOrWSS()) {
    relay->OnFailure("Invalid WebSocket URL", net::ERR_INVALID_URL, 0);  // deletes it
    return;
  }
  frame_->CreateWebSocket(gurl, std::nullopt, relay);
}

void FrameNetworkHost::Fetch(const std::string& url, const std::string& method,
                             const std::string& body, const std::string& accept,
                             mojo::PendingRemote<mojom::FetchClient> client) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL gurl(url);
  mojo::Remote<mojom::FetchClient> refused;
  if (!gurl.is_valid() || (method != "GET" && method != "POST")) {
    refused.Bind(std::move(client));
    refused->OnComplete(net::ERR_INVALID_ARGUMENT);
    return;
  }
  const url::Origin& origin = frame_->GetLastCommittedOrigin();
  if (!factory_) {
    factory_ = CreateFrameURLLoaderFactory(
        frame_, ContentBrowserClient::URLLoaderFactoryType::kDocumentSubResource, origin,
        std::nullopt);
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = gurl;
  request->method = method;
  request->resource_type = static_cast<int>(ResourceType::kXhr);
  request->request_initiator = origin;
  if (!accept.empty()) {
    request->headers.SetHeader("Accept", accept);
  }
  if (method == "POST") {
    request->request_body = network::ResourceRequestBody::CreateFromBytes(body);
  }
  const url::Origin& top_origin =
      frame_->GetWebContents()->GetPrimaryMainFrame()->GetLastCommittedOrigin();
  request->site_for_cookies = top_origin.opaque() ? GURL() : top_origin.GetURL();
  request->trusted_params = network::ResourceRequest::TrustedParams{net::IsolationInfo::Create(
      net::IsolationInfo::RequestType::kOther, top_origin, origin, request->site_for_cookies)};
  auto loader = network::SimpleURLLoader::Create(std::move(request), kFrameFetchAnnotation);
  loader->SetAllowHttpErrorResults(true);
  loader->SetTimeoutDuration(kFetchTimeout);
  fetches_.push_back(std::make_unique<FetchRelay>(this, std::move(loader), std::move(client)));
  fetches_.back()->Start(factory_.get());
}

void FrameNetworkHost::OnFetchDone(FetchRelay* relay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The relay may be on the stack: it goes from a task.
  auto it = std::find_if(fetches_.begin(), fetches_.end(),
                         [relay](const auto& fetch) { return fetch.get() == relay; });
  if (it == fetches_.end()) {
    return;
  }
  (*it)->MarkDone();
  finished_fetches_.push_back(std::move(*it));
  fetches_.erase(it);
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&FrameNetworkHost::DropFinishedFetches, weak_factory_.GetWeakPtr()));
}

void FrameNetworkHost::DropFinishedFetches() {
  finished_fetches_.clear();
}

}  // namespace content
