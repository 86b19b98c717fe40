// An HTTP server for tests, over cpp-httplib. It listens on 127.0.0.1 only.
//
//   net::test_server::EmbeddedTestServer server;
//   server.RegisterRequestHandler(base::BindRepeating(&HandleApi));
//   ASSERT_TRUE(server.Start());
//   GURL url = server.GetURL("/api?x=1");
//
// An https server (TYPE_HTTPS) serves the certificate and key of the PEM
// files given to SetCertificateFiles(); the loader must trust its root.
//
// Handlers and monitors are registered before Start() and run on the
// server's own threads, several at once: they must be thread-safe and must
// not touch objects of the test's sequence. Handlers are asked in order;
// the first that returns a response answers, and a request nobody answers
// gets 404.
//
// A handler that reads state of the server's owner (its members, a fixture's
// maps) needs the server's threads to end before that state goes: declare
// the server after the state it serves, or call ShutdownAndWaitUntilComplete()
// first in the owner's destructor or TearDown(). Debug builds log loudly when
// a server is destroyed with a request still in its handlers.
#ifndef NET_TEST_EMBEDDED_TEST_SERVER_EMBEDDED_TEST_SERVER_H_
#define NET_TEST_EMBEDDED_TEST_SERVER_EMBEDDED_TEST_SERVER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "url/gurl.h"

namespace net::test_server {

class EmbeddedTestServer {
 public:
  enum Type { TYPE_HTTP, TYPE_HTTPS };

  using HandleRequestCallback =
      base::RepeatingCallback<std::unique_ptr<HttpResponse>(const HttpRequest& request)>;
  using MonitorRequestCallback = base::RepeatingCallback<void(const HttpRequest& request)>;

  explicit EmbeddedTestServer(Type type = TYPE_HTTP);
  EmbeddedTestServer(const EmbeddedTestServer&) = delete;
  EmbeddedTestServer& operator=(const EmbeddedTestServer&) = delete;
  // Shuts the server down if it runs.
  ~EmbeddedTestServer();

  // For TYPE_HTTPS, before Start(): the server's certificate chain (leaf
  // first) and its private key, both PEM files.
  void SetCertificateFiles(const std::string& certificate_chain_pem_path,
                           const std::string& private_key_pem_path);

  // Listens on 127.0.0.1 at `port` (0: any free port) and starts serving.
  // An https server without usable certificate files does not start.
  [[nodiscard]] bool Start(int port = 0);
  // Stops listening, wakes hung responses and waits for every server
  // thread to end.
  bool ShutdownAndWaitUntilComplete();
  bool Started() const;

  // "http://127.0.0.1:<port>/" (https for TYPE_HTTPS).
  GURL base_url() const;
  GURL GetURL(std::string_view relative_url) const;
  // The same server under another host name (the loader must map it to
  // 127.0.0.1, e.g. "localhost" or a host resolver rule).
  GURL GetURL(std::string_view hostname, std::string_view relative_url) const;
  uint16_t port() const;

  void RegisterRequestHandler(const HandleRequestCallback& callback);
  void RegisterRequestMonitor(const MonitorRequestCallback& callback);
  // A handler that answers every request with `html` (text/html).
  static HandleRequestCallback RespondWithHtml(std::string html);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace net::test_server

#endif  // NET_TEST_EMBEDDED_TEST_SERVER_EMBEDDED_TEST_SERVER_H_
