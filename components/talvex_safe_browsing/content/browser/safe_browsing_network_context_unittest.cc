#include "components/talvex_safe_browsing/content/browser/safe_browsing_network_context.h"

#include <memory>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/test/test_url_loader_factory.h"

namespace talvex_safe_browsing {
namespace {

// Whatever a caller asks for, the context sends no credentials: nothing is
// sent back, nothing is kept.
TEST(SafeBrowsingNetworkContextTest, RequestsGoOutWithoutCredentialsOrCookies) {
  base::test::TaskEnvironment task_environment;
  network::TestURLLoaderFactory network;
  std::optional<network::ResourceRequest> seen;
  network.SetInterceptor(
      base::BindRepeating([](std::optional<network::ResourceRequest>* seen,
                             const network::ResourceRequest& request) { *seen = request; },
                          &seen));
  SafeBrowsingNetworkContext context(network.GetSafeWeakWrapper());
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = GURL("https://lookup.test/");
  request->credentials_mode = network::mojom::CredentialsMode::kInclude;
  request->headers.SetHeader("Cookie", "session=1");
  auto loader = network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  loader->DownloadHeadersOnly(context.GetURLLoaderFactory().get(),
                              base::BindOnce([](scoped_refptr<net::HttpResponseHeaders>) {}));
  ASSERT_TRUE(seen);
  EXPECT_EQ(network::mojom::CredentialsMode::kOmit, seen->credentials_mode);
  EXPECT_FALSE(seen->headers.HasHeader("Cookie"));
}

}  // namespace
}  // namespace talvex_safe_browsing
