// An HTTP/1.1 server for tests that misbehaves on purpose, listening on
// 127.0.0.1 only. It counts the connections it holds (now, at most at once,
// in all) and the requests it gets, and answers by the request's path:
//
//   /dribble?bytes=N&interval_ms=M   a body of N bytes ("x"), one byte every
//                                    M ms after the headers (defaults 10, 1000)
//   /forever?interval_ms=M           an HTML page that never ends: a first
//                                    paragraph, then one space every M ms
//                                    (default 500) until the server stops
//   /reset?times=N                   the first N requests to this exact
//                                    target (path and query) are read and
//                                    answered with a TCP reset; later ones
//                                    get 200 (default N: every request)
//   /silent                          reads the request, never answers
//   anything else                    200 with the target as its text body;
//                                    "delay_ms=M" in the query waits M ms
//                                    before answering
//
// Every answer but a reset keeps the connection alive (unless the request
// says "Connection: close"), so clients can reuse it. With `accept_delay`
// the server waits that long before each accept, and `backlog` sets the
// listen queue: a slowly accepting server with a small queue.
//
//   net::test_server::HostileTestServer server;
//   ASSERT_TRUE(server.Start());
//   GURL url = server.GetURL("/dribble?bytes=5&interval_ms=200");
//
// The server's threads read with a 10 s timeout and at most 64 KiB of
// request head and 1 MiB of request body; a request over that is dropped
// with its connection. Counters are thread-safe; read them from any thread.
#ifndef NET_TEST_HOSTILE_TEST_SERVER_H_
#define NET_TEST_HOSTILE_TEST_SERVER_H_

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "url/gurl.h"

namespace net::test_server {

class HostileTestServer {
 public:
  struct Options {
    // Waited before each accept(); zero accepts at once.
    std::chrono::milliseconds accept_delay{0};
    // The listen() queue.
    int backlog = 128;
  };

  struct Request {
    std::string method;
    std::string target;  // Path and query, as sent.
    std::string body;
    int connection = 0;  // The connection's number, 1 for the first accepted.
  };

  HostileTestServer();
  explicit HostileTestServer(const Options& options);
  HostileTestServer(const HostileTestServer&) = delete;
  HostileTestServer& operator=(const HostileTestServer&) = delete;
  // Stops the server if it runs.
  ~HostileTestServer();

  // Answers `path` (exact, without the query) with `body` of `content_type`,
  // in place of the default text. Before Start().
  void ServeBody(std::string path, std::string content_type, std::string body);

  // Listens on 127.0.0.1, any free port.
  [[nodiscard]] bool Start();
  // Stops accepting, ends every connection (waking dribbles and waits) and
  // joins the server's threads.
  void Stop();

  GURL GetURL(std::string_view target) const;
  // The same server under another host name (the client maps it to
  // 127.0.0.1).
  GURL GetURL(std::string_view host, std::string_view target) const;
  uint16_t port() const;

  // Connections open now, the most open at once, and all accepted.
  int open_connections() const;
  int max_open_connections() const;
  int accepted_connections() const;
  // The most requests being answered at once (from the end of a request's
  // head to the end of its answer). Unlike connections, which the server
  // sees close a little after the client closes them, this never counts
  // more than the client had in flight.
  int max_concurrent_requests() const;
  // Requests whose head was read, in order of arrival.
  std::vector<Request> requests() const;
  // Requests to `target` (path and query, exact).
  int RequestCount(std::string_view target) const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace net::test_server

#endif  // NET_TEST_HOSTILE_TEST_SERVER_H_
