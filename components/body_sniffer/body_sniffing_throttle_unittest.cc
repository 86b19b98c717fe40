// The body-sniffing throttle in the browser's throttled loader, over the
// real network loader and a loopback server: its handlers read and rewrite
// the body the client gets, or end the load; without handlers the load is
// untouched; several throttles' sniffers stack in the throttles' order.
#include "components/body_sniffer/body_sniffing_throttle.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/browser/loader/throttling_url_loader_factory.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/url_response_head.h"

namespace body_sniffer {
namespace {

// Appends `mark` to the whole body, or cancels the load once it has read.
class MarkingHandler : public BodyHandler {
 public:
  MarkingHandler(std::string mark, bool cancel) : mark_(std::move(mark)), cancel_(cancel) {}
  bool OnRequest(network::ResourceRequest*) override { return true; }
  bool ShouldProcess(const GURL&, network::mojom::URLResponseHead*, bool* defer) override {
    *defer = true;
    return true;
  }
  Action OnBodyUpdated(std::string_view, bool is_complete) override {
    if (cancel_) return Action::kCancel;
    return is_complete ? Action::kComplete : Action::kContinue;
  }
  bool IsTransformer() const override { return !cancel_; }
  void Transform(std::string body, base::OnceCallback<void(std::string)> done) override {
    std::move(done).Run(body + mark_);
  }

 private:
  const std::string mark_;
  const bool cancel_;
};

class BodySniffingThrottleTest : public testing::Test {
 protected:
  BodySniffingThrottleTest() {
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content("<p>page</p>");
          return response;
        }));
    EXPECT_TRUE(server_.Start());
  }

  // Loads the page through throttles each holding the handlers of one
  // entry of `throttle_marks` ("!" cancels); the body the client got (none
  // on failure) and the load's error.
  std::pair<std::optional<std::string>, int> Load(
      std::vector<std::vector<std::string>> throttle_marks) {
    auto factory = base::MakeRefCounted<content::ThrottlingURLLoaderFactory>(
        base::BindRepeating(
            [](const std::vector<std::vector<std::string>>& marks,
               const network::ResourceRequest&) {
              std::vector<std::unique_ptr<content::URLLoaderThrottle>> throttles;
              for (const auto& handlers : marks) {
                auto throttle = std::make_unique<BodySniffingThrottle>(
                    base::SequencedTaskRunner::GetCurrentDefault());
                for (const std::string& mark : handlers) {
                  throttle->AddHandler(std::make_unique<MarkingHandler>(mark, mark == "!"));
                }
                throttles.push_back(std::move(throttle));
              }
              return throttles;
            },
            std::move(throttle_marks)),
        network::NetworkURLLoaderFactory::Create());
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = server_.GetURL("/");
    auto loader =
        network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    base::test::TestFuture<std::optional<std::string>> body;
    loader->DownloadToString(factory.get(), body.GetCallback(), 1024 * 1024);
    std::optional<std::string> result = body.Take();
    return {std::move(result), loader->NetError()};
  }

  base::test::TaskEnvironment task_environment_;
  net::test_server::EmbeddedTestServer server_;
};

TEST_F(BodySniffingThrottleTest, ItsHandlersDecideTheBodyTheClientGets) {
  const struct {
    const char* what;
    std::vector<std::vector<std::string>> throttles;
    std::optional<std::string> body;
    int error;
  } kCases[] = {
      {"no throttle", {}, "<p>page</p>", net::OK},
      {"a throttle without handlers", {{}}, "<p>page</p>", net::OK},
      {"one rewriting handler", {{"[a]"}}, "<p>page</p>[a]", net::OK},
      {"two handlers, in their order", {{"[a]", "[b]"}}, "<p>page</p>[a][b]", net::OK},
      // The later throttle's sniffer is outermost: it rewrites last.
      {"two throttles", {{"[a]"}, {"[b]"}}, "<p>page</p>[a][b]", net::OK},
      {"a cancelling handler", {{"!"}}, std::nullopt, net::ERR_ABORTED},
  };
  for (const auto& c : kCases) {
    auto [body, error] = Load(c.throttles);
    EXPECT_EQ(c.error, error) << c.what;
    EXPECT_EQ(c.body, body) << c.what;
  }
}

}  // namespace
}  // namespace body_sniffer
