#include "net/test/embedded_test_server/embedded_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "net/test/embedded_test_server/http_response.h"
#include "gtest/gtest.h"

namespace net::test_server {
namespace {

std::atomic<bool> g_in_handler{false};
std::atomic<bool> g_release_handler{false};
std::atomic<bool> g_warned{false};

bool CatchTheWarning(logging::LogSeverity, const char*, int, const std::string& message) {
  if (message.find("EmbeddedTestServer destroyed while 1 request(s) are in its handlers") ==
      std::string::npos) {
    return false;
  }
  g_warned = true;
  g_release_handler = true;
  return true;
}

// Waits up to ten seconds for `flag`.
bool WaitFor(const std::atomic<bool>& flag) {
  for (int i = 0; i < 10000 && !flag; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return flag;
}

// Sends one GET to 127.0.0.1:`port` and reads until the server closes (or
// five seconds pass).
void RequestOnce(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    const std::string request = "GET /slow HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      while (read(fd, buffer, sizeof(buffer)) > 0) {
      }
    }
  }
  close(fd);
}

// The fault this catches: an owner whose members the handlers read lets the
// server outlive them. Destroying a server while a request is in a handler
// says so, and the destruction still waits for that handler to end.
TEST(EmbeddedTestServerTest, DestructionWithARequestInAHandlerIsReported) {
#if !DCHECK_IS_ON()
  GTEST_SKIP() << "the warning is a debug-build check";
#endif
  g_in_handler = false;
  g_release_handler = false;
  g_warned = false;
  std::atomic<bool> handler_returned{false};
  auto server = std::make_unique<EmbeddedTestServer>();
  server->RegisterRequestHandler(base::BindRepeating(
      [](std::atomic<bool>* returned, const HttpRequest&) -> std::unique_ptr<HttpResponse> {
        g_in_handler = true;
        WaitFor(g_release_handler);
        *returned = true;
        return std::make_unique<BasicHttpResponse>();
      },
      &handler_returned));
  ASSERT_TRUE(server->Start());
  std::thread client(RequestOnce, server->port());
  ASSERT_TRUE(WaitFor(g_in_handler));

  const logging::LogMessageHandler previous = logging::GetLogMessageHandler();
  logging::SetLogMessageHandler(&CatchTheWarning);
  server.reset();
  logging::SetLogMessageHandler(previous);
  g_release_handler = true;
  client.join();

  EXPECT_TRUE(g_warned);
  EXPECT_TRUE(handler_returned) << "the server's threads ended before the handler did";
}

// A server shut down first, or idle when destroyed, says nothing.
TEST(EmbeddedTestServerTest, AnIdleOrShutDownServerIsDestroyedQuietly) {
  g_warned = false;
  const logging::LogMessageHandler previous = logging::GetLogMessageHandler();
  logging::SetLogMessageHandler(&CatchTheWarning);
  {
    EmbeddedTestServer idle;
    idle.RegisterRequestHandler(base::BindRepeating(
        [](const HttpRequest&) -> std::unique_ptr<HttpResponse> {
          return std::make_unique<BasicHttpResponse>();
        }));
    ASSERT_TRUE(idle.Start());
    RequestOnce(idle.port());
  }
  {
    EmbeddedTestServer shut_down;
    ASSERT_TRUE(shut_down.Start());
    EXPECT_TRUE(shut_down.ShutdownAndWaitUntilComplete());
  }
  logging::SetLogMessageHandler(previous);
  EXPECT_FALSE(g_warned);
}

// Sends `request` to 127.0.0.1:`port` and returns what the server wrote
// until it closed (or five seconds passed).
std::string Exchange(uint16_t port, const std::string& request) {
  std::string answer;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return answer;
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof(buffer))) > 0;) answer.append(buffer, n);
  }
  close(fd);
  return answer;
}

// A body goes out as the handler wrote it, whatever the client accepts:
// the HTTP library would otherwise compress a script with Brotli at its
// slowest quality, which held pages of large libraries for seconds. Ranges
// of it are still served.
TEST(EmbeddedTestServerTest, ABodyIsSentAsTheHandlerWroteIt) {
  const std::string script = "const answer = 42; // " + std::string(3000, 'x') + "\n";
  EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const std::string* script, const HttpRequest& request) -> std::unique_ptr<HttpResponse> {
        auto response = std::make_unique<BasicHttpResponse>();
        response->set_content_type("text/javascript; charset=utf-8");
        response->set_content(request.relative_url == "/empty" ? std::string() : *script);
        return response;
      },
      &script));
  ASSERT_TRUE(server.Start());
  const struct {
    const char* path;
    const char* extra_headers;
    const char* range;  // the Content-Range a range asks for
    std::string body;
  } kCases[] = {
      {"/script", "Accept-Encoding: gzip, deflate, br, zstd\r\n", nullptr, script},
      {"/script", "", nullptr, script},
      {"/script", "Accept-Encoding: br\r\nRange: bytes=6-11\r\n", "bytes 6-11/3023", "answer"},
      {"/empty", "Accept-Encoding: gzip, br\r\n", nullptr, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.extra_headers);
    const std::string answer =
        Exchange(server.port(), std::string("GET ") + c.path +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                                    c.extra_headers + "\r\n");
    const size_t end_of_head = answer.find("\r\n\r\n");
    ASSERT_NE(end_of_head, std::string::npos) << answer;
    const std::string head = answer.substr(0, end_of_head);
    EXPECT_EQ(head.rfind("HTTP/1.1 20", 0), 0u) << head;
    if (c.range) {
      EXPECT_NE(head.find(std::string("Content-Range: ") + c.range), std::string::npos) << head;
    }
    EXPECT_EQ(head.find("Content-Encoding"), std::string::npos) << head;
    EXPECT_NE(head.find("Content-Length: " + std::to_string(c.body.size())), std::string::npos)
        << head;
    EXPECT_EQ(answer.substr(end_of_head + 4), c.body);
  }
}

}  // namespace
}  // namespace net::test_server
