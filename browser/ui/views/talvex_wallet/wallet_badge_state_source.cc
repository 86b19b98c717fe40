/*
 * Combines two inputs into one badge state: the keyring's sync answer together with a preference,
 * and the transaction service's pending count. Changes end in Report, which hands both values to
 * the callback, so the owner gets the full state whichever half moved. Until its service is
 * connected, a half keeps its initial value: no suggestion, or a count of 0. New and changed
 * transactions trigger a fresh count instead of adjusting the old one.
 */
#include "browser/ui/views/talvex_wallet/wallet_badge_state_source.h"

#include <string_view>
#include <utility>

#include "browser/keyed_services/product_service_factory.h"
#include "browser/profiles/zelko_profile_util.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "redoze/browser/profiles/profile.h"

namespace {

// The profile's wallet service of `name`, where the wallet is allowed. The
// views reach the services through their factories' names: the factories
// themselves belong to the browser layer above.
template <typename Service>
Service* WalletServiceFor(Profile* profile, std::string_view name) {
  if (!zelko::IsWalletAllowedForContext(profile)) {
    return nullptr;
  }
  // Every service registered under these names is of that class.
  return static_cast<Service*>(zelko::ProductServiceFactory::GetServiceForContext(name, profile));
}

}  // namespace

WalletBadgeStateSource::WalletBadgeStateSource(Profile* profile, StateCallback callback)
    : profile_(profile), prefs_(profile->GetPrefs()), callback_(std::move(callback)) {}

WalletBadgeStateSource::~WalletBadgeStateSource() = default;

void WalletBadgeStateSource::ConnectKeyringService() {
  // A bound receiver means the observer is already registered, and it cannot be bound twice. If
  // the service is absent it stays unbound, so a later call tries again.
  if (keyring_observer_.is_bound()) {
    return;
  }
  keyring_service_ = WalletServiceFor<talvex_wallet::KeyringService>(profile_, "KeyringService");
  if (!keyring_service_) {
    return;
  }
  zelko_wallet::mojom::KeyringService* keyring = keyring_service_;
  keyring->AddObserver(keyring_observer_.BindNewPipeAndPassRemote());
  // The reply writes through a bare pointer to this local, which is valid only because it runs
  // before the function returns.
  bool synced = false;
  // Answered at once: the keyring lives on this sequence.
  keyring->IsAuthInfoSynced(base::BindOnce([](bool* out, bool value) { *out = value; },
                                                    base::Unretained(&synced)));
  auth_info_synced_ = synced;
  if (synced) {
    prefs_->SetBoolean(kSuggestionBadgePref, false);
  }
  // With the data not synced, the preference true and no transactions counted yet, the callback
  // gets (true, 0).
  Report(!synced && prefs_->GetBoolean(kSuggestionBadgePref));
}

void WalletBadgeStateSource::ConnectTxService() {
  if (tx_observer_.is_bound()) {
    return;
  }
  tx_service_ = WalletServiceFor<talvex_wallet::TxService>(profile_, "TxService");
  if (!tx_service_) {
    return;
  }
  zelko_wallet::mojom::TxService* tx = tx_service_;
  tx->AddObserver(tx_observer_.BindNewPipeAndPassRemote());
  RecountPendingTransactions();
}

void WalletBadgeStateSource::RecountPendingTransactions() {
  if (!tx_service_) {
    return;
  }
  zelko_wallet::mojom::TxService* tx = tx_service_;
  // Answered at once, as the keyring's answer above.
  tx->GetPendingTransactionsCount(base::BindOnce(
      [](uint32_t* out, uint32_t count) { *out = count; }, base::Unretained(&pending_count_)));
  Report(ShowSuggestion());
}

void WalletBadgeStateSource::ClearSuggestion() {
  // Written before the report, since ShowSuggestion reads this preference; the callback then gets
  // false with the current count.
  prefs_->SetBoolean(kSuggestionBadgePref, false);
  Report(ShowSuggestion());
}

bool WalletBadgeStateSource::ShowSuggestion() const {
  // No value means the keyring has not answered yet, which counts as no suggestion; testing that
  // first keeps the dereference valid.
  return auth_info_synced_.has_value() && !*auth_info_synced_ &&
         prefs_->GetBoolean(kSuggestionBadgePref);
}

void WalletBadgeStateSource::Report(bool show_suggestion) {
  callback_.Run(show_suggestion, pending_count_);
}

void WalletBadgeStateSource::OnNewUnapprovedTx(zelko_wallet::mojom::TransactionInfoPtr) {
  RecountPendingTransactions();
}

void WalletBadgeStateSource::OnTransactionStatusChanged(zelko_wallet::mojom::TransactionInfoPtr) {
  RecountPendingTransactions();
}

void WalletBadgeStateSource::OnTxServiceReset() {
  // Set directly without asking the service again: a count of 3 is reported as 0 at once.
  pending_count_ = 0;
  Report(ShowSuggestion());
}

void WalletBadgeStateSource::WalletCreated() {
  ClearSuggestion();
}

void WalletBadgeStateSource::WalletRestored() {
  ClearSuggestion();
}
