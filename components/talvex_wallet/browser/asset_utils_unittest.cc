/*
 * Tests the asset list against an in-memory preference service, starting each test from the
 * default list. The tests add, look up, edit and remove tokens through the public functions and
 * compare the raw entry count before and after, which shows that a refused call stored nothing.
 * The last test goes through AddCustomNetwork, covering the link between adding a network and its
 * native asset.
 */
#include "components/talvex_wallet/browser/asset_utils.h"

#include "base/strings/string_util.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/value_conversion_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using mojom::CoinType;

// Written in checksum case, so it doubles as the expected result when another spelling is added.
constexpr char kUsdc[] = "0xA0b86991c6218b36c1d19D4a2e9Eb0cE3606eB48";

// An empty address gives a native asset and leaves every token flag off; `erc721` turns the ERC-20
// flag off, so the two are never both set.
mojom::BlockchainTokenPtr Token(CoinType coin,
                                const std::string& chain_id,
                                const std::string& address,
                                bool erc721 = false,
                                const std::string& token_id = "") {
  auto token = mojom::BlockchainToken::New();
  token->coin = coin;
  token->chain_id = chain_id;
  token->contract_address = address;
  token->is_erc20 = !erc721 && !address.empty();
  token->is_erc721 = erc721;
  token->token_id = token_id;
  token->symbol = "TKN";
  token->decimals = 6;
  return token;
}

// Network prefs are registered as well because AddUserAsset looks chains up through the same
// PrefService.
class AssetUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
  }
  // Counts stored entries without converting them, so one that GetAllUserAssets would skip still
  // shows.
  size_t Count() const { return prefs_.GetList(kUserAssetsList).size(); }
  TestingPrefServiceSimple prefs_;
};

TEST_F(AssetUtilsTest, DefaultListOfANewProfile) {
  const auto assets = GetAllUserAssets(&prefs_);
  // ASSERT rather than EXPECT, since the fixed indexes below would run past a shorter list. The
  // last four places, 24 to 27, are the Bitcoin and Zcash pairs.
  ASSERT_EQ(assets.size(), 28u);
  EXPECT_EQ(assets[0]->symbol, "ETH");
  EXPECT_EQ(assets[0]->name, "Ethereum");
  EXPECT_TRUE(assets[1]->is_erc20);
  EXPECT_EQ(assets[1]->chain_id, "0x1");
  // Index 1 is the ERC-20 token, which pushes the second network to index 2.
  EXPECT_EQ(assets[2]->chain_id, "0x38");
  // Another built-in Ethereum-compatible network would shift the Solana entries and raise the
  // total of 28.
  EXPECT_EQ(assets[17]->coin, CoinType::kSol);
  EXPECT_EQ(assets[17]->logo, "sol.png");
  EXPECT_EQ(assets.back()->chain_id, "zcash_testnet");
  EXPECT_EQ(assets.back()->coingecko_id, "zec");
  EXPECT_EQ(GetBitcoinNativeAsset("bitcoin_testnet")->coingecko_id, "");
  EXPECT_FALSE(GetBitcoinNativeAsset("bitcoin"));
}

TEST_F(AssetUtilsTest, AddingNormalisesAndRefusesWhatItCannotStore) {
  const size_t before = Count();
  // Lower case goes in so that the checksum spelling expected below can only come from
  // normalisation.
  auto added = AddUserAsset(&prefs_, Token(CoinType::kEth, "0x1", base::ToLowerASCII(kUsdc)));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->contract_address, kUsdc);
  struct Case {
    const char* name;
    mojom::BlockchainTokenPtr token;
  } refused[] = {
      {"again in upper case", Token(CoinType::kEth, "0x1", base::ToUpperASCII(kUsdc))},
      {"unknown chain", Token(CoinType::kEth, "0x12345", kUsdc)},
      {"NFT without a hex id", Token(CoinType::kEth, "0x1", kUsdc, true, "1")},
      {"Bitcoin token with an address", Token(CoinType::kBtc, "bitcoin_mainnet", "abc")},
      {"Solana address of 31 bytes",
       Token(CoinType::kSol, "0x65", EncodeBase58(std::vector<uint8_t>(31, 1)))},
      {"empty chain", Token(CoinType::kEth, "", kUsdc)},
  };
  // The reference is not const because each token is moved out of its case.
  for (auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(AddUserAsset(&prefs_, std::move(c.token)));
  }
  // Just the first, accepted token was added; the six refused ones left no entry.
  EXPECT_EQ(Count(), before + 1);
  // Other chains, other chain spellings and other token ids are other assets.
  EXPECT_TRUE(AddUserAsset(&prefs_, Token(CoinType::kEth, "0x89", kUsdc)));
  // Both spellings are accepted as a known chain, yet matching compares chain ids exactly, so each
  // gets its own entry.
  EXPECT_TRUE(AddUserAsset(&prefs_, Token(CoinType::kEth, "0xa86a", kUsdc)));
  EXPECT_TRUE(AddUserAsset(&prefs_, Token(CoinType::kEth, "0xA86A", kUsdc)));
  // The ERC-20 entry of the same contract doesn't block these, because an NFT must also match by
  // token id and that entry's id is empty.
  EXPECT_TRUE(AddUserAsset(&prefs_, Token(CoinType::kEth, "0x1", kUsdc, true, "0x1")));
  EXPECT_TRUE(AddUserAsset(&prefs_, Token(CoinType::kEth, "0x1", kUsdc, true, "0x2")));
  EXPECT_TRUE(AddUserAsset(&prefs_, GetBitcoinNativeAsset("bitcoin_mainnet").Clone()) ==
              nullptr);  // already in the default list
  // A Solana token of a 32-byte mint is stored as written.
  EXPECT_TRUE(AddUserAsset(&prefs_, Token(CoinType::kSol, "0x65",
                                          EncodeBase58(std::vector<uint8_t>(32, 1)))));
  // One from the start of the test, three on other chain ids, two NFTs and one Solana token make
  // seven; the Bitcoin asset adds nothing.
  EXPECT_EQ(Count(), before + 7);
}

TEST_F(AssetUtilsTest, MatchingVisibilitySpamAndRemoval) {
  auto token = AddUserAsset(&prefs_, Token(CoinType::kEth, "0x1", kUsdc));
  ASSERT_TRUE(token);
  // The stored form of the token, used to test matching without going through the preference.
  base::Value::Dict entry = BlockchainTokenToValue(*token);
  EXPECT_TRUE(TokenMatchesDict(*token, &entry));
  // A string where an int belongs must not match, whatever its digits say.
  entry.Set("coin", "60");
  EXPECT_FALSE(TokenMatchesDict(*token, &entry));
  EXPECT_FALSE(TokenMatchesDict(*token, nullptr));

  ASSERT_TRUE(SetUserAssetSpamStatus(&prefs_, *token, true));
  // Looked up in lower case to show that reading ignores address case just as adding does.
  auto stored = GetUserAsset(&prefs_, CoinType::kEth, "0x1", base::ToLowerASCII(kUsdc), "",
                             false, false);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->is_spam);
  EXPECT_FALSE(stored->visible);
  ASSERT_TRUE(SetUserAssetSpamStatus(&prefs_, *token, false));
  EXPECT_TRUE(GetUserAsset(&prefs_, CoinType::kEth, "0x1", kUsdc, "", false, false)->visible);
  // Each test has its own preferences, so this chain holds no such token here and the setter
  // reports false.
  EXPECT_FALSE(SetUserAssetVisible(&prefs_, *Token(CoinType::kEth, "0x89", kUsdc), false));

  // A duplicate written by hand goes with the original.
  {
    // Appending directly bypasses AddUserAsset, which would refuse the duplicate. The braces end
    // the update before the removal opens its own.
    ScopedListPrefUpdate update(&prefs_, kUserAssetsList);
    update->Append(BlockchainTokenToValue(*token));
  }
  EXPECT_TRUE(RemoveUserAsset(&prefs_, *token));
  // False the second time proves that the first call took both copies.
  EXPECT_FALSE(RemoveUserAsset(&prefs_, *token));
  EXPECT_EQ(GetSplTokenProgramId(mojom::SPLTokenProgram::kToken),
            "TokenkegQfeZyiNwAJbNbGKPFXCWuBvf9Ss623VQ5DA");
  EXPECT_EQ(GetSplTokenProgramId(mojom::SPLTokenProgram::kUnsupported), "");
}

// Adding an Ethereum-compatible network brings its native asset, logo from
// its first icon; adding it again leaves one, visible again. Networks of
// other coins leave the list alone.
TEST_F(AssetUtilsTest, ACustomNetworkBringsOneVisibleNativeAsset) {
  // The fields are passed by position, so the order must follow the mojom struct. Two icons are
  // given so that the logo check can tell the first from the second.
  auto network = [](CoinType coin, const std::string& chain_id) {
    return mojom::NetworkInfo::New(
        chain_id, "Custom", std::vector<std::string>{"https://explorer.test"},
        std::vector<std::string>{"https://icons.test/a.png", "https://icons.test/b.png"}, 0,
        std::vector<GURL>{GURL("https://node.test/")}, "CST", "Custom coin", 18, coin,
        std::vector<mojom::KeyringId>(), false);
  };
  const size_t before = Count();
  AddCustomNetwork(&prefs_, *network(CoinType::kEth, "0x99"));
  auto native = GetUserAsset(&prefs_, CoinType::kEth, "0x99", "", "", false, false);
  ASSERT_TRUE(native);
  EXPECT_EQ(native->logo, "https://icons.test/a.png");
  EXPECT_EQ(native->name, "Custom coin");
  EXPECT_EQ(native->symbol, "CST");
  EXPECT_EQ(native->spl_token_program, mojom::SPLTokenProgram::kUnsupported);
  EXPECT_TRUE(native->visible);

  // Hidden first, so that the visible flag below can only come from adding the network again.
  ASSERT_TRUE(SetUserAssetVisible(&prefs_, *native, false));
  AddCustomNetwork(&prefs_, *network(CoinType::kEth, "0x99"));
  EXPECT_EQ(Count(), before + 1);
  EXPECT_TRUE(GetUserAsset(&prefs_, CoinType::kEth, "0x99", "", "", false, false)->visible);

  // Same chain id but another coin: the count stays and the lookup by coin finds nothing.
  AddCustomNetwork(&prefs_, *network(CoinType::kSol, "0x99"));
  EXPECT_EQ(Count(), before + 1);
  EXPECT_FALSE(GetUserAsset(&prefs_, CoinType::kSol, "0x99", "", "", false, false));
  // A built-in network's native asset has no logo of its own.
  EXPECT_EQ(GetNetworkNativeToken(*GetKnownEthNetworks().front())->logo, "");
}

}  // namespace
}  // namespace talvex_wallet
