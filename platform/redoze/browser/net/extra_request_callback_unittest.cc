/*
 * Sends the same request through a wrapped test factory with the slot empty and then filled, and
 * compares the URLs that reach the inner factory. It then empties the slot and checks that
 * requests are unchanged again.
 */
#include "redoze/browser/net/extra_request_callback.h"

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/test/test_url_loader_factory.h"
#include "gtest/gtest.h"

namespace durezevi {
namespace {

// The interface needs a client, but the test judges by the URLs sent, so these callbacks do
// nothing.
class NullClient : public network::URLLoaderClient {
 public:
  void OnReceiveRedirect(const net::RedirectInfo&, network::mojom::URLResponseHeadPtr) override {}
  void OnReceiveResponse(network::mojom::URLResponseHeadPtr) override {}
  void OnReceiveData(std::string_view) override {}
  void OnComplete(const network::URLLoaderCompletionStatus&) override {}
};

TEST(ExtraRequestCallbackTest, TheBrowsersRequestsPassTheSlotWhenItIsFilled) {
  base::test::TaskEnvironment task_environment;
  network::TestURLLoaderFactory inner;
  std::vector<GURL> sent;
  inner.SetInterceptor(base::BindRepeating(
      [](std::vector<GURL>* sent, const network::ResourceRequest& request) {
        sent->push_back(request.url);
      },
      &sent));
  // Wrapped once, before the slot is filled: the second load shows that an existing factory picks
  // up a callback set later.
  scoped_refptr<network::SharedURLLoaderFactory> factory =
      WrapWithExtraRequestCallback(inner.GetSafeWeakWrapper());
  NullClient client;
  network::ResourceRequest request;
  request.url = GURL("https://service.test/a");

  // Empty slot: unchanged.
  EXPECT_FALSE(HasExtraRequestCallback());
  auto first = factory->CreateLoaderAndStart(request, net::MutableNetworkTrafficAnnotationTag(),
                                             &client);
  SetExtraRequestCallback(base::BindRepeating([](const network::ResourceRequest& in) {
    network::ResourceRequest out = in;
    out.url = GURL("https://rewritten.test/");
    return out;
  }));
  EXPECT_TRUE(HasExtraRequestCallback());
  auto second = factory->CreateLoaderAndStart(request, net::MutableNetworkTrafficAnnotationTag(),
                                              &client);
  // Called directly, without a factory, so nothing is added to `sent`; the two loads above account
  // for both entries expected at the end.
  EXPECT_EQ(GURL("https://rewritten.test/"), ApplyExtraRequestCallback(request).url);
  // The slot outlives the test, so a callback left in it would reach later tests in the process.
  SetExtraRequestCallback(ExtraRequestCallback());
  EXPECT_EQ(request.url, ApplyExtraRequestCallback(request).url);
  EXPECT_EQ((std::vector<GURL>{GURL("https://service.test/a"), GURL("https://rewritten.test/")}),
            sent);
}

}  // namespace
}  // namespace durezevi
