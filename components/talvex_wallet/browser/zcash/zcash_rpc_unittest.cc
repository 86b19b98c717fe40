// The light-wallet client against the loopback light-wallet server, with
// replies decoded by the wallet's decoder in a utility context: a server's
// refusal (an HTTP error status, a gRPC status other than 0) is an error,
// never an empty answer; and every client of the browser process shares one
// decoder.
#include "components/talvex_wallet/browser/zcash/zcash_rpc.h"

#include <memory>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/threading/platform_thread.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/zcash/light_wallet_test_server.h"
#include "components/talvex_wallet/browser/zcash/zelko_wallet_utils_service_holder.h"
#include "content/public/browser/service_process_host.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "services/network/network_url_loader_factory.h"
#include "utility/zelko_content_utility_client.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using Refusal = test::LightWalletServer::Refusal;

constexpr char kChainId[] = "zcash_mainnet";
constexpr char kAddress[] = "t1Hsc1LR8yKnbbe3twRp88p6vFfC5t7DLbs";

class ZCashRpcTest : public testing::Test {
 protected:
  void SetUp() override {
    ZelkoWalletUtilsServiceHolder::GetInstance()->ResetForTesting();
    old_utility_client_ = content::SetUtilityClientForTesting(&utility_client_);
    server_.RegisterRequestHandler(base::BindRepeating(&test::LightWalletServer::Serve,
                                                       base::Unretained(&light_wallet_)));
    ASSERT_TRUE(server_.Start());
    RegisterNetworkPrefs(prefs_.registry());
    test::UseLightWalletServer(&prefs_, server_.GetURL("/lw/"));
    light_wallet_.SetTip(2800000);
    light_wallet_.MarkUsed(kAddress);
  }

  void TearDown() override {
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
    ZelkoWalletUtilsServiceHolder::GetInstance()->ResetForTesting();
    task_environment_.RunUntilIdle();
    content::SetUtilityClientForTesting(old_utility_client_);
  }

  std::unique_ptr<ZCashRpc> MakeClient() {
    return std::make_unique<ZCashRpc>(&prefs_, network::NetworkURLLoaderFactory::Create());
  }

  // One call of `method` through `rpc`: the error text, or empty on success.
  std::string CallAndTakeError(ZCashRpc& rpc, const std::string& method) {
    if (method == "GetLatestBlock") {
      TestFuture<ValueOrErrorText<mojom::BlockIDPtr>> reply;
      rpc.GetLatestBlock(kChainId, reply.GetCallback());
      return reply.Get().has_value() ? "" : reply.Get().error();
    }
    if (method == "GetAddressUtxos") {
      TestFuture<ValueOrErrorText<mojom::GetAddressUtxosResponsePtr>> reply;
      rpc.GetUtxoList(kChainId, kAddress, reply.GetCallback());
      return reply.Get().has_value() ? "" : reply.Get().error();
    }
    if (method == "GetTransaction") {
      TestFuture<ValueOrErrorText<mojom::RawTransactionPtr>> reply;
      rpc.GetTransaction(kChainId, "0a0b", reply.GetCallback());
      return reply.Get().has_value() ? "" : reply.Get().error();
    }
    if (method == "SendTransaction") {
      TestFuture<ValueOrErrorText<mojom::SendResponsePtr>> reply;
      rpc.SendTransaction(kChainId, {1, 2, 3}, reply.GetCallback());
      return reply.Get().has_value() ? "" : reply.Get().error();
    }
    TestFuture<ValueOrErrorText<bool>> reply;
    rpc.IsKnownAddress(kChainId, kAddress, 0, 2800000, reply.GetCallback());
    return reply.Get().has_value() ? "" : reply.Get().error();
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  ZelkoContentUtilityClient utility_client_;
  content::ContentUtilityClient* old_utility_client_ = nullptr;
  test::LightWalletServer light_wallet_;
  net::test_server::EmbeddedTestServer server_;
  TestingPrefServiceSimple prefs_;
};

// Every method against the ways a server refuses. A refusal whose body is
// a well-formed empty message would otherwise read as "height 0", "no
// outputs" or (the search of an address's history) "never used", which
// makes discovery hand out an address that has history.
TEST_F(ZCashRpcTest, AServersRefusalIsAnErrorForEveryMethod) {
  const std::string internal = GetWalletErrorMessage(kWalletInternalErrorMessageId);
  const std::string parsing = GetWalletErrorMessage(kWalletParsingErrorMessageId);
  const std::string one_message = test::GrpcFrame(std::string("\x08\x07", 2));
  struct Case {
    const char* name;
    Refusal refusal;
    std::string expected_unary;  // the stream's answer is always `internal`
  } cases[] = {
      {"grpc unavailable, empty body", {200, "14", ""}, internal},
      {"grpc internal, empty message", {200, "13", std::string(5, '\0')}, internal},
      {"grpc not found, a whole message", {200, "5", one_message}, internal},
      {"http 503, empty body", {503, "", ""}, parsing},
      {"http 500, a whole message", {500, "", one_message}, parsing},
      {"http 404, an html page", {404, "", "<html>not here</html>"}, parsing},
  };
  auto rpc = MakeClient();
  for (const char* method : {"GetLatestBlock", "GetAddressUtxos", "GetTransaction",
                             "SendTransaction", "GetTaddressTxids"}) {
    for (const Case& each : cases) {
      SCOPED_TRACE(std::string(method) + ": " + each.name);
      light_wallet_.Refuse(method, each.refusal);
      const bool stream = std::string(method) == "GetTaddressTxids";
      EXPECT_EQ(CallAndTakeError(*rpc, method), stream ? internal : each.expected_unary);
    }
    light_wallet_.StopRefusing();
  }
}

// The same server answering: a "grpc-status" of 0 is no refusal, and the
// address's history is found.
TEST_F(ZCashRpcTest, AnOkStatusIsAnAnswer) {
  auto rpc = MakeClient();
  light_wallet_.Refuse("GetLatestBlock",
                       {200, "0", test::GrpcFrame(std::string("\x08\x07", 2))});
  TestFuture<ValueOrErrorText<mojom::BlockIDPtr>> block;
  rpc->GetLatestBlock(kChainId, block.GetCallback());
  ASSERT_TRUE(block.Get().has_value()) << block.Get().error();
  EXPECT_EQ(block.Get().value()->height, 7u);
  light_wallet_.StopRefusing();

  TestFuture<ValueOrErrorText<bool>> known;
  rpc->IsKnownAddress(kChainId, kAddress, 0, 2800000, known.GetCallback());
  ASSERT_TRUE(known.Get().has_value()) << known.Get().error();
  EXPECT_TRUE(known.Get().value());
  TestFuture<ValueOrErrorText<bool>> fresh;
  rpc->IsKnownAddress(kChainId, "t1UnusedAddress", 0, 2800000, fresh.GetCallback());
  ASSERT_TRUE(fresh.Get().has_value()) << fresh.Get().error();
  EXPECT_FALSE(fresh.Get().value());
}

// Two clients (two profiles' Zcash wallets) decoding side by side, their
// calls interleaved and in flight together: each call is answered, and one
// utility context with one decoder serves both.
TEST_F(ZCashRpcTest, TwoClientsShareOneDecoder) {
  auto first = MakeClient();
  auto second = MakeClient();
  ASSERT_EQ(CallAndTakeError(*first, "GetLatestBlock"), "");
  const size_t launched = content::ServiceProcessHost::LaunchedCountForTesting();
  std::vector<TestFuture<ValueOrErrorText<mojom::BlockIDPtr>>> replies(12);
  for (size_t i = 0; i < replies.size(); ++i) {
    (i % 2 ? *second : *first).GetLatestBlock(kChainId, replies[i].GetCallback());
  }
  for (size_t i = 0; i < replies.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(replies[i].Get().has_value()) << replies[i].Get().error();
    EXPECT_EQ(replies[i].Get().value()->height, 2800000u);
  }
  EXPECT_EQ(CallAndTakeError(*first, "GetLatestBlock"), "");
  EXPECT_EQ(CallAndTakeError(*second, "GetAddressUtxos"), "");
  EXPECT_EQ(content::ServiceProcessHost::LaunchedCountForTesting(), launched);
}

// A client that goes while its decodes are in flight hears nothing, and the
// other client's decoder keeps working.
TEST_F(ZCashRpcTest, AClientGoneWhileDecodingIsNotAnswered) {
  auto staying = MakeClient();
  auto leaving = MakeClient();
  bool answered = false;
  leaving->GetLatestBlock(
      kChainId, base::BindOnce([](bool* answered, ValueOrErrorText<mojom::BlockIDPtr>) {
        *answered = true;
      }, &answered));
  // Let the reply reach the decoder, then drop the client.
  for (int i = 0; i < 200 && light_wallet_.Calls("GetLatestBlock") == 0; ++i) {
    base::RunLoop().RunUntilIdle();
    base::PlatformThread::Sleep(base::Milliseconds(2));
  }
  leaving.reset();
  EXPECT_EQ(CallAndTakeError(*staying, "GetLatestBlock"), "");
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace talvex_wallet
