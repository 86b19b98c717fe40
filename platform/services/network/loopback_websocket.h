// The WebSocket of the in-process network service: RFC 6455 over plain TCP
// (ws:// only; wss:// is refused) to the loopback interface only, like the
// URL loader factory. "localhost" and its sub-domains mean 127.0.0.1, and a
// name the host-resolver rules map to a loopback address means that
// address (the Host header keeps the name); any other name is refused.
//
// Socket work runs on a thread of each connection; every event is posted
// back to the sequence that started the handshake and dropped once its
// handle is gone. A connection reads no further while more than
// kMaxLoopbackReadAhead bytes of messages it read have not reached its
// client (or while the client paused it): a peer that floods a slow client
// waits on its socket instead of filling the client's memory. Authentication is asked of the handler but not retried:
// a handshake that needs credentials fails.
#ifndef SERVICES_NETWORK_LOOPBACK_WEBSOCKET_H_
#define SERVICES_NETWORK_LOOPBACK_WEBSOCKET_H_

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/network/public/cpp/websocket.h"

namespace network {

// Names with the IP literals they resolve to, as
// HostResolverRules::ResolvedAddresses gives them.
using HostResolverMap = std::map<std::string, std::string>;

inline constexpr size_t kMaxLoopbackReadAhead = 4u << 20;

std::unique_ptr<WebSocketHandshake> CreateLoopbackWebSocket(
    const GURL& url, std::vector<mojom::HttpHeader> additional_headers,
    mojom::WebSocketHandshakeClient* handshake_client,
    mojom::WebSocketAuthenticationHandler* auth_handler,
    mojom::TrustedHeaderClient* header_client, HostResolverMap host_resolver_rules = {});

// A factory callback that opens loopback WebSockets, names resolved
// through `host_resolver_rules`.
WebSocketFactory LoopbackWebSocketFactory(HostResolverMap host_resolver_rules = {});

}  // namespace network

#endif  // SERVICES_NETWORK_LOOPBACK_WEBSOCKET_H_
