#include "content/browser/renderer_host/frame_network_host.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "content/browser/client_hints/client_hints.h"
#include "content/browser/renderer_host/frame_loader.h"
#include "content/browser/webui/web_ui_url_loader_factory.h"
#include "content/browser/renderer_host/navigation_request.h"
#include "content/common/content_security_policy.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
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
    if (!client_) {
      return;
    }
    unanswered_bytes_ += data.size();
    client_->OnMessage(type == network::mojom::WebSocketMessageType::kBinary, std::string(data),
                       base::BindOnce(&WebSocketRelay::OnMessageTaken,
                                      weak_factory_.GetWeakPtr(), data.size()));
    if (unanswered_bytes_ > kMaxUnansweredBytes && socket_) {
      socket_->SetReading(network::WebSocketConnection::Reading::kPaused);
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
  // The renderer took a message of `size` bytes.
  void OnMessageTaken(size_t size) {
    const bool was_over = unanswered_bytes_ > kMaxUnansweredBytes;
    unanswered_bytes_ -= size;
    if (was_over && unanswered_bytes_ <= kMaxUnansweredBytes && socket_) {
      socket_->SetReading(network::WebSocketConnection::Reading::kFlowing);
    }
  }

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
  // Bytes of messages sent to the renderer that it has not taken yet: past
  // the bound, the socket is not read until it catches up (a page busy in
  // its script while the server floods it holds no more than this).
  static constexpr size_t kMaxUnansweredBytes = 8u << 20;
  size_t unanswered_bytes_ = 0;
  base::WeakPtrFactory<WebSocketRelay> weak_factory_{this};
};

}  // namespace

// One load of a frame's document, streamed to the renderer and told to the
// tab's observers once it has ended (what the loader factory saw of it).
class FrameNetworkHost::FetchRelay : public network::SimpleURLLoaderStreamConsumer {
 public:
  FetchRelay(FrameNetworkHost* host, std::unique_ptr<network::SimpleURLLoader> loader,
             ResourceLoadInfo info, mojo::PendingRemote<mojom::FetchClient> client)
      : host_(host), loader_(std::move(loader)), info_(std::move(info)), client_(std::move(client)) {
    client_.set_disconnect_handler(
        base::BindOnce(&FetchRelay::End, base::Unretained(this), net::ERR_ABORTED));
    loader_->SetOnResponseStartedCallback(
        base::BindOnce(&FetchRelay::OnResponseStarted, base::Unretained(this)));
    loader_->SetOnRedirectCallback(
        base::BindRepeating(&FetchRelay::OnRedirect, base::Unretained(this)));
  }

  void Start(network::SharedURLLoaderFactory* factory) {
    loader_->DownloadAsStream(factory, this);
  }

  // Ends the load as `net_error` (the renderer hears of it when still
  // there); the tab's observers hear of it once. Destroys this.
  void End(int net_error) {
    if (done_) {
      return;
    }
    done_ = true;
    info_.net_error = net_error;
    info_.body_length = static_cast<int64_t>(received_);
    info_.raw_body_bytes = info_.body_length;
    info_.total_received_bytes = info_.body_length + static_cast<int64_t>(head_bytes_);
    if (client_.is_bound() && client_.is_connected()) {
      client_->OnComplete(net_error);
    }
    host_->OnFetchDone(this, info_, net_error == net::OK ? &body_ : nullptr);
  }

  // network::SimpleURLLoaderStreamConsumer:
  void OnDataReceived(std::string_view piece, base::OnceClosure resume) override {
    if (done_) {
      return;
    }
    received_ += piece.size();
    if (received_ > kMaxFetchBodySize) {
      End(net::ERR_FILE_TOO_BIG);
      return;
    }
    if (keep_body_) {
      body_.append(piece);
    }
    client_->OnData(std::string(piece));
    std::move(resume).Run();
  }
  void OnComplete(bool success) override {
    End(success ? net::OK
                : (loader_->NetError() == net::OK ? net::ERR_FAILED : loader_->NetError()));
  }
  void OnRetry(base::OnceClosure start_retry) override { std::move(start_retry).Run(); }

  // The body is kept for the tab (what saving the page writes).
  void KeepBody() { keep_body_ = true; }

 private:
  void OnRedirect(const GURL& url_before, const net::RedirectInfo& redirect_info,
                  const network::mojom::URLResponseHead& head) {
    ResourceLoadInfo::Redirect redirect;
    redirect.url = redirect_info.new_url;
    redirect.status_code = redirect_info.status_code;
    // A proxy's own redirects say that they are not the server's.
    redirect.by_embedder = head.headers && head.headers->HasHeader("Non-Authoritative-Reason");
    info_.redirects.push_back(redirect);
    info_.final_url = redirect_info.new_url;
    if (head.headers) {
      head_bytes_ += head.headers->ToString().size();
    }
    // The renderer's throttles see each hop the load takes.
    if (!done_ && client_.is_bound()) {
      client_->OnRedirect(redirect_info.new_url.spec(), redirect_info.status_code,
                          redirect_info.new_method, HeadersOf(head));
    }
  }
  // Lower-case names; a repeated header's values joined by ", ".
  static std::map<std::string, std::string> HeadersOf(const network::mojom::URLResponseHead& head) {
    std::map<std::string, std::string> headers;
    if (head.headers) {
      size_t iter = 0;
      std::string name, value;
      while (head.headers->EnumerateHeaderLines(&iter, &name, &value)) {
        std::string& kept = headers[base::ToLowerASCII(name)];
        kept = kept.empty() ? value : kept + ", " + value;
      }
    }
    return headers;
  }
  void OnResponseStarted(const GURL& final_url, const network::mojom::URLResponseHead& head) {
    if (done_) {
      return;
    }
    int status = 0;
    if (head.headers) {
      status = head.headers->response_code();
      head_bytes_ += head.headers->ToString().size();
    }
    const std::map<std::string, std::string> headers = HeadersOf(head);
    info_.http_status_code = status;
    info_.mime_type = head.mime_type;
    info_.was_cached = head.was_fetched_via_cache && !head.network_accessed;
    client_->OnResponse(status, head.mime_type, headers, head.was_fetched_via_cache,
                        head.network_accessed);
  }

  FrameNetworkHost* const host_;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  ResourceLoadInfo info_;
  mojo::Remote<mojom::FetchClient> client_;
  size_t received_ = 0;
  size_t head_bytes_ = 0;
  bool keep_body_ = false;
  std::string body_;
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

namespace {

// The types a document's own loads may have (never a frame's document).
bool IsSubresourceType(int32_t type) {
  switch (static_cast<ResourceType>(type)) {
    case ResourceType::kStylesheet:
    case ResourceType::kScript:
    case ResourceType::kImage:
    case ResourceType::kFontResource:
    case ResourceType::kSubResource:
    case ResourceType::kObject:
    case ResourceType::kMedia:
    case ResourceType::kPrefetch:
    case ResourceType::kFavicon:
    case ResourceType::kXhr:
    case ResourceType::kPing:
      return true;
    case ResourceType::kMainFrame:
    case ResourceType::kSubFrame:
      return false;
  }
  return false;
}

bool IsAllowedMethod(std::string_view method) {
  for (std::string_view allowed : {"GET", "HEAD", "POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
    if (method == allowed) {
      return true;
    }
  }
  return false;
}

// Names a page may not set: the browser's own, and those that would let a
// page speak for the user or the connection.
bool IsForbiddenRequestHeader(std::string_view name) {
  const std::string lower = base::ToLowerASCII(name);
  if (lower.starts_with("proxy-") || lower.starts_with("sec-")) {
    return true;
  }
  for (std::string_view forbidden :
       {"accept-charset", "accept-encoding", "access-control-request-headers",
        "access-control-request-method", "connection", "content-length", "cookie", "cookie2",
        "date", "dnt", "expect", "host", "keep-alive", "origin", "referer", "set-cookie", "te",
        "trailer", "transfer-encoding", "upgrade", "via", "user-agent"}) {
    if (lower == forbidden) {
      return true;
    }
  }
  return false;
}

bool IsValidHeaderText(std::string_view text, bool name) {
  if (name && text.empty()) {
    return false;
  }
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\r' || byte == '\n' || byte == 0 || (name && (byte <= ' ' || byte == ':'))) {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace {

// An internal page's policy, asked again before each redirect of one of its
// loads: the renderer checked only where the load started.
class PolicyRedirectCheck : public network::ResourceRequest::RedirectCheck {
 public:
  PolicyRedirectCheck(ContentSecurityPolicy policy, ContentSecurityPolicy::LoadKind kind,
                      url::Origin self)
      : policy_(std::move(policy)), kind_(kind), self_(std::move(self)) {}
  bool MayFollow(const GURL& url) const override {
    return policy_.RefusingDirective(kind_, url, self_).empty();
  }

 private:
  const ContentSecurityPolicy policy_;
  const ContentSecurityPolicy::LoadKind kind_;
  const url::Origin self_;
};

// The check for a load of `type` by `frame`'s document: only internal pages
// carry a policy, and only the kinds it governs are checked.
std::shared_ptr<const network::ResourceRequest::RedirectCheck> RedirectCheckFor(
    RenderFrameHost* frame, ResourceType type) {
  const GURL& document = frame->GetLastCommittedURL();
  const std::string key = WebUIDataSource::KeyFor(document);
  if (key.empty()) {
    return nullptr;
  }
  std::optional<ContentSecurityPolicy::LoadKind> kind;
  switch (type) {
    case ResourceType::kImage:
    case ResourceType::kFavicon:
      kind = ContentSecurityPolicy::LoadKind::kImage;
      break;
    case ResourceType::kScript:
      kind = ContentSecurityPolicy::LoadKind::kScript;
      break;
    case ResourceType::kXhr:
      kind = ContentSecurityPolicy::LoadKind::kConnect;
      break;
    default:
      break;
  }
  const WebUIDataSource* source =
      kind ? WebUIDataSource::Find(frame->GetBrowserContext(), key) : nullptr;
  ContentSecurityPolicy policy =
      ContentSecurityPolicy::Parse(source ? source->GetContentSecurityPolicy() : "");
  if (policy.IsEmpty()) {
    return nullptr;
  }
  return std::make_shared<PolicyRedirectCheck>(std::move(policy), *kind,
                                               frame->GetLastCommittedOrigin());
}

}  // namespace

void FrameNetworkHost::Fetch(mojom::FetchRequestPtr fetch,
                             mojo::PendingRemote<mojom::FetchClient> client) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL gurl(fetch->url);
  if (!IsValidRequest(*fetch)) {
    mojo::Remote<mojom::FetchClient> refused(std::move(client));
    refused->OnComplete(net::ERR_INVALID_ARGUMENT);
    return;
  }
  const ResourceType type = static_cast<ResourceType>(fetch->resource_type);
  const url::Origin& origin = frame_->GetLastCommittedOrigin();
  if (!factory_) {
    factory_ = CreateFrameURLLoaderFactory(
        frame_, ContentBrowserClient::URLLoaderFactoryType::kDocumentSubResource, origin,
        std::nullopt);
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = gurl;
  request->method = fetch->method;
  request->resource_type = static_cast<int>(type);
  request->request_initiator = origin;
  for (const auto& [name, value] : fetch->headers) {
    if (IsValidHeaderText(name, true) && IsValidHeaderText(value, false) &&
        !IsForbiddenRequestHeader(name)) {
      request->headers.SetHeader(name, value);
    }
    // The renderer's own origin, the one value it can give, asks for a CORS
    // request (a module script); the loader writes the header on each hop.
    if (base::EqualsCaseInsensitiveASCII(name, net::HttpRequestHeaders::kOrigin) &&
        value == origin.Serialize()) {
      request->headers.SetHeader(net::HttpRequestHeaders::kOrigin, value);
    }
  }
  if (!fetch->body.empty() || fetch->method == "POST") {
    request->request_body = network::ResourceRequestBody::CreateFromBytes(fetch->body);
  }
  request->redirect_check = RedirectCheckFor(frame_, type);
  // The page's script makes an "error" or "manual" fetch's answer of the
  // redirect response itself.
  if (fetch->redirect_mode != mojom::FetchRedirectMode::kFollow) {
    request->redirect_mode = network::mojom::RedirectMode::kManual;
  }
  WebContents* web_contents = frame_->GetWebContents();
  const GURL& document_url = frame_->GetLastCommittedURL();
  request->referrer =
      ReferrerForRequest(web_contents->GetBrowserContext(), gurl, document_url,
                         Referrer(document_url, network::mojom::ReferrerPolicy::kDefault))
          .url;
  // The document's loads belong to the tab's top-level page.
  const url::Origin& top_origin = web_contents->GetPrimaryMainFrame()->GetLastCommittedOrigin();
  request->site_for_cookies = top_origin.opaque() ? GURL() : top_origin.GetURL();
  ClientHints::AddRequestHeaders(web_contents->GetBrowserContext(), gurl, top_origin,
                                 &request->headers);
  request->trusted_params = network::ResourceRequest::TrustedParams{net::IsolationInfo::Create(
      net::IsolationInfo::RequestType::kOther, top_origin, origin, request->site_for_cookies)};
  ResourceLoadInfo info;
  info.request_id = NextResourceRequestId();
  info.original_url = gurl;
  info.final_url = gurl;
  info.resource_type = type;
  info.request_destination = RequestDestinationForResourceType(type);
  info.method = fetch->method;
  auto loader = network::SimpleURLLoader::Create(std::move(request), kFrameFetchAnnotation);
  loader->SetAllowHttpErrorResults(true);
  loader->SetTimeoutDuration(kFetchTimeout);
  fetches_.push_back(
      std::make_unique<FetchRelay>(this, std::move(loader), std::move(info), std::move(client)));
  if (frame_->IsInPrimaryMainFrame() && type != ResourceType::kXhr) {
    fetches_.back()->KeepBody();
  }
  fetches_.back()->Start(factory_.get());
}

bool FrameNetworkHost::IsValidRequest(const mojom::FetchRequest& request) const {
  const GURL url(request.url);
  // The web's schemes, an internal page's own resources, and for an
  // internal page the other internal hosts (whose loader decides what a
  // page of another host may read).
  const url::Origin& origin = frame_->GetLastCommittedOrigin();
  const bool loadable =
      url.is_valid() &&
      (url.SchemeIsHTTPOrHTTPS() ||
       (!origin.opaque() && url::Origin::Create(url).IsSameOriginWith(origin)) ||
       (!origin.opaque() && origin.scheme() == WebUIURLLoaderFactory::kScheme &&
        url.SchemeIs(WebUIURLLoaderFactory::kScheme)));
  return loadable && IsAllowedMethod(request.method) &&
         IsSubresourceType(request.resource_type) && request.body.size() <= kMaxFetchBodySize;
}

void FrameNetworkHost::DidRefuseLoad(mojom::FetchRequestPtr request, int32_t net_error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsValidRequest(*request) || net_error >= 0) {
    return;
  }
  const ResourceType type = static_cast<ResourceType>(request->resource_type);
  ResourceLoadInfo info;
  info.request_id = NextResourceRequestId();
  info.original_url = GURL(request->url);
  info.final_url = info.original_url;
  info.resource_type = type;
  info.request_destination = RequestDestinationForResourceType(type);
  info.method = request->method;
  info.net_error = net_error;
  frame_->GetWebContents()->OnResourceLoadComplete(frame_, info);
}

void FrameNetworkHost::AbortLoads() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // What the document still asks for goes nowhere: its next document binds
  // a connection of its own.
  receivers_.Clear();
  auto weak = weak_factory_.GetWeakPtr();
  while (!fetches_.empty() && weak) {
    fetches_.front()->End(net::ERR_ABORTED);
  }
}

void FrameNetworkHost::OnFetchDone(FetchRelay* relay, const ResourceLoadInfo& info,
                                   const std::string* body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The relay may be on the stack: it goes from a task.
  auto it = std::find_if(fetches_.begin(), fetches_.end(),
                         [relay](const auto& fetch) { return fetch.get() == relay; });
  if (it == fetches_.end()) {
    return;
  }
  finished_fetches_.push_back(std::move(*it));
  fetches_.erase(it);
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&FrameNetworkHost::DropFinishedFetches, weak_factory_.GetWeakPtr()));
  WebContents* web_contents = frame_->GetWebContents();
  if (body && frame_->IsInPrimaryMainFrame() && info.resource_type != ResourceType::kXhr) {
    web_contents->OnMainDocumentResourceLoaded(info.final_url, *body);
  }
  // The relay (and `info`) may go with the tab while its observers hear.
  const ResourceLoadInfo ended = info;
  web_contents->OnResourceLoadComplete(frame_, ended);
}

void FrameNetworkHost::DropFinishedFetches() {
  finished_fetches_.clear();
}

}  // namespace content
