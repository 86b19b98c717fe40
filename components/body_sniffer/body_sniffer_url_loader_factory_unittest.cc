#include "components/body_sniffer/body_sniffer_url_loader_factory.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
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

struct Seen {
  size_t largest_buffer = 0;
  int calls = 0;
};

// Reads every body and never decides; cancels when `cancel_at` bytes are in.
class GreedyHandler : public BodyHandler {
 public:
  GreedyHandler(Seen* seen, size_t cap, size_t cancel_at)
      : seen_(seen), cap_(cap), cancel_at_(cancel_at) {}
  bool OnRequest(network::ResourceRequest*) override { return true; }
  bool ShouldProcess(const GURL&, network::mojom::URLResponseHead*, bool* defer) override {
    *defer = true;
    return true;
  }
  Action OnBodyUpdated(std::string_view body, bool) override {
    ++seen_->calls;
    seen_->largest_buffer = std::max(seen_->largest_buffer, body.size());
    return body.size() >= cancel_at_ ? Action::kCancel : Action::kContinue;
  }
  size_t MaxBytesToSniff() const override { return cap_; }

 private:
  Seen* seen_;
  size_t cap_;
  size_t cancel_at_;
};

class BodySnifferTest : public testing::Test {
 protected:
  BodySnifferTest() {
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content(std::string(3 * 1024 * 1024, 'b'));
          return response;
        }));
    EXPECT_TRUE(server_.Start());
  }

  // The body the consumer got (none on failure) and the load's error.
  std::pair<std::optional<std::string>, int> Load(size_t cap, size_t cancel_at, Seen* seen) {
    auto factory = base::MakeRefCounted<BodySnifferURLLoaderFactory>(
        base::BindRepeating(
            [](Seen* seen, size_t cap, size_t cancel_at, const network::ResourceRequest&) {
              std::vector<std::unique_ptr<BodyHandler>> handlers;
              handlers.push_back(std::make_unique<GreedyHandler>(seen, cap, cancel_at));
              return handlers;
            },
            seen, cap, cancel_at),
        network::NetworkURLLoaderFactory::Create());
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = server_.GetURL("/");
    auto loader = network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    base::test::TestFuture<std::optional<std::string>> body;
    loader->DownloadToString(factory.get(), body.GetCallback(), 8 * 1024 * 1024);
    std::optional<std::string> result = body.Take();
    return {std::move(result), loader->NetError()};
  }

  base::test::TaskEnvironment task_environment_;
  net::test_server::EmbeddedTestServer server_;
};

TEST_F(BodySnifferTest, AHandlerThatNeverDecidesStopsAtItsCapAndThePageGetsEverything) {
  Seen seen;
  auto [body, error] = Load(/*cap=*/196608, /*cancel_at=*/SIZE_MAX, &seen);
  EXPECT_EQ(net::OK, error);
  ASSERT_TRUE(body);
  EXPECT_EQ(3u * 1024 * 1024, body->size());
  // Asked in read steps, and never with more than its cap plus one step.
  EXPECT_GE(seen.calls, 1);
  EXPECT_LE(seen.largest_buffer, 196608 + BodySnifferURLLoaderFactory::kReadSize);
}

TEST_F(BodySnifferTest, ACancelEndsTheLoadWithAborted) {
  Seen seen;
  auto [body, error] = Load(/*cap=*/1024 * 1024, /*cancel_at=*/1, &seen);
  EXPECT_EQ(net::ERR_ABORTED, error);
  EXPECT_FALSE(body);
  EXPECT_EQ(1, seen.calls);
}

}  // namespace
}  // namespace body_sniffer
