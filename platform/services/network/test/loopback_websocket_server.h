// A WebSocket server on 127.0.0.1 for tests: it answers the opening
// handshake (or refuses it, for paths under "/refuse"), echoes every text
// and binary message, and answers the closing handshake. On "/flood" it
// sends binary messages of kFloodMessageSize as fast as the socket takes
// them, kFloodLimit bytes at most, reading nothing. It remembers the
// request headers of the handshakes it saw.
#ifndef SERVICES_NETWORK_TEST_LOOPBACK_WEBSOCKET_SERVER_H_
#define SERVICES_NETWORK_TEST_LOOPBACK_WEBSOCKET_SERVER_H_

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "url/gurl.h"

namespace network::test {

class LoopbackWebSocketServer {
 public:
  static constexpr size_t kFloodMessageSize = 64 * 1024;
  static constexpr size_t kFloodLimit = 256u << 20;

  LoopbackWebSocketServer();
  LoopbackWebSocketServer(const LoopbackWebSocketServer&) = delete;
  LoopbackWebSocketServer& operator=(const LoopbackWebSocketServer&) = delete;
  ~LoopbackWebSocketServer();

  // False when no port could be bound.
  [[nodiscard]] bool Start();
  // "ws://127.0.0.1:<port><path>".
  GURL GetURL(const std::string& path) const;

  // Request headers of each handshake seen, lower-case names, in order.
  std::vector<std::map<std::string, std::string>> handshakes() const;
  // The bytes of messages the floods have sent so far (the socket took
  // them: the peer's buffers hold what it has not read).
  size_t flooded_bytes() const { return flooded_bytes_; }

 private:
  void Accept();
  void Serve(int fd);

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> flooded_bytes_{0};
  std::thread acceptor_;
  mutable std::mutex lock_;
  std::vector<int> connections_;
  std::vector<std::thread> servers_;
  std::vector<std::map<std::string, std::string>> handshakes_;
};

}  // namespace network::test

#endif  // SERVICES_NETWORK_TEST_LOOPBACK_WEBSOCKET_SERVER_H_
