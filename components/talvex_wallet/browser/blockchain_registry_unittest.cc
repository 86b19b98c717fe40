/*
 * Exercises the process-wide token registry two ways: through the singleton itself and through a
 * mojo remote bound to it. Lists are loaded from a fixture directory, and both parsing and mojo
 * replies finish later, so the tests spin a run loop until the callback quits it. One registry
 * instance serves all the tests here, which is why the set-up empties it first. The tests cover
 * the empty state, a full load, and loads where files or the whole directory are absent or
 * malformed.
 */
#include "components/talvex_wallet/browser/blockchain_registry.h"

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "mojo/public/cpp/bindings/remote.h"
#include <gtest/gtest.h>

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// One test reads this directory in place, and the other copies it before changing any file. Keep
// it that way, since edits made here would reach the other test.
base::FilePath ComponentFixtureDir() {
  return base::FilePath(base::test::SourceRoot())
      .AppendASCII("components/talvex_wallet/test/data/wallet_data_component");
}

class BlockchainRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    // The registry is process-wide: start every test from empty lists.
    registry()->UpdateParsedLists(ParsedLists());
    // gtest builds a new fixture object for each test, so remote_ is unbound here and the
    // long-lived registry gets a fresh pipe each time.
    registry()->Bind(remote_.BindNewPipeAndPassReceiver());
  }

  BlockchainRegistry* registry() { return BlockchainRegistry::GetInstance(); }

  // Blocks until ParseLists has run its completion callback, so the caller can query the new lists
  // on the next line.
  void Parse(const base::FilePath& dir) {
    base::RunLoop loop;
    registry()->ParseLists(dir, loop.QuitClosure());
    loop.Run();
  }

  // The callback writes to locals captured by reference. That holds because loop.Run() does not
  // return before the callback has stored the tokens and quit the loop.
  std::vector<mojom::BlockchainTokenPtr> AllTokens(const std::string& chain_id,
                                                   mojom::CoinType coin) {
    std::vector<mojom::BlockchainTokenPtr> result;
    base::RunLoop loop;
    remote_->GetAllTokens(chain_id, coin, base::BindOnce([&](std::vector<mojom::BlockchainTokenPtr> t) {
                            result = std::move(t);
                            loop.Quit();
                          }));
    loop.Run();
    return result;
  }

  // Gives each token as symbol@chain, for example "USDC@0x1". Order and duplicates are kept, so
  // comparing with an expected vector checks both.
  static std::vector<std::string> Symbols(const std::vector<mojom::BlockchainTokenPtr>& tokens) {
    std::vector<std::string> symbols;
    for (const auto& token : tokens) symbols.push_back(token->symbol + "@" + token->chain_id);
    return symbols;
  }

  // Declared before remote_, so it is built first and destroyed last: a mojo remote needs a task
  // runner for as long as it is bound.
  base::test::TaskEnvironment task_environment_;
  mojo::Remote<mojom::BlockchainRegistry> remote_;
};

TEST_F(BlockchainRegistryTest, EmptyUntilAComponentIsParsed) {
  EXPECT_TRUE(AllTokens("0x1", mojom::CoinType::kEth).empty());
  // The fixture test finds this same address, there in mixed case, so a false here shows that the
  // list is empty and not merely that the address is unknown.
  EXPECT_FALSE(registry()->IsOfacAddress("0xb9ef770b6a5e12e45983c5d80545258aa38f3b78"));
  EXPECT_FALSE(registry()->GetTokenByAddress("0x1", mojom::CoinType::kEth, "0x0"));
  EXPECT_TRUE(registry()->GetPrepopulatedNetworks().empty());
}

TEST_F(BlockchainRegistryTest, ReadsEveryListOfTheComponentDirectory) {
  // A single load serves all the checks below, and none of them changes the lists.
  Parse(ComponentFixtureDir());

  // The later token file's list of a chain replaces the earlier one whole.
  EXPECT_EQ(std::vector<std::string>{"USDC@0x1"}, Symbols(AllTokens("0x1", mojom::CoinType::kEth)));
  // The chain id in each symbol text comes from the token itself, so this also shows that the
  // records carry the chain they were asked for by.
  EXPECT_EQ(std::vector<std::string>{"USDC@0x89"},
            Symbols(AllTokens("0x89", mojom::CoinType::kEth)));
  const auto solana = AllTokens("0x65", mojom::CoinType::kSol);
  // Stops the test before the two indexed reads below if the list is shorter.
  ASSERT_EQ(2u, solana.size());
  EXPECT_EQ(mojom::SPLTokenProgram::kToken2022, solana[0]->spl_token_program);  // 2b1k… sorts first
  EXPECT_EQ(mojom::SPLTokenProgram::kToken, solana[1]->spl_token_program);

  // Addresses are matched as written; market-data ids in any letter case.
  EXPECT_TRUE(registry()->GetTokenByAddress("0x89", mojom::CoinType::kEth,
                                            "0x2791Bca1f2de4661ED88A30C99A7a9449Aa84174"));
  EXPECT_FALSE(registry()->GetTokenByAddress("0x89", mojom::CoinType::kEth,
                                             "0x2791bca1f2de4661ed88a30c99a7a9449aa84174"));
  // Both arguments are in upper case here, down to the "0X" prefix, and still find the id.
  EXPECT_EQ("usd-coin", registry()->GetCoingeckoId("0X89", "0x2791BCA1F2DE4661ED88A30C99A7A9449AA84174"));
  EXPECT_EQ("alpha-token", registry()->GetCoingeckoId("0x1", "0xabc0000000000000000000000000000000000001"));
  // An address without an id gives no value, which callers can tell apart from an id.
  EXPECT_FALSE(registry()->GetCoingeckoId("0x1", "0xdef"));

  // Ramps: "Ramp" is no provider word; "sardine" buys nothing.
  base::RunLoop ramps;
  // Three provider entries, Coinbase among them twice, come back as two ETH records. The reply is
  // not reduced to distinct tokens, so a caller has to expect the same symbol and chain more than
  // once.
  remote_->GetProvidersBuyTokens(
      {mojom::OnRampProvider::kCoinbase, mojom::OnRampProvider::kRamp,
       mojom::OnRampProvider::kCoinbase},
      "0x1", base::BindOnce([&](std::vector<mojom::BlockchainTokenPtr> tokens) {
        EXPECT_EQ((std::vector<std::string>{"ETH@0x1", "ETH@0x1"}), Symbols(tokens));
        ramps.Quit();
      }));
  ramps.Run();
  base::RunLoop buy;
  // Buy and sell lists are asked for separately, each with its own provider enum: the on-ramp type
  // here, the off-ramp type below.
  remote_->GetBuyTokens(mojom::OnRampProvider::kRamp, "0x89",
                        base::BindOnce([&](std::vector<mojom::BlockchainTokenPtr> tokens) {
                          EXPECT_EQ(std::vector<std::string>{"POL@0x89"}, Symbols(tokens));
                          buy.Quit();
                        }));
  buy.Run();
  base::RunLoop sell;
  remote_->GetSellTokens(mojom::OffRampProvider::kRamp, "0x65",
                         base::BindOnce([&](std::vector<mojom::BlockchainTokenPtr> tokens) {
                           EXPECT_EQ(std::vector<std::string>{"SOL@0x65"}, Symbols(tokens));
                           sell.Quit();
                         }));
  sell.Run();
  base::RunLoop currencies;
  remote_->GetOnRampCurrencies(base::BindOnce([&](std::vector<mojom::OnRampCurrencyPtr> list) {
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("USD", list[0]->currency_code);
    EXPECT_EQ(2u, list[0]->providers.size());
    currencies.Quit();
  }));
  currencies.Run();

  // Networks: a built-in chain comes as the built-in record.
  base::RunLoop networks;
  remote_->GetPrefilledEthereumChains(base::BindOnce([&](std::vector<mojom::NetworkInfoPtr> list) {
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("0x89", list[0]->chain_id);
    EXPECT_EQ("MATIC", list[0]->symbol);  // the built-in record, not the file's "POL"
    EXPECT_EQ("0x4e454152", list[1]->chain_id);
    EXPECT_EQ("Aurora Mainnet", list[1]->chain_name);
    ASSERT_EQ(2u, list[1]->rpc_endpoints.size());
    // The index counts from zero, so 1 selects the second of the two endpoints checked just above.
    EXPECT_EQ(1, list[1]->active_rpc_endpoint_index);
    networks.Quit();
  }));
  networks.Run();

  base::RunLoop dapps;
  remote_->GetTopDapps("0x1", mojom::CoinType::kEth,
                       base::BindOnce([&](std::vector<mojom::DappPtr> list) {
                         ASSERT_EQ(2u, list.size());
                         // The position is part of the check: Uniswap comes before Aave, so the
                         // list is not sorted by name.
                         EXPECT_EQ("Uniswap", list[0]->name);
                         EXPECT_EQ("Aave", list[1]->name);
                         dapps.Quit();
                       }));
  dapps.Run();

  // One sanctioned address listed in two letter cases.
  EXPECT_TRUE(registry()->IsOfacAddress("0xB9eF770b6A5e12E45983C5D80545258aA38F3B78"));
  // The sanctions lookup is not limited to "0x" addresses.
  EXPECT_TRUE(registry()->IsOfacAddress("fepmpk4hylvpjymvmmmyzjzyylpypnddbpsjq8mubaaj"));

  // Asking for 0x89 twice gives one key, and its token is not doubled. 0x38 gets no key at all
  // instead of an empty list, so callers must look a chain up before using at().
  const auto by_chain = registry()->GetEthTokenListMap({"0x89", "0x89", "0x38"});
  ASSERT_EQ(1u, by_chain.size());
  EXPECT_EQ(1u, by_chain.at("0x89").size());
}

TEST_F(BlockchainRegistryTest, AMissingFileEmptiesOnlyItsListAndAnEmptyPathChangesNothing) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // The steps below delete and overwrite files, so they work on a copy inside the temporary
  // directory, which ScopedTempDir removes at the end.
  const base::FilePath copy = dir.GetPath().AppendASCII("1.0.0");
  ASSERT_TRUE(base::CopyDirectory(ComponentFixtureDir(), copy, true));
  ASSERT_TRUE(base::DeleteFile(copy.AppendASCII("dapp-lists.json")));
  // Cut-off JSON, to set beside the deleted file above: one list cannot be read and the other
  // cannot be parsed. Both must come out empty without stopping the rest of the load.
  ASSERT_TRUE(base::WriteFile(copy.AppendASCII("chainlist.json"), "[{"));
  Parse(copy);
  // The token files were left alone, so their list survives the two broken neighbours.
  EXPECT_EQ(1u, AllTokens("0x1", mojom::CoinType::kEth).size());
  EXPECT_TRUE(registry()->GetPrepopulatedNetworks().empty());
  base::RunLoop dapps;
  remote_->GetTopDapps("0x1", mojom::CoinType::kEth,
                       base::BindOnce([&](std::vector<mojom::DappPtr> list) {
                         EXPECT_TRUE(list.empty());
                         dapps.Quit();
                       }));
  dapps.Run();

  bool ran = false;
  // No run loop is used here, so the flag can only be set if the callback runs inside ParseLists
  // itself. The bound pointer to a local is valid for the same reason.
  registry()->ParseLists(base::FilePath(), base::BindOnce([](bool* ran) { *ran = true; }, &ran));
  EXPECT_TRUE(ran);  // At once, without a trip through the thread pool.
  // The token from the previous load is still there: an empty path keeps the lists, while the
  // missing directory below clears them.
  EXPECT_EQ(1u, AllTokens("0x1", mojom::CoinType::kEth).size());

  // A directory that does not exist empties every list.
  Parse(dir.GetPath().AppendASCII("missing"));
  EXPECT_TRUE(AllTokens("0x1", mojom::CoinType::kEth).empty());
  EXPECT_FALSE(registry()->IsOfacAddress("0xb9ef770b6a5e12e45983c5d80545258aa38f3b78"));
}

}  // namespace
}  // namespace talvex_wallet
