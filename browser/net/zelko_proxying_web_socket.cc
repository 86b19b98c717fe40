/*
 * Takes one WebSocket opening handshake through the request handler's chains, then hands the
 * established connection to the requester and drops out. Alone, it runs the chains for the request
 * and its headers first and starts the network last. Stacked, when another interceptor entered
 * through TakeWebSocketFactory(), the network starts after the first chain and calls back for the
 * request and response headers, which pass both the chains and the interceptor. Chains may finish
 * later, so each stage has a completion method bound to a weak pointer. Failure and success both
 * end in Finish(), which posts the proxy's removal from the registry.
 */
#include "browser/net/zelko_proxying_web_socket.h"

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/net/zelko_proxy_registry.h"
#include "browser/net/zelko_proxying_url_loader_factory.h"
#include "browser/net/zelko_request_handler.h"
#include "net/base/net_errors.h"

namespace zelko {
namespace {

// What a hook writes to fail a WebSocket outright.
constexpr char kFailingRedirect[] = "data:text/plain,";

// Runs as a posted task, by which time the registry may be gone. The proxy pointer is only passed
// on here, not dereferenced.
void RemoveFromRegistry(base::WeakPtr<ZelkoProxyRegistry> registry, ZelkoProxyingWebSocket* proxy) {
  if (registry) {
    registry->RemoveWebSocketProxy(proxy);
  }
}

}  // namespace

// The handle a stacked interceptor holds; dropping it ends the proxy.
class ZelkoProxyingWebSocket::StackedHandle : public network::WebSocketHandshake {
 public:
  explicit StackedHandle(base::WeakPtr<ZelkoProxyingWebSocket> proxy) : proxy_(std::move(proxy)) {}
  ~StackedHandle() override {
    // Nothing is left to end if the registry already destroyed the proxy or the handshake has
    // finished.
    if (proxy_ && !proxy_->done_) {
      // Has to come before Fail(), which would otherwise report the failure to a client that is
      // going away.
      proxy_->forwarding_handshake_client_ = nullptr;  // The interceptor is leaving.
      proxy_->Fail(net::ERR_ABORTED, "The interceptor went away");
    }
  }

 private:
  // Weak because the registry owns the proxy and can remove it while the interceptor still holds
  // this handle.
  base::WeakPtr<ZelkoProxyingWebSocket> proxy_;
};

// static
ZelkoProxyingWebSocket* ZelkoProxyingWebSocket::StartWebSocketProxy(
    content::BrowserContext* browser_context, int frame_tree_node_id,
    const url::Origin& frame_origin, network::WebSocketFactory factory, const GURL& url,
    const GURL& site_for_cookies, const std::optional<std::string>& user_agent,
    network::mojom::WebSocketHandshakeClient* handshake_client, RequestContextSources sources) {
  return StartWebSocketProxy(ZelkoProxyRegistry::GetOrCreate(browser_context), browser_context,
                             frame_tree_node_id, frame_origin, std::move(factory), url,
                             site_for_cookies, user_agent, handshake_client, std::move(sources));
}

// static
ZelkoProxyingWebSocket* ZelkoProxyingWebSocket::StartWebSocketProxy(
    ZelkoProxyRegistry* registry, content::BrowserContext* browser_context,
    int frame_tree_node_id, const url::Origin& frame_origin, network::WebSocketFactory factory,
    const GURL& url, const GURL& /*site_for_cookies*/, const std::optional<std::string>& user_agent,
    network::mojom::WebSocketHandshakeClient* handshake_client, RequestContextSources sources) {
  // The chains work on a ResourceRequest, so one is put together from the handshake's parts. The
  // frame's origin becomes the initiator.
  network::ResourceRequest request;
  request.url = url;
  if (user_agent) {
    request.headers.SetHeader("User-Agent", *user_agent);
  }
  request.request_initiator = frame_origin;
  auto proxy = std::make_unique<ZelkoProxyingWebSocket>(
      registry->GetRequestHandler(), browser_context, frame_tree_node_id, std::move(factory),
      std::move(request), registry->request_id_generator(), handshake_client, std::move(sources),
      base::OnceClosure());
  ZelkoProxyingWebSocket* raw = proxy.get();
  // The closure needs the proxy's address, so it can be bound only after construction. It is set
  // before ownership moves to the registry.
  raw->disconnect_ = base::BindOnce(&RemoveFromRegistry, registry->GetWeakPtr(), raw);
  return registry->AddWebSocketProxy(std::move(proxy));
}

// Only stores its arguments. No identifier is drawn and no chain runs until Start().
ZelkoProxyingWebSocket::ZelkoProxyingWebSocket(
    ZelkoRequestHandler* handler, content::BrowserContext* browser_context,
    int frame_tree_node_id, network::WebSocketFactory factory, network::ResourceRequest request,
    scoped_refptr<RequestNumberCounter> request_id_generator,
    network::mojom::WebSocketHandshakeClient* handshake_client, RequestContextSources sources,
    base::OnceClosure disconnect)
    : handler_(handler),
      browser_context_(browser_context),
      frame_tree_node_id_(frame_tree_node_id),
      factory_(std::move(factory)),
      request_(std::move(request)),
      request_id_generator_(std::move(request_id_generator)),
      forwarding_handshake_client_(handshake_client),
      sources_(std::move(sources)),
      disconnect_(std::move(disconnect)) {}

ZelkoProxyingWebSocket::~ZelkoProxyingWebSocket() {
  done_ = true;  // Whatever the answers below set off must not reach back.
  // There is no record if the proxy is destroyed before Start().
  if (ctx_) {
    handler_->OnURLRequestDestroyed(ctx_);
  }
  // The network may still be waiting for either answer below, for instance after a chain refused
  // the handshake. ERR_ABORTED releases it.
  if (pending_before_send_headers_) {
    std::move(pending_before_send_headers_).Run(net::ERR_ABORTED, std::nullopt);
  }
  if (pending_headers_received_) {
    std::move(pending_headers_received_).Run(net::ERR_ABORTED, std::nullopt, std::nullopt);
  }
  // Chains that are still pending hold continuations bound to these pointers, which turn into
  // no-ops here. This precedes dropping the network's handle, so nothing set off by that can come
  // back through them.
  weak_factory_.InvalidateWeakPtrs();
  network_handshake_.reset();
}

// Offers this proxy in the shape of a factory, so that a further interceptor can use it in place
// of the network. It can be run once, and gives null if the proxy is gone by then.
network::WebSocketFactory ZelkoProxyingWebSocket::TakeWebSocketFactory() {
  return base::BindOnce(
      [](base::WeakPtr<ZelkoProxyingWebSocket> proxy, const GURL& url,
         std::vector<network::mojom::HttpHeader> additional_headers,
         network::mojom::WebSocketHandshakeClient* handshake_client,
         network::mojom::WebSocketAuthenticationHandler* auth_handler,
         network::mojom::TrustedHeaderClient* header_client)
          -> std::unique_ptr<network::WebSocketHandshake> {
        if (!proxy) {
          return nullptr;
        }
        return proxy->RunAsStacked(url, std::move(additional_headers), handshake_client,
                                   auth_handler, header_client);
      },
      weak_factory_.GetWeakPtr());
}

std::unique_ptr<network::WebSocketHandshake> ZelkoProxyingWebSocket::RunAsStacked(
    const GURL& url, std::vector<network::mojom::HttpHeader> additional_headers,
    network::mojom::WebSocketHandshakeClient* handshake_client,
    network::mojom::WebSocketAuthenticationHandler* auth_handler,
    network::mojom::TrustedHeaderClient* header_client) {
  // The URL and the clients are replaced before Start(), which asks stacked() at once and may run
  // the chain to its end before returning.
  request_.url = url;
  forwarding_handshake_client_ = handshake_client;
  forwarding_auth_handler_ = auth_handler;
  forwarding_header_client_ = header_client;
  for (const network::mojom::HttpHeader& header : additional_headers) {
    // SetHeader replaces a header of the same name, so a User-Agent given by the interceptor wins
    // over the one set in StartWebSocketProxy().
    request_.headers.SetHeader(header.name, header.value);
  }
  // If Start() fails right away the caller still gets this handle; its destructor then finds done_
  // set and does nothing.
  auto handle = std::make_unique<StackedHandle>(weak_factory_.GetWeakPtr());
  Start();
  return handle;
}

// Builds the record anew from request_ as it stands now, because its headers change between
// stages. The identifier stays the same and the previous record, null the first time, is passed
// along.
std::shared_ptr<ZelkoRequestInfo> ZelkoProxyingWebSocket::NewRecord() {
  ctx_ = ZelkoRequestInfo::FromRequest(request_, frame_tree_node_id_, request_identifier_,
                                       browser_context_, ctx_, sources_);
  return ctx_;
}

void ZelkoProxyingWebSocket::Start() {
  // Drawn once per handshake, and before NewRecord(), which reads it.
  request_identifier_ = request_id_generator_->Next();
  NewRecord();
  // The two modes go on differently. Stacked, the network is started next and asks for the headers
  // later through OnBeforeSendHeaders(); alone, the headers chain comes next.
  auto continuation =
      stacked()
          ? base::BindOnce(&ZelkoProxyingWebSocket::ContinueToStartRequest, weak_factory_.GetWeakPtr())
          : base::BindOnce(&ZelkoProxyingWebSocket::OnBeforeRequestComplete,
                           weak_factory_.GetWeakPtr());
  // Read before the chain runs, so a chain that finishes at once takes the same path as the
  // continuation would.
  const bool stacked_now = stacked();
  const int result = handler_->OnBeforeURLRequest(ctx_, std::move(continuation), &redirect_url_);
  // A hook can refuse in two ways: with the blocking error, or by writing the failing data: URL
  // while returning something else. Both reach the requester as ERR_BLOCKED_BY_CLIENT.
  if (result == net::ERR_BLOCKED_BY_CLIENT || redirect_url_.spec() == kFailingRedirect) {
    Fail(net::ERR_BLOCKED_BY_CLIENT, "Blocked by the client");
    return;
  }
  // The continuation carries on from here once the hook has its answer.
  if (result == net::ERR_IO_PENDING) {
    return;
  }
  if (stacked_now) {
    ContinueToStartRequest(net::OK);
  } else {
    OnBeforeRequestComplete(net::OK);
  }
}

void ZelkoProxyingWebSocket::OnBeforeRequestComplete(int result) {
  // Checked again because a hook that finished later may have written redirect_url_ after the
  // check in Start(). An OK result with that URL is turned into ERR_BLOCKED_BY_CLIENT.
  if (result != net::OK || redirect_url_.spec() == kFailingRedirect) {
    Fail(result == net::OK ? net::ERR_BLOCKED_BY_CLIENT : result, "Blocked by the client");
    return;
  }
  if (!stacked()) {
    OnBeforeSendHeadersComplete(net::OK, request_.headers);
    return;
  }
  // The interceptor sees the headers before the chain does, so the chain works on the
  // interceptor's version and has the last word.
  forwarding_header_client_->OnBeforeSendHeaders(
      request_.headers, base::BindOnce(&ZelkoProxyingWebSocket::OnBeforeSendHeadersComplete,
                                       weak_factory_.GetWeakPtr()));
}

void ZelkoProxyingWebSocket::OnBeforeSendHeadersComplete(
    int result, const std::optional<net::HttpRequestHeaders>& headers) {
  if (result != net::OK) {
    Fail(result, "The request headers were refused");
    return;
  }
  // An answer without headers leaves them as they are.
  if (headers) {
    request_.headers = *headers;
  }
  NewRecord();
  // The hooks edit request_.headers in place, so no separate result has to be copied back when the
  // chain completes.
  const int start_result = handler_->OnBeforeStartTransaction(
      ctx_,
      base::BindOnce(&ZelkoProxyingWebSocket::OnBeforeStartTransactionComplete,
                     weak_factory_.GetWeakPtr()),
      &request_.headers);
  if (start_result == net::ERR_BLOCKED_BY_CLIENT) {
    Fail(start_result, "Blocked by the client");
  } else if (start_result != net::ERR_IO_PENDING) {
    OnBeforeStartTransactionComplete(net::OK);
  }
}

void ZelkoProxyingWebSocket::OnBeforeStartTransactionComplete(int result) {
  if (result != net::OK) {
    Fail(result, "Blocked by the client");
    return;
  }
  // Set only when the network asked through OnBeforeSendHeaders(). It is waiting for this answer,
  // which carries the headers as the chain left them.
  if (pending_before_send_headers_) {
    std::move(pending_before_send_headers_).Run(net::OK, request_.headers);
  }
  // Alone, the network has not been started yet: the headers had to be final first, since they are
  // handed over with the start.
  if (!stacked()) {
    ContinueToStartRequest(net::OK);
  }
}

void ZelkoProxyingWebSocket::ContinueToStartRequest(int result) {
  if (result != net::OK || redirect_url_.spec() == kFailingRedirect) {
    Fail(result == net::OK ? net::ERR_BLOCKED_BY_CLIENT : result, "Blocked by the client");
    return;
  }
  if (!factory_) {
    return;  // The WebSocket was started already.
  }
  std::vector<network::mojom::HttpHeader> additional_headers;
  for (const auto& header : request_.headers.GetHeaderVector()) {
    additional_headers.push_back({header.key, header.value});
  }
  // The header client is passed only when stacked. Alone, the network is not asked to call back
  // about headers, so these are final and the response headers go past the chain. Running the
  // factory also empties it, which the check above relies on.
  network_handshake_ = std::move(factory_).Run(request_.url, std::move(additional_headers), this,
                                               this, stacked() ? this : nullptr);
}

void ZelkoProxyingWebSocket::OnOpeningHandshakeStarted(
    const network::mojom::WebSocketHandshakeRequest& request) {
  if (!done_ && forwarding_handshake_client_) {
    forwarding_handshake_client_->OnOpeningHandshakeStarted(request);
  }
}

void ZelkoProxyingWebSocket::OnFailure(const std::string& message, int net_error,
                                    int /*response_code*/) {
  if (done_) {
    return;
  }
  Fail(net_error, message);
}

void ZelkoProxyingWebSocket::OnConnectionEstablished(
    std::unique_ptr<network::WebSocketConnection> socket,
    const network::mojom::WebSocketHandshakeResponse& response) {
  if (done_) {
    return;
  }
  // The established WebSocket no longer passes through here.
  if (forwarding_handshake_client_) {
    // Ownership of the connection moves to the requester, so destroying this proxy afterwards does
    // not close it.
    forwarding_handshake_client_->OnConnectionEstablished(std::move(socket), response);
  }
  // Finish() and not Fail(): the client has its answer and must not hear OnFailure as well.
  Finish();
}

void ZelkoProxyingWebSocket::OnAuthRequired(const std::string& challenge,
                                         scoped_refptr<net::HttpResponseHeaders> headers,
                                         const std::string& remote_endpoint,
                                         OnAuthRequiredCallback callback) {
  // The callback goes to exactly one side, either the interceptor's handler or the refusal below.
  if (stacked() && forwarding_auth_handler_) {
    forwarding_auth_handler_->OnAuthRequired(challenge, std::move(headers), remote_endpoint,
                                             std::move(callback));
    return;
  }
  // Alone there is no one to ask: no credentials are offered.
  std::move(callback).Run(std::nullopt);
}

void ZelkoProxyingWebSocket::OnBeforeSendHeaders(const net::HttpRequestHeaders& headers,
                                              OnBeforeSendHeadersCallback callback) {
  request_.headers = headers;
  // Stored before the chain is entered, because the chain may complete within this call and
  // OnBeforeStartTransactionComplete() then answers through it.
  pending_before_send_headers_ = std::move(callback);
  OnBeforeRequestComplete(net::OK);
}

void ZelkoProxyingWebSocket::OnHeadersReceived(const std::string& headers,
                                            const std::string& remote_endpoint,
                                            OnHeadersReceivedCallback callback) {
  // Kept until the chain and the interceptor have both answered. On a refusal it stays here, and
  // the destructor answers it with ERR_ABORTED.
  pending_headers_received_ = std::move(callback);
  remote_endpoint_ = remote_endpoint;
  response_headers_ = base::MakeRefCounted<net::HttpResponseHeaders>(headers);
  // Response headers can arrive more than once in a handshake, as after an authentication
  // challenge. A replacement made for an earlier response must not be used for this one.
  override_headers_ = nullptr;
  NewRecord();
  const int result = handler_->OnHeadersReceived(
      ctx_,
      base::BindOnce(&ZelkoProxyingWebSocket::OnHeadersReceivedComplete, weak_factory_.GetWeakPtr()),
      response_headers_.get(), &override_headers_, &redirect_url_);
  if (result == net::ERR_BLOCKED_BY_CLIENT || redirect_url_.spec() == kFailingRedirect) {
    Fail(net::ERR_BLOCKED_BY_CLIENT, "Blocked by the client");
    return;
  }
  if (result != net::ERR_IO_PENDING) {
    OnHeadersReceivedComplete(net::OK);
  }
}

void ZelkoProxyingWebSocket::OnHeadersReceivedComplete(int result) {
  if (result != net::OK) {
    Fail(result, "The response was refused");
    return;
  }
  // The replacement when a hook made one, else what the network sent, with
  // the endpoint the network reported.
  const std::string text =
      override_headers_ ? override_headers_->ToString() : response_headers_->ToString();
  // Reached only when stacked, so there is a header client to call. The order is the reverse of
  // the request's: here the chain comes first and the interceptor sees its result.
  forwarding_header_client_->OnHeadersReceived(
      text, remote_endpoint_,
      base::BindOnce(&ZelkoProxyingWebSocket::OnForwardedHeadersReceived,
                     weak_factory_.GetWeakPtr()));
}

void ZelkoProxyingWebSocket::OnForwardedHeadersReceived(
    int result, const std::optional<std::string>& headers,
    const std::optional<GURL>& /*preserve_fragment_on_redirect_url*/) {
  if (override_headers_) {
    response_headers_ = override_headers_;
  }
  if (pending_headers_received_) {
    // Never a redirect for a WebSocket.
    std::move(pending_headers_received_).Run(result, headers, std::nullopt);
  }
}

// Ends the handshake with at most one OnFailure, since done_ stops a second call. The client may
// be null after the interceptor left, and then the proxy just finishes.
void ZelkoProxyingWebSocket::Fail(int net_error, const std::string& message) {
  if (done_) {
    return;
  }
  if (forwarding_handshake_client_) {
    forwarding_handshake_client_->OnFailure(message, net_error, 0);
  }
  Finish();
}

// Leaves the object alive until the posted task runs, so callers may return through its methods.
// For a block in Start(), the order is OnFailure, done_, the post, the return from Start(), and
// then removal. Moving disconnect_ out empties it, so removal is posted at most once.
void ZelkoProxyingWebSocket::Finish() {
  done_ = true;
  if (disconnect_) {
    // Not from inside a call of the network or the requester.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, std::move(disconnect_));
  }
}

}  // namespace zelko
