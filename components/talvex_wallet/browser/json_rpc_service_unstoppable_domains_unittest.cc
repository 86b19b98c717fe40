// Unstoppable Domains lookups against two loopback nodes standing in for
// Polygon and Ethereum mainnet. Their getMany answers are ABI encodings
// written by ethers' encoder.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"
#include "base/test/required_tool.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using mojom::ProviderError;

// One chain's scripted answer and how often it was asked.
struct Chain {
  // Guards status, body and requests: Serve runs on the server's own thread, while the test thread
  // reaches the same fields through Script and Requests.
  std::mutex lock;
  int status = 200;
  std::string body;
  int requests = 0;
  net::test_server::EmbeddedTestServer server;
};

// Gives the scripted answer to whatever is asked, without looking at the path or payload. A
// scripted 500 counts as a request too.
std::unique_ptr<net::test_server::HttpResponse> Serve(Chain* chain,
                                                      const net::test_server::HttpRequest&) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  std::lock_guard<std::mutex> hold(chain->lock);
  ++chain->requests;
  response->set_code(chain->status);
  response->set_content_type("application/json");
  response->set_content(chain->body);
  return response;
}

class UnstoppableDomainsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = test::NodeReferenceMissing({"ethers"}); !missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL(missing);
    }
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    service_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                &prefs_, nullptr);
    // The order inside the loop matters: handlers must be registered before Start, and GetURL has
    // a port to report only after it. The ids are hexadecimal, so "0x89" is chain 137.
    for (auto [chain, id] : {std::pair{&polygon_, "0x89"}, std::pair{&mainnet_, "0x1"}}) {
      chain->server.RegisterRequestHandler(base::BindRepeating(&Serve, chain));
      ASSERT_TRUE(chain->server.Start());
      service_->SetUnstoppableDomainsEndpointForTesting(id, chain->server.GetURL("/rpc"));
    }
  }
  // With the service gone first, no client is left when the servers stop. Each shutdown waits for
  // its server thread, so no Serve call still uses a Chain when the members are destroyed.
  void TearDown() override {
    service_.reset();
    polygon_.server.ShutdownAndWaitUntilComplete();
    mainnet_.server.ShutdownAndWaitUntilComplete();
  }

  // A getMany answer of `values`, encoded by the reference.
  static std::string GetManyReply(const std::vector<std::string>& values) {
    // One call is sent, hence answers[0] below. `values` is wrapped once more because the outer
    // list holds the arguments, and a string[] is a single argument.
    nlohmann::json answers = test::RunNodeReference(
        "chain_fixture.mjs",
        {{"action", "query"},
         {"calls", {{{"kind", "abi_encode"}, {"types", {"string[]"}}, {"values", {values}}}}}});
    EXPECT_TRUE(answers.is_array() && answers[0].contains("value")) << answers.dump();
    return R"({"jsonrpc":"2.0","id":1,"result":")" + answers[0]["value"].get<std::string>() +
           "\"}";
  }
  // Leaves the request count alone, so counts add up across scripts within one test.
  static void Script(Chain& chain, int status, std::string body) {
    std::lock_guard<std::mutex> hold(chain.lock);
    chain.status = status;
    chain.body = std::move(body);
  }
  static int Requests(Chain& chain) {
    std::lock_guard<std::mutex> hold(chain.lock);
    return chain.requests;
  }

  // Take runs the message loop until the callback fires, so the caller gets a finished result.
  std::tuple<std::optional<GURL>, ProviderError, std::string> ResolveDns(const std::string& name) {
    TestFuture<const std::optional<GURL>&, ProviderError, const std::string&> url;
    service_->UnstoppableDomainsResolveDns(name, url.GetCallback());
    return url.Take();
  }

  // Declared first so that it outlives the service and is there whenever a future waits.
  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple prefs_;
  Chain polygon_;
  Chain mainnet_;
  std::unique_ptr<JsonRpcService> service_;
};

TEST_F(UnstoppableDomainsTest, PolygonsRecordWinsAndMainnetsIsTheFallback) {
  const std::string none = GetManyReply({"", "", "", "", "", ""});
  struct Case {
    const char* name;
    int polygon_status;
    std::string polygon;
    std::string mainnet;
    // nullopt with kSuccess means that neither chain has a record. The fallback covers empty
    // records, not failures: in "polygon fails" mainnet holds QmMainnet, yet the 500 gives
    // kInternalError and no URL.
    std::optional<GURL> url;
    ProviderError error;
  } cases[] = {
      {"both", 200, GetManyReply({"QmPolygon", "", "", "", "", ""}),
       GetManyReply({"QmMainnet", "", "", "", "", ""}), GURL("ipfs://QmPolygon"),
       ProviderError::kSuccess},
      {"mainnet only", 200, none, GetManyReply({"", "", "", "", "https://r.test/", ""}),
       GURL("https://r.test/"), ProviderError::kSuccess},
      {"polygon fails", 500, GetManyReply({"QmPolygon", "", "", "", "", ""}),
       GetManyReply({"QmMainnet", "", "", "", "", ""}), std::nullopt,
       ProviderError::kInternalError},
      {"neither", 200, none, none, std::nullopt, ProviderError::kSuccess},
      {"node error", 200, R"({"jsonrpc":"2.0","id":1,"error":{"code":-32000,"message":"x"}})",
       none, std::nullopt, ProviderError::kInvalidInput},
  };
  // The rows ask for the same name and expect different results, so a finished lookup must not be
  // reused for the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(polygon_, c.polygon_status, c.polygon);
    Script(mainnet_, 200, c.mainnet);
    auto [url, error, message] = ResolveDns("brad.crypto");
    EXPECT_EQ(url, c.url);
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(UnstoppableDomainsTest, OneLookupServesEveryWaitingRequestAndBadNamesSendNothing) {
  Script(polygon_, 200, GetManyReply({"QmHash", "", "", "", "", ""}));
  Script(mainnet_, 200, GetManyReply({"", "", "", "", "", ""}));
  TestFuture<const std::optional<GURL>&, ProviderError, const std::string&> first, second;
  // Both requests are made before anything waits, so the second arrives while the first is still
  // pending and has to join it.
  service_->UnstoppableDomainsResolveDns("my-name2.x", first.GetCallback());
  service_->UnstoppableDomainsResolveDns("my-name2.x", second.GetCallback());
  EXPECT_EQ(first.Get<0>(), GURL("ipfs://QmHash"));
  EXPECT_EQ(second.Get<0>(), GURL("ipfs://QmHash"));
  // Two callers cost one request per chain. Mainnet is asked even though Polygon has the record.
  EXPECT_EQ(Requests(polygon_), 1);
  EXPECT_EQ(Requests(mainnet_), 1);

  // In order: an extra label, an upper-case letter, an unsupported ending and a trailing dot. The
  // hyphen and digit in my-name2.x above are accepted.
  for (const char* name : {"sub.abc.crypto", "Abc.crypto", "abc.com", "abc.crypto."}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(std::get<1>(ResolveDns(name)), ProviderError::kInvalidParams);
  }
  EXPECT_EQ(Requests(polygon_), 1);
}

TEST_F(UnstoppableDomainsTest, WalletAddressesPerToken) {
  // A wallet reply has three positions, and here only the middle one is filled, so the address
  // must be found past an empty first entry.
  Script(polygon_, 200, GetManyReply({"", "0x8aaD44321A86b170879d7A244c1e8d360c99DdA8", ""}));
  Script(mainnet_, 200, GetManyReply({"", "", ""}));
  auto token = mojom::BlockchainToken::New();
  token->coin = mojom::CoinType::kEth;
  token->symbol = "USDT";
  token->chain_id = "0x1";
  TestFuture<const std::string&, ProviderError, const std::string&> address;
  service_->UnstoppableDomainsGetWalletAddr("brad.crypto", token.Clone(), address.GetCallback());
  EXPECT_EQ(address.Get<0>(), "0x8aaD44321A86b170879d7A244c1e8d360c99DdA8");
  EXPECT_EQ(address.Get<1>(), ProviderError::kSuccess);

  TestFuture<const std::string&, ProviderError, const std::string&> no_token;
  // A null token must still run the callback, or the wait below would not end normally.
  service_->UnstoppableDomainsGetWalletAddr("brad.crypto", nullptr, no_token.GetCallback());
  EXPECT_EQ(no_token.Get<1>(), ProviderError::kInvalidParams);
}

}  // namespace
}  // namespace talvex_wallet
