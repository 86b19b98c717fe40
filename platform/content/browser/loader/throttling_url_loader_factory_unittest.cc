/*
 * Drives the throttling factory end to end, with a SimpleURLLoader as the client and a
 * TestURLLoaderFactory as the network. The fixture puts a single throttle in front of a load and
 * tells it which step to hold. A test then lets the pending tasks run, checks what the client or
 * the network has seen so far, and resumes or cancels through the throttle to see how the load
 * ends.
 */
#include "content/browser/loader/throttling_url_loader_factory.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/test/test_url_loader_factory.h"

namespace content {
namespace {

// Holds the steps it is told to hold, and records what it saw.
class HoldingThrottle : public URLLoaderThrottle {
 public:
  // kNone equals neither step compared below, so a throttle made with it records both steps and
  // holds neither.
  enum Step { kNone, kStart, kResponse };
  explicit HoldingThrottle(Step hold) : hold_(hold) {}

  void WillStartRequest(network::ResourceRequest* request, bool* defer) override {
    seen.push_back("start " + request->url.spec());
    *defer = hold_ == kStart;
  }
  void WillProcessResponse(const GURL& url, network::mojom::URLResponseHead* head,
                           bool* defer) override {
    seen.push_back("response " + url.spec());
    *defer = hold_ == kResponse;
  }
  // Both are called from the test body once the load has come to rest at the held step, as a
  // throttle that decides later would do.
  void Resume() { delegate()->Resume(); }
  void Cancel(int error) { delegate()->CancelWithError(error, "test"); }

  std::vector<std::string> seen;

 private:
  const Step hold_;
};

class ThrottlingURLLoaderFactoryTest : public testing::Test {
 protected:
  // Starts a load of `url` with one throttle holding `hold`.
  void Load(const std::string& url, HoldingThrottle::Step hold) {
    auto throttle = std::make_unique<HoldingThrottle>(hold);
    // Taken before ownership moves away, so the pointer is good only while the throttle lives; the
    // tests use it while the load is held.
    throttle_ = throttle.get();
    auto throttles = std::make_shared<std::vector<std::unique_ptr<URLLoaderThrottle>>>();
    throttles->push_back(std::move(throttle));
    // The getter moves the throttles out of the shared vector, so the first load takes them and a
    // second load through the same factory would find none.
    factory_ = base::MakeRefCounted<ThrottlingURLLoaderFactory>(
        base::BindRepeating(
            [](std::shared_ptr<std::vector<std::unique_ptr<URLLoaderThrottle>>> made,
               const network::ResourceRequest&) { return std::move(*made); },
            throttles),
        network_.GetSafeWeakWrapper());
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = GURL(url);
    loader_ = network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    // 1024 is the largest body accepted, in bytes; the 4 bytes of "body" fit well within it.
    loader_->DownloadToString(factory_.get(), body_.GetCallback(), 1024);
  }

  // Declared first and so destroyed last, after the loader and factories that may depend on its
  // task runner.
  base::test::TaskEnvironment task_environment_;
  network::TestURLLoaderFactory network_;
  scoped_refptr<ThrottlingURLLoaderFactory> factory_;
  HoldingThrottle* throttle_ = nullptr;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  base::test::TestFuture<std::optional<std::string>> body_;
};

TEST_F(ThrottlingURLLoaderFactoryTest, AHeldResponseReachesTheClientOnlyOnceResumed) {
  network_.AddResponse("http://site.test/page", "body");
  Load("http://site.test/page", HoldingThrottle::kResponse);
  // With the queue drained, a body that is not ready is being held rather than merely still on its
  // way.
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(body_.IsReady());
  EXPECT_EQ((std::vector<std::string>{"start http://site.test/page",
                                      "response http://site.test/page"}),
            throttle_->seen);
  throttle_->Resume();
  EXPECT_EQ("body", body_.Get());
  EXPECT_EQ(net::OK, loader_->NetError());
}

TEST_F(ThrottlingURLLoaderFactoryTest, AHeldStartAsksTheNetworkNothingUntilResumed) {
  // No response is registered for this URL, so the request stays pending once it reaches the
  // network and NumPending counts it: 0 while held, 1 after.
  Load("http://site.test/late", HoldingThrottle::kStart);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0, network_.NumPending());
  throttle_->Resume();
  EXPECT_EQ(1, network_.NumPending());
}

TEST_F(ThrottlingURLLoaderFactoryTest, ACancelEndsTheLoadWithTheThrottlesError) {
  network_.AddResponse("http://bad.test/", "must not arrive");
  Load("http://bad.test/", HoldingThrottle::kResponse);
  base::RunLoop().RunUntilIdle();
  throttle_->Cancel(net::ERR_BLOCKED_BY_CLIENT);
  // Get waits for the load to complete, so the error is read only after it has been set.
  EXPECT_EQ(std::nullopt, body_.Get());
  EXPECT_EQ(net::ERR_BLOCKED_BY_CLIENT, loader_->NetError());
}

}  // namespace
}  // namespace content
