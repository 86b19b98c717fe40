/*
 * Drives the statistics object through its public calls and the mock clock and reads the results
 * from a histogram tester. Preferences are kept in memory, while the keyring service is the real
 * one. Tests start the object first and create the tester afterwards, so the samples of the report
 * at start are not counted. Dates are either written straight into local state or reached by
 * moving the clock forward.
 */
#include "components/talvex_wallet/browser/zelko_wallet_p3a.h"

#include <memory>

#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

class ZelkoWalletP3ATest : public testing::Test {
 protected:
  ZelkoWalletP3ATest() {
    // Registration has to come before the keyring service and the statistics object are built,
    // since both are handed these stores. The migration keys are registered too, so that moving
    // old profile values can be tested.
    RegisterKeyringServiceProfilePrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefsForMigration(prefs_.registry());
    RegisterKeyringServiceLocalStatePrefs(local_state_.registry());
    RegisterZelkoWalletP3ALocalStatePrefs(local_state_.registry());
    RegisterZelkoWalletP3ALocalStatePrefsForMigration(local_state_.registry());
    keyring_ = std::make_unique<KeyringService>(&prefs_, &local_state_);
  }
  ~ZelkoWalletP3ATest() override {
    // The statistics object holds a raw pointer to the keyring service, so it goes first.
    p3a_.reset();
    keyring_->Shutdown();
  }

  void Start() {
    // No transaction service is passed; the tests call OnTransactionStatusChanged themselves in
    // place of its events.
    p3a_ = std::make_unique<ZelkoWalletP3A>(keyring_.get(), nullptr, &prefs_, &local_state_);
  }

  void CreateWallet() {
    base::test::TestFuture<const std::string&> created;
    keyring_->CreateWallet("a password", created.GetCallback());
    // Get waits for the callback. The assertion only leaves this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_FALSE(created.Get().empty());
  }

  // Builds the smallest transaction that counts: data that names Ethereum, approved status and a
  // send type. Just the chain id is left to vary.
  static mojom::TransactionInfoPtr Approved(const char* chain_id) {
    auto tx = mojom::TransactionInfo::New();
    tx->tx_data_union = mojom::TxDataUnion::NewEthTxData1559(mojom::TxData1559::New());
    tx->tx_status = mojom::TransactionStatus::kApproved;
    tx->tx_type = mojom::TransactionType::kEthSend;
    tx->chain_id = chain_id;
    return tx;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Few key derivation rounds keep wallet creation quick. Declared before the keyring service, so
  // the setting outlives it.
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  TestingPrefServiceSimple prefs_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<KeyringService> keyring_;
  std::unique_ptr<ZelkoWalletP3A> p3a_;
};

TEST_F(ZelkoWalletP3ATest, AFirstUnlockTodayIsANewUsersFirstDay) {
  Start();
  base::HistogramTester histograms;
  // First and last day are both today's midnight, so zero days lie between them: value 2, and week
  // 1 for the last use.
  p3a_->ReportUsage(true);
  histograms.ExpectUniqueSample("Zelko.Wallet.NewUserReturning", 2, 1);
  histograms.ExpectUniqueSample("Zelko.Wallet.LastUsageTime", 1, 1);
  histograms.ExpectUniqueSample("Zelko.Wallet.UsageDaily", 1, 1);

  // First day three days ago: last seen two days after it, then one day
  // after it (the second-day flag is set), then first seen a week ago.
  const base::Time today = base::Time::Now().LocalMidnight();
  // First to last is two days and no flag is set yet, so the value is 4. With the last day moved
  // to one day after the first it becomes 3.
  local_state_.SetTime("zelko.wallet.p3a_first_unlock_time", today - base::Days(3));
  local_state_.SetTime("zelko.wallet.p3a_last_unlock_time", today - base::Days(1));
  p3a_->ReportUsage(false);
  histograms.ExpectBucketCount("Zelko.Wallet.NewUserReturning", 4, 1);
  local_state_.SetTime("zelko.wallet.p3a_last_unlock_time", today - base::Days(2));
  p3a_->ReportUsage(false);
  histograms.ExpectBucketCount("Zelko.Wallet.NewUserReturning", 3, 1);
  EXPECT_TRUE(local_state_.GetBoolean("zelko.wallet.p3a_used_second_day"));
  // The second-day flag is still set here, but the check for a first day more than six days back
  // comes first and gives 1.
  local_state_.SetTime("zelko.wallet.p3a_first_unlock_time", today - base::Days(8));
  p3a_->ReportUsage(false);
  histograms.ExpectBucketCount("Zelko.Wallet.NewUserReturning", 1, 1);
  // Last seen 27, 28 and 60 days ago.
  for (auto [days, value] : {std::pair{27, 4}, std::pair{28, 5}, std::pair{60, 6}}) {
    local_state_.SetTime("zelko.wallet.p3a_last_unlock_time", base::Time::Now() - base::Days(days));
    p3a_->ReportUsage(false);
    // The reports above all gave 1 for the last use, so the values 4, 5 and 6 each appear here for
    // the first time.
    histograms.ExpectBucketCount("Zelko.Wallet.LastUsageTime", value, 1);
  }
}

TEST_F(ZelkoWalletP3ATest, CountsGoToTheirBuckets) {
  Start();
  base::HistogramTester histograms;
  // Ethereum has not had a funded account yet, so this 0 is not recorded.
  p3a_->RecordActiveWalletCount(0, mojom::CoinType::kEth);
  histograms.ExpectTotalCount("Zelko.Wallet.ActiveEthAccounts", 0);
  // 3 stays in its own bucket, 4 and 7 share bucket 4, and 8 goes to 5. The closing 0 is recorded
  // this time, because the coin has been active by then.
  for (int count : {3, 4, 7, 8, 0}) {
    p3a_->RecordActiveWalletCount(count, mojom::CoinType::kEth);
  }
  EXPECT_EQ(histograms.GetAllSamples("Zelko.Wallet.ActiveEthAccounts"),
            (std::vector<base::Bucket>{{0, 1}, {3, 1}, {4, 2}, {5, 1}}));
  // Both sides of a bound are tried: 4 is the last count in bucket 1, 5 the first in bucket 2, and
  // 21 the first in bucket 3.
  for (int count : {0, 4, 5, 21}) {
    p3a_->RecordNFTGalleryView(count);
  }
  EXPECT_EQ(histograms.GetAllSamples("Zelko.Wallet.NFTCount"),
            (std::vector<base::Bucket>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
  histograms.ExpectUniqueSample("Zelko.Wallet.NFTNewUser", 1, 1);
}

TEST_F(ZelkoWalletP3ATest, ApprovedSendsOnMainNetworksCount) {
  Start();
  base::HistogramTester histograms;
  p3a_->OnTransactionStatusChanged(Approved("0xaa36a7"));
  histograms.ExpectTotalCount("Zelko.Wallet.EthTransactionSent", 0);
  p3a_->OnTransactionStatusChanged(Approved("0x1"));
  histograms.ExpectUniqueSample("Zelko.Wallet.EthTransactionSent", 1, 1);
  // The daily report: 1 within a week of the send, 0 after.
  task_environment_.FastForwardBy(base::Days(1));
  histograms.ExpectUniqueSample("Zelko.Wallet.EthTransactionSent", 1, 2);
  // Days 2 to 6 still within the week; days 7 and 8 not.
  task_environment_.FastForwardBy(base::Days(7));
  // One sample came from the send and one from day 1; days 2 to 6 add five more, which makes 7. On
  // day 7 exactly seven days have passed, which is no longer less than seven.
  histograms.ExpectBucketCount("Zelko.Wallet.EthTransactionSent", 1, 7);
  histograms.ExpectBucketCount("Zelko.Wallet.EthTransactionSent", 0, 2);
}

TEST_F(ZelkoWalletP3ATest, ProvidersAndOnboarding) {
  ASSERT_NO_FATAL_FAILURE(CreateWallet());
  Start();
  base::HistogramTester histograms;
  p3a_->ReportJSProvider(mojom::JSProviderType::kNative, mojom::CoinType::kEth, false);
  histograms.ExpectUniqueSample("Zelko.Wallet.EthProvider.4", 3, 1);
  // Bitcoin has no provider histogram, so the call is refused and the Ethereum count stays at 1.
  p3a_->ReportJSProvider(mojom::JSProviderType::kNative, mojom::CoinType::kBtc, false);
  histograms.ExpectTotalCount("Zelko.Wallet.EthProvider.4", 1);

  // Going back to step 1 must not lower the stored 2, and no sample may appear until the wait is
  // over.
  p3a_->ReportOnboardingAction(mojom::OnboardingAction::kStep0);
  p3a_->ReportOnboardingAction(mojom::OnboardingAction::kStep2);
  p3a_->ReportOnboardingAction(mojom::OnboardingAction::kStep1);
  histograms.ExpectTotalCount("Zelko.Wallet.OnboardingConversion.3", 0);
  task_environment_.FastForwardBy(base::Seconds(121));
  histograms.ExpectUniqueSample("Zelko.Wallet.OnboardingConversion.3", 2, 1);

  // Completing clears the stored step and stops the timer, so moving past the delay adds nothing
  // to the one earlier sample.
  p3a_->ReportOnboardingAction(mojom::OnboardingAction::kStep0);
  p3a_->ReportOnboardingAction(mojom::OnboardingAction::kCompleted);
  task_environment_.FastForwardBy(base::Seconds(121));
  histograms.ExpectTotalCount("Zelko.Wallet.OnboardingConversion.3", 1);
}

// What a page holds under `ethereum` or `solana`, with and without an
// account of the coin and with the overwrite setting either way.
TEST_F(ZelkoWalletP3ATest, EveryProviderFindingHasItsValue) {
  using Kind = mojom::JSProviderType;
  const struct {
    Kind kind;
    bool overwrite;
    int without_account;
    int with_account;
  } kCases[] = {
      {Kind::kNone, false, 0, 1},       {Kind::kNone, true, 0, 1},
      {Kind::kThirdParty, false, 4, 4}, {Kind::kThirdParty, true, 4, 5},
      {Kind::kNative, false, 0, 3},     {Kind::kNative, true, 0, 2},
  };
  Start();
  // The case without an account has to run first, since a created wallet stays. The object is
  // started only once, which also shows that accounts are looked up at each call.
  for (bool with_account : {false, true}) {
    if (with_account) {
      ASSERT_NO_FATAL_FAILURE(CreateWallet());
    }
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " overwrite "
                                      << c.overwrite << " account " << with_account);
      const int expected = with_account ? c.with_account : c.without_account;
      // A new tester for each case makes the expected count 1 in every round.
      base::HistogramTester histograms;
      p3a_->ReportJSProvider(c.kind, mojom::CoinType::kEth, c.overwrite);
      p3a_->ReportJSProvider(c.kind, mojom::CoinType::kSol, c.overwrite);
      histograms.ExpectUniqueSample("Zelko.Wallet.EthProvider.4", expected, 1);
      histograms.ExpectUniqueSample("Zelko.Wallet.SolProvider.2", expected, 1);
    }
  }
}

TEST_F(ZelkoWalletP3ATest, OldProfileCopiesMoveToLocalState) {
  // The unlock time must be moved before the first report, because that report seeds the usage
  // days from it.
  const base::Time unlock = base::Time::Now() - base::Days(3);
  prefs_.SetTime("zelko.wallet.wallet_last_unlock_time_v2", unlock);
  prefs_.SetBoolean("zelko.wallet.p3a_used_second_day", true);
  Start();
  EXPECT_EQ(local_state_.GetTime("zelko.wallet.wallet_last_unlock_time_v2"), unlock);
  EXPECT_FALSE(prefs_.HasPrefPath("zelko.wallet.wallet_last_unlock_time_v2"));
  EXPECT_TRUE(local_state_.GetBoolean("zelko.wallet.p3a_used_second_day"));
  // Usage days seeded from the unlock: the first 90 days before it.
  EXPECT_EQ(local_state_.GetTime("zelko.wallet.p3a_first_unlock_time"), unlock - base::Days(90));
}

}  // namespace
}  // namespace talvex_wallet
