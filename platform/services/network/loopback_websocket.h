// The WebSocket of the in-process network service: RFC 6455 over plain TCP
// (ws:// only; wss:// is refused) to the loopback interface only, like the
// URL loader factory. "localhost" and its sub-domains mean 127.0.0.1.
//
// Socket work runs on a thread of each connection; every event is posted
// back to the sequence that started the handshake and dropped once its
// handle is gone. Authentication is asked of the handler but not retried:
// a handshake that needs credentials fails.
#ifndef SERVICES_NETWORK_LOOPBACK_WEBSOCKET_H_
#define SERVICES_NETWORK_LOOPBACK_WEBSOCKET_H_

#include <memory>
#include <vector>

#include "services/network/public/cpp/websocket.h"

namespace network {

std::unique_ptr<WebSocketHandshake> CreateLoopbackWebSocket(
    const GURL& url, std::vector<mojom::HttpHeader> additional_headers,
    mojom::WebSocketHandshakeClient* handshake_client,
    mojom::WebSocketAuthenticationHandler* auth_handler,
    mojom::TrustedHeaderClient* header_client);

// A factory callback that opens loopback WebSockets.
WebSocketFactory LoopbackWebSocketFactory();

}  // namespace network

#endif  // SERVICES_NETWORK_LOOPBACK_WEBSOCKET_H_
