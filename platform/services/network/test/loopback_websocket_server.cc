/*
 * Runs a WebSocket server on blocking sockets, with one thread that accepts and one thread per
 * connection. Start binds a port and launches the acceptor, which records each descriptor and
 * hands it to a Serve thread; that thread reads the handshake, answers it and then loops over
 * frames. These threads change the shared lists under `lock_`, while the stop flag and the flood
 * counter are atomic. GetURL needs a successful Start first, as the port is 0 until then.
 */
#include "services/network/test/loopback_websocket_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "services/network/websocket_frame.h"

namespace network::test {
namespace {

bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
    // would end the test process. A send may take only part of the data, hence the loop.
    const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) {
      return false;
    }
    data.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

}  // namespace

LoopbackWebSocketServer::LoopbackWebSocketServer() = default;

// The order matters. Shutting down the listening socket wakes the blocked accept, and once the
// acceptor is joined no connection or thread can be added. Shutting down the connections then
// wakes threads blocked in recv or send. The lock is released before joining because Serve takes
// it too, and descriptors are closed last so that no running thread uses a reused number.
LoopbackWebSocketServer::~LoopbackWebSocketServer() {
  stopping_ = true;
  if (listen_fd_ >= 0) {
    shutdown(listen_fd_, SHUT_RDWR);
  }
  if (acceptor_.joinable()) {
    acceptor_.join();
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (int fd : connections_) {
      shutdown(fd, SHUT_RDWR);
    }
  }
  for (std::thread& server : servers_) {
    server.join();
  }
  for (int fd : connections_) {
    close(fd);
  }
  if (listen_fd_ >= 0) {
    close(listen_fd_);
  }
}

bool LoopbackWebSocketServer::Start() {
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) {
    return false;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  // The port is left at 0, so the system picks a free one and getsockname reads it back.
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listen_fd_, 16) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return false;
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread(&LoopbackWebSocketServer::Accept, this);
  return true;
}

GURL LoopbackWebSocketServer::GetURL(const std::string& path) const {
  return GURL("ws://127.0.0.1:" + std::to_string(port_) + path);
}

std::vector<std::map<std::string, std::string>> LoopbackWebSocketServer::handshakes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return handshakes_;
}

void LoopbackWebSocketServer::Accept() {
  while (!stopping_) {
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      return;
    }
    // Held over both insertions, so the descriptor and its thread are recorded together.
    std::lock_guard<std::mutex> hold(lock_);
    connections_.push_back(fd);
    servers_.emplace_back(&LoopbackWebSocketServer::Serve, this, fd);
  }
}

// Returning ends only the thread; the descriptor stays open until the destructor closes it.
void LoopbackWebSocketServer::Serve(int fd) {
  std::string buffer;
  char chunk[16 * 1024];
  while (buffer.find("\r\n\r\n") == std::string::npos) {
    const ssize_t got = recv(fd, chunk, sizeof(chunk), 0);
    if (got <= 0) {
      return;
    }
    buffer.append(chunk, static_cast<size_t>(got));
  }
  const size_t end = buffer.find("\r\n\r\n");
  const std::vector<std::string> lines =
      base::SplitString(buffer.substr(0, end), "\r\n", base::KEEP_WHITESPACE,
                        base::SPLIT_WANT_NONEMPTY);
  // Bytes after the blank line are kept, as they may already belong to the first frame.
  buffer.erase(0, end + 4);
  if (lines.empty()) {
    return;
  }
  std::map<std::string, std::string> headers;
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t colon = lines[i].find(':');
    if (colon != std::string::npos) {
      // Splits at the first colon, so "Host: a:80" is stored as "host" with "a:80". A repeated
      // name keeps its last value.
      headers[base::ToLowerASCII(lines[i].substr(0, colon))] =
          std::string(base::TrimWhitespaceASCII(lines[i].substr(colon + 1), base::TRIM_ALL));
    }
  }
  {
    // Recorded before any answer is sent, so a client that has seen the reply finds its handshake
    // here, even a refused one.
    std::lock_guard<std::mutex> hold(lock_);
    handshakes_.push_back(headers);
  }
  const std::vector<std::string> request_line =
      base::SplitString(lines[0], " ", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  if (request_line.size() < 2 || base::StartsWith(request_line[1], "/refuse")) {
    SendAll(fd, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  SendAll(fd, "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Accept: " +
                  websocket::ComputeAccept(headers["sec-websocket-key"]) + "\r\n\r\n");
  if (request_line[1] == "/flood") {
    const std::string flood =
        websocket::EncodeFrame(websocket::kBinary, std::string(kFloodMessageSize, 'f'), false);
    // The counter is shared by all floods and counts payload only; 256 MiB in 64 KiB messages
    // allows 4096 of them in total.
    while (!stopping_ && flooded_bytes_ + kFloodMessageSize <= kFloodLimit &&
           SendAll(fd, flood)) {
      flooded_bytes_ += kFloodMessageSize;
    }
  }
  std::string message;
  websocket::Opcode type = websocket::kText;
  while (true) {
    websocket::Frame frame;
    // Parsing comes before reading, so frames already buffered are handled without waiting in
    // recv.
    const websocket::ParseResult parsed = websocket::ParseFrame(buffer, &frame);
    if (parsed == websocket::ParseResult::kError) {
      return;
    }
    if (parsed == websocket::ParseResult::kNeedMore) {
      const ssize_t got = recv(fd, chunk, sizeof(chunk), 0);
      if (got <= 0) {
        return;
      }
      buffer.append(chunk, static_cast<size_t>(got));
      continue;
    }
    if (frame.opcode == websocket::kClose) {
      // The first two payload bytes of a close frame are its status code; the reason is dropped,
      // and an empty payload is answered with an empty one.
      SendAll(fd, websocket::EncodeFrame(websocket::kClose, frame.payload.substr(0, 2), false));
      return;
    }
    if (frame.opcode == websocket::kPing) {
      SendAll(fd, websocket::EncodeFrame(websocket::kPong, frame.payload, false));
      continue;
    }
    if (frame.opcode == websocket::kPong) {
      continue;
    }
    // Text "He" without fin, a ping, then continuation "llo" with fin is echoed as one text
    // "Hello": control frames leave `message` and `type` alone.
    if (frame.opcode != websocket::kContinuation) {
      type = frame.opcode;
      message.clear();
    }
    message += frame.payload;
    if (frame.fin) {
      SendAll(fd, websocket::EncodeFrame(type, message, false));
    }
  }
}

}  // namespace network::test
