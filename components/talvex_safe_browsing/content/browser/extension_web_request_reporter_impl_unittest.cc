/*
 * Drives the reporter as a renderer would, over a real message pipe, and then fills the telemetry
 * store directly. The first test binds one end of a pipe for a process of a test profile, sends
 * reports through the other end and reads the profile's telemetry after each. Its counts run on
 * from case to case, and the clone steps build on what the table left behind. The second test goes
 * one past each limit of the store and accounts for the calls as kept or dropped.
 */
#include "components/talvex_safe_browsing/content/browser/extension_web_request_reporter_impl.h"

#include <memory>
#include <string>
#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "components/talvex_safe_browsing/content/browser/renderer_safe_browsing_binder.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace talvex_safe_browsing {
namespace {

// What a renderer may claim of an extension's requests: only reports for
// an extension its profile has enabled, with a URL of the reported kind and
// of bounded length, are kept; the rest are refused without an answer.
TEST(ExtensionWebRequestReporterImplTest, OnlyWellFormedReportsOfEnabledExtensionsAreKept) {
  // Has to exist before the pipe is bound and outlive the run loops, since messages are delivered
  // as tasks on this thread.
  base::test::TaskEnvironment task_environment;
  // A host without a renderer behind it: the reports come from the test.
  content::RenderProcessHost::RegisterRendererFactory(base::BindRepeating(
      [](int, const base::CommandLine&, mojo::PendingReceiver<content::mojom::Renderer>)
          -> std::unique_ptr<content::RenderProcessHost::InProcessRenderer> { return nullptr; }));
  content::TestBrowserContext context;
  std::unique_ptr<content::RenderProcessHost> process =
      content::RenderProcessHost::Create(&context, 41);
  ASSERT_TRUE(process);
  const std::string enabled(32, 'k');
  mojo::MessagePipe pipe;
  // Creates the profile's reporter straight away, before a report is sent, so the telemetry is
  // non-null from the first case on. The callback counts a single identifier as enabled.
  BindExtensionWebRequestReporter(
      process->GetID(),
      base::BindRepeating([](const std::string& enabled, content::BrowserContext*,
                             const std::string& id) { return id == enabled; },
                          enabled),
      std::move(pipe.handle1));
  mojo::Remote<mojom::ExtensionWebRequestReporter> renderer(
      mojo::PendingRemote<mojom::ExtensionWebRequestReporter>(std::move(pipe.handle0), 0));
  using Protocol = mojom::WebRequestProtocolType;
  using Initiator = mojom::WebRequestContactInitiatorType;
  const struct {
    const char* name;
    std::string extension_id;
    std::string url;
    Protocol protocol;
    bool kept;
  } kCases[] = {
      {"an enabled extension's request", enabled, "https://a.test/x", Protocol::kHttpHttps, true},
      {"its WebSocket", enabled, "wss://a.test/socket", Protocol::kWebSocket, true},
      {"an extension not enabled", std::string(32, 'c'), "https://a.test/x", Protocol::kHttpHttps,
       false},
      {"not an identifier", "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK", "https://a.test/x",
       Protocol::kHttpHttps, false},
      {"an identifier too long", enabled + "k", "https://a.test/x", Protocol::kHttpHttps, false},
      {"an empty identifier", "", "https://a.test/x", Protocol::kHttpHttps, false},
      {"a script URL", enabled, "javascript:alert(1)", Protocol::kHttpHttps, false},
      {"an invalid URL", enabled, "https://", Protocol::kHttpHttps, false},
      {"a WebSocket said to be http", enabled, "ws://a.test/", Protocol::kHttpHttps, false},
      {"http said to be a WebSocket", enabled, "https://a.test/x", Protocol::kWebSocket, false},
      {"a URL past the bound", enabled,
       "https://a.test/" + std::string(ExtensionWebRequestReporterImpl::kMaxUrlLength, 'a'),
       Protocol::kHttpHttps, false},
  };
  size_t kept = 0;
  size_t refused = 0;
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    renderer->SendWebRequestData(test.extension_id, GURL(test.url), test.protocol,
                                 Initiator::kExtension);
    // A report gets no reply to wait for, so the loop runs until the message has been handled;
    // without this the counts would be read too early.
    base::RunLoop().RunUntilIdle();
    test.kept ? ++kept : ++refused;
    const ExtensionWebRequestTelemetry* telemetry = GetExtensionWebRequestTelemetry(&context);
    ASSERT_TRUE(telemetry);
    EXPECT_EQ(kept, telemetry->kept());
    EXPECT_EQ(refused, telemetry->refused());
  }
  // A clone reports into the same profile; a repeat counts on its signal.
  mojo::Remote<mojom::ExtensionWebRequestReporter> clone;
  // The new pipe's receiving end travels over the existing one. Calls on `clone` may be made at
  // once, as they queue in the pipe until the other side is bound.
  renderer->Clone(clone.BindNewPipeAndPassReceiver());
  clone->SendWebRequestData(enabled, GURL("https://a.test/x"), Protocol::kHttpHttps,
                            Initiator::kContentScript);
  clone->SendWebRequestData(enabled, GURL("https://a.test/x"), Protocol::kHttpHttps,
                            Initiator::kExtension);
  base::RunLoop().RunUntilIdle();
  const ExtensionWebRequestTelemetry* telemetry = GetExtensionWebRequestTelemetry(&context);
  const std::vector<ExtensionWebRequestTelemetry::Signal> signals = telemetry->SignalsFor(enabled);
  // Four kept reports give three signals: the extension's https request, seen in the table and
  // repeated through the clone for a count of 2; the WebSocket; and the same https URL from a
  // content script, which is a signal of its own.
  ASSERT_EQ(3u, signals.size());
  EXPECT_EQ(2, signals[0].count);
  EXPECT_EQ(ExtensionRequestInitiator::kExtension, signals[0].initiator);
  EXPECT_EQ(ExtensionRequestProtocol::kWebSocket, signals[1].protocol);
  EXPECT_EQ(ExtensionRequestInitiator::kContentScript, signals[2].initiator);
  EXPECT_TRUE(telemetry->SignalsFor(std::string(32, 'c')).empty());

  // The process goes while its context still exists. The factory is registered statically and
  // would carry over into later tests, so it is cleared last.
  process.reset();
  content::RenderProcessHost::RegisterRendererFactory({});
}

// The store stays bounded however much a renderer reports.
TEST(ExtensionWebRequestTelemetryTest, ExtensionsAndUrlsPastTheBoundsAreDropped) {
  ExtensionWebRequestTelemetry telemetry;
  // Both loops use <= to go one past the limit: 65 extensions with 101 URLs each, 6,565 calls.
  for (size_t e = 0; e <= ExtensionWebRequestTelemetry::kMaxExtensions; ++e) {
    const std::string id = "extension" + std::to_string(e);
    for (size_t u = 0; u <= ExtensionWebRequestTelemetry::kMaxUrlsPerExtension; ++u) {
      telemetry.Record(id, GURL("https://a.test/" + std::to_string(u)),
                       ExtensionRequestProtocol::kHttpHttps, ExtensionRequestInitiator::kExtension);
    }
  }
  // Of those calls, 64 * 100 = 6,400 are kept. The other 165 are dropped: one for each of the 64
  // kept extensions, and all 101 of the last.
  EXPECT_EQ(ExtensionWebRequestTelemetry::kMaxExtensions, telemetry.extension_count());
  EXPECT_EQ(ExtensionWebRequestTelemetry::kMaxUrlsPerExtension,
            telemetry.SignalsFor("extension0").size());
  EXPECT_EQ(ExtensionWebRequestTelemetry::kMaxExtensions *
                ExtensionWebRequestTelemetry::kMaxUrlsPerExtension,
            telemetry.kept());
  // One URL too many for each kept extension, and the whole last one.
  EXPECT_EQ(ExtensionWebRequestTelemetry::kMaxExtensions +
                ExtensionWebRequestTelemetry::kMaxUrlsPerExtension + 1,
            telemetry.dropped());
  // An extension already kept still counts on its signals.
  telemetry.Record("extension0", GURL("https://a.test/0"), ExtensionRequestProtocol::kHttpHttps,
                   ExtensionRequestInitiator::kExtension);
  // URL 0 was recorded first, so it sits at index 0, and its count goes from 1 to 2 although the
  // store is full.
  EXPECT_EQ(2, telemetry.SignalsFor("extension0")[0].count);
}

}  // namespace
}  // namespace talvex_safe_browsing
