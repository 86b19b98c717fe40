// SNS resolution of JsonRpcService against a loopback Solana node that
// answers from test/data/sns_accounts.json: accounts derived, encoded and
// signed by @solana/web3.js and @noble/curves (test/js/sns_fixture.mjs),
// with the answer each name must give.
#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/sns_resolver_task.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/test/sns_fixture_node.h"
#include "gtest/gtest.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using mojom::SolanaProviderError;
using AddressFuture = TestFuture<const std::string&, SolanaProviderError, const std::string&>;
using UrlFuture = TestFuture<const std::optional<GURL>&, SolanaProviderError, const std::string&>;

class JsonRpcServiceSnsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(node_.Start()) << "test/data/sns_accounts.json";
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    service_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                &prefs_, nullptr);
    JsonRpcService::RequestLimits limits;
    limits.timeout = base::Seconds(5);
    limits.max_body_size = 1 << 20;
    service_->SetRequestLimitsForTesting(limits);
    service_->SetSnsEndpointForTesting(node_.url());
  }
  void TearDown() override { service_.reset(); }

  const base::Value::Dict& Expected(const char* kind) { return node_.Expected(kind); }
  size_t RequestsSeen() { return node_.Bodies().size(); }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  test::SnsFixtureNode node_;
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<JsonRpcService> service_;
};

TEST_F(JsonRpcServiceSnsTest, NamesResolveToTheAddressesTheRecordsProve) {
  // alice: signed SOL v1 record; bob: the tokenized name's holder wins over
  // its record; carol: no record, the owner; dave: a record signed over
  // upper-case hex does not count; frank: SOL v2; grace: a stale SOL v2
  // record and heidi: one whose right of association names another key,
  // neither counts; shop.alice: a sub-domain.
  ASSERT_EQ(Expected("address").size(), 8u);
  for (const auto [name, address] : Expected("address")) {
    SCOPED_TRACE(name);
    AddressFuture answer;
    service_->SnsGetSolAddr(name, answer.GetCallback());
    EXPECT_EQ(answer.Get<0>(), address.GetString());
    EXPECT_EQ(answer.Get<1>(), SolanaProviderError::kSuccess);
    EXPECT_EQ(answer.Get<2>(), "");
  }
}

TEST_F(JsonRpcServiceSnsTest, NamesResolveToTheirCurrentUrlRecords) {
  // carol: a stale url v2 record is skipped for the url v1 record, whose
  // zero padding is cut; dave: url v2; shop.alice: IPFS v2.
  ASSERT_EQ(Expected("url").size(), 3u);
  for (const auto [name, url] : Expected("url")) {
    SCOPED_TRACE(name);
    UrlFuture answer;
    service_->SnsResolveHost(name, answer.GetCallback());
    EXPECT_EQ(answer.Get<0>(), GURL(url.GetString()));
    EXPECT_EQ(answer.Get<1>(), SolanaProviderError::kSuccess);
  }
}

TEST_F(JsonRpcServiceSnsTest, MissingNamesAndRecordsAreInternalErrors) {
  const std::string internal_error = GetWalletErrorMessage(kWalletInternalErrorMessageId);
  AddressFuture nobody;
  service_->SnsGetSolAddr("nobody.sol", nobody.GetCallback());
  EXPECT_EQ(nobody.Get<0>(), "");
  EXPECT_EQ(nobody.Get<1>(), SolanaProviderError::kInternalError);
  EXPECT_EQ(nobody.Get<2>(), internal_error);
  // alice.sol has no url or IPFS record: all four are read, none is there.
  const size_t before = RequestsSeen();
  UrlFuture no_url;
  service_->SnsResolveHost("alice.sol", no_url.GetCallback());
  EXPECT_EQ(no_url.Get<0>(), GURL());
  EXPECT_EQ(no_url.Get<1>(), SolanaProviderError::kInternalError);
  EXPECT_EQ(RequestsSeen() - before, 2u + 4u);  // name account, mint, records
}

TEST_F(JsonRpcServiceSnsTest, MalformedNamesAreRefusedWithoutARequest) {
  for (const char* name : {"Name.sol", "name.SOL", ".sol", "sol", "name.sol.", "name.eth",
                           "a.b.c.sol"}) {
    SCOPED_TRACE(name);
    AddressFuture address;
    service_->SnsGetSolAddr(name, address.GetCallback());
    EXPECT_EQ(address.Get<1>(), SolanaProviderError::kInvalidParams);
    EXPECT_EQ(address.Get<2>(), GetWalletErrorMessage(kWalletInvalidParametersMessageId));
    UrlFuture url;
    service_->SnsResolveHost(name, url.GetCallback());
    EXPECT_EQ(url.Get<1>(), SolanaProviderError::kInvalidParams);
  }
  // "a.b.c.sol" passes the name check but has too many labels to derive.
  EXPECT_EQ(RequestsSeen(), 0u);
}

TEST_F(JsonRpcServiceSnsTest, RequestsForOneNameShareOneLookup) {
  UrlFuture alone;
  service_->SnsResolveHost("dave.sol", alone.GetCallback());
  ASSERT_TRUE(alone.Wait());
  const size_t one_lookup = RequestsSeen();
  UrlFuture first, second;
  service_->SnsResolveHost("dave.sol", first.GetCallback());
  service_->SnsResolveHost("dave.sol", second.GetCallback());
  EXPECT_EQ(first.Get<0>(), GURL("https://dave.example/"));
  EXPECT_EQ(second.Get<0>(), GURL("https://dave.example/"));
  EXPECT_EQ(RequestsSeen(), 2 * one_lookup);
}

TEST_F(JsonRpcServiceSnsTest, TheHolderLookupAsksForTheOneTokenOfTheMint) {
  AddressFuture bob;
  service_->SnsGetSolAddr("bob.sol", bob.GetCallback());
  ASSERT_TRUE(bob.Wait());
  const std::vector<std::string> bodies = node_.Bodies();
  ASSERT_EQ(bodies.size(), 3u);  // name account, mint, holder: no record read
  const std::string& holders = bodies[2];
  const std::string mint =
      *base::JSONReader::Read(bodies[1])->GetDict().FindList("params")->front().GetIfString();
  EXPECT_EQ(holders,
            R"({"id":1,"jsonrpc":"2.0","method":"getProgramAccounts","params":)"
            R"(["TokenkegQfeZyiNwAJbNbGKPFXCWuBvf9Ss623VQ5DA",{"commitment":"confirmed",)"
            R"("encoding":"base64","filters":[{"memcmp":{"bytes":")" +
                mint + R"(","offset":0}},{"memcmp":{"bytes":"2","offset":64}},)"
                       R"({"dataSize":165}]}]})");
}

TEST_F(JsonRpcServiceSnsTest, TwoHoldersCountAsNoneAndTheRecordsDecide) {
  node_.DoubleHolders();
  AddressFuture bob;
  service_->SnsGetSolAddr("bob.sol", bob.GetCallback());
  // bob.sol's own SOL v1 record, signed by its owner.
  EXPECT_EQ(bob.Get<0>(), *Expected("address_without_holder").FindString("bob.sol"));
  EXPECT_EQ(bob.Get<1>(), SolanaProviderError::kSuccess);
}

TEST_F(JsonRpcServiceSnsTest, NodeFailuresReachEveryWaitingCaller) {
  struct Case {
    int status;
    std::string body;
    SolanaProviderError code;
    std::string message;
  } cases[] = {
      {500, "{}", SolanaProviderError::kInternalError,
       GetWalletErrorMessage(kWalletInternalErrorMessageId)},
      {200, R"({"jsonrpc":"2.0","id":1,"error":{"code":-32002,"message":"busy"}})",
       SolanaProviderError::kSendTransactionPreflightFailure, "busy"},
      {200, R"({"jsonrpc":"2.0","id":1,"error":{"code":-32099,"message":"odd"}})",
       SolanaProviderError::kUnknown, "odd"},
      // The number conversion refuses a body that is no JSON at all.
      {200, "not json", SolanaProviderError::kInternalError,
       GetWalletErrorMessage(kWalletInternalErrorMessageId)},
      {200, R"({"jsonrpc":"2.0","id":1,"result":{"value":7}})", SolanaProviderError::kParseError,
       GetWalletErrorMessage(kWalletParsingErrorMessageId)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    node_.AnswerEverything(c.status, c.body);
    AddressFuture first, second;
    service_->SnsGetSolAddr("alice.sol", first.GetCallback());
    service_->SnsGetSolAddr("alice.sol", second.GetCallback());
    for (AddressFuture* answer : {&first, &second}) {
      EXPECT_EQ(answer->Get<0>(), "");
      EXPECT_EQ(answer->Get<1>(), c.code);
      EXPECT_EQ(answer->Get<2>(), c.message);
    }
  }
}

TEST(SnsRecordsTest, VersionTwoRecordsParseOnlyWhenEveryLengthAgrees) {
  // staleness kind 1 (32-byte id), roa kind 2 (20-byte id), 3 content bytes.
  std::vector<uint8_t> data = {1, 0, 2, 0, 3, 0, 0, 0};
  data.insert(data.end(), 32, 7);
  data.insert(data.end(), 20, 9);
  data.insert(data.end(), {'a', 'b', 'c'});
  std::optional<SnsRecordV2> record = ParseSnsRecordV2(data);
  ASSERT_TRUE(record);
  SolanaKey sevens;
  sevens.fill(7);
  EXPECT_EQ(record->staleness_id, sevens);
  EXPECT_EQ(record->roa_id, SolanaKey{});  // only Solana ids are kept
  EXPECT_EQ(record->content, std::vector<uint8_t>({'a', 'b', 'c'}));
  std::vector<uint8_t> longer = data;
  longer.push_back(0);
  EXPECT_FALSE(ParseSnsRecordV2(longer));
  EXPECT_FALSE(ParseSnsRecordV2(std::span(data).first(data.size() - 1)));
  std::vector<uint8_t> unknown_kind = data;
  unknown_kind[0] = 4;
  EXPECT_FALSE(ParseSnsRecordV2(unknown_kind));
  EXPECT_FALSE(ParseSnsRecordV2(std::span(data).first(7)));
  EXPECT_FALSE(ParseNameRegistryState(std::vector<uint8_t>(95)));
}

TEST(SnsRecordsTest, DomainKeysDeriveFromTheRoot) {
  EXPECT_EQ(EncodeBase58(*GetDomainKey("sol")), "58PwtjSDuFHuUkYjH9BYnnQKHfwo9reZhC2zMJv9JPkx");
  for (const char* name : {"", "alice", ".alice.sol", "a.b.c.sol", "alice.eth"}) {
    EXPECT_FALSE(GetDomainKey(name)) << name;
  }
  EXPECT_TRUE(GetDomainKey("alice.sol"));
  EXPECT_NE(*GetDomainKey("shop.alice.sol"), *GetDomainKey("alice.sol"));
}

}  // namespace
}  // namespace talvex_wallet
