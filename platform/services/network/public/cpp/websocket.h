// The WebSocket interfaces of the in-process network service.
//
// A WebSocket is opened in two parts. The opening handshake is started by a
// WebSocketFactory callback with the URL, extra request headers and three
// parties of the requester: the handshake client (told when the handshake
// starts, fails or succeeds), an optional authentication handler and an
// optional trusted header client (which may change the request headers
// before they are sent and the response headers when they arrive). The
// callback returns the handshake's handle: destroying it cancels the
// handshake, and its parties hear nothing afterwards, so they must outlive
// it. A successful handshake hands the client a WebSocketConnection, which
// carries messages both ways until either side closes it.
//
// Every call is made on the sequence that started the handshake.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_WEBSOCKET_H_
#define SERVICES_NETWORK_PUBLIC_CPP_WEBSOCKET_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "net/http/http_request_headers.h"
#include "net/http/http_response_headers.h"
#include "url/gurl.h"

namespace network {

namespace mojom {

struct HttpHeader {
  std::string name;
  std::string value;
};

// The request as it goes on the wire.
struct WebSocketHandshakeRequest {
  GURL url;
  net::HttpRequestHeaders headers;
};

struct WebSocketHandshakeResponse {
  GURL url;
  int status_code = 0;
  std::string status_text;
  scoped_refptr<net::HttpResponseHeaders> headers;
  std::string selected_protocol;
  std::string extensions;
  // "127.0.0.1:port" of the peer.
  std::string remote_endpoint;
};

enum class WebSocketMessageType {
  kText,
  kBinary,
};

// Receives the messages of an established connection.
class WebSocketClient {
 public:
  virtual void OnMessage(WebSocketMessageType type, std::string_view data) = 0;
  // The peer started the closing handshake (it has been answered).
  virtual void OnClosingHandshake() {}
  // The connection is gone; nothing follows.
  virtual void OnDropChannel(bool was_clean, uint16_t code, const std::string& reason) = 0;

 protected:
  virtual ~WebSocketClient() = default;
};

}  // namespace mojom

// An established WebSocket. Destroying it drops the connection.
class WebSocketConnection {
 public:
  virtual ~WebSocketConnection() = default;
  // `client` must outlive the connection; messages that arrived before it
  // was set are delivered then.
  virtual void SetClient(mojom::WebSocketClient* client) = 0;
  virtual void SendMessage(mojom::WebSocketMessageType type, std::string_view data) = 0;
  virtual void StartClosingHandshake(uint16_t code, const std::string& reason) = 0;
  // A client that cannot keep up pauses the reading of the peer's
  // messages (the peer's writes then wait on the socket's buffers) until
  // it resumes it; a message under way may still arrive.
  enum class Reading { kPaused, kFlowing };
  virtual void SetReading(Reading reading) {}
};

namespace mojom {

class WebSocketHandshakeClient {
 public:
  virtual void OnOpeningHandshakeStarted(const WebSocketHandshakeRequest& request) = 0;
  // The handshake failed; nothing follows. `response_code` is the HTTP
  // status of a refused handshake, else 0.
  virtual void OnFailure(const std::string& message, int net_error, int response_code) = 0;
  virtual void OnConnectionEstablished(std::unique_ptr<WebSocketConnection> socket,
                                       const WebSocketHandshakeResponse& response) = 0;

 protected:
  virtual ~WebSocketHandshakeClient() = default;
};

struct AuthCredentials {
  std::string username;
  std::string password;
};

class WebSocketAuthenticationHandler {
 public:
  using OnAuthRequiredCallback =
      base::OnceCallback<void(const std::optional<AuthCredentials>& credentials)>;
  // The server asked for credentials (status 401 or 407).
  virtual void OnAuthRequired(const std::string& challenge,
                              scoped_refptr<net::HttpResponseHeaders> headers,
                              const std::string& remote_endpoint,
                              OnAuthRequiredCallback callback) = 0;

 protected:
  virtual ~WebSocketAuthenticationHandler() = default;
};

class TrustedHeaderClient {
 public:
  using OnBeforeSendHeadersCallback =
      base::OnceCallback<void(int result, const std::optional<net::HttpRequestHeaders>& headers)>;
  using OnHeadersReceivedCallback =
      base::OnceCallback<void(int result, const std::optional<std::string>& headers,
                              const std::optional<GURL>& preserve_fragment_on_redirect_url)>;
  virtual void OnBeforeSendHeaders(const net::HttpRequestHeaders& headers,
                                   OnBeforeSendHeadersCallback callback) = 0;
  // `headers` is the raw response head ("HTTP/1.1 101 ...\r\n...").
  virtual void OnHeadersReceived(const std::string& headers, const std::string& remote_endpoint,
                                 OnHeadersReceivedCallback callback) = 0;

 protected:
  virtual ~TrustedHeaderClient() = default;
};

}  // namespace mojom

// A handshake in progress; destroying it cancels the handshake.
class WebSocketHandshake {
 public:
  virtual ~WebSocketHandshake() = default;
};

// Starts a WebSocket handshake. The auth handler and header client may be
// null.
using WebSocketFactory = base::OnceCallback<std::unique_ptr<WebSocketHandshake>(
    const GURL& url, std::vector<mojom::HttpHeader> additional_headers,
    mojom::WebSocketHandshakeClient* handshake_client,
    mojom::WebSocketAuthenticationHandler* auth_handler,
    mojom::TrustedHeaderClient* header_client)>;

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_WEBSOCKET_H_
