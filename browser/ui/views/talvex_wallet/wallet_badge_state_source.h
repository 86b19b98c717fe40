// What the wallet button's badge shows: the number of transactions waiting
// for the user's approval (over every coin, network and account), and
// whether the suggestion mark is due (the wallet's account-login recovery
// data is not synced yet and the user has not yet opened the panel or made
// a wallet). It watches the profile's keyring and transaction services
// through their observer pipes and reports each change to its callback.
//
// Owned by the wallet button; UI thread.
#ifndef BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_BADGE_STATE_SOURCE_H_
#define BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_BADGE_STATE_SOURCE_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"

class PrefService;
class Profile;

namespace talvex_wallet {
class KeyringService;
class TxService;
}  // namespace talvex_wallet

class WalletBadgeStateSource : public zelko_wallet::mojom::TxServiceObserver,
                               public zelko_wallet::mojom::KeyringServiceObserver {
 public:
  static constexpr char kSuggestionBadgePref[] =
      "zelko.wallet.should_show_wallet_suggestion_badge";

  using StateCallback = base::RepeatingCallback<void(bool show_suggestion, uint32_t pending_count)>;

  WalletBadgeStateSource(Profile* profile, StateCallback callback);
  WalletBadgeStateSource(const WalletBadgeStateSource&) = delete;
  WalletBadgeStateSource& operator=(const WalletBadgeStateSource&) = delete;
  ~WalletBadgeStateSource() override;

  // Each connects once in the source's life; nothing where the wallet is
  // not allowed for the profile.
  void ConnectKeyringService();
  void ConnectTxService();
  void RecountPendingTransactions();
  // The user has seen the wallet: the mark is not shown again.
  void ClearSuggestion();

  uint32_t pending_count() const { return pending_count_; }

  // zelko_wallet::mojom::TxServiceObserver:
  void OnNewUnapprovedTx(zelko_wallet::mojom::TransactionInfoPtr tx_info) override;
  void OnUnapprovedTxUpdated(zelko_wallet::mojom::TransactionInfoPtr tx_info) override {}
  void OnTransactionStatusChanged(zelko_wallet::mojom::TransactionInfoPtr tx_info) override;
  void OnTxServiceReset() override;

  // zelko_wallet::mojom::KeyringServiceObserver:
  void WalletCreated() override;
  void WalletRestored() override;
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

 private:
  // The mark is due only once the keyring said the data is not synced.
  bool ShowSuggestion() const;
  void Report(bool show_suggestion);

  raw_ptr<Profile> profile_;
  raw_ptr<PrefService> prefs_;
  StateCallback callback_;
  raw_ptr<talvex_wallet::TxService> tx_service_ = nullptr;
  raw_ptr<talvex_wallet::KeyringService> keyring_service_ = nullptr;
  mojo::Receiver<zelko_wallet::mojom::TxServiceObserver> tx_observer_{this};
  mojo::Receiver<zelko_wallet::mojom::KeyringServiceObserver> keyring_observer_{this};
  std::optional<bool> auth_info_synced_;
  uint32_t pending_count_ = 0;
  base::WeakPtrFactory<WalletBadgeStateSource> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_BADGE_STATE_SOURCE_H_
