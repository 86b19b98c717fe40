// The Bitcoin wallet service against a block explorer on loopback that
// answers from a fixture file, over a real keyring restored from a known
// recovery phrase. The signed transaction is compared byte for byte with
// the one bitcoinjs-lib builds and signs for the same outputs and keys.
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/files/file_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_explorer_fixture.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service_tasks.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "nlohmann/json.hpp"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;

// The fixture's addresses and the reference transaction both depend on this phrase, so changing it
// means changing the fixture data too.
constexpr char kMnemonic[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon about";
constexpr char kPassword[] = "a new strong password";
// A mainnet address. The tb1 address used further down carries the same data part under the
// testnet prefix, with its own checksum.
constexpr char kRecipient[] = "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4";
constexpr const char* kPostedTxid = test::ExplorerFixture::kPostedTxid;

// Runs a real keyring and service on in-memory preferences. Tests call service_ directly for its
// C++ interface and go through remote_ for the calls a page makes.
class BitcoinWalletServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // The handler has to be registered before Start. Unretained holds because explorer_ is
    // declared before server_ and the server is shut down in TearDown, before either is destroyed.
    server_.RegisterRequestHandler(
        base::BindRepeating(&test::ExplorerFixture::Serve, base::Unretained(&explorer_)));
    ASSERT_TRUE(server_.Start());
    // Preferences must be registered before AddCustomNetwork and the services read or write them.
    RegisterKeyringServiceProfilePrefs(prefs_.registry());
    RegisterNetworkPrefs(prefs_.registry());
    RegisterKeyringServiceLocalStatePrefs(local_state_.registry());
    // The explorer stands in for the built-in mainnet endpoint.
    auto network = mojom::NetworkInfo::New();
    // Using the built-in chain id sends requests for that chain to the loopback server.
    network->chain_id = "bitcoin_mainnet";
    network->chain_name = "Bitcoin on loopback";
    network->rpc_endpoints.push_back(server_.GetURL("/api/"));
    network->active_rpc_endpoint_index = 0;
    network->symbol = "BTC";
    // Amounts in these tests are therefore in units of 1/100000000 BTC: 215000 is 0.00215 BTC.
    network->decimals = 8;
    network->coin = mojom::CoinType::kBtc;
    AddCustomNetwork(&prefs_, *network);
    // Created before the service, which is given a raw pointer to it.
    keyring_ = std::make_unique<KeyringService>(&prefs_, &local_state_);
    service_ = std::make_unique<BitcoinWalletService>(keyring_.get(), &prefs_,
                                                      network::NetworkURLLoaderFactory::Create());
    service_->Bind(remote_.BindNewPipeAndPassReceiver());
  }

  // Teardown runs against the order of SetUp: the pipe closes first, then the service goes while
  // its keyring still exists. The idle run lets tasks posted by that destruction finish before the
  // server stops.
  void TearDown() override {
    remote_.reset();
    service_.reset();
    keyring_->Shutdown();
    keyring_.reset();
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
  }

  void Restore() {
    TestFuture<bool> restored;
    keyring_->RestoreWallet(kMnemonic, kPassword, false, restored.GetCallback());
    ASSERT_TRUE(restored.Get());
  }

  // Null when the keyring adds no account. The first account added after a restore has index 0,
  // the one the fixture has history for.
  mojom::AccountIdPtr AddAccount() {
    auto account = keyring_->AddAccountSync(mojom::KeyringId::kBitcoin84, "Bitcoin 1");
    return account ? account->account_id.Clone() : nullptr;
  }

  // Runs the message loop until the answer comes, then moves it out of the future. The account
  // need not have been added to the keyring.
  ValueOrErrorText<DiscoveredBitcoinAccount> Discover(uint32_t index) {
    TestFuture<ValueOrErrorText<DiscoveredBitcoinAccount>> found;
    service_->DiscoverWalletAccount(mojom::KeyringId::kBitcoin84, index, found.GetCallback());
    return found.Take();
  }

  // Declared first so that it is destroyed last, after everything that posts tasks. The IO type
  // lets the main thread watch sockets, which the loader needs.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  // PBKDF2 takes time in proportion to its rounds, so fewer keep each restore quick. Declared
  // before keyring_, it is in force for the keyring's whole life.
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  test::ExplorerFixture explorer_;
  net::test_server::EmbeddedTestServer server_;
  // Both preference stores are declared before the keyring and service that hold pointers to them,
  // and so outlive them.
  TestingPrefServiceSimple prefs_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<KeyringService> keyring_;
  std::unique_ptr<BitcoinWalletService> service_;
  mojo::Remote<mojom::BitcoinWalletService> remote_;
};

// After a restore: which accounts were used, their balance, a send built
// from their unspent outputs, signed by the keyring, posted, and confirmed.
TEST_F(BitcoinWalletServiceTest, ARestoredAccountIsFoundAndSendsItsCoins) {
  Restore();
  // Account 0 used receive 0 and 1 and change 0; account 1 nothing, which
  // takes exactly one window of 20 receive addresses and no change one.
  auto first = Discover(0);
  ASSERT_TRUE(first.has_value());
  // The last two numbers are the next unused receive and change indices, one past the last used:
  // receive 1 gives 2, change 0 gives 1.
  EXPECT_EQ(first.value(),
            (DiscoveredBitcoinAccount{mojom::KeyringId::kBitcoin84, 0, 2, 1}));
  // The first discovery has already made lookups, so only the difference counts for account 1.
  const size_t before = explorer_.CountSeen("GET /api/address/");
  auto second = Discover(1);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second.value(),
            (DiscoveredBitcoinAccount{mojom::KeyringId::kBitcoin84, 1, 0, 0}));
  EXPECT_EQ(explorer_.CountSeen("GET /api/address/") - before, 20u);

  mojom::AccountIdPtr account = AddAccount();
  ASSERT_TRUE(account);
  // Stores what Discover found for account 0. The balance and the coin selection then cover
  // receive 0 to 2 and change 0 and 1; discovery alone, run before the account was added, leaves
  // this to the caller.
  keyring_->UpdateNextUnusedAddressForBitcoinAccount(*account, 2, 1);

  // The page's balance: confirmed funds, and the unconfirmed 5000.
  TestFuture<mojom::BitcoinBalancePtr, const std::optional<std::string>&> balance;
  // The mojom call takes ownership of the id, hence a clone: account is needed again below.
  remote_->GetBalance(account.Clone(), balance.GetCallback());
  ASSERT_TRUE(balance.Get<0>()) << balance.Get<1>().value_or("");
  EXPECT_EQ(balance.Get<0>()->total_balance, 215000u);
  EXPECT_EQ(balance.Get<0>()->available_balance, 210000u);
  EXPECT_EQ(balance.Get<0>()->pending_balance, 5000);
  EXPECT_EQ(balance.Get<0>()->balances.size(), 5u);  // receive 0 to 2, change 0 and 1
  // Together with the 150000 output spent below, these 65000 make up the total of 215000.
  EXPECT_EQ(balance.Get<0>()->balances["bc1qnjg0jd8228aq7egyzacy8cys3knf9xvrerkf9g"], 65000u);

  // Has to come before CreateTransaction. The checks below name outputs by position and the
  // reference compares whole transactions, so the order must not vary between runs.
  service_->SetDeterministicOrderForTesting(true);
  TestFuture<ValueOrErrorText<BitcoinTransaction>> created;
  service_->CreateTransaction(account, kRecipient, 100000, false, created.GetCallback());
  // Points into the value held by created, so created must stay alive and untouched as long as tx
  // is used.
  auto* tx = (created.Get().has_value() ? &created.Get().value() : nullptr);
  // The streamed part is evaluated only when the assertion fails, so error() is not called on a
  // result that holds a value.
  ASSERT_TRUE(tx) << created.Get().error();
  // The service must drop the task once it has answered, or finished tasks would pile up.
  EXPECT_EQ(service_->CreateTransactionTaskCountForTesting(), 0u);
  // The cheapest solution: the 150000 output alone, with change; fee rate
  // 12 (the 4-block estimate) over 141 virtual bytes.
  ASSERT_EQ(tx->inputs().size(), 1u);
  EXPECT_EQ(tx->inputs()[0].utxo_value, 150000u);
  ASSERT_EQ(tx->outputs().size(), 2u);
  EXPECT_EQ(tx->outputs()[0].amount, 100000u);
  // Key (1, 1) is the change chain at index 1, since change 0 is already used.
  EXPECT_EQ(tx->outputs()[1].address,
            (*keyring_->GetBitcoinAddress(*account, mojom::BitcoinKeyId::New(1, 1)))
                ->address_string);
  // That is 1692, which leaves 150000 - 100000 - 1692 = 48308 as change.
  EXPECT_EQ(tx->EffectiveFee(), 12u * 141u);
  EXPECT_EQ(tx->locktime(), 840000u);
  // The change index found is recorded at once.
  EXPECT_EQ((*keyring_->GetBitcoinAccountInfo(*account))->next_change_address->key_id->index, 1u);

  TestFuture<std::string, BitcoinTransaction, std::string> posted;
  service_->SignAndPostTransaction(account, *tx, posted.GetCallback());
  // The third value is the error text; empty means that the transaction was signed and accepted.
  ASSERT_EQ(posted.Get<2>(), "");
  EXPECT_EQ(posted.Get<0>(), kPostedTxid);
  ASSERT_EQ(explorer_.Posted().size(), 1u);

  // The comparison needs Node packages. When they are absent the test fails in the else branch and
  // is not skipped, so a run cannot pass without the comparison.
  const std::string missing = test::NodeReferenceMissing({"bitcoinjs-lib", "@scure/bip32"});
  if (missing.empty()) {
    // The reference derives its own keys from the phrase, so it needs the chain and index behind
    // each input's address.
    std::map<std::string, mojom::BitcoinKeyIdPtr> key_ids;
    auto addresses = keyring_->GetBitcoinAddresses(*account);
    ASSERT_TRUE(addresses);
    for (auto& address : *addresses) {
      // Moves the key id out, leaving the entries of addresses without one; use only the map from
      // here on.
      key_ids[address->address_string] = std::move(address->key_id);
    }
    nlohmann::json inputs = nlohmann::json::array();
    for (const auto& input : posted.Get<1>().inputs()) {
      // Without this check, operator[] would insert a null key id for an unknown address and the
      // lines below would dereference it.
      ASSERT_TRUE(key_ids.count(input.utxo_address));
      // HexEncode writes upper case, hence the lowering for the reference.
      inputs.push_back({{"txid", base::ToLowerASCII(base::HexEncode(input.utxo_outpoint.txid))},
                        {"vout", input.utxo_outpoint.index},
                        {"value", input.utxo_value},
                        {"change", key_ids[input.utxo_address]->change},
                        {"index", key_ids[input.utxo_address]->index}});
    }
    nlohmann::json outputs = nlohmann::json::array();
    // Taken from the transaction that was posted, in its own order, because the order of outputs
    // is part of what gets signed.
    for (const auto& output : posted.Get<1>().outputs()) {
      outputs.push_back({{"address", output.address}, {"amount", output.amount}});
    }
    // Account, network and lock time repeat what the wallet used. Each signature commits to the
    // lock time, so a different value would change the signatures as well as that field.
    const nlohmann::json reference = test::RunNodeReference(
        "bitcoin_tx_cross_check.mjs", {{"mnemonic", kMnemonic},
                                       {"testnet", false},
                                       {"account", 0},
                                       {"locktime", 840000},
                                       {"inputs", inputs},
                                       {"outputs", outputs}});
    ASSERT_TRUE(reference.is_object());
    // Lowered because hex case carries no meaning. Equal bytes also need both signers to derive
    // their ECDSA nonces deterministically; random ones would give valid but different signatures.
    EXPECT_EQ(base::ToLowerASCII(explorer_.Posted()[0]), reference["hex"].get<std::string>());
  } else {
    ADD_FAILURE() << missing;
  }

  TestFuture<ValueOrErrorText<bool>> status;
  service_->GetTransactionStatus("bitcoin_mainnet", kPostedTxid, status.GetCallback());
  ASSERT_TRUE(status.Get().has_value());
  // True stands for confirmed; a failed lookup would be an error and not false.
  EXPECT_TRUE(status.Get().value());
}

TEST_F(BitcoinWalletServiceTest, SendingEverythingLeavesNoChange) {
  Restore();
  mojom::AccountIdPtr account = AddAccount();
  keyring_->UpdateNextUnusedAddressForBitcoinAccount(*account, 2, 1);
  TestFuture<ValueOrErrorText<BitcoinTransaction>> created;
  // The amount passed is 0 because the flag makes the task work it out from the inputs and the
  // fee.
  service_->CreateTransaction(account, kRecipient, 0, true, created.GetCallback());
  auto* tx = (created.Get().has_value() ? &created.Get().value() : nullptr);
  ASSERT_TRUE(tx) << created.Get().error();
  // All the coins are taken, the unconfirmed 5000 included, as the 215000 below shows.
  ASSERT_EQ(tx->inputs().size(), 3u);
  ASSERT_EQ(tx->outputs().size(), 1u);
  EXPECT_EQ(tx->amount(), 215000u - tx->EffectiveFee());
  // The fee is checked against the size of the transaction actually built, so an output or input
  // too many in the estimate would show up here.
  EXPECT_EQ(tx->EffectiveFee(), 12u * CalcTransactionVBytes(*tx, true));
}

TEST_F(BitcoinWalletServiceTest, RequestsTheServiceCannotAnswerFailWithoutTraffic) {
  Restore();
  mojom::AccountIdPtr account = AddAccount();
  const std::string internal = GetWalletErrorMessage(kWalletInternalErrorMessageId);

  // An account the keyring does not know.
  mojom::AccountIdPtr unknown = account.Clone();
  // Only index 0 was added. The clone is changed, so account stays valid for the next request.
  unknown->account_index = 7;
  TestFuture<mojom::BitcoinBalancePtr, const std::optional<std::string>&> balance;
  remote_->GetBalance(unknown.Clone(), balance.GetCallback());
  EXPECT_FALSE(balance.Get<0>());
  EXPECT_EQ(balance.Get<1>(), internal);

  // A recipient of the other network.
  TestFuture<ValueOrErrorText<BitcoinTransaction>> created;
  // The address itself is well formed, so only the network check can refuse it. The result is the
  // parsing error, not the internal one.
  service_->CreateTransaction(account, "tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx", 1000, false,
                              created.GetCallback());
  EXPECT_EQ(created.Get().error(),
            GetWalletErrorMessage(kWalletParsingErrorMessageId));

  // An address the explorer would be asked with something besides letters
  // and digits.
  TestFuture<ValueOrErrorText<BitcoinRpc::RpcAddressStats>> stats;
  // Dots and slashes would change the path of the request, so the address must be refused before a
  // URL is fetched.
  service_->bitcoin_rpc().GetAddressStats("bitcoin_mainnet", "bc1q../../x", stats.GetCallback());
  EXPECT_EQ(stats.Get().error(), internal);
  // Covers the three requests above together. It has to stand before the status request, which
  // does reach the explorer.
  EXPECT_TRUE(explorer_.Seen().empty());

  // A status reply about another transaction.
  explorer_.answer_other_txid_ = true;
  TestFuture<ValueOrErrorText<bool>> status;
  service_->GetTransactionStatus("bitcoin_mainnet", kPostedTxid, status.GetCallback());
  // A reply naming another txid must become an error; taking its status would report on the wrong
  // transaction.
  EXPECT_EQ(status.Get().error(), internal);
}

TEST_F(BitcoinWalletServiceTest, AServerThatCallsEveryAddressUsedEndsTheWalks) {
  Restore();
  mojom::AccountIdPtr account = AddAccount();
  // No unused address can be found now, so only the step limit can end the walk.
  explorer_.everything_used_ = true;
  TestFuture<mojom::BitcoinAddressPtr, const std::optional<std::string>&> found;
  remote_->DiscoverNextUnusedAddress(account.Clone(), false, found.GetCallback());
  EXPECT_FALSE(found.Get<0>());
  EXPECT_EQ(found.Get<1>(), GetWalletErrorMessage(kWalletAddressSearchTooLongMessageId));
  // An exact count: the limit allows 1000 lookups and the walk stops without a further one.
  EXPECT_EQ(explorer_.CountSeen("GET /api/address/"), kMaxAddressSearchSteps);
  // Nothing was recorded.
  EXPECT_EQ((*keyring_->GetBitcoinAccountInfo(*account))->next_receive_address->key_id->index,
            0u);
}

TEST_F(BitcoinWalletServiceTest, DiscoveryStoresTheIndexOfTheChainItSearched) {
  Restore();
  mojom::AccountIdPtr account = AddAccount();
  TestFuture<mojom::BitcoinAddressPtr, const std::optional<std::string>&> receive;
  remote_->DiscoverNextUnusedAddress(account.Clone(), false, receive.GetCallback());
  ASSERT_TRUE(receive.Get<0>());
  // Receive 0 and 1 are used in the fixture, so the walk from index 0 ends at 2.
  EXPECT_EQ(receive.Get<0>()->key_id->index, 2u);
  auto info = keyring_->GetBitcoinAccountInfo(*account);
  EXPECT_EQ((*info)->next_receive_address->key_id->index, 2u);
  // The change index must stay at 0: a walk of the receive chain may not write to the other one.
  EXPECT_EQ((*info)->next_change_address->key_id->index, 0u);
  TestFuture<mojom::BitcoinAddressPtr, const std::optional<std::string>&> change;
  remote_->DiscoverNextUnusedAddress(account.Clone(), true, change.GetCallback());
  ASSERT_TRUE(change.Get<0>());
  EXPECT_EQ(change.Get<0>()->key_id->index, 1u);
  // Change 0 is used, so the second walk ends at 1 and stores it in the change slot.
  EXPECT_EQ((*keyring_->GetBitcoinAccountInfo(*account))->next_change_address->key_id->index, 1u);
}

TEST_F(BitcoinWalletServiceTest, AnOutsideHostHasAtMostTwoReadsInFlight) {
  Restore();
  mojom::AccountIdPtr account = AddAccount();
  // Next indices 5 and 2 give receive 0 to 5 and change 0 to 2, that is 6 + 3 = 9 addresses and as
  // many lookups.
  keyring_->UpdateNextUnusedAddressForBitcoinAccount(*account, 5, 2);
  // Holds each reply back so that requests overlap; with instant replies the peak might never show
  // how many the service lets run at once.
  explorer_.delay_ms_ = 40;
  TestFuture<mojom::BitcoinBalancePtr, const std::optional<std::string>&> balance;
  remote_->GetBalance(account.Clone(), balance.GetCallback());
  ASSERT_TRUE(balance.Get<0>());
  EXPECT_EQ(balance.Get<0>()->balances.size(), 9u);
  EXPECT_EQ(explorer_.CountSeen("GET /api/address/"), 9u);
  // Equality checks both sides: 3 would break the limit, and 1 would mean that the lookups run one
  // after another.
  EXPECT_EQ(explorer_.max_in_flight_, 2);
}

TEST_F(BitcoinWalletServiceTest, DestroyingTheServiceDropsTheTransactionBeingBuilt) {
  Restore();
  mojom::AccountIdPtr account = AddAccount();
  // Keeps the explorer's replies back, so that the task is still waiting when the service is
  // destroyed.
  explorer_.delay_ms_ = 30;
  bool answered = false;
  service_->CreateTransaction(account, kRecipient, 1000, false,
                              base::BindOnce([](bool* answered, ValueOrErrorText<BitcoinTransaction>) {
                                *answered = true;
                              }, &answered));
  // Gets the task going and its requests out before the service is destroyed.
  task_environment_.RunUntilIdle();
  remote_.reset();
  // Destroys the task along with its owner, and its callback goes unrun. TearDown resets both
  // pointers again, which does nothing on empty ones.
  service_.reset();
  // Gives anything still queued a chance to run, so a reply that wrongly reached the dead task
  // would show up.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace talvex_wallet
