/*
 * Tests the JSON-RPC service as a profile hands it out, both by direct pointer and over a mojo
 * pipe as a wallet page would use it. A local HTTP server plays the blockchain node, so adding a
 * network runs the real request path without outside traffic. Replies arrive asynchronously; each
 * future's Get runs the message loop until its reply is there, and this orders the steps.
 */
#include "browser/keyed_services/json_rpc_service_factory.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/keyed_services/profile_services_test.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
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

// Gives the same answer to whatever is asked. The result 0x4d2 (1234) equals the chain_id that the
// add-network test submits, so the node and the request agree on the chain.
std::unique_ptr<net::test_server::HttpResponse> AnswerChainId(
    const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/json");
  response->set_content(R"({"jsonrpc":"2.0","id":1,"result":"0x4d2"})");
  return response;
}

using JsonRpcServiceFactoryTest = ProfileServicesTest;

TEST_F(JsonRpcServiceFactoryTest, RegularAndPrivateWindowsShareOneService) {
  talvex_wallet::JsonRpcService* regular = GetJsonRpcServiceForContext(profile_.get());
  ASSERT_TRUE(regular);
  // The true argument creates the private profile if there is none yet. Equal pointers show that
  // the redirect led back to the existing service and no second one was built.
  EXPECT_EQ(GetJsonRpcServiceForContext(profile_->GetPrimaryOTRProfile(true)), regular);
}

// The profile's service is the product level: it owns the NFT data client
// and answers the NFT queries itself, where the core level would answer
// with its own marker.
TEST_F(JsonRpcServiceFactoryTest, TheProfilesServiceIsTheProductLevel) {
  talvex_wallet::JsonRpcService* service = GetJsonRpcServiceForContext(profile_.get());
  ASSERT_TRUE(service);
  EXPECT_TRUE(service->simple_hash_client());
  mojo::Remote<mojom::JsonRpcService> remote;
  BindJsonRpcServiceForContext(profile_.get(), remote.BindNewPipeAndPassReceiver());
  base::test::TestFuture<std::vector<mojom::NftMetadataPtr>, const std::string&> metadata;
  // The empty list of requested NFTs is deliberate: it draws the invalid-parameters error without
  // any network traffic to wait for, and the wording of that error tells which level answered.
  remote->GetNftMetadatas(mojom::CoinType::kEth, {}, metadata.GetCallback());
  EXPECT_TRUE(metadata.Get<0>().empty());
  EXPECT_EQ(metadata.Get<1>(), talvex_wallet::GetWalletErrorMessage(
                                   talvex_wallet::kWalletInvalidParametersMessageId));
  EXPECT_NE(metadata.Get<1>(), "Called to JsonRpcService_ZelkoImpl.");
}

// A wallet page adds a network through the profile's service: the request
// goes out through the profile's own URL loader to the node, and the
// network lands in the profile's preferences.
TEST_F(JsonRpcServiceFactoryTest, APageAddsANetworkThroughTheProfilesService) {
  net::test_server::EmbeddedTestServer node;
  // The handler has to be in place before Start, because the server does not accept new handlers
  // once it is running.
  node.RegisterRequestHandler(base::BindRepeating(&AnswerChainId));
  ASSERT_TRUE(node.Start());
  mojo::Remote<mojom::JsonRpcService> remote;
  BindJsonRpcServiceForContext(profile_.get(), remote.BindNewPipeAndPassReceiver());

  auto network = mojom::NetworkInfo::New();
  network->chain_id = "0x4d2";
  network->chain_name = "Local";
  network->rpc_endpoints.push_back(node.GetURL("/rpc"));
  // This indexes rpc_endpoints, so 0 picks the node URL pushed just above, the only entry.
  network->active_rpc_endpoint_index = 0;
  network->symbol = "LOC";
  network->decimals = 18;
  network->coin = mojom::CoinType::kEth;
  base::test::TestFuture<const std::string&, mojom::ProviderError, const std::string&> added;
  // The network struct is moved away here, which is why the later checks spell out the chain id
  // again.
  remote->AddChain(std::move(network), added.GetCallback());
  // Get waits for the reply, so the preference check that follows sees the finished add. The error
  // text is printed if the add failed.
  EXPECT_EQ(added.Get<1>(), mojom::ProviderError::kSuccess) << added.Get<2>();
  EXPECT_TRUE(talvex_wallet::CustomChainExists(profile_->GetPrefs(), "0x4d2",
                                               mojom::CoinType::kEth));

  // GetNetworkUrl names a coin but no chain, so the new network must be selected first for its
  // endpoint to be the expected answer.
  base::test::TestFuture<bool> selected;
  remote->SetNetwork("0x4d2", mojom::CoinType::kEth, std::nullopt, selected.GetCallback());
  EXPECT_TRUE(selected.Get());
  base::test::TestFuture<const std::string&> url;
  remote->GetNetworkUrl(mojom::CoinType::kEth, std::nullopt, url.GetCallback());
  EXPECT_EQ(url.Get(), node.GetURL("/rpc").spec());
  node.ShutdownAndWaitUntilComplete();
}

}  // namespace
}  // namespace zelko
