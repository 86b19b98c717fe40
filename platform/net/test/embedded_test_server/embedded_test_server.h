// An HTTP server for tests, over cpp-httplib. It listens on 127.0.0.1 only.
//
//   net::test_server::EmbeddedTestServer server;
//   server.RegisterRequestHandler(base::BindRepeating(&HandleApi));
//   ASSERT_TRUE(server.Start());
//   GURL url = server.GetURL("/api?x=1");
//
// Handlers and monitors are registered before Start() and run on the
// server's own threads, several at once: they must be thread-safe and must
// not touch objects of the test's sequence. Handlers are asked in order;
// the first that returns a response answers, and a request nobody answers
// gets 404.
#ifndef NET_TEST_EMBEDDED_TEST_SERVER_EMBEDDED_TEST_SERVER_H_
#define NET_TEST_EMBEDDED_TEST_SERVER_EMBEDDED_TEST_SERVER_H_

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "url/gurl.h"

namespace net::test_server {

class EmbeddedTestServer {
 public:
  using HandleRequestCallback =
      base::RepeatingCallback<std::unique_ptr<HttpResponse>(const HttpRequest& request)>;
  using MonitorRequestCallback = base::RepeatingCallback<void(const HttpRequest& request)>;

  EmbeddedTestServer();
  EmbeddedTestServer(const EmbeddedTestServer&) = delete;
  EmbeddedTestServer& operator=(const EmbeddedTestServer&) = delete;
  // Shuts the server down if it runs.
  ~EmbeddedTestServer();

  // Listens on 127.0.0.1 at `port` (0: any free port) and starts serving.
  [[nodiscard]] bool Start(int port = 0);
  // Stops listening, wakes hung responses and waits for every server
  // thread to end.
  bool ShutdownAndWaitUntilComplete();
  bool Started() const;

  // "http://127.0.0.1:<port>/".
  GURL base_url() const;
  GURL GetURL(std::string_view relative_url) const;
  // The same server under another host name (the loader must map it to
  // 127.0.0.1, e.g. "localhost" or a host resolver rule).
  GURL GetURL(std::string_view hostname, std::string_view relative_url) const;
  uint16_t port() const;

  void RegisterRequestHandler(const HandleRequestCallback& callback);
  void RegisterRequestMonitor(const MonitorRequestCallback& callback);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace net::test_server

#endif  // NET_TEST_EMBEDDED_TEST_SERVER_EMBEDDED_TEST_SERVER_H_
