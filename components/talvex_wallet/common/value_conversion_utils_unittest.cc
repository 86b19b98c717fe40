/*
 * Feeds short JSON texts to the readers and checks the records that come out, then writes some
 * records back to show that a round trip loses nothing. The network tests cover defaults,
 * refusals, the choice of the active endpoint and the stricter rules for a dapp's parameter; the
 * token test covers required fields and the Solana token program. The tests share constant helpers
 * and no state, so they can run in any order.
 */
#include "components/talvex_wallet/common/value_conversion_utils.h"

#include "base/json/json_reader.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "url/gurl.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Malformed text never yields a value here, so a typo in a literal stops the test instead of
// passing for a refusal by the reader.
base::Value Json(std::string_view text) {
  return base::JSONReader::Read(text).value();
}

TEST(NetworkInfoValueTest, MinimalAndInvalid) {
  auto info = ValueToNetworkInfo(Json(R"({"chainId":"0xAbC"})"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->chain_id, "0xAbC");
  EXPECT_EQ(info->coin, mojom::CoinType::kEth);
  EXPECT_EQ(info->chain_name, "");
  EXPECT_EQ(info->decimals, 0);
  EXPECT_EQ(info->active_rpc_endpoint_index, 0);
  EXPECT_FALSE(info->is_eip1559);
  // The keyrings are not part of the JSON: the stored-network reader fills them in from the coin
  // and chain id, here the default Ethereum keyring.
  EXPECT_EQ(info->supported_keyrings,
            GetSupportedKeyringsForNetwork(mojom::CoinType::kEth, "0xAbC"));
  EXPECT_FALSE(ValueToNetworkInfo(Json(R"({"chainId":1})")));
  EXPECT_FALSE(ValueToNetworkInfo(Json("[]")));
  EXPECT_FALSE(ValueToEthNetworkInfo(Json("3")));
  // A damaged stored coin is refused, never turned into a coin value no
  // keyring serves.
  for (const char* json : {R"({"chainId":"0x1","coin":118})", R"({"chainId":"0x1","coin":-1})",
                           R"({"chainId":"0x1","coin":2})"}) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(ValueToNetworkInfo(Json(json)));
  }
  // A coin written as another kind falls back to Ethereum as before.
  auto text_coin = ValueToNetworkInfo(Json(R"({"chainId":"0x1","coin":"501"})"));
  ASSERT_TRUE(text_coin);
  EXPECT_EQ(text_coin->coin, mojom::CoinType::kEth);
}

// Two URLs allow the indexes 0 and 1, so a stored 2 or -1 is replaced by the chosen endpoint. With
// no stored index, a URL holding a placeholder between escaped braces (%7B and %7D) is passed
// over, which gives 1. When no URL qualifies, or the list is empty, the index is still 0, so 0
// does not prove that a usable endpoint exists.
TEST(NetworkInfoValueTest, ActiveEndpointIndex) {
  const struct {
    const char* json;
    int32_t index;
  } kCases[] = {
      {R"({"chainId":"0x1","rpcUrls":["https://a.test","https://b.test"],"activeRpcEndpointIndex":2})", 0},
      {R"({"chainId":"0x1","rpcUrls":["https://a.test","https://b.test"],"activeRpcEndpointIndex":-1})", 0},
      {R"({"chainId":"0x1","rpcUrls":["https://a.test","https://b.test"],"activeRpcEndpointIndex":1})", 1},
      {R"({"chainId":"0x1","rpcUrls":["https://a.test/$%7BINFURA_API_KEY%7D","https://b.test"]})", 1},
      {R"({"chainId":"0x1","rpcUrls":["https://a.test/$%7BAPI_KEY%7D"]})", 0},
      {R"({"chainId":"0x1","rpcUrls":["ftp://a.test","ftp://b.test"]})", 0},
      {R"({"chainId":"0x1","rpcUrls":[],"activeRpcEndpointIndex":3})", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.json);
    auto info = ValueToNetworkInfo(Json(c.json));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->active_rpc_endpoint_index, c.index);
  }
}

TEST(NetworkInfoValueTest, RoundTripAndEip1559) {
  const char* kStored = R"({"chainId":"0x89","chainName":"Polygon","coin":60,
    "is_eip1559":true,"rpcUrls":["https://rpc1.test/",7,"https://rpc2.test/"],
    "blockExplorerUrls":["https://explorer.test"],"iconUrls":["https://icon.test/p.png"],
    "activeRpcEndpointIndex":1,
    "nativeCurrency":{"name":"Polygon","symbol":"MATIC","decimals":18}})";
  auto info = ValueToNetworkInfo(Json(kStored));
  ASSERT_TRUE(info);
  // The number 7 in "rpcUrls" is dropped without refusing the record, so three entries leave two
  // endpoints and the stored index 1 is still in range.
  EXPECT_EQ(info->rpc_endpoints.size(), 2u);
  EXPECT_TRUE(info->is_eip1559);
  EXPECT_EQ(info->symbol, "MATIC");
  EXPECT_EQ(info->decimals, 18);
  auto again = ValueToNetworkInfo(base::Value(NetworkInfoToValue(*info)));
  ASSERT_TRUE(again);
  // Compares the records themselves, not the pointers, so fields not checked one by one above are
  // covered too.
  EXPECT_EQ(*again, *info);

  // The EIP-1559 flag applies to Ethereum only: the reader ignores it for coin 501, and the writer
  // leaves the key out instead of storing false.
  auto solana = ValueToNetworkInfo(
      Json(R"({"chainId":"0x65","coin":501,"is_eip1559":true})"));
  ASSERT_TRUE(solana);
  EXPECT_FALSE(solana->is_eip1559);
  EXPECT_FALSE(NetworkInfoToValue(*solana).contains("is_eip1559"));
}

TEST(NetworkInfoValueTest, DappParameterKeepsOnlyAcceptableUrls) {
  auto info = ValueToEthNetworkInfo(Json(R"({"chainId":"0x1",
    "rpcUrls":["http://localhost:8545","http://127.0.0.1:8545","http://evil.test",
               "not a url","https://ok.test"],
    "iconUrls":["http://sub.localhost./i.png","http://example.test/i.png"],
    "activeRpcEndpointIndex":3,"coin":501,"is_eip1559":true})"));
  ASSERT_TRUE(info);
  // Both loopback http URLs and the https one survive, so the https URL moves from position 4 to
  // position 2.
  ASSERT_EQ(info->rpc_endpoints.size(), 3u);
  EXPECT_EQ(info->rpc_endpoints[2], GURL("https://ok.test"));
  // A subdomain of localhost with a trailing dot still counts as local; plain http to another host
  // does not.
  EXPECT_EQ(info->icon_urls.size(), 1u);
  // The dapp cannot choose the endpoint, coin or fee flag: the 3, 501 and true it sent are all
  // ignored.
  EXPECT_EQ(info->active_rpc_endpoint_index, 0);
  EXPECT_EQ(info->coin, mojom::CoinType::kEth);
  EXPECT_FALSE(info->is_eip1559);
  EXPECT_TRUE(info->supported_keyrings.empty());
  EXPECT_TRUE(IsAcceptableDappUrl("http://[::1]:8545"));
  EXPECT_FALSE(IsAcceptableDappUrl("http://128.0.0.1"));
  EXPECT_FALSE(IsAcceptableDappUrl("http://localhost.evil.test"));
}

TEST(BlockchainTokenValueTest, ReadingRules) {
  const char* kToken = R"({"coin":60,"chain_id":"0x1","address":"0xabc","name":"N",
    "symbol":"S","is_erc20":false,"is_erc721":true,"decimals":0,"visible":true})";
  auto token = ValueToBlockchainToken(Json(kToken).GetDict());
  ASSERT_TRUE(token);
  // The text has no "is_nft", so a token marked only as ERC-721 must still read as an NFT.
  EXPECT_TRUE(token->is_nft);
  EXPECT_EQ(token->spl_token_program, mojom::SPLTokenProgram::kUnsupported);
  auto again = ValueToBlockchainToken(BlockchainTokenToValue(*token));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *token);

  base::Value::Dict bad = Json(kToken).GetDict().Clone();
  bad.Set("coin", 118);
  EXPECT_FALSE(ValueToBlockchainToken(bad));
  // Starts again from a good copy, so that the missing "visible" is the one fault tested.
  bad = Json(kToken).GetDict().Clone();
  bad.Remove("visible");
  EXPECT_FALSE(ValueToBlockchainToken(bad));

  // The fragment brings its own leading comma, so leaving it out keeps the JSON valid. An unknown
  // number (7) and a missing one both read as kUnknown, while an empty address gives kUnsupported
  // even with a known program beside it.
  const struct {
    const char* address;
    const char* program;  // JSON fragment or empty.
    mojom::SPLTokenProgram expected;
  } kSolana[] = {
      {"Mint1", R"(,"spl_token_program":3)", mojom::SPLTokenProgram::kToken2022},
      {"Mint1", R"(,"spl_token_program":7)", mojom::SPLTokenProgram::kUnknown},
      {"Mint1", "", mojom::SPLTokenProgram::kUnknown},
      {"", R"(,"spl_token_program":3)", mojom::SPLTokenProgram::kUnsupported},
  };
  for (const auto& c : kSolana) {
    const std::string json = std::string(R"({"coin":501,"chain_id":"0x65","address":")") +
                             c.address +
                             R"(","name":"N","symbol":"S","is_erc20":false,"is_erc721":false,"decimals":9,"visible":true)" +
                             c.program + "}";
    SCOPED_TRACE(json);
    auto sol = ValueToBlockchainToken(Json(json).GetDict());
    ASSERT_TRUE(sol);
    EXPECT_EQ(sol->spl_token_program, c.expected);
  }
}

}  // namespace
}  // namespace talvex_wallet
