// The Bitcoin and Zcash wallet services of a profile as start-up makes
// them: one per regular profile (private windows reach it), each coin's
// manager in the profile's transaction service, page pipes bound, and the
// wallet hub's reset stopping their pending work.
#include <memory>

#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/keyed_services/bitcoin_wallet_service_factory.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/profile_services_test.h"
#include "browser/keyed_services/tx_service_factory.h"
#include "browser/keyed_services/zcash_wallet_service_factory.h"
#include "browser/keyed_services/zelko_wallet_service_factory.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "components/talvex_wallet/browser/zcash/zcash_wallet_service.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;

class WalletChainServiceFactoriesTest : public ProfileServicesTest {
 protected:
  // The lower iteration counts are in force before a test body runs, so restoring a wallet from a
  // password costs little time.
  talvex_wallet::ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
};

TEST_F(WalletChainServiceFactoriesTest, EachProfileHasBothServicesAndTheirManagers) {
  talvex_wallet::BitcoinWalletService* bitcoin = GetBitcoinWalletServiceForContext(profile_.get());
  talvex_wallet::ZCashWalletService* zcash = GetZCashWalletServiceForContext(profile_.get());
  ASSERT_TRUE(bitcoin);
  ASSERT_TRUE(zcash);
  // Passing true creates the private profile if there is none yet. Comparing pointers shows that
  // the private window gets the regular profile's very service, not a second one with equal state.
  EXPECT_EQ(GetBitcoinWalletServiceForContext(profile_->GetPrimaryOTRProfile(true)), bitcoin);
  EXPECT_EQ(GetZCashWalletServiceForContext(profile_->GetPrimaryOTRProfile(true)), zcash);
  talvex_wallet::TxService* tx = GetTxServiceForContext(profile_.get());
  ASSERT_TRUE(tx);
  EXPECT_TRUE(tx->GetTxManager(mojom::CoinType::kBtc));
  EXPECT_TRUE(tx->GetTxManager(mojom::CoinType::kZec));

  // A page's pipes reach the services.
  mojo::Remote<mojom::BitcoinWalletService> bitcoin_remote;
  BindBitcoinWalletServiceForContext(profile_.get(), bitcoin_remote.BindNewPipeAndPassReceiver());
  base::test::TestFuture<mojom::BitcoinAccountInfoPtr> info;
  // This test restores no wallet and adds no account, so the id matches nothing. The null result
  // is still an answer: it shows that the request crossed the pipe, reached the service and came
  // back.
  auto unknown = mojom::AccountId::New(mojom::CoinType::kBtc, mojom::KeyringId::kBitcoin84,
                                       mojom::AccountKind::kDerived, "", 3, "");
  bitcoin_remote->GetBitcoinAccountInfo(unknown.Clone(), info.GetCallback());
  EXPECT_FALSE(info.Get());
  mojo::Remote<mojom::ZCashWalletService> zcash_remote;
  BindZCashWalletServiceForContext(profile_.get(), zcash_remote.BindNewPipeAndPassReceiver());
  base::test::TestFuture<mojom::ZCashAddressValidationResult> valid;
  // The t1 prefix marks a transparent mainnet address, the same one that serves as recipient on
  // zcash_mainnet in the next test. Asked about with true, it gives a network mismatch, a result
  // that depends on the address itself, so more than the binding is covered.
  zcash_remote->ValidateZCashAddress("t1Hsc1LR8yKnbbe3twRp88p6vFfC5t7DLbs", true,
                                     valid.GetCallback());
  EXPECT_EQ(valid.Get(), mojom::ZCashAddressValidationResult::kNetworkMismatch);
}

// The hub's reset stops what the chain services were doing: transactions
// being built are dropped and never answer.
TEST_F(WalletChainServiceFactoriesTest, TheHubsResetStopsTheChainServices) {
  // What the browser's profile preferences hold for the hub.
  PrefRegistrySimple* registry = profile_->GetTestingPrefService()->registry();
  // A preference must be registered before it is read, so these three calls come before the hub is
  // first asked for further down.
  talvex_wallet::RegisterZelkoWalletServiceProfilePrefs(registry);
  talvex_wallet::RegisterZelkoWalletServiceProfilePrefsForMigration(registry);
  talvex_wallet::RegisterWalletSettingsPrefs(registry);
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(profile_.get());
  base::test::TestFuture<bool> restored;
  // The phrase passes the BIP39 checksum, so the restore can succeed. The result comes through a
  // callback, and the accounts below need the restored wallet, so the test waits here and stops if
  // the answer is false.
  keyring->RestoreWallet(
      "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
      "abandon about",
      "a password", false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  auto bitcoin_account = keyring->AddAccountSync(mojom::KeyringId::kBitcoin84, "Bitcoin 1");
  auto zcash_account = keyring->AddAccountSync(mojom::KeyringId::kZCashMainnet, "Zcash 1");
  ASSERT_TRUE(bitcoin_account && zcash_account);
  talvex_wallet::BitcoinWalletService* bitcoin = GetBitcoinWalletServiceForContext(profile_.get());
  talvex_wallet::ZCashWalletService* zcash = GetZCashWalletServiceForContext(profile_.get());
  // Both callbacks below keep a bare pointer to this counter, so it must stay in scope until the
  // loop has run for the last time in this test.
  int answers = 0;
  // Their first steps are only posted: nothing reaches a network.
  bitcoin->CreateTransaction(bitcoin_account->account_id, "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4",
                             1000, false,
                             base::BindOnce(
                                 [](int* answers,
                                    talvex_wallet::ValueOrErrorText<talvex_wallet::BitcoinTransaction>) {
                                   ++*answers;
                                 },
                                 &answers));
  zcash->CreateTransaction("zcash_mainnet", zcash_account->account_id,
                           "t1Hsc1LR8yKnbbe3twRp88p6vFfC5t7DLbs", 1000,
                           base::BindOnce(
                               [](int* answers,
                                  talvex_wallet::ValueOrErrorText<talvex_wallet::ZCashTransaction>) {
                                 ++*answers;
                               },
                               &answers));
  // The loop has not turned since the two calls, so each service still holds its one unfinished
  // transaction. Without these checks the zeros after the reset would prove nothing, as they would
  // also hold if nothing had ever started.
  EXPECT_EQ(bitcoin->CreateTransactionTaskCountForTesting(), 1u);
  EXPECT_EQ(zcash->CreateTransactionTaskCountForTesting(), 1u);
  talvex_wallet::ZelkoWalletService* hub = GetZelkoWalletServiceForContext(profile_.get());
  ASSERT_TRUE(hub);
  hub->Reset();
  // Read straight after Reset, with no turn of the loop between, so the tasks have to be gone by
  // the time the hub returns.
  EXPECT_EQ(bitcoin->CreateTransactionTaskCountForTesting(), 0u);
  EXPECT_EQ(zcash->CreateTransactionTaskCountForTesting(), 0u);
  // First steps posted before the reset may still be queued. Running the loop gives a step that
  // outlived its task the chance to answer, which the counter would show as 1 or 2 instead of 0.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace zelko
