/*
 * Moves transaction records through approval and broadcast and keeps block timers running for
 * chains that have submitted ones. StartApproval and StoreBroadcastResult write each status to
 * tx_state_manager_, whose events come back to this observer and are handed on to tx_service_.
 * After a broadcast or an unlock UpdatePendingTransactions is called; CheckSubmittedTransactions
 * goes through the submitted records and passes their chains on until SetTrackedChains starts or
 * stops the timers. The timers stop while the keyring is locked.
 */
#include "components/talvex_wallet/browser/tx_manager.h"

#include <utility>

#include "base/logging.h"
#include "components/talvex_wallet/browser/block_tracker.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/tx_meta.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;


TxManager::TxManager(std::unique_ptr<TxStateManager> tx_state_manager,
                     std::unique_ptr<BlockTracker> block_tracker, TxService* tx_service,
                     KeyringService* keyring_service, PrefService* prefs)
    : tx_state_manager_(std::move(tx_state_manager)),
      block_tracker_(std::move(block_tracker)),
      tx_service_(tx_service),
      keyring_service_(keyring_service),
      prefs_(prefs) {
  // Both objects are used without a null check, so a manager cannot be built without a state
  // manager and a keyring.
  tx_state_manager_->AddObserver(this);
  keyring_service_->AddObserver(keyring_observer_receiver_.BindNewPipeAndPassRemote());
}

TxManager::~TxManager() {
  // Leaving the observer list has to precede the reset of the state manager below. The keyring
  // pipe is closed before the block tracker goes, so a late lock event cannot reach a tracker that
  // no longer exists.
  tx_state_manager_->RemoveObserver(this);
  keyring_observer_receiver_.reset();
  watched_chain_ids_.clear();
  block_tracker_.reset();
  tx_state_manager_.reset();
}

void TxManager::RejectTransaction(const std::string& tx_meta_id,
                                  RejectTransactionCallback callback) {
  std::unique_ptr<TxMeta> meta = tx_state_manager_->GetTx(tx_meta_id);
  if (!meta) {
    LOG(ERROR) << "No transaction found";
    std::move(callback).Run(false);
    return;
  }
  meta->set_status(mojom::TransactionStatus::kRejected);
  // The lookup returned a record owned by this call, so the new status has to be written back to
  // reach the store.
  tx_state_manager_->AddOrUpdateTx(*meta);
  std::move(callback).Run(true);
}

void TxManager::GetTransactionInfo(const std::string& tx_meta_id,
                                   GetTransactionInfoCallback callback) {
  std::unique_ptr<TxMeta> meta = tx_state_manager_->GetTx(tx_meta_id);
  if (!meta) {
    LOG(ERROR) << "No transaction found";
    std::move(callback).Run(nullptr);
    return;
  }
  std::move(callback).Run(meta->ToTransactionInfo());
}

void TxManager::SpeedUpOrCancelTransaction(const std::string& tx_meta_id, bool cancel,
                                           SpeedUpOrCancelTransactionCallback callback) {
  // Speeding up and cancelling are not offered at this level: any id gets an immediate false with
  // empty strings, so the caller is not left waiting.
  std::move(callback).Run(false, "", "");
}

void TxManager::RetryTransaction(const std::string& tx_meta_id,
                                 RetryTransactionCallback callback) {
  std::move(callback).Run(false, "", "");
}

void TxManager::GetTransactionMessageToSign(const std::string& tx_meta_id,
                                            GetTransactionMessageToSignCallback callback) {
  std::move(callback).Run(nullptr);
}

void TxManager::Reset() {
  block_tracker_->Stop();
  // Unlike Locked, a reset also forgets the watched chains, so a later refresh of one chain does
  // not bring the old ones back.
  watched_chain_ids_.clear();
}

std::vector<mojom::TransactionInfoPtr> TxManager::GetAllTransactionInfos(
    const std::optional<std::string>& chain_id, const std::optional<mojom::AccountIdPtr>& from) {
  std::vector<mojom::TransactionInfoPtr> infos;
  // No status is given, so records in any state are listed; chain and sender narrow the list when
  // present.
  for (const auto& meta : tx_state_manager_->GetTransactionsByStatus(chain_id, std::nullopt, from)) {
    infos.push_back(meta->ToTransactionInfo());
  }
  return infos;
}

// Completes a record built by the caller and stores it. The record is changed in place, so it
// carries its new id and status even when the store fails. The callback gets either true with the
// id or false with an error text.
void TxManager::StoreNewUnapprovedTransaction(TxMeta& meta, const std::string& chain_id,
                                              const std::optional<url::Origin>& origin,
                                              AddUnapprovedTransactionCallback callback) {
  meta.set_id(TxMeta::MakeTransactionId());
  meta.set_origin(origin);
  meta.set_created_time(base::Time::Now());
  meta.set_status(zelko_wallet::mojom::TransactionStatus::kUnapproved);
  meta.set_chain_id(chain_id);
  if (!tx_state_manager_->AddOrUpdateTx(meta)) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  std::move(callback).Run(true, meta.id(), "");
}

// Takes a record from unapproved to approved, and an empty result means the caller may go on to
// sign. A null record is allowed and reported as kNotFound, so a lookup result can be passed in
// directly.
std::optional<TxManager::ApprovalRefusal> TxManager::StartApproval(TxMeta* meta,
                                                                   PendingRule pending_rule) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!meta) return ApprovalRefusal::kNotFound;
  // Checked before anything else: a second approval of a record already on
  // its way must neither sign it again nor mark it failed.
  if (meta->status() != mojom::TransactionStatus::kUnapproved) {
    return ApprovalRefusal::kNotUnapproved;
  }
  // Under kOnePerSender a submitted record with the same chain and sender blocks this one. With
  // one transaction from an account submitted on a chain, approving a second there marks the
  // second as failed and returns kSenderHasPendingTransaction; the first is untouched.
  if (pending_rule == PendingRule::kOnePerSender &&
      !tx_state_manager_
           ->GetTransactionsByStatus(meta->chain_id(), mojom::TransactionStatus::kSubmitted,
                                     meta->from().Clone())
           .empty()) {
    meta->set_status(mojom::TransactionStatus::kError);
    tx_state_manager_->AddOrUpdateTx(*meta);
    return ApprovalRefusal::kSenderHasPendingTransaction;
  }
  meta->set_status(mojom::TransactionStatus::kApproved);
  // The approved status is stored before anything is signed, so a second approval that loads the
  // record is turned away by the status check above. If the write fails, the record in memory
  // already says approved while the store does not, so the caller must stop.
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) return ApprovalRefusal::kStoreFailed;
  return std::nullopt;
}

// static
std::string TxManager::ApprovalRefusalMessage(ApprovalRefusal refusal) {
  switch (refusal) {
    case ApprovalRefusal::kNotFound:
      return GetWalletErrorMessage(kTxNotFoundMessageId);
    case ApprovalRefusal::kNotUnapproved:
      return GetWalletErrorMessage(kTxNotUnapprovedMessageId);
    case ApprovalRefusal::kSenderHasPendingTransaction:
      return GetWalletErrorMessage(kTxPendingTransactionMessageId);
    case ApprovalRefusal::kStoreFailed:
      // Leaves the switch for the general internal error below; the cases above return texts of
      // their own.
      break;
  }
  return GetWalletErrorMessage(kWalletInternalErrorMessageId);
}

// Records how a broadcast ended and returns the error to show, or nothing on success. A non-empty
// error decides the outcome and the hash is then ignored. If the record cannot be stored, the
// internal error is returned in place of the broadcast's own.
std::optional<std::string> TxManager::StoreBroadcastResult(TxMeta& meta,
                                                          const std::string& tx_hash,
                                                          const std::string& error) {
  if (!error.empty()) {
    meta.set_status(zelko_wallet::mojom::TransactionStatus::kError);
    return tx_state_manager_->AddOrUpdateTx(meta)
               ? error
               : GetWalletErrorMessage(kWalletInternalErrorMessageId);
  }
  meta.set_status(zelko_wallet::mojom::TransactionStatus::kSubmitted);
  meta.set_submitted_time(base::Time::Now());
  meta.set_tx_hash(tx_hash);
  if (!tx_state_manager_->AddOrUpdateTx(meta)) {
    return GetWalletErrorMessage(kWalletInternalErrorMessageId);
  }
  // Has to follow the write above, so that a refresh of this chain can find the record as
  // submitted.
  UpdatePendingTransactions(meta.chain_id());
  return std::nullopt;
}

// Runs the check on each submitted record, for one chain or for all when none is given, and
// collects the chains seen. Several records on one chain add it once, and a chain without any is
// left out, which is what lets its timer stop.
void TxManager::CheckSubmittedTransactions(const std::optional<std::string>& chain_id,
                                           base::RepeatingCallback<void(const TxMeta&)> check) {
  std::set<std::string> pending_chain_ids;
  for (const auto& record : tx_state_manager_->GetTransactionsByStatus(
           chain_id, zelko_wallet::mojom::TransactionStatus::kSubmitted, std::nullopt)) {
    check.Run(*record);
    pending_chain_ids.insert(record->chain_id());
  }
  TrackChainsAfterRefresh(chain_id, std::move(pending_chain_ids));
}

void TxManager::TrackChainsAfterRefresh(const std::optional<std::string>& refreshed_chain_id,
                                        std::set<std::string> pending_chain_ids) {
  // A refresh of one chain says nothing about the others, so their watches are carried over. With
  // A and B watched and a refresh of A finding nothing submitted, the set becomes just B and A's
  // timer stops. A refresh of all chains replaces the set as it stands.
  if (refreshed_chain_id) {
    for (const std::string& watched : watched_chain_ids_) {
      if (watched != *refreshed_chain_id) pending_chain_ids.insert(watched);
    }
  }
  SetTrackedChains(pending_chain_ids);
}

void TxManager::SetTrackedChains(const std::set<std::string>& chain_ids) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (keyring_service_->IsLockedSync()) {
    block_tracker_->Stop();
    // Returns before the set is replaced, so while locked the watched chains stay as they were;
    // Unlocked then asks for a refresh of all chains.
    return;
  }
  // Locking stops the timers but keeps the set, so an unchanged set still
  // restarts whatever is not running.
  for (const std::string& chain_id : watched_chain_ids_) {
    if (!chain_ids.contains(chain_id)) block_tracker_->Stop(chain_id);
  }
  const base::TimeDelta interval = GetCoinType() == mojom::CoinType::kSol
                                       ? kSolanaBlockTrackerInterval
                                       : kBlockTrackerInterval;
  for (const std::string& chain_id : chain_ids) {
    if (!block_tracker_->IsRunning(chain_id)) block_tracker_->Start(chain_id, interval);
  }
  // Assigned last, because the first loop needs the old set to find the chains that dropped out.
  watched_chain_ids_ = chain_ids;
}

void TxManager::OnTransactionStatusChanged(mojom::TransactionInfoPtr tx_info) {
  tx_service_->OnTransactionStatusChanged(std::move(tx_info));
}

void TxManager::OnUnapprovedTransactionAdded(mojom::TransactionInfoPtr tx_info) {
  tx_service_->OnUnapprovedTransactionAdded(std::move(tx_info));
}

void TxManager::WalletReset() { Reset(); }
// Stops the timers but leaves watched_chain_ids_ alone; Unlocked passes no chain, so the refresh
// it asks for is not limited to one.
void TxManager::Locked() { block_tracker_->Stop(); }
void TxManager::Unlocked() { UpdatePendingTransactions(std::nullopt); }

}  // namespace talvex_wallet
