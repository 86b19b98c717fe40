#include "services/network/loopback_websocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/net_errors.h"
#include "services/network/websocket_frame.h"

namespace network {
namespace {

// Checked before each receive, so a head without its blank line may pass this by up to one
// 4096-byte chunk before the handshake fails.
constexpr size_t kMaxHeadSize = 64 * 1024;
constexpr int kSocketTimeoutSeconds = 10;

// The IPv4 loopback address of the URL's host; nothing for other hosts.
// The loopback address `url` is reached at: its host's own, or the one
// the host-resolver rules map its name to; none for anything that is not
// on the loopback interface.
std::optional<in_addr> LoopbackAddress(const GURL& url, const HostResolverMap& rules) {
  // A rule is consulted before the built-in names, so it can redirect localhost too. The mapped
  // value is not looked up again, which is why the map must hold addresses and not canonical
  // names.
  std::string host = url.HostNoBrackets();
  if (auto mapped = rules.find(host); mapped != rules.end()) {
    host = mapped->second;
  }
  in_addr address{};
  if (host == "localhost" || base::EndsWith(host, ".localhost")) {
    address.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }
  if (inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127) {
    return address;
  }
  return std::nullopt;
}

// send() may take only part of the data, so the loop removes what went out and goes on with the
// rest. MSG_NOSIGNAL turns a write to a closed peer into a false result instead of a SIGPIPE,
// which by default ends the process.
bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) {
      return false;
    }
    data.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

// Read, PostDrop and WaitForRoom run on the reader thread, Write on either side, and the rest on
// the owner's sequence; client_, held_ and held_drop_ therefore need no lock.
class LoopbackConnection : public WebSocketConnection {
 public:
  LoopbackConnection(int fd, std::string pending)
      : fd_(fd), task_runner_(base::SequencedTaskRunner::GetCurrentDefault()) {
    // Started in the body, once every member is built, because the reader uses the locks and flags
    // at once.
    reader_ = std::thread(&LoopbackConnection::Read, this, weak_factory_.GetWeakPtr(),
                          std::move(pending));
  }

  // The reader may be waiting on room_ or blocked in the socket, so both are woken: stopping_ ends
  // the first wait, shutdown() the second. The descriptor is closed only after the join, since its
  // number could be reused while the reader still works with it.
  ~LoopbackConnection() override {
    {
      std::lock_guard<std::mutex> hold(flow_lock_);
      stopping_ = true;
    }
    room_.notify_all();
    shutdown(fd_, SHUT_RDWR);
    reader_.join();
    close(fd_);
  }

  // Hands over what arrived before there was a client, messages first and then the drop. Messages
  // posted meanwhile run later on this same sequence, so the order is kept.
  void SetClient(mojom::WebSocketClient* client) override {
    client_ = client;
    auto weak = weak_factory_.GetWeakPtr();
    std::vector<std::pair<mojom::WebSocketMessageType, std::string>> held = std::move(held_);
    for (const auto& [type, data] : held) {
      Delivered(data.size());
      client_->OnMessage(type, data);
      // The client may destroy this connection from inside OnMessage. The loop runs over a local
      // vector and a local weak pointer, so both can still be used to find that out.
      if (!weak) {
        return;
      }
    }
    if (held_drop_) {
      // Copied out of the member, so the reason stays valid if the client destroys the connection
      // during the call.
      const auto [clean, code, reason] = *held_drop_;
      client_->OnDropChannel(clean, code, reason);
    }
  }

  // RFC 6455 requires a client to mask its frames, hence the true mask argument wherever this
  // class encodes one.
  void SendMessage(mojom::WebSocketMessageType type, std::string_view data) override {
    Write(websocket::EncodeFrame(
        type == mojom::WebSocketMessageType::kText ? websocket::kText : websocket::kBinary, data,
        /*mask=*/true));
  }

  // Only sends the close frame; the end is reported later by the reader, normally when the peer's
  // own close frame arrives.
  void StartClosingHandshake(uint16_t code, const std::string& reason) override {
    Write(websocket::EncodeFrame(websocket::kClose, websocket::EncodeClosePayload(code, reason),
                                 /*mask=*/true));
  }

  // A pause stops the next recv(). It does not recall messages already posted, nor frames already
  // in the reader's buffer.
  void SetReading(Reading reading) override {
    {
      std::lock_guard<std::mutex> hold(flow_lock_);
      paused_ = reading == Reading::kPaused;
    }
    room_.notify_all();
  }

 private:
  // Holding the lock for the whole send keeps a pong from the reader out of the middle of a
  // message. Nothing is written after a close frame, so the answer to the peer's close is dropped
  // when this side closed first.
  void Write(const std::string& bytes) {
    std::lock_guard<std::mutex> hold(write_lock_);
    if (closed_sent_) {
      return;
    }
    // The low four bits of the first byte are the opcode: 0x88 & 0x0f is 8, a close frame.
    closed_sent_ = static_cast<uint8_t>(bytes[0] & 0x0f) == websocket::kClose;
    SendAll(fd_, bytes);
  }

  // The reader thread. `weak` is only used on the owner's sequence.
  void Read(base::WeakPtr<LoopbackConnection> weak, std::string buffer) {
    std::string message;
    websocket::Opcode message_type = websocket::kText;
    char chunk[16 * 1024];
    // Each pass takes one frame out of `buffer`, or receives more bytes when no complete one is
    // there, so frames that arrived together are handled before the next recv().
    while (true) {
      websocket::Frame frame;
      const websocket::ParseResult parsed = websocket::ParseFrame(buffer, &frame);
      // A server must not mask its frames, so a masked one ends the connection with 1002 just as a
      // malformed one does.
      if (parsed == websocket::ParseResult::kError || (parsed == websocket::ParseResult::kFrame &&
                                                       frame.masked)) {
        Write(websocket::EncodeFrame(websocket::kClose, websocket::EncodeClosePayload(1002, ""),
                                     true));
        PostDrop(weak, false, 1002, "protocol error");
        return;
      }
      if (parsed == websocket::ParseResult::kNeedMore) {
        if (!WaitForRoom()) {
          return;
        }
        const ssize_t got = recv(fd_, chunk, sizeof(chunk), 0);
        if (got <= 0) {
          PostDrop(weak, false, 1006, "");
          return;
        }
        buffer.append(chunk, static_cast<size_t>(got));
        continue;
      }
      switch (frame.opcode) {
        case websocket::kPing:
          Write(websocket::EncodeFrame(websocket::kPong, frame.payload, true));
          break;
        case websocket::kPong:
          break;
        case websocket::kClose: {
          // 1005 reports a close frame without a status code. Otherwise the code is the first two
          // bytes, high byte first: 0x03 0xe8 gives 3 * 256 + 232 = 1000. The uint8_t casts keep a
          // byte such as 0xe8 from turning negative where char is signed.
          uint16_t code = 1005;
          std::string reason;
          if (frame.payload.size() >= 2) {
            code = static_cast<uint16_t>((static_cast<uint8_t>(frame.payload[0]) << 8) |
                                         static_cast<uint8_t>(frame.payload[1]));
            reason = frame.payload.substr(2);
          }
          Write(websocket::EncodeFrame(websocket::kClose, frame.payload.substr(0, 2), true));
          // Posted before the drop; the sequence runs its tasks in order, so the client hears of
          // the closing handshake first.
          task_runner_->PostTask(FROM_HERE,
                                 base::BindOnce(&LoopbackConnection::OnClosing, weak));
          PostDrop(weak, true, code, reason);
          return;
        }
        default:
          if (frame.opcode != websocket::kContinuation) {
            message_type = frame.opcode;
            message.clear();
          }
          // Checked before appending, so a message split into many fragments cannot grow past the
          // limit either.
          if (message.size() + frame.payload.size() > websocket::kMaxMessageSize) {
            PostDrop(weak, false, 1009, "message too big");
            return;
          }
          message += frame.payload;
          if (frame.fin) {
            {
              // Counted before the post: the task may run at once, and Delivered would then
              // subtract bytes not yet added and wrap the unsigned total. The size must also be
              // read before `message` is moved away.
              std::lock_guard<std::mutex> hold(flow_lock_);
              undelivered_bytes_ += message.size();
            }
            task_runner_->PostTask(
                FROM_HERE, base::BindOnce(&LoopbackConnection::OnMessage, weak,
                                          message_type == websocket::kText
                                              ? mojom::WebSocketMessageType::kText
                                              : mojom::WebSocketMessageType::kBinary,
                                          std::move(message)));
            message = std::string();
          }
      }
    }
  }

  void PostDrop(base::WeakPtr<LoopbackConnection> weak, bool clean, uint16_t code,
                std::string reason) {
    task_runner_->PostTask(FROM_HERE, base::BindOnce(&LoopbackConnection::OnDrop, weak, clean,
                                                     code, std::move(reason)));
  }

  // The reader thread: whether to read on, once the client has room for
  // more (false: the connection is going).
  bool WaitForRoom() {
    // stopping_ overrides both a pause and a full read-ahead, so the destructor's join is not held
    // up here. Exactly 4194304 undelivered bytes still allow a read; one more makes the reader
    // wait. A message still being assembled is not counted.
    std::unique_lock<std::mutex> hold(flow_lock_);
    room_.wait(hold, [this] {
      return stopping_ || (!paused_ && undelivered_bytes_ <= kMaxLoopbackReadAhead);
    });
    return !stopping_;
  }

  // A message of `size` bytes the reader posted has reached the client.
  void Delivered(size_t size) {
    {
      std::lock_guard<std::mutex> hold(flow_lock_);
      undelivered_bytes_ -= size;
    }
    room_.notify_all();
  }

  // A held message stays counted as undelivered, so without a client the reader stops once the
  // held bytes pass the read-ahead.
  void OnMessage(mojom::WebSocketMessageType type, std::string data) {
    if (!client_) {
      held_.emplace_back(type, std::move(data));
      return;
    }
    // Comes before the client call, which may destroy this connection.
    Delivered(data.size());
    client_->OnMessage(type, data);
  }

  void OnClosing() {
    if (client_) {
      client_->OnClosingHandshake();
    }
  }

  void OnDrop(bool clean, uint16_t code, std::string reason) {
    if (!client_) {
      held_drop_ = std::make_tuple(clean, code, std::move(reason));
      return;
    }
    client_->OnDropChannel(clean, code, reason);
  }

  const int fd_;
  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  mojom::WebSocketClient* client_ = nullptr;
  std::vector<std::pair<mojom::WebSocketMessageType, std::string>> held_;
  std::optional<std::tuple<bool, uint16_t, std::string>> held_drop_;
  std::mutex write_lock_;
  bool closed_sent_ = false;
  // What the reader may read: guarded by flow_lock_, waited on as room_.
  std::mutex flow_lock_;
  std::condition_variable room_;
  // Bytes of complete messages the reader posted and the client has not been given, held ones
  // included.
  size_t undelivered_bytes_ = 0;
  bool paused_ = false;
  bool stopping_ = false;
  std::thread reader_;
  // Declared last so that it is destroyed first: weak pointers are void before any other member
  // goes.
  base::WeakPtrFactory<LoopbackConnection> weak_factory_{this};
};

// Runs Start, OnHeadersToSend, Exchange on the worker, OnResponse and OnResponseHeadersChecked,
// and ends in OnConnectionEstablished or Fail. A client call may destroy the handle, so each one
// is the last thing its path does or is followed by a weak pointer check.
class LoopbackHandshake : public WebSocketHandshake {
 public:
  LoopbackHandshake(const GURL& url, std::vector<mojom::HttpHeader> additional_headers,
                    mojom::WebSocketHandshakeClient* handshake_client,
                    mojom::WebSocketAuthenticationHandler* auth_handler,
                    mojom::TrustedHeaderClient* header_client, HostResolverMap host_resolver_rules)
      : url_(url),
        host_resolver_rules_(std::move(host_resolver_rules)),
        client_(handshake_client),
        auth_handler_(auth_handler),
        header_client_(header_client),
        task_runner_(base::SequencedTaskRunner::GetCurrentDefault()) {
    // Kept as a member because the server's Sec-WebSocket-Accept is checked against it.
    key_ = websocket::GenerateKey();
    for (const mojom::HttpHeader& header : additional_headers) {
      headers_.SetHeader(header.name, header.value);
    }
    // The handshake's own headers cannot be overridden.
    headers_.SetHeader("Host", url.host() + (url.has_port() ? ":" + url.port() : ""));
    headers_.SetHeader("Upgrade", "websocket");
    headers_.SetHeader("Connection", "Upgrade");
    headers_.SetHeader("Sec-WebSocket-Key", key_);
    headers_.SetHeader("Sec-WebSocket-Version", "13");
    // Nothing reaches the client before it holds the handle.
    task_runner_->PostTask(FROM_HERE,
                           base::BindOnce(&LoopbackHandshake::Start, weak_factory_.GetWeakPtr()));
  }

  // Wakes a worker blocked on the socket, joins it, then closes. fd_ is -1 when no socket was
  // opened or a connection has taken it over, and is then left alone.
  ~LoopbackHandshake() override {
    if (fd_ >= 0) {
      shutdown(fd_, SHUT_RDWR);
    }
    if (worker_.joinable()) {
      worker_.join();
    }
    if (fd_ >= 0) {
      close(fd_);
    }
  }

 private:
  void Start() {
    if (!url_.is_valid() || !url_.SchemeIs("ws")) {
      Fail("Only ws:// URLs are supported", url_.SchemeIs("wss") ? net::ERR_NOT_IMPLEMENTED
                                                                  : net::ERR_DISALLOWED_URL_SCHEME);
      return;
    }
    address_ = LoopbackAddress(url_, host_resolver_rules_);
    if (!address_) {
      Fail("Only the loopback interface is reachable", net::ERR_NETWORK_ACCESS_DENIED);
      return;
    }
    if (header_client_) {
      // The answer may come from inside this call or later; the weak pointer drops it if the
      // handle is gone by then.
      header_client_->OnBeforeSendHeaders(
          headers_,
          base::BindOnce(&LoopbackHandshake::OnHeadersToSend, weak_factory_.GetWeakPtr()));
      return;
    }
    OnHeadersToSend(net::OK, std::nullopt);
  }

  void OnHeadersToSend(int result, const std::optional<net::HttpRequestHeaders>& headers) {
    if (result != net::OK) {
      Fail("The request was refused before it was sent", result);
      return;
    }
    // Replaces the whole set, the constructor's own fields included. A different Sec-WebSocket-Key
    // here would make the accept check fail, as that uses key_.
    if (headers) {
      headers_ = *headers;
    }
    mojom::WebSocketHandshakeRequest request;
    request.url = url_;
    request.headers = headers_;
    auto weak = weak_factory_.GetWeakPtr();
    client_->OnOpeningHandshakeStarted(request);
    if (!weak) {
      return;
    }

    std::string path = url_.PathForRequest();
    std::string text = "GET " + path + " HTTP/1.1\r\n";
    for (const auto& header : headers_.GetHeaderVector()) {
      text += header.key + ": " + header.value + "\r\n";
    }
    text += "\r\n";
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
      Fail("No socket", net::ERR_INSUFFICIENT_RESOURCES);
      return;
    }
    timeval timeout{kSocketTimeoutSeconds, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr = *address_;
    // Without a port in the URL this is the scheme's default, 80 for ws.
    peer.sin_port = htons(static_cast<uint16_t>(url_.EffectiveIntPort()));
    char ip[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof(ip));
    remote_endpoint_ = std::string(ip) + ":" + std::to_string(url_.EffectiveIntPort());
    // fd_ is set before the worker starts and stays unchanged until OnResponse has joined it, so
    // the worker reads it without a lock.
    worker_ = std::thread(&LoopbackHandshake::Exchange, this, weak, peer, std::move(text));
  }

  // The worker thread: connect, send the request, read the response head.
  void Exchange(base::WeakPtr<LoopbackHandshake> weak, sockaddr_in peer, std::string request) {
    int error = net::OK;
    std::string received;
    if (connect(fd_, reinterpret_cast<sockaddr*>(&peer), sizeof(peer)) != 0) {
      error = net::ERR_CONNECTION_REFUSED;
    } else if (!SendAll(fd_, request)) {
      error = net::ERR_CONNECTION_CLOSED;
    } else {
      char chunk[4096];
      // The blank line that ends the head may be split between two receives, so the whole text is
      // searched each time.
      while (received.find("\r\n\r\n") == std::string::npos) {
        if (received.size() > kMaxHeadSize) {
          error = net::ERR_INVALID_HTTP_RESPONSE;
          break;
        }
        const ssize_t got = recv(fd_, chunk, sizeof(chunk), 0);
        if (got <= 0) {
          error = got == 0 ? net::ERR_CONNECTION_CLOSED : net::ERR_TIMED_OUT;
          break;
        }
        received.append(chunk, static_cast<size_t>(got));
      }
    }
    task_runner_->PostTask(FROM_HERE, base::BindOnce(&LoopbackHandshake::OnResponse, weak,
                                                     error, std::move(received)));
  }

  void OnResponse(int error, std::string received) {
    // Posting this task was the worker's last step, so the join is brief. From here on only this
    // sequence uses fd_.
    worker_.join();
    if (error != net::OK) {
      Fail("The handshake did not complete", error);
      return;
    }
    // Without an error the blank line was found, so find() succeeds. What follows it is already
    // WebSocket data: found at 126, it puts `end` at 130, and of 137 bytes received the last 7 go
    // to pending_.
    const size_t end = received.find("\r\n\r\n") + 4;
    raw_head_ = received.substr(0, end);
    pending_ = received.substr(end);
    if (header_client_) {
      header_client_->OnHeadersReceived(
          raw_head_, remote_endpoint_,
          base::BindOnce(&LoopbackHandshake::OnResponseHeadersChecked,
                         weak_factory_.GetWeakPtr()));
      return;
    }
    OnResponseHeadersChecked(net::OK, std::nullopt, std::nullopt);
  }

  void OnResponseHeadersChecked(int result, const std::optional<std::string>& headers,
                                const std::optional<GURL>& /*preserve_fragment*/) {
    if (result != net::OK) {
      Fail("The response was refused", result);
      return;
    }
    // A head supplied by the header client is judged in place of the received one, status line
    // included.
    scoped_refptr<net::HttpResponseHeaders> parsed =
        net::HttpResponseHeaders::TryToCreate(headers ? *headers : raw_head_);
    if (!parsed) {
      Fail("Malformed handshake response", net::ERR_INVALID_HTTP_RESPONSE);
      return;
    }
    const int status = parsed->response_code();
    // Without a handler, 401 and 407 fall through to the general status check and fail there.
    if ((status == 401 || status == 407) && auth_handler_) {
      const std::string challenge =
          parsed->GetNormalizedHeader(status == 401 ? "WWW-Authenticate" : "Proxy-Authenticate")
              .value_or(std::string());
      auth_handler_->OnAuthRequired(
          challenge, parsed, remote_endpoint_,
          base::BindOnce(&LoopbackHandshake::OnAuthAnswer, weak_factory_.GetWeakPtr(), status));
      return;
    }
    if (status != 101) {
      Fail("Unexpected response code: " + std::to_string(status), net::ERR_INVALID_RESPONSE,
           status);
      return;
    }
    const std::string upgrade = parsed->GetNormalizedHeader("Upgrade").value_or("");
    const std::string connection = parsed->GetNormalizedHeader("Connection").value_or("");
    const std::string accept = parsed->GetNormalizedHeader("Sec-WebSocket-Accept").value_or("");
    // Connection can be a list such as "keep-alive, Upgrade", so it is searched, while Upgrade is
    // compared whole. The accept value is base64, where case matters, and must match exactly.
    if (!base::EqualsCaseInsensitiveASCII(upgrade, "websocket") ||
        base::ToLowerASCII(connection).find("upgrade") == std::string::npos ||
        accept != websocket::ComputeAccept(key_)) {
      Fail("Invalid handshake response", net::ERR_INVALID_RESPONSE, status);
      return;
    }
    mojom::WebSocketHandshakeResponse response;
    response.url = url_;
    response.status_code = status;
    response.status_text = parsed->GetStatusText();
    response.headers = parsed;
    response.selected_protocol = parsed->GetNormalizedHeader("Sec-WebSocket-Protocol").value_or("");
    response.extensions = parsed->GetNormalizedHeader("Sec-WebSocket-Extensions").value_or("");
    response.remote_endpoint = remote_endpoint_;
    // The reader starts here, but its tasks cannot run before the current one returns, so a client
    // that calls SetClient from OnConnectionEstablished misses no event.
    auto connection_object = std::make_unique<LoopbackConnection>(fd_, std::move(pending_));
    // The connection owns the socket now. Cleared before the client call, in which the client may
    // destroy this handshake; its destructor would otherwise close the socket under the
    // connection.
    fd_ = -1;
    client_->OnConnectionEstablished(std::move(connection_object), response);
  }

  void OnAuthAnswer(int status, const std::optional<mojom::AuthCredentials>& credentials) {
    Fail(credentials ? "Credentials are not supported" : "Authentication required",
         credentials ? net::ERR_NOT_IMPLEMENTED : net::ERR_INVALID_RESPONSE, status);
  }

  // Reports one failure at most. OnFailure comes last because the client may destroy this object
  // in it.
  void Fail(const std::string& message, int net_error, int response_code = 0) {
    if (failed_) {
      return;
    }
    failed_ = true;
    client_->OnFailure(message, net_error, response_code);
  }

  const GURL url_;
  const HostResolverMap host_resolver_rules_;
  // These three are not owned and must outlive the handle; the other two may be null, this one may
  // not.
  mojom::WebSocketHandshakeClient* const client_;
  mojom::WebSocketAuthenticationHandler* const auth_handler_;
  mojom::TrustedHeaderClient* const header_client_;
  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  std::string key_;
  net::HttpRequestHeaders headers_;
  std::optional<in_addr> address_;
  std::string remote_endpoint_;
  std::string raw_head_;
  std::string pending_;
  int fd_ = -1;
  bool failed_ = false;
  std::thread worker_;
  base::WeakPtrFactory<LoopbackHandshake> weak_factory_{this};
};

}  // namespace

// Returns before anything is sent: the work starts from a posted task, so the caller needs a
// current default task runner. Destroying the handle cancels the handshake, but an established
// connection no longer depends on it.
std::unique_ptr<WebSocketHandshake> CreateLoopbackWebSocket(
    const GURL& url, std::vector<mojom::HttpHeader> additional_headers,
    mojom::WebSocketHandshakeClient* handshake_client,
    mojom::WebSocketAuthenticationHandler* auth_handler,
    mojom::TrustedHeaderClient* header_client, HostResolverMap host_resolver_rules) {
  return std::make_unique<LoopbackHandshake>(url, std::move(additional_headers), handshake_client,
                                             auth_handler, header_client,
                                             std::move(host_resolver_rules));
}

// The callback runs once, so the rules are moved through to its single handshake instead of
// copied.
WebSocketFactory LoopbackWebSocketFactory(HostResolverMap host_resolver_rules) {
  return base::BindOnce(
      [](HostResolverMap rules, const GURL& url, std::vector<mojom::HttpHeader> headers,
         mojom::WebSocketHandshakeClient* handshake_client,
         mojom::WebSocketAuthenticationHandler* auth_handler,
         mojom::TrustedHeaderClient* header_client) {
        return CreateLoopbackWebSocket(url, std::move(headers), handshake_client, auth_handler,
                                       header_client, std::move(rules));
      },
      std::move(host_resolver_rules));
}

}  // namespace network
