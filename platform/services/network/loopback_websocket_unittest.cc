/*
 * Runs the frame codec on its own, then the loopback WebSocket against a real server on this
 * machine. A Recorder plays both client roles and stores each outcome, and its Wait() runs the
 * main sequence until the next one arrives; a HeaderEditor stands in for the header client. Each
 * socket test creates its TaskEnvironment first, since a handshake takes the current task runner
 * when it is built.
 */
#include "services/network/loopback_websocket.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "services/network/test/loopback_websocket_server.h"
#include "services/network/websocket_frame.h"

namespace network {
namespace {

// Every stored event but the opening notice also ends the current Wait(). The optionals tell an
// event that did not happen from one that carried a zero.
class Recorder : public mojom::WebSocketHandshakeClient, public mojom::WebSocketClient {
 public:
  void OnOpeningHandshakeStarted(const mojom::WebSocketHandshakeRequest& request) override {
    started = request;
  }
  void OnFailure(const std::string& message, int net_error, int response_code) override {
    failure = net_error;
    failure_status = response_code;
    Quit();
  }
  void OnConnectionEstablished(std::unique_ptr<WebSocketConnection> socket,
                               const mojom::WebSocketHandshakeResponse& response) override {
    connection = std::move(socket);
    status = response.status_code;
    // Set inside the callback, before any task of the reader can run, so no message has to be
    // held.
    connection->SetClient(this);
    Quit();
  }
  void OnMessage(mojom::WebSocketMessageType type, std::string_view data) override {
    messages.emplace_back(data);
    Quit();
  }
  void OnDropChannel(bool was_clean, uint16_t code, const std::string&) override {
    // An unclean drop is stored as -1, so comparing with a close code also proves that the close
    // was clean.
    dropped = was_clean ? code : -1;
    Quit();
  }

  // Returns after one event. Events come as tasks of this sequence, so one that is due before the
  // call is still pending and is not lost, as long as nothing else ran the loop in between.
  void Wait() {
    base::RunLoop loop;
    quit_ = loop.QuitClosure();
    loop.Run();
  }

  std::optional<mojom::WebSocketHandshakeRequest> started;
  std::optional<int> failure;
  int failure_status = 0;
  int status = 0;
  std::unique_ptr<WebSocketConnection> connection;
  std::vector<std::string> messages;
  std::optional<int> dropped;

 private:
  void Quit() {
    // Running the closure empties it, so a second event in the same loop, or one outside Wait(),
    // such as under RunUntilIdle(), is stored without quitting anything.
    if (quit_) {
      std::move(quit_).Run();
    }
  }
  base::OnceClosure quit_;
};

// Answers both questions from inside the call, so the handshake goes on while its own call to this
// object is still on the stack. A before_result other than net::OK refuses the request.
class HeaderEditor : public mojom::TrustedHeaderClient {
 public:
  void OnBeforeSendHeaders(const net::HttpRequestHeaders& headers,
                           OnBeforeSendHeadersCallback callback) override {
    net::HttpRequestHeaders edited = headers;
    edited.SetHeader("X-Edited", "yes");
    std::move(callback).Run(before_result, edited);
  }
  void OnHeadersReceived(const std::string& headers, const std::string& remote_endpoint,
                         OnHeadersReceivedCallback callback) override {
    seen_response = headers;
    endpoint = remote_endpoint;
    std::move(callback).Run(net::OK, std::nullopt, std::nullopt);
  }
  int before_result = net::OK;
  std::string seen_response;
  std::string endpoint;
};

TEST(WebSocketFrameTest, RoundTripsAndRefusals) {
  // The sizes sit at the edges of the length encodings: 125 is the last that fits the 7-bit field,
  // 126 to 65535 take a 16-bit length, and 65536 is the first to need 64 bits.
  for (size_t size : {0u, 5u, 125u, 126u, 65535u, 65536u}) {
    for (bool mask : {false, true}) {
      std::string buffer = websocket::EncodeFrame(websocket::kBinary, std::string(size, 'x'), mask);
      // One byte short must ask for more and not fail, whether the missing byte belongs to the
      // payload or, for an empty unmasked frame, to the header.
      std::string partial = buffer.substr(0, buffer.size() - 1);
      websocket::Frame frame;
      EXPECT_EQ(websocket::ParseFrame(partial, &frame), websocket::ParseResult::kNeedMore);
      ASSERT_EQ(websocket::ParseFrame(buffer, &frame), websocket::ParseResult::kFrame);
      EXPECT_EQ(frame.payload, std::string(size, 'x'));
      EXPECT_EQ(frame.masked, mask);
      // A parsed frame is taken out of the buffer; the reader loop relies on this to move on to
      // the next one.
      EXPECT_TRUE(buffer.empty());
    }
  }
  // Reserved bits, an unknown opcode, a long control frame.
  for (std::string bad : {std::string("\xc1\x00", 2), std::string("\x83\x00", 2),
                          std::string("\x89\x7e\x00\x80", 4)}) {
    websocket::Frame frame;
    // The long control frame announces 0x0080 = 128 bytes, over the limit of 125, and is refused
    // from its header alone, with no payload present.
    EXPECT_EQ(websocket::ParseFrame(bad, &frame), websocket::ParseResult::kError);
  }
  // The example of RFC 6455 section 1.3.
  EXPECT_EQ(websocket::ComputeAccept("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(LoopbackWebSocketTest, HandshakeHeadersAndEcho) {
  base::test::TaskEnvironment env;
  test::LoopbackWebSocketServer server;
  ASSERT_TRUE(server.Start());
  Recorder recorder;
  HeaderEditor editor;
  auto handshake = CreateLoopbackWebSocket(server.GetURL("/echo"), {{"User-Agent", "Tester/1"}},
                                           &recorder, nullptr, &editor);
  recorder.Wait();
  // Wait() also returns on a failure, so the error code is printed when there is no connection.
  ASSERT_TRUE(recorder.connection) << recorder.failure.value_or(0);
  EXPECT_EQ(recorder.status, 101);
  ASSERT_TRUE(recorder.started);
  // The opening notice comes after the header client's answer, so it shows the edited headers.
  EXPECT_EQ(recorder.started->headers.GetHeader("X-Edited"), "yes");
  EXPECT_EQ(editor.seen_response.substr(0, 12), "HTTP/1.1 101");
  EXPECT_EQ(editor.endpoint.substr(0, 10), "127.0.0.1:");
  ASSERT_EQ(server.handshakes().size(), 1u);
  EXPECT_EQ(server.handshakes()[0].at("user-agent"), "Tester/1");
  EXPECT_EQ(server.handshakes()[0].at("x-edited"), "yes");

  recorder.connection->SendMessage(mojom::WebSocketMessageType::kText, "hello");
  recorder.Wait();
  // 70000 bytes need the 64-bit length form and exceed the reader's 16 KiB chunk, so the echo is
  // put together from several receives.
  const std::string big(70000, 'b');
  recorder.connection->SendMessage(mojom::WebSocketMessageType::kBinary, big);
  recorder.Wait();
  EXPECT_EQ(recorder.messages, (std::vector<std::string>{"hello", big}));

  recorder.connection->StartClosingHandshake(1000, "bye");
  recorder.Wait();
  EXPECT_EQ(recorder.dropped, 1000);
}

TEST(LoopbackWebSocketTest, Failures) {
  base::test::TaskEnvironment env;
  test::LoopbackWebSocketServer server;
  ASSERT_TRUE(server.Start());
  // Only the refused request gets as far as a response, so it alone reports an HTTP status. The
  // other three fail before a socket is opened.
  struct {
    GURL url;
    int before_result;
    int expected;
    int status;
  } cases[] = {
      {server.GetURL("/refuse"), net::OK, net::ERR_INVALID_RESPONSE, 403},
      {GURL("ws://192.0.2.1/"), net::OK, net::ERR_NETWORK_ACCESS_DENIED, 0},
      {GURL("wss://127.0.0.1/"), net::OK, net::ERR_NOT_IMPLEMENTED, 0},
      {server.GetURL("/blocked"), net::ERR_BLOCKED_BY_CLIENT, net::ERR_BLOCKED_BY_CLIENT, 0},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    HeaderEditor editor;
    editor.before_result = c.before_result;
    // Declared after the recorder and the editor, so the handle, which keeps plain pointers to
    // them, is destroyed first.
    auto handshake = CreateLoopbackWebSocket(c.url, {}, &recorder, nullptr, &editor);
    recorder.Wait();
    EXPECT_EQ(recorder.failure, c.expected) << c.url;
    EXPECT_EQ(recorder.failure_status, c.status) << c.url;
    EXPECT_FALSE(recorder.connection);
  }
  // A closed port.
  const GURL closed("ws://127.0.0.1:1/");
  Recorder recorder;
  auto handshake = CreateLoopbackWebSocket(closed, {}, &recorder, nullptr, nullptr);
  recorder.Wait();
  EXPECT_EQ(recorder.failure, net::ERR_CONNECTION_REFUSED);
}

// A name the host-resolver rules map to a loopback address is reached
// there, its Host header still the name; a name mapped anywhere else, or
// not mapped, is refused before anything is sent.
TEST(LoopbackWebSocketTest, NamesResolveThroughTheHostResolverRules) {
  base::test::TaskEnvironment env;
  test::LoopbackWebSocketServer server;
  ASSERT_TRUE(server.Start());
  // The server's port is put into each URL, so a name wrongly let through to this machine would
  // reach the server and show up in its handshake count.
  const std::string port = std::to_string(server.GetURL("/echo").EffectiveIntPort());
  const HostResolverMap rules = {{"chat.test", "127.0.0.1"}, {"away.test", "192.0.2.1"}};
  struct {
    const char* host;
    std::optional<int> failure;
  } cases[] = {
      {"chat.test", std::nullopt},
      {"away.test", net::ERR_NETWORK_ACCESS_DENIED},
      {"other.test", net::ERR_NETWORK_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    Recorder recorder;
    const GURL url(std::string("ws://") + c.host + ":" + port + "/echo");
    WebSocketFactory factory = LoopbackWebSocketFactory(rules);
    auto handshake = std::move(factory).Run(url, {}, &recorder, nullptr, nullptr);
    recorder.Wait();
    EXPECT_EQ(recorder.failure, c.failure);
    EXPECT_EQ(!!recorder.connection, !c.failure);
  }
  // One handshake for three attempts: the two refused names never reached the server.
  ASSERT_EQ(server.handshakes().size(), 1u);
  EXPECT_EQ(server.handshakes()[0].at("host"), "chat.test:" + port);
}

TEST(LoopbackWebSocketTest, DestroyingTheHandleCancelsQuietly) {
  base::test::TaskEnvironment env;
  test::LoopbackWebSocketServer server;
  ASSERT_TRUE(server.Start());
  Recorder recorder;
  auto handshake = CreateLoopbackWebSocket(server.GetURL("/echo"), {}, &recorder, nullptr, nullptr);
  // Start is still only a posted task here. It is bound to a weak pointer, so running the loop
  // afterwards must not produce a single event.
  handshake.reset();
  env.RunUntilIdle();
  EXPECT_FALSE(recorder.started);
  EXPECT_FALSE(recorder.failure);
  EXPECT_FALSE(recorder.connection);
}

// A peer that floods its client: the connection reads only a bounded way
// ahead of what reached the client (while the client's sequence is busy,
// the peer's writes wait on the socket), reads nothing more while the
// client paused it, and takes the rest once it resumes.
TEST(LoopbackWebSocketTest, AFloodingPeerWaitsWhileItsClientIsBusyOrPaused) {
  base::test::TaskEnvironment env;
  test::LoopbackWebSocketServer server;
  ASSERT_TRUE(server.Start());
  Recorder recorder;
  auto handshake = CreateLoopbackWebSocket(server.GetURL("/flood"), {}, &recorder, nullptr, nullptr);
  recorder.Wait();
  ASSERT_TRUE(recorder.connection) << recorder.failure.value_or(0);
  // What the socket's buffers on both sides may hold, beyond the
  // connection's own read-ahead and the message it is reading.
  constexpr size_t kSocketBuffers = 24u << 20;
  // The most the server can have sent while nothing is delivered: the read-ahead, one message that
  // may be under way when it fills up, and the socket buffers.
  constexpr size_t kBound = kMaxLoopbackReadAhead + test::LoopbackWebSocketServer::kFloodMessageSize +
                            kSocketBuffers;

  // 1. The client's sequence is busy: no task of it runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_LT(server.flooded_bytes(), kBound);

  // 2. Paused: what was read arrives, then nothing but a message under way.
  recorder.connection->SetReading(WebSocketConnection::Reading::kPaused);
  // Delivers what was posted before the pause. The byte count falls and wakes the reader, but
  // paused_ keeps it from receiving.
  env.RunUntilIdle();
  const size_t paused_at = recorder.messages.size();
  EXPECT_GT(paused_at, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  env.RunUntilIdle();
  // The one extra message allows for a receive that had already begun when the pause was set.
  EXPECT_LE(recorder.messages.size(), paused_at + 1);

  // 3. Flowing again: the flood goes on, past what any buffer holds.
  recorder.connection->SetReading(WebSocketConnection::Reading::kFlowing);
  // Enough messages to make up kBound on top of those already delivered, so buffered data alone
  // cannot satisfy the loop and the peer must have gone on sending.
  const size_t wanted = kBound / test::LoopbackWebSocketServer::kFloodMessageSize + paused_at;
  // A drop ends the loop too, so a lost connection fails the check below instead of waiting for
  // messages that will not come.
  while (recorder.messages.size() < wanted && !recorder.dropped) {
    recorder.Wait();
  }
  EXPECT_GE(recorder.messages.size(), wanted);
  EXPECT_EQ(recorder.messages.back(),
            std::string(test::LoopbackWebSocketServer::kFloodMessageSize, 'f'));
  // Ends the flood: the destructor shuts the socket down and joins the reader.
  recorder.connection.reset();
}

}  // namespace
}  // namespace network
