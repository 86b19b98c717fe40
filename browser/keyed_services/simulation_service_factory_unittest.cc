// The profile's transaction scan service, bound over its interface as a
// wallet page binds it, scanning against a loopback scanning proxy.
#include "browser/keyed_services/simulation_service_factory.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "components/talvex_wallet/browser/simulation_service.h"
#include "components/talvex_wallet/common/features.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;

constexpr char kAccount[] = "0xd8da6bf26964af9d7eed9e03e53415d37aa96045";

// The request paths the server has seen. Serve() appends to them on the server's thread while the
// test body reads them on its own, so both take `lock`.
struct Proxy {
  std::mutex lock;
  std::vector<std::string> paths;
};

// Gives the same JSON for every request, whatever its path: no warnings and one native asset
// transfer.
std::unique_ptr<net::test_server::HttpResponse> Serve(Proxy* proxy,
                                                      const net::test_server::HttpRequest& request) {
  {
    // The inner scope frees the lock before the response is built.
    std::lock_guard<std::mutex> hold(proxy->lock);
    proxy->paths.push_back(request.GetURL().path());
  }
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/json");
  // The state changes are keyed by kAccount, the address the test sends from, and the list under
  // it has one entry.
  response->set_content(std::string(R"({"action":"NONE","warnings":[],"simulationResults":)"
                                    R"({"aggregated":{"error":null,"expectedStateChanges":{")") +
                        kAccount +
                        R"(":[{"humanReadableDiff":"Send 1 ETH","rawInfo":{"kind":)"
                        R"("NATIVE_ASSET_TRANSFER","data":{"amount":{"before":"1","after":"0"},)"
                        R"("counterparty":null,"asset":{"address":"0x0","decimals":18,)"
                        R"("price":null}}}}]}}}})");
  return response;
}

TEST(SimulationServiceFactoryTest, AWalletPageScansThroughTheProfilesService) {
  base::test::TaskEnvironment task_environment;
  base::test::ScopedFeatureList features;
  // Set before the profile and its services are made, so none of them starts with the feature off.
  features.InitAndEnableFeature(talvex_wallet::features::kZelkoWalletTransactionSimulationsFeature);
  Proxy proxy;
  net::test_server::EmbeddedTestServer server;
  // The handler keeps a raw pointer to `proxy`, which is declared before `server` and so outlives
  // it. Handlers must be registered before Start().
  server.RegisterRequestHandler(base::BindRepeating(&Serve, &proxy));
  ASSERT_TRUE(server.Start());
  EnsureZelkoKeyedServiceFactoriesBuilt();
  EnsureTalvexKeyedServiceFactoriesBuilt();
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();

  talvex_wallet::SimulationService* service = GetSimulationServiceForContext(profile.get());
  ASSERT_TRUE(service);
  // A private window reaches the same service.
  EXPECT_EQ(GetSimulationServiceForContext(profile->GetPrimaryOTRProfile(true)), service);
  // A host-only URL spec ends in a slash. Cutting the last character turns an ending of ":4000/"
  // into ":4000". The base must be set before the scan below is requested.
  const std::string base = server.base_url().spec();
  service->SetScanBaseUrlForTesting(base.substr(0, base.size() - 1));

  mojo::Remote<mojom::SimulationService> remote;
  BindSimulationServiceForContext(profile.get(), remote.BindNewPipeAndPassReceiver());
  TestFuture<bool> supported;
  remote->HasTransactionScanSupport("0x1", mojom::CoinType::kEth, supported.GetCallback());
  // Get() runs the message loop until the reply has crossed the pipe.
  EXPECT_TRUE(supported.Get());

  auto tx = mojom::TransactionInfo::New();
  tx->from_address = kAccount;
  tx->from_account_id = mojom::AccountId::New();
  tx->chain_id = "0x1";
  auto data = mojom::TxData::New();
  data->to = "0x6b175474e89094c44da98b954eedeac495271d0f";
  data->value = "0x1";
  tx->tx_data_union = mojom::TxDataUnion::NewEthTxData(std::move(data));
  TestFuture<mojom::BlowfishEVMSimulationResultsPtr, const std::string&, const std::string&> scan;
  remote->ScanEVMTransaction(std::move(tx), "en", scan.GetCallback());
  // The wait for the scan happens here; on a null result the third reply argument is printed as
  // the reason.
  ASSERT_TRUE(scan.Get<0>()) << scan.Get<2>();
  ASSERT_EQ(scan.Get<0>()->expected_state_changes.size(), 1u);
  EXPECT_EQ(scan.Get<0>()->expected_state_changes[0]->raw_info->kind,
            mojom::BlowfishEVMRawInfoKind::kNativeAssetTransfer);
  std::lock_guard<std::mutex> hold(proxy.lock);
  // Comparing the whole vector also checks the number of requests: the scan of chain "0x1" made
  // one, and the support query before it made none.
  EXPECT_EQ(proxy.paths, std::vector<std::string>{"/ethereum/v0/mainnet/scan/transactions"});
}

}  // namespace
}  // namespace zelko
