/*
 * These tests pin the edge cases of each list parser by feeding it small inline JSON and checking
 * the records that come back. Each parser has its own boundary between dropping one bad entry and
 * rejecting the whole file, and most inputs sit on that boundary. The tests share no state. Size
 * checks use ASSERT so that the indexing after them cannot run past the end of a short result.
 */
#include "components/talvex_wallet/browser/blockchain_list_parser.h"

#include <string>

#include <gtest/gtest.h>

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Of the seven entries, 0xa, 0xe and 0xf survive. 0xb lacks a symbol, 0xc lacks decimals, 0xd has
// fractional decimals and 0xg has neither name nor symbol; each is dropped and the file still
// reads. Decimals of 0 are valid here, unlike in the chain list.
TEST(BlockchainListParserTest, ContractMapEntriesAreKeptSkippedOrSinkTheFile) {
  TokenListMap out;
  ASSERT_TRUE(ParseTokenList(R"({
    "0xa": {"name": "A", "symbol": "A", "decimals": 18, "erc20": true},
    "0xb": {"name": "B", "decimals": 18},
    "0xc": {"name": "C", "symbol": "C"},
    "0xd": {"name": "D", "symbol": "D", "decimals": 18.5},
    "0xe": {"name": "E", "symbol": "E", "decimals": 0, "erc721": true, "chainId": "0x89"},
    "0xf": {"name": "F", "symbol": "F", "decimals": 1, "erc721": "true", "token2022": true},
    "0xg": {"logo": "no name and no symbol: only skipped"}
  })", out, mojom::CoinType::kEth));
  // Two keys, because 0xe names chain 0x89 while 0xa and 0xf name none and fall to 0x1, the
  // default for Ethereum files.
  ASSERT_EQ(2u, out.size());
  const auto& mainnet = out.at("ethereum.0x1");
  ASSERT_EQ(2u, mainnet.size());
  EXPECT_EQ("0xa", mainnet[0]->contract_address);
  EXPECT_EQ("0x1", mainnet[0]->chain_id);
  EXPECT_TRUE(mainnet[0]->is_erc20);
  EXPECT_TRUE(mainnet[0]->visible);
  EXPECT_EQ(mojom::SPLTokenProgram::kUnsupported, mainnet[0]->spl_token_program);
  EXPECT_EQ("0xf", mainnet[1]->contract_address);
  // "erc721" is the string "true" in this entry, not a boolean, so it counts as unset instead of
  // sinking the entry.
  EXPECT_FALSE(mainnet[1]->is_erc721);
  EXPECT_FALSE(mainnet[1]->is_nft);
  // token2022 has no effect on an Ethereum token, although 0xf sets it.
  EXPECT_EQ(mojom::SPLTokenProgram::kUnsupported, mainnet[1]->spl_token_program);
  const auto& polygon = out.at("ethereum.0x89");
  ASSERT_EQ(1u, polygon.size());
  EXPECT_TRUE(polygon[0]->is_erc721);
  EXPECT_TRUE(polygon[0]->is_nft);

  struct {
    const char* json;
  } invalid[] = {
      {R"({"0xa": {"symbol": "A", "decimals": 1}})"},  // symbol without name
      {R"({"0xa": "not an object"})"},
      {R"([{"name": "A"}])"},
      {"not json"},
  };
  // Each case gets a fresh map, since the parser appends and a rejected map may hold leftovers.
  for (const auto& c : invalid) {
    TokenListMap rejected;
    EXPECT_FALSE(ParseTokenList(c.json, rejected, mojom::CoinType::kEth)) << c.json;
  }
}

// Solana has no default chain: Mint3 names none and is dropped, where an Ethereum entry would have
// been filed under 0x1. The token program is kToken unless token2022 is true.
TEST(BlockchainListParserTest, SolanaEntriesNeedAChainAndNameTheirTokenProgram) {
  TokenListMap out;
  ASSERT_TRUE(ParseTokenList(R"({
    "Mint1": {"name": "A", "symbol": "A", "decimals": 6, "chainId": "0x65"},
    "Mint2": {"name": "B", "symbol": "B", "decimals": 6, "chainId": "0x65", "token2022": true},
    "Mint3": {"name": "C", "symbol": "C", "decimals": 6}
  })", out, mojom::CoinType::kSol));
  ASSERT_EQ(1u, out.size());
  const auto& list = out.at("solana.0x65");
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ(mojom::SPLTokenProgram::kToken, list[0]->spl_token_program);
  EXPECT_EQ(mojom::SPLTokenProgram::kToken2022, list[1]->spl_token_program);
  EXPECT_EQ(mojom::CoinType::kSol, list[1]->coin);
}

// "0xABC" and "0xabc" fold to one key, so one id survives, and it is "second". The empty object
// for 0x89 adds nothing, which leaves a map of size 1.
TEST(BlockchainListParserTest, CoingeckoIdsAreFiledUnderLowerCasePairs) {
  std::optional<CoingeckoIdsMap> ids = ParseCoingeckoIdsMap(
      R"({"0X1": {"0xABC": "first", "0xabc": "second"}, "0x89": {}})");
  ASSERT_TRUE(ids);
  ASSERT_EQ(1u, ids->size());
  EXPECT_EQ("second", ids->at({"0x1", "0xabc"}));
  // Unlike in the token lists, one value of the wrong type rejects the whole file.
  EXPECT_FALSE(ParseCoingeckoIdsMap(R"({"0x1": ["a"]})"));
  EXPECT_FALSE(ParseCoingeckoIdsMap(R"({"0x1": {"0xa": 5}})"));
  EXPECT_FALSE(ParseCoingeckoIdsMap(R"(["a"])"));
}

// Only Aurora and the last Polygon entry are complete. The others fail on a chain id written as
// 1.0, an empty name, no usable explorer URL, zero decimals, or not being an object. The
// empty-named entry has chain id 137 too, and dropping it does not block the later one.
TEST(BlockchainListParserTest, ChainListKeepsOnlyCompleteNetworks) {
  std::vector<mojom::NetworkInfoPtr> out;
  ASSERT_TRUE(ParseChainList(R"([
    {"chainId": 1313161554, "name": "Aurora",
     "rpc": ["https://a.example/${INFURA_API_KEY}", "https://b.example/", 7],
     "explorers": [{"url": "bad"}, "x", {"url": "https://scan.example"}],
     "nativeCurrency": {"symbol": "ETH", "name": "Ether", "decimals": 18}},
    {"chainId": 1.0, "name": "Float", "rpc": ["https://f.example"],
     "explorers": [{"url": "https://f.example"}],
     "nativeCurrency": {"symbol": "F", "name": "F", "decimals": 18}},
    {"chainId": 137, "name": "", "rpc": ["https://p.example"],
     "explorers": [{"url": "https://p.example"}],
     "nativeCurrency": {"symbol": "P", "name": "P", "decimals": 18}},
    {"chainId": 138, "name": "Bad explorers", "rpc": ["https://p.example"],
     "explorers": [{"url": "nope"}],
     "nativeCurrency": {"symbol": "P", "name": "P", "decimals": 18}},
    {"chainId": 139, "name": "Zero decimals", "rpc": ["https://p.example"],
     "explorers": [{"url": "https://p.example"}],
     "nativeCurrency": {"symbol": "P", "name": "P", "decimals": 0}},
    "not an object",
    {"chainId": 137, "name": "Polygon", "rpc": ["https://p.example"],
     "explorers": [{"url": "https://p.example"}],
     "nativeCurrency": {"symbol": "POL", "name": "POL", "decimals": 18}}
  ])", out));
  ASSERT_EQ(2u, out.size());
  // 1313161554 is 0x4e454152: the decimal id in the file becomes a lower-case hex string. Likewise
  // 137 becomes 0x89 below.
  EXPECT_EQ("0x4e454152", out[0]->chain_id);
  EXPECT_EQ(std::vector<std::string>{"https://scan.example"}, out[0]->block_explorer_urls);
  // The number 7 is dropped from the three rpc entries. The URL with the ${INFURA_API_KEY}
  // placeholder stays in the list but is not made active, so the active index is 1.
  ASSERT_EQ(2u, out[0]->rpc_endpoints.size());
  EXPECT_EQ(1, out[0]->active_rpc_endpoint_index);
  EXPECT_EQ(mojom::CoinType::kEth, out[0]->coin);
  EXPECT_EQ(std::vector<mojom::KeyringId>{mojom::KeyringId::kDefault}, out[0]->supported_keyrings);
  EXPECT_FALSE(out[0]->is_eip1559);
  EXPECT_EQ("0x89", out[1]->chain_id);
  EXPECT_EQ("POL", out[1]->symbol);

  std::vector<mojom::NetworkInfoPtr> none;
  EXPECT_FALSE(ParseChainList("[{", none));
  EXPECT_FALSE(ParseChainList(R"({"chainId": 1})", none));
  // An empty list is a valid file with no networks, which differs from the two failures above.
  EXPECT_TRUE(ParseChainList("[]", none));
}

// Wraps zero or more comma-joined results in the envelope that each chain's section has.
std::string DappSection(const std::string& results) {
  return R"({"success": true, "chain": "c", "range": "30d", "top": "100", "results": [)" +
         results + "]}";
}

// The metrics are quoted because ParseDappLists expects text whose numbers have already become
// strings. `uaw` is a parameter so that a test can pass one that does not convert.
std::string DappResult(const std::string& id, const std::string& uaw) {
  return R"({"dappId": ")" + id +
         R"(", "name": "N", "description": "D", "logo": "L", "link": "K", "website": "W",
            "chains": ["ethereum"], "categories": ["defi"],
            "metrics": {"transactions": "10", "uaw": ")" +
         uaw + R"(", "volume": "1.5", "balance": "2"}})";
}

// Dapp 8 has a uaw of "12.5", which is no whole number, so it alone is dropped and dapp 7 remains.
// A missing section, by contrast, fails the whole file.
TEST(BlockchainListParserTest, DappListsNeedEverySectionAndDropDappsThatDoNotConvert) {
  const char* kSections[] = {"ethereum", "solana", "polygon", "binance_smart_chain",
                             "optimism", "aurora", "avalanche", "fantom"};
  auto build = [&](bool with_fantom) {
    std::string json = "{";
    for (const char* name : kSections) {
      if (!with_fantom && std::string(name) == "fantom") continue;
      // A size above 1 means that something follows the opening brace, so a comma is due.
      if (json.size() > 1) json += ",";
      json += std::string("\"") + name + "\":" +
              DappSection(std::string(name) == "ethereum"
                              ? DappResult("7", "20") + "," + DappResult("8", "12.5")
                              : "");
    }
    return json + "}";
  };
  std::optional<DappListMap> dapps = ParseDappLists(build(true));
  ASSERT_TRUE(dapps);
  EXPECT_EQ(8u, dapps->size());
  const auto& ethereum = dapps->at("ethereum.0x1");
  ASSERT_EQ(1u, ethereum.size());
  EXPECT_EQ(7u, ethereum[0]->id);
  EXPECT_EQ(20u, ethereum[0]->uaw);
  EXPECT_EQ(1.5, ethereum[0]->volume);
  EXPECT_EQ("W", ethereum[0]->website);
  EXPECT_EQ("30d", ethereum[0]->range);
  // A section without results still gets its key, with an empty list.
  EXPECT_TRUE(dapps->at("ethereum.0x4e454152").empty());
  EXPECT_TRUE(dapps->contains("solana.0x65"));
  EXPECT_FALSE(ParseDappLists(build(false)));
}

// Provider words match by exact case: "Ramp" is ignored, which leaves two on-ramp providers.
// Repeats are kept, so "ramp" given twice under off_ramp_providers files the token twice.
TEST(BlockchainListParserTest, RampWordsMapToProvidersExactly) {
  const char* kToken = R"({"tokens": [{"chain_id": "0x1", "coin": 60, "coingecko_id": "eth",
      "contract_address": "", "decimals": 18, "is_erc1155": false, "is_erc20": false,
      "is_erc721": false, "is_nft": false, "logo": "", "name": "Ether", "symbol": "ETH",
      "token_id": "", "visible": true, "on_ramp_providers": ["ramp", "Ramp", "coinbase"],
      "off_ramp_providers": ["sardine", "ramp", "ramp"]}]})";
  auto maps = ParseRampTokenListMaps(kToken);
  ASSERT_TRUE(maps);
  ASSERT_EQ(2u, maps->first.size());
  EXPECT_EQ(1u, maps->first.at(mojom::OnRampProvider::kRamp).size());
  EXPECT_EQ(1u, maps->first.at(mojom::OnRampProvider::kCoinbase).size());
  EXPECT_EQ(2u, maps->second.at(mojom::OffRampProvider::kRamp).size());
  // The fixture has no token program field; the token is accepted and its program reads kUnknown.
  EXPECT_EQ(mojom::SPLTokenProgram::kUnknown,
            maps->first.at(mojom::OnRampProvider::kRamp)[0]->spl_token_program);

  std::string without_token_id = kToken;
  // 15 is the length of the text searched for, trailing comma included, so the remaining JSON
  // stays valid. Change both together with the fixture.
  without_token_id.replace(without_token_id.find(R"("token_id": "",)"), 15, "");
  EXPECT_FALSE(ParseRampTokenListMaps(without_token_id));

  // The unknown word "nope" is skipped, while the order and the repeated "stripe" are kept.
  auto currencies = ParseOnRampCurrencyLists(
      R"({"currencies": [{"currency_code": "USD", "currency_name": "Dollar",
                          "providers": ["stripe", "nope", "stripe", "ramp"]}]})");
  ASSERT_TRUE(currencies);
  ASSERT_EQ(1u, currencies->size());
  EXPECT_EQ((std::vector<mojom::OnRampProvider>{mojom::OnRampProvider::kStripe,
                                                mojom::OnRampProvider::kStripe,
                                                mojom::OnRampProvider::kRamp}),
            (*currencies)[0]->providers);
  EXPECT_FALSE(ParseOnRampCurrencyLists(R"({"currencies": [{"currency_code": "USD"}]})"));
}

// The parser folds case but neither sorts nor removes repeats;
// BlockchainRegistry::SetOfacAddresses does that. A single non-string element rejects the file.
TEST(BlockchainListParserTest, SanctionedAddressesAreLowerCasedInFileOrder) {
  auto addresses = ParseOfacAddressesList(R"({"addresses": ["0xAB", "0xab", "Zz"]})");
  ASSERT_TRUE(addresses);
  EXPECT_EQ((std::vector<std::string>{"0xab", "0xab", "zz"}), *addresses);
  EXPECT_FALSE(ParseOfacAddressesList(R"({"addresses": ["0xab", 1]})"));
  EXPECT_FALSE(ParseOfacAddressesList(R"({"addresses": "0xab"})"));
  EXPECT_FALSE(ParseOfacAddressesList(R"({})"));
}

}  // namespace
}  // namespace talvex_wallet
