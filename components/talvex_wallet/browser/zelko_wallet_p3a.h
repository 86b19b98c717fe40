// The wallet's anonymous usage statistics, recorded as "Zelko.Wallet."
// histograms: usage days and returning users, transactions sent per coin,
// accounts with funds, the page providers found, onboarding progress and
// the NFT gallery. A report runs at start and every 24 hours; page
// providers and wallet pages report what only they see. Counters and dates
// are preferences, most in local state (shared by the profiles). One per
// profile, inside the hub. Lives on the UI thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZELKO_WALLET_P3A_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZELKO_WALLET_P3A_H_

#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

class PrefRegistrySimple;
class PrefService;

namespace talvex_wallet {

class KeyringService;
class TxService;

// Switch: count transactions on test networks too.
inline constexpr char kP3ACountTestNetworksSwitch[] = "p3a-count-wallet-test-networks";

void RegisterZelkoWalletP3ALocalStatePrefs(PrefRegistrySimple* registry);
// The keys older versions kept, in local state and in the profile.
void RegisterZelkoWalletP3ALocalStatePrefsForMigration(PrefRegistrySimple* registry);
void RegisterZelkoWalletP3AProfilePrefsForMigration(PrefRegistrySimple* registry);

class ZelkoWalletP3A : public zelko_wallet::mojom::KeyringServiceObserver,
                       public zelko_wallet::mojom::ZelkoWalletP3A,
                       public zelko_wallet::mojom::TxServiceObserver {
 public:
  // `tx_service` and `local_state` may be null (then nothing is recorded
  // that needs them).
  ZelkoWalletP3A(KeyringService* keyring_service,
                 TxService* tx_service,
                 PrefService* profile_prefs,
                 PrefService* local_state);
  ZelkoWalletP3A(const ZelkoWalletP3A&) = delete;
  ZelkoWalletP3A& operator=(const ZelkoWalletP3A&) = delete;
  ~ZelkoWalletP3A() override;

  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::ZelkoWalletP3A> receiver);

  void ReportUsage(bool unlocked);
  void ReportTransactionSent(zelko_wallet::mojom::CoinType coin, bool new_send);

  // zelko_wallet::mojom::ZelkoWalletP3A:
  void ReportJSProvider(zelko_wallet::mojom::JSProviderType provider_type,
                        zelko_wallet::mojom::CoinType coin_type,
                        bool allow_provider_overwrite) override;
  void ReportOnboardingAction(zelko_wallet::mojom::OnboardingAction action) override;
  void RecordActiveWalletCount(int32_t count, zelko_wallet::mojom::CoinType coin_type) override;
  void RecordNFTGalleryView(int32_t nft_count) override;

  // zelko_wallet::mojom::KeyringServiceObserver:
  void WalletCreated() override;
  void WalletRestored() override {}
  void WalletReset() override {}
  void Locked() override {}
  void Unlocked() override {}
  void BackedUp() override {}
  void AccountsChanged() override {}
  void AccountsAdded(std::vector<zelko_wallet::mojom::AccountInfoPtr> accounts) override {}
  void AutoLockMinutesChanged() override {}
  void SelectedWalletAccountChanged(zelko_wallet::mojom::AccountInfoPtr account) override {}
  void SelectedDappAccountChanged(zelko_wallet::mojom::CoinType coin,
                                  zelko_wallet::mojom::AccountInfoPtr account) override {}

  // zelko_wallet::mojom::TxServiceObserver:
  void OnNewUnapprovedTx(zelko_wallet::mojom::TransactionInfoPtr tx_info) override {}
  void OnUnapprovedTxUpdated(zelko_wallet::mojom::TransactionInfoPtr tx_info) override {}
  void OnTransactionStatusChanged(zelko_wallet::mojom::TransactionInfoPtr tx_info) override;
  void OnTxServiceReset() override {}

 private:
  void MigrateUsageStatsToLocalState();
  void OnDailyReport();
  void RecordKeyringCreated();
  void RecordUsageDay(base::Time now);
  void SeedUsageDaysFromLastUnlock(base::Time last_unlock);
  void RecordNewUserReturning(base::Time now);
  void RecordLastUsageTime(base::Time now);
  void ReportNftDiscoverySetting();
  void RecordOnboardingConversion();

  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<KeyringService> keyring_service_;
  const raw_ptr<TxService> tx_service_;
  const raw_ptr<PrefService> profile_prefs_;
  const raw_ptr<PrefService> local_state_;
  mojo::Receiver<zelko_wallet::mojom::KeyringServiceObserver> keyring_observer_{this};
  mojo::Receiver<zelko_wallet::mojom::TxServiceObserver> tx_observer_{this};
  mojo::ReceiverSet<zelko_wallet::mojom::ZelkoWalletP3A> receivers_;
  base::OneShotTimer onboarding_timer_;
  base::RepeatingTimer daily_timer_;
  PrefChangeRegistrar local_state_registrar_;
  PrefChangeRegistrar profile_registrar_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZELKO_WALLET_P3A_H_
