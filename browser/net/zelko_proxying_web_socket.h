// Stands between a frame's WebSocket and the network and runs the request
// handler's chains for the opening handshake: before the URL request (which
// may fail the WebSocket), before the handshake's headers are sent, and,
// when another interceptor sits in front of it ("stacked"), when the
// handshake response arrives. It forwards the network's handshake,
// authentication and header calls and leaves once the connection is
// established or has failed. A WebSocket is never redirected.
//
// Owned by the browser context's ZelkoProxyRegistry. UI thread only.
#ifndef BROWSER_NET_ZELKO_PROXYING_WEB_SOCKET_H_
#define BROWSER_NET_ZELKO_PROXYING_WEB_SOCKET_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "browser/net/zelko_request_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/websocket.h"
#include "url/origin.h"

namespace zelko {

class RequestNumberCounter;
class ZelkoProxyRegistry;
class ZelkoRequestHandler;

class ZelkoProxyingWebSocket : public network::mojom::WebSocketHandshakeClient,
                            public network::mojom::WebSocketAuthenticationHandler,
                            public network::mojom::TrustedHeaderClient {
 public:
  // Creates the proxy for a frame's WebSocket and hands it to the browser
  // context's registry (made on first use). The caller then calls Start()
  // (no other interceptor) or hands TakeWebSocketFactory() to the
  // interceptor, which runs it when ready. `handshake_client` (the
  // requester's) must outlive the proxy; `sources` tell the records about
  // the tab and the profile, as for the URL loads of the frame.
  static ZelkoProxyingWebSocket* StartWebSocketProxy(
      content::BrowserContext* browser_context, int frame_tree_node_id,
      const url::Origin& frame_origin, network::WebSocketFactory factory, const GURL& url,
      const GURL& site_for_cookies, const std::optional<std::string>& user_agent,
      network::mojom::WebSocketHandshakeClient* handshake_client, RequestContextSources sources);
  // The same with a registry of the caller's (tests, contexts without user
  // data).
  static ZelkoProxyingWebSocket* StartWebSocketProxy(
      ZelkoProxyRegistry* registry, content::BrowserContext* browser_context,
      int frame_tree_node_id, const url::Origin& frame_origin,
      network::WebSocketFactory factory, const GURL& url, const GURL& site_for_cookies,
      const std::optional<std::string>& user_agent,
      network::mojom::WebSocketHandshakeClient* handshake_client, RequestContextSources sources);

  ZelkoProxyingWebSocket(ZelkoRequestHandler* handler, content::BrowserContext* browser_context,
                      int frame_tree_node_id, network::WebSocketFactory factory,
                      network::ResourceRequest request,
                      scoped_refptr<RequestNumberCounter> request_id_generator,
                      network::mojom::WebSocketHandshakeClient* handshake_client,
                      RequestContextSources sources, base::OnceClosure disconnect);
  ZelkoProxyingWebSocket(const ZelkoProxyingWebSocket&) = delete;
  ZelkoProxyingWebSocket& operator=(const ZelkoProxyingWebSocket&) = delete;
  ~ZelkoProxyingWebSocket() override;

  // Begins the handshake (alone).
  void Start();

  // The factory a stacked interceptor runs with its own parties instead of
  // the requester's; the handle it returns ends this proxy when dropped.
  network::WebSocketFactory TakeWebSocketFactory();

  // network::mojom::WebSocketHandshakeClient:
  void OnOpeningHandshakeStarted(
      const network::mojom::WebSocketHandshakeRequest& request) override;
  void OnFailure(const std::string& message, int net_error, int response_code) override;
  void OnConnectionEstablished(std::unique_ptr<network::WebSocketConnection> socket,
                               const network::mojom::WebSocketHandshakeResponse& response) override;

  // network::mojom::WebSocketAuthenticationHandler:
  void OnAuthRequired(const std::string& challenge,
                      scoped_refptr<net::HttpResponseHeaders> headers,
                      const std::string& remote_endpoint,
                      OnAuthRequiredCallback callback) override;

  // network::mojom::TrustedHeaderClient:
  void OnBeforeSendHeaders(const net::HttpRequestHeaders& headers,
                           OnBeforeSendHeadersCallback callback) override;
  void OnHeadersReceived(const std::string& headers, const std::string& remote_endpoint,
                         OnHeadersReceivedCallback callback) override;

 private:
  class StackedHandle;

  std::unique_ptr<network::WebSocketHandshake> RunAsStacked(
      const GURL& url, std::vector<network::mojom::HttpHeader> additional_headers,
      network::mojom::WebSocketHandshakeClient* handshake_client,
      network::mojom::WebSocketAuthenticationHandler* auth_handler,
      network::mojom::TrustedHeaderClient* header_client);

  bool stacked() const { return forwarding_header_client_ != nullptr; }
  std::shared_ptr<ZelkoRequestInfo> NewRecord();

  void OnBeforeRequestComplete(int result);
  void OnBeforeSendHeadersComplete(int result,
                                   const std::optional<net::HttpRequestHeaders>& headers);
  void OnBeforeStartTransactionComplete(int result);
  void ContinueToStartRequest(int result);
  void OnHeadersReceivedComplete(int result);
  void OnForwardedHeadersReceived(int result, const std::optional<std::string>& headers,
                                  const std::optional<GURL>& preserve_fragment_on_redirect_url);
  // Gives up: the requester hears of the failure, and the registry destroys
  // this proxy from a task of its own.
  void Fail(int net_error, const std::string& message);
  void Finish();

  ZelkoRequestHandler* const handler_;
  content::BrowserContext* const browser_context_;
  const int frame_tree_node_id_;
  network::WebSocketFactory factory_;
  network::ResourceRequest request_;
  scoped_refptr<RequestNumberCounter> request_id_generator_;
  network::mojom::WebSocketHandshakeClient* forwarding_handshake_client_;
  network::mojom::WebSocketAuthenticationHandler* forwarding_auth_handler_ = nullptr;
  network::mojom::TrustedHeaderClient* forwarding_header_client_ = nullptr;
  // The records point here; hooks read it only while their chain runs.
  const RequestContextSources sources_;
  base::OnceClosure disconnect_;

  std::shared_ptr<ZelkoRequestInfo> ctx_;
  uint64_t request_identifier_ = 0;
  std::unique_ptr<network::WebSocketHandshake> network_handshake_;
  scoped_refptr<net::HttpResponseHeaders> response_headers_;
  scoped_refptr<net::HttpResponseHeaders> override_headers_;
  std::string remote_endpoint_;
  GURL redirect_url_;
  bool done_ = false;
  OnBeforeSendHeadersCallback pending_before_send_headers_;
  OnHeadersReceivedCallback pending_headers_received_;
  base::WeakPtrFactory<ZelkoProxyingWebSocket> weak_factory_{this};
};

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_PROXYING_WEB_SOCKET_H_
