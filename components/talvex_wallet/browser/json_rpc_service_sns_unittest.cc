// SNS resolution of JsonRpcService against a loopback Solana node that
// answers from test/data/sns_accounts.json: accounts derived, encoded and
// signed by @solana/web3.js and @noble/curves (test/js/sns_fixture.mjs),
// with the answer each name must give.
#include <mutex>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/sns_resolver_task.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using mojom::SolanaProviderError;
using AddressFuture = TestFuture<const std::string&, SolanaProviderError, const std::string&>;
using UrlFuture = TestFuture<const std::optional<GURL>&, SolanaProviderError, const std::string&>;

std::optional<base::Value::Dict> ReadFixture() {
  const std::filesystem::path path =
      test::NodeReferenceDir().parent_path() / "data" / "sns_accounts.json";
  std::string text;
  if (!base::ReadFileToString(base::FilePath(path.string()), &text)) return std::nullopt;
  std::optional<base::Value> value = base::JSONReader::Read(text);
  if (!value || !value->is_dict()) return std::nullopt;
  return std::move(*value).TakeDict();
}

// A Solana node holding the fixture's accounts. `override_status` and
// `override_body` answer every request instead, `double_holders` lists
// each token account twice.
struct SolanaNode {
  std::mutex lock;
  base::Value::Dict fixture;
  std::vector<std::string> bodies;
  int override_status = 0;
  std::string override_body;
  bool double_holders = false;
};

base::Value::Dict AccountValue(const base::Value::Dict& account) {
  base::Value::List data;
  data.Append(*account.FindString("data"));
  data.Append("base64");
  base::Value::Dict value;
  value.Set("data", std::move(data));
  value.Set("executable", false);
  value.Set("owner", *account.FindString("owner"));
  return value;
}

// The numbers are written in as raw JSON: a rent epoch of 2^64 - 1 must
// survive the reply conversion.
std::string WithNumbers(std::string json) {
  const std::string marker = "\"executable\":false";
  for (size_t at = json.find(marker); at != std::string::npos; at = json.find(marker, at + 1)) {
    json.insert(at, "\"lamports\":2039280,\"rentEpoch\":18446744073709551615,");
    at += 60;
  }
  return json;
}

std::unique_ptr<net::test_server::HttpResponse> ServeSolana(
    SolanaNode* node, const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/json");
  std::lock_guard<std::mutex> hold(node->lock);
  node->bodies.push_back(request.content);
  if (node->override_status) {
    response->set_code(static_cast<net::HttpStatusCode>(node->override_status));
    response->set_content(node->override_body);
    return response;
  }
  std::optional<base::Value> body = base::JSONReader::Read(request.content);
  const std::string* method = body ? body->GetDict().FindString("method") : nullptr;
  const base::Value::List* params = body ? body->GetDict().FindList("params") : nullptr;
  base::Value::Dict reply;
  reply.Set("jsonrpc", "2.0");
  reply.Set("id", 1);
  if (method && *method == "getAccountInfo" && params && !params->empty()) {
    const base::Value::Dict* account =
        node->fixture.FindDict("accounts")->FindDict((*params)[0].GetString());
    base::Value::Dict context;
    context.Set("slot", 5);
    base::Value::Dict result;
    result.Set("context", std::move(context));
    result.Set("value", account ? base::Value(AccountValue(*account)) : base::Value());
    reply.Set("result", std::move(result));
  } else if (method && *method == "getProgramAccounts" && params && params->size() == 2) {
    const std::string* mint = (*params)[1].GetDict().FindList("filters")->front().GetDict()
                                  .FindDict("memcmp")->FindString("bytes");
    const base::Value::List* holders =
        node->fixture.FindDict("program_accounts")->FindList(*mint);
    base::Value::List result;
    for (int copy = 0; holders && copy < (node->double_holders ? 2 : 1); ++copy) {
      for (const base::Value& holder : *holders) {
        base::Value::Dict entry;
        entry.Set("account", AccountValue(*holder.GetDict().FindDict("account")));
        entry.Set("pubkey", *holder.GetDict().FindString("pubkey"));
        result.Append(std::move(entry));
      }
    }
    reply.Set("result", std::move(result));
  } else {
    base::Value::Dict error;
    error.Set("code", -32601);
    error.Set("message", "Method not found");
    reply.Set("error", std::move(error));
  }
  std::string json;
  base::JSONWriter::Write(base::Value(std::move(reply)), &json);
  response->set_code(net::HTTP_OK);
  response->set_content(WithNumbers(std::move(json)));
  return response;
}

class JsonRpcServiceSnsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::optional<base::Value::Dict> fixture = ReadFixture();
    ASSERT_TRUE(fixture) << "test/data/sns_accounts.json";
    node_.fixture = std::move(*fixture);
    server_.RegisterRequestHandler(base::BindRepeating(&ServeSolana, &node_));
    ASSERT_TRUE(server_.Start());
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    service_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                &prefs_, nullptr);
    JsonRpcService::RequestLimits limits;
    limits.timeout = base::Seconds(5);
    limits.max_body_size = 1 << 20;
    service_->SetRequestLimitsForTesting(limits);
    service_->SetSnsEndpointForTesting(server_.GetURL("/solana"));
  }
  void TearDown() override {
    service_.reset();
    server_.ShutdownAndWaitUntilComplete();
  }

  const base::Value::Dict& Expected(const char* kind) {
    return *node_.fixture.FindDict("expect")->FindDict(kind);
  }
  size_t RequestsSeen() {
    std::lock_guard<std::mutex> hold(node_.lock);
    return node_.bodies.size();
  }
  void AnswerEverything(int status, std::string body) {
    std::lock_guard<std::mutex> hold(node_.lock);
    node_.override_status = status;
    node_.override_body = std::move(body);
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  SolanaNode node_;
  net::test_server::EmbeddedTestServer server_;
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<JsonRpcService> service_;
};

TEST_F(JsonRpcServiceSnsTest, NamesResolveToTheAddressesTheRecordsProve) {
  // alice: signed SOL v1 record; bob: the tokenized name's holder wins over
  // its record; carol: no record, the owner; dave: a record signed over
  // upper-case hex does not count; frank: SOL v2; shop.alice: a sub-domain.
  ASSERT_EQ(Expected("address").size(), 6u);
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
  std::lock_guard<std::mutex> hold(node_.lock);
  ASSERT_EQ(node_.bodies.size(), 3u);  // name account, mint, holder: no record read
  const std::string& holders = node_.bodies[2];
  const std::string mint =
      *base::JSONReader::Read(node_.bodies[1])->GetDict().FindList("params")->front().GetIfString();
  EXPECT_EQ(holders,
            R"({"id":1,"jsonrpc":"2.0","method":"getProgramAccounts","params":)"
            R"(["TokenkegQfeZyiNwAJbNbGKPFXCWuBvf9Ss623VQ5DA",{"commitment":"confirmed",)"
            R"("encoding":"base64","filters":[{"memcmp":{"bytes":")" +
                mint + R"(","offset":0}},{"memcmp":{"bytes":"2","offset":64}},)"
                       R"({"dataSize":165}]}]})");
}

TEST_F(JsonRpcServiceSnsTest, TwoHoldersCountAsNoneAndTheRecordsDecide) {
  {
    std::lock_guard<std::mutex> hold(node_.lock);
    node_.double_holders = true;
  }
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
    AnswerEverything(c.status, c.body);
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
  EXPECT_EQ(EncodeBase58(*GetSnsDomainKey("sol")),
            "58PwtjSDuFHuUkYjH9BYnnQKHfwo9reZhC2zMJv9JPkx");
  for (const char* name : {"", "alice", ".alice.sol", "a.b.c.sol", "alice.eth"}) {
    EXPECT_FALSE(GetSnsDomainKey(name)) << name;
  }
  EXPECT_TRUE(GetSnsDomainKey("alice.sol"));
  EXPECT_NE(*GetSnsDomainKey("shop.alice.sol"), *GetSnsDomainKey("alice.sol"));
}

}  // namespace
}  // namespace talvex_wallet
