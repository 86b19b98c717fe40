/*
 * Keeps the wallet's transactions in one in-memory dictionary backed by a value store entry, and
 * carries older layouts into it. Construction queues a copy from preferences, if still due, and
 * then a read; the reply fills the dictionary, flattens it if needed and then tells the observers.
 * Boolean preferences record which migrations have run. AddChainIdToStoredTransactions edits the
 * preference layout, so it has to run before a ValueStoreTxStorage is built: records already
 * copied to the store do not pick up later changes in preferences.
 */
#include "components/talvex_wallet/browser/tx_storage_delegate.h"

#include <string>
#include <utility>

#include "base/logging.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "components/value_store/value_store_frontend.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

ValueStoreTxStorage::ValueStoreTxStorage(
    PrefService* prefs, scoped_refptr<value_store::ValueStoreFactory> factory,
    scoped_refptr<base::SequencedTaskRunner> file_task_runner)
    : store_(std::make_unique<value_store::ValueStoreFrontend>(
          std::move(factory), kStoreName, kClientName, std::move(file_task_runner))),
      prefs_(prefs) {
  CopyTransactionsFromPrefs();
  // The store runs requests in order, so this read sees the copy above.
  store_->Get(kStorageKey, base::BindOnce(&ValueStoreTxStorage::OnTransactionsRead,
                                          weak_factory_.GetWeakPtr()));
}

ValueStoreTxStorage::~ValueStoreTxStorage() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A read reply still under way is dropped here, so OnTransactionsRead cannot run on an object
  // being destroyed.
  weak_factory_.InvalidateWeakPtrs();
}

bool ValueStoreTxStorage::IsLoaded() const { return loaded_; }
const base::Value::Dict& ValueStoreTxStorage::GetTransactions() const { return txs_; }
// Hands out the live dictionary: changes made through it stay in memory until SaveTransactions is
// called.
base::Value::Dict& ValueStoreTxStorage::GetTransactions() { return txs_; }

void ValueStoreTxStorage::SaveTransactions() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The store gets a deep copy, because txs_ stays in use and later edits must not affect a write
  // already queued.
  store_->Set(kStorageKey, base::Value(txs_.Clone()));
}

void ValueStoreTxStorage::AddObserver(Observer* observer) {
  // Adding an observer does not replay the load event, so one added after the load has to ask
  // IsLoaded itself.
  CHECK(!observers_.HasObserver(observer)) << "Observers can only be added once!";
  observers_.AddObserver(observer);
}

void ValueStoreTxStorage::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void ValueStoreTxStorage::Clear() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  txs_.clear();
  store_->Remove(kStorageKey);
}

void ValueStoreTxStorage::CopyTransactionsFromPrefs() {
  if (!prefs_ || prefs_->GetBoolean(prefs::kZelkoWalletTransactionsFromPrefsToDBMigrated)) {
    return;
  }
  if (prefs_->HasPrefPath(prefs::kZelkoWalletTransactions)) {
    // The nested layout is copied unchanged; FlattenStoredTransactions converts it after the read.
    store_->Set(kStorageKey,
                base::Value(prefs_->GetDict(prefs::kZelkoWalletTransactions).Clone()));
  }
  // Set even when there was nothing to copy. Without it, the next start would overwrite newer
  // store contents with the old preference data.
  prefs_->SetBoolean(prefs::kZelkoWalletTransactionsFromPrefsToDBMigrated, true);
}

void ValueStoreTxStorage::OnTransactionsRead(std::optional<base::Value> value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only this class writes the entry; anything but a dictionary is read as
  // no transactions rather than trusted.
  if (value && value->is_dict()) txs_ = std::move(*value).TakeDict();
  // Also reached when the entry is missing or unusable, so observers waiting for the load are
  // still told.
  loaded_ = true;
  FlattenStoredTransactions();
  for (Observer& observer : observers_) observer.OnTransactionsLoaded();
}

// Older stores nest records as coin key -> network id -> id -> record.
void ValueStoreTxStorage::FlattenStoredTransactions() {
  if (!prefs_ || prefs_->GetBoolean(prefs::kZelkoWalletTransactionsDBFormatMigrated)) return;
  prefs_->SetBoolean(prefs::kZelkoWalletTransactionsDBFormatMigrated, true);
  // Built separately because txs_ is being iterated and its nested values are the source of the
  // copies.
  base::Value::Dict flat;
  for (const auto [coin_key, networks] : txs_) {
    if (!networks.is_dict()) continue;
    const std::optional<mojom::CoinType> coin = GetCoinTypeFromPrefKey(coin_key);
    if (!coin) continue;
    for (const auto [network_id, records] : networks.GetDict()) {
      if (!records.is_dict()) continue;
      for (const auto [id, record] : records.GetDict()) {
        if (!record.is_dict()) continue;
        base::Value::Dict copy = record.GetDict().Clone();
        // The coin was known only from the outer key, which flattening removes, so the record must
        // carry it from here on.
        copy.Set("coin", static_cast<int>(*coin));
        // For example, coin key -> "n1" -> "7" -> {"x": 1} becomes "7" -> {"x": 1, "coin":
        // number}. If an id occurs under two networks, the one visited last wins.
        flat.Set(id, std::move(copy));
      }
    }
  }
  txs_ = std::move(flat);
  if (!txs_.empty()) SaveTransactions();
}

void RegisterTransactionPrefs(PrefRegistrySimple* registry) {
  registry->RegisterDictionaryPref(prefs::kZelkoWalletTransactions);
  registry->RegisterBooleanPref(prefs::kZelkoWalletTransactionsChainIdMigrated, false);
  registry->RegisterBooleanPref(prefs::kZelkoWalletTransactionsFromPrefsToDBMigrated, false);
  registry->RegisterBooleanPref(prefs::kZelkoWalletTransactionsDBFormatMigrated, false);
}

void AddChainIdToStoredTransactions(PrefService* prefs) {
  if (prefs->GetBoolean(prefs::kZelkoWalletTransactionsChainIdMigrated)) return;
  if (prefs->HasPrefPath(prefs::kZelkoWalletTransactions)) {
    // Edits the stored dictionary in place; preference observers are notified when this goes out
    // of scope, before the flag below is set.
    ScopedDictPrefUpdate update(prefs, prefs::kZelkoWalletTransactions);
    for (auto [coin_key, networks] : update.Get()) {
      // The migration flags are members of this dictionary too.
      if (!networks.is_dict()) continue;
      const std::optional<mojom::CoinType> coin = GetCoinTypeFromPrefKey(coin_key);
      if (!coin) continue;
      for (auto [network_id, records] : networks.GetDict()) {
        if (!records.is_dict() || records.GetDict().empty()) continue;
        // The network id is only a key in this layout. Records of a network that no longer
        // resolves to a chain id are left as they are.
        const std::optional<std::string> chain_id =
            GetChainIdByNetworkId(prefs, *coin, network_id);
        if (!chain_id) continue;
        for (auto [id, record] : records.GetDict()) {
          if (record.is_dict()) record.GetDict().Set("chain_id", *chain_id);
        }
      }
    }
  }
  // Set even if some records were skipped, so those are not tried again.
  prefs->SetBoolean(prefs::kZelkoWalletTransactionsChainIdMigrated, true);
}

void ClearTransactionPrefs(PrefService* prefs) {
  // The flags' names lie below the transactions preference, so clearing it
  // would clear them as well; a store already flattened would then be
  // "flattened" again on the next start and lose every record. They are
  // kept.
  const char* const kFlags[] = {prefs::kZelkoWalletTransactionsChainIdMigrated,
                                prefs::kZelkoWalletTransactionsFromPrefsToDBMigrated};
  bool set[std::size(kFlags)];
  for (size_t i = 0; i < std::size(kFlags); ++i) set[i] = prefs->GetBoolean(kFlags[i]);
  ClearTxServiceProfilePrefs(prefs);
  for (size_t i = 0; i < std::size(kFlags); ++i) {
    if (set[i]) prefs->SetBoolean(kFlags[i], true);
  }
}

}  // namespace talvex_wallet
