/*
 * Keeps one coin's view of a transactions dictionary that several coins share. Writes change the
 * delegate's in-memory dictionary, ask it to save, and then tell the observers; reads decode
 * stored dictionaries through the derived class's ValueToTxMeta, for which ReadBaseFields supplies
 * the common members. Until the delegate has loaded, writes return false and reads come back
 * empty. Inserting a record also triggers the retirement of old Confirmed and Rejected ones on its
 * chain.
 */
#include "components/talvex_wallet/browser/tx_state_manager.h"

#include <utility>

#include "base/logging.h"
#include "base/json/values_util.h"
#include "components/talvex_wallet/browser/account_resolver.h"
#include "components/talvex_wallet/browser/tx_meta.h"
#include "components/talvex_wallet/browser/tx_storage_delegate.h"
#include "url/gurl.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

// A closed list of coin numbers, so a stored 7 is refused before it is compared with the record's
// own type.
bool IsKnownCoin(int coin) {
  return coin == 0 || coin == 60 || coin == 133 || coin == 461 || coin == 501;
}

// Gives nullopt for a missing key and for a value that is not a string, and copies the text so the
// result does not depend on the dictionary.
std::optional<std::string> FindText(const base::Value::Dict& value, std::string_view key) {
  if (const std::string* text = value.FindString(key)) return *text;
  return std::nullopt;
}

}  // namespace

TxStateManager::TxStateManager(PrefService* prefs, TxStorageDelegate* delegate,
                               AccountResolver* account_resolver)
    : prefs_(prefs), delegate_(delegate), account_resolver_(account_resolver) {}

TxStateManager::~TxStateManager() = default;

bool TxStateManager::AddOrUpdateTx(const TxMeta& meta) {
  if (!delegate_->IsLoaded()) return false;
  base::Value::Dict& txs = delegate_->GetTransactions();
  // Must be worked out before Set(), after which the id is present in either case. It decides
  // which event observers get and whether pruning runs.
  const bool is_new = !txs.contains(meta.id());
  txs.Set(meta.id(), meta.ToValue());
  delegate_->SaveTransactions();
  if (!is_new) {
    // Saved before notifying, so an observer that reads the record back sees the new version. A
    // fresh info object is built per observer because the mojo pointer is move-only.
    for (Observer& observer : observers_) {
      observer.OnTransactionStatusChanged(meta.ToTransactionInfo());
    }
    return true;
  }
  for (Observer& observer : observers_) {
    observer.OnUnapprovedTransactionAdded(meta.ToTransactionInfo());
  }
  // Both statuses are pruned whatever the new record's own status is. Updates return earlier, so a
  // record that turns Confirmed is only counted at the next insert on its chain.
  PruneByStatus(meta.chain_id(), mojom::TransactionStatus::kConfirmed);
  PruneByStatus(meta.chain_id(), mojom::TransactionStatus::kRejected);
  return true;
}

// Null covers three cases: store not loaded, no dictionary under the id, or a record that
// ValueToTxMeta refuses.
std::unique_ptr<TxMeta> TxStateManager::GetTx(const std::string& id) {
  if (!delegate_->IsLoaded()) return nullptr;
  const base::Value::Dict* value = delegate_->GetTransactions().FindDict(id);
  if (!value) return nullptr;
  return ValueToTxMeta(*value);
}

// Succeeds for an unknown id too; false only means that the store is not loaded. Observers are not
// told of deletions.
bool TxStateManager::DeleteTx(const std::string& id) {
  if (!delegate_->IsLoaded()) return false;
  delegate_->GetTransactions().Remove(id);
  delegate_->SaveTransactions();
  return true;
}

std::vector<std::unique_ptr<TxMeta>> TxStateManager::GetTransactionsByStatus(
    const std::optional<std::string>& chain_id,
    const std::optional<mojom::TransactionStatus>& status,
    const std::optional<mojom::AccountIdPtr>& from) {
  std::vector<std::unique_ptr<TxMeta>> result;
  if (!delegate_->IsLoaded()) return result;
  for (const auto [id, value] : delegate_->GetTransactions()) {
    if (!value.is_dict()) continue;
    std::unique_ptr<TxMeta> meta = ValueToTxMeta(value.GetDict());
    // Other coins' records sit in the same dictionary, and unreadable ones are skipped rather than
    // failing the whole listing.
    if (!meta || !meta->from() || meta->from()->coin != GetCoinType()) continue;
    if (chain_id && *chain_id != meta->chain_id()) continue;
    if (status && *status != meta->status()) continue;
    // Without this filter any sender matches; with it the complete account id is compared, not
    // just the address.
    if (from) {
      const bool both_absent = !*from && !meta->from();
      if (!both_absent && (!*from || !(*from)->Equals(*meta->from()))) continue;
    }
    result.push_back(std::move(meta));
  }
  return result;
}

// Removes at most one record per call. With 501 matches the oldest goes and 500 stay; with 500
// nothing happens. Statuses other than Confirmed and Rejected are ignored.
void TxStateManager::PruneByStatus(const std::string& chain_id,
                                   mojom::TransactionStatus status) {
  const bool confirmed = status == mojom::TransactionStatus::kConfirmed;
  if (!confirmed && status != mojom::TransactionStatus::kRejected) return;
  std::vector<std::unique_ptr<TxMeta>> records =
      GetTransactionsByStatus(chain_id, status, std::nullopt);
  if (records.size() <= kMaxRetiredTransactions) return;
  const TxMeta* oldest = records.front().get();
  for (const auto& record : records) {
    const base::Time time = confirmed ? record->confirmed_time() : record->created_time();
    const base::Time oldest_time = confirmed ? oldest->confirmed_time() : oldest->created_time();
    // The comparison is strict, so among equal times the record listed first, with the lowest id,
    // is removed.
    if (time < oldest_time) oldest = record.get();
  }
  DeleteTx(oldest->id());
}

void TxStateManager::AddObserver(Observer* observer) {
  CHECK(!observers_.HasObserver(observer)) << "Observers can only be added once!";
  observers_.AddObserver(observer);
}

void TxStateManager::RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

// Fills meta as it goes, so after a false return it may be half set and has to be discarded.
bool TxStateManager::ReadBaseFields(const base::Value::Dict& value, TxMeta& meta) {
  const std::string* id = value.FindString("id");
  if (!id) return false;
  meta.set_id(*id);
  const std::optional<int> status = value.FindInt("status");
  // The range check comes before the cast, so an out-of-range number such as 42 never becomes an
  // enum value.
  if (!status || *status < 0 ||
      *status > static_cast<int>(mojom::TransactionStatus::kMaxValue)) {
    return false;
  }
  meta.set_status(static_cast<mojom::TransactionStatus>(*status));
  mojom::AccountIdPtr from =
      account_resolver_->FindAccount(FindText(value, "from_account_id"), FindText(value, "from"));
  // A record whose sender the resolver does not know is unreadable, even if everything else is
  // intact.
  if (!from) return false;
  meta.set_from(from);
  const std::optional<base::Time> created = base::ValueToTime(value.Find("created_time"));
  const std::optional<base::Time> submitted = base::ValueToTime(value.Find("submitted_time"));
  const std::optional<base::Time> confirmed = base::ValueToTime(value.Find("confirmed_time"));
  // Submitted and confirmed times must be stored even for a transaction that has reached neither
  // stage.
  if (!created || !submitted || !confirmed) return false;
  meta.set_created_time(*created);
  meta.set_submitted_time(*submitted);
  meta.set_confirmed_time(*confirmed);
  const std::string* tx_hash = value.FindString("tx_hash");
  if (!tx_hash) return false;
  meta.set_tx_hash(*tx_hash);
  if (const std::string* origin = value.FindString("origin")) {
    meta.set_origin(OriginFromStoredText(*origin));
  }
  const std::optional<int> coin = value.FindInt("coin");
  // The stored coin has to agree with the record class being filled: 501 is a known coin but is
  // refused for an Ethereum record.
  if (!coin || !IsKnownCoin(*coin) || *coin != static_cast<int>(meta.GetCoinType())) {
    return false;
  }
  const std::string* chain_id = value.FindString("chain_id");
  if (!chain_id) return false;
  meta.set_chain_id(*chain_id);
  return true;
}

}  // namespace talvex_wallet
