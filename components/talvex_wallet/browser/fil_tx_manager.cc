/*
 * Carries a Filecoin message through its life: parsed from a request, stored as unapproved, given
 * a nonce, signed, pushed to the node, then searched for until an exit code settles it. Once the
 * message is stored, its record is the shared state: later callbacks receive only the record id,
 * load a fresh copy, check it and write it back. Keyring approval and hardware signing take
 * separate routes to a signature and meet again in OnSendFilecoinTransaction. Replies are bound to
 * weak pointers, so one that arrives after the manager is destroyed does nothing.
 */
#include "components/talvex_wallet/browser/fil_tx_manager.h"

#include <set>
#include <utility>

#include "base/logging.h"
#include "components/talvex_wallet/browser/fil_transaction.h"
#include "components/talvex_wallet/browser/fil_tx_meta.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/fil_address.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;
using mojom::FilecoinProviderError;
using mojom::TransactionStatus;

namespace {

// Compared with the request's chain id when the message is parsed: "f" selects mainnet rules, and
// every other id selects testnet.
constexpr char kMainnetChainId[] = "f";

// Wraps a Filecoin code in the provider error union that approval callbacks take; it is used for
// the success code as well.
mojom::ProviderErrorUnionPtr FilError(FilecoinProviderError error) {
  return mojom::ProviderErrorUnion::NewFilecoinProviderError(error);
}

}  // namespace

// Holds what a request needs while the node estimates gas. The tx stays empty until the estimate
// arrives, and FinishAddUnapprovedTransaction dereferences it without a check, so both callers
// must fill it first.
struct FilTxManager::PendingAdd {
  std::string chain_id;
  mojom::AccountIdPtr from;
  std::optional<url::Origin> origin;
  std::optional<FilTransaction> tx;
  AddUnapprovedTransactionCallback callback;
};

// Hands the base class Filecoin versions of the state manager and block tracker. The downcasts
// elsewhere in this class rely on exactly these two types being passed here.
FilTxManager::FilTxManager(TxService* tx_service, JsonRpcService* json_rpc_service,
                           KeyringService* keyring_service, PrefService* prefs,
                           TxStorageDelegate* delegate, AccountResolver* account_resolver)
    : TxManager(std::make_unique<FilTxStateManager>(prefs, delegate, account_resolver),
                std::make_unique<FilBlockTracker>(json_rpc_service), tx_service, keyring_service,
                prefs),
      json_rpc_service_(json_rpc_service) {
  // Built in the body because it borrows the state manager, which exists only after the base
  // constructor has run.
  nonce_tracker_ = std::make_unique<FilTxNonceTracker>(tx_state_manager_.get(), json_rpc_service);
  // From here on, height changes reach OnHeightChanged; the destructor undoes this registration.
  static_cast<FilBlockTracker&>(block_tracker()).AddObserver(this);
}

// Unregisters first, while the base class still owns a live tracker; otherwise the tracker would
// keep a pointer to a destroyed observer.
FilTxManager::~FilTxManager() {
  static_cast<FilBlockTracker&>(block_tracker()).RemoveObserver(this);
  // Replies still in flight are cancelled before the nonce tracker goes away, so none of them can
  // run against a half-destroyed manager.
  weak_factory_.InvalidateWeakPtrs();
  nonce_tracker_.reset();
}

FilTxStateManager& FilTxManager::fil_state_manager() {
  // The constructor above makes the state manager a FilTxStateManager.
  return static_cast<FilTxStateManager&>(*tx_state_manager_);
}

mojom::CoinType FilTxManager::GetCoinType() const { return mojom::CoinType::kFil; }

// Validates the request and then finishes in one of two ways: at once if the request brings
// complete gas values, or after the node has estimated them. Every rejection here runs the
// callback with an empty id and stores nothing.
void FilTxManager::AddUnapprovedTransaction(const std::string& chain_id,
                                            mojom::TxDataUnionPtr tx_data,
                                            const mojom::AccountIdPtr& from,
                                            const std::optional<url::Origin>& origin,
                                            AddUnapprovedTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!tx_data->is_fil_tx_data()) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(kTxCreateFailedMessageId));
    return;
  }
  std::optional<FilTransaction> tx = FilTransaction::FromTxData(
      chain_id == kMainnetChainId ? FilNetwork::kMainnet : FilNetwork::kTestnet,
      *tx_data->get_fil_tx_data());
  if (!tx) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(kTxCreateFailedMessageId));
    return;
  }
  // The recipient is checked in its re-encoded form, so the text that passes the check is the same
  // text sent to the estimator.
  const std::string to = tx->to().EncodeAsString();
  if (!FilAddress::IsValidAddress(to)) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(kTxInvalidFilRecipientMessageId));
    return;
  }
  auto pending = std::make_unique<PendingAdd>();
  pending->chain_id = chain_id;
  pending->from = from.Clone();
  pending->origin = origin;
  pending->callback = std::move(callback);
  // All three gas fields must be present to skip the estimate. A limit of 0 or an empty fee string
  // counts as missing, so a request with a limit of 1000000 and a fee cap but no premium still
  // goes to the node.
  if (tx->gas_limit() != 0 && !tx->gas_fee_cap().empty() && !tx->gas_premium().empty()) {
    // These values are copied out before the message is moved into pending, because tx no longer
    // holds them afterwards.
    const std::string premium = tx->gas_premium();
    const std::string fee_cap = tx->gas_fee_cap();
    const int64_t limit = tx->gas_limit();
    pending->tx = std::move(tx);
    FinishAddUnapprovedTransaction(std::move(pending), premium, fee_cap, limit,
                                   FilecoinProviderError::kSuccess, "");
    return;
  }
  const FilTransaction& message = *tx;
  json_rpc_service_->GetFilEstimateGas(
      chain_id, from->address, to, message.gas_premium(), message.gas_fee_cap(),
      message.gas_limit(), message.nonce().value_or(0), message.max_fee(), message.value(),
      base::BindOnce(
          [](base::WeakPtr<FilTxManager> manager, std::unique_ptr<PendingAdd> pending,
             FilTransaction tx, const std::string& gas_premium, const std::string& gas_fee_cap,
             int64_t gas_limit, FilecoinProviderError error, const std::string& message) {
            // A weak pointer bound to a lambda is an ordinary argument and does not cancel the
            // call by itself, as it would for a bound method, hence the explicit check. On this
            // return the pending request is destroyed and its callback never runs.
            if (!manager) return;
            pending->tx = std::move(tx);
            manager->FinishAddUnapprovedTransaction(std::move(pending), gas_premium,
                                                    gas_fee_cap, gas_limit, error, message);
          },
          weak_factory_.GetWeakPtr(), std::move(pending), std::move(*tx)));
}

// Common end of both add paths: writes the final gas values into the message, wraps it in a new
// record and stores it. The caller learns the id only after the store has accepted the record.
void FilTxManager::FinishAddUnapprovedTransaction(std::unique_ptr<PendingAdd> pending,
                                                  const std::string& gas_premium,
                                                  const std::string& gas_fee_cap,
                                                  int64_t gas_limit, FilecoinProviderError error,
                                                  const std::string& message) {
  // A failed estimate leaves no record behind, and the node's own message is passed to the caller.
  if (error != FilecoinProviderError::kSuccess) {
    std::move(pending->callback).Run(false, "", message);
    return;
  }
  pending->tx->set_gas_premium(gas_premium);
  pending->tx->set_gas_fee_cap(gas_fee_cap);
  pending->tx->set_gas_limit(gas_limit);
  // The message is moved out of pending here; only the origin, chain id and callback are used from
  // it afterwards.
  FilTxMeta meta(pending->from, std::move(*pending->tx));
  meta.set_id(TxMeta::MakeTransactionId());
  meta.set_origin(pending->origin);
  meta.set_created_time(base::Time::Now());
  // ApproveTransaction accepts only this status, so it is what makes the new record eligible for
  // approval.
  meta.set_status(TransactionStatus::kUnapproved);
  meta.set_chain_id(pending->chain_id);
  if (!tx_state_manager_->AddOrUpdateTx(meta)) {
    std::move(pending->callback)
        .Run(false, "", GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  std::move(pending->callback).Run(true, meta.id(), "");
}

// First half of keyring approval: checks the record and obtains a nonce. Signing and pushing
// happen in OnGetNextNonce, which runs either directly or as the nonce tracker's reply.
void FilTxManager::ApproveTransaction(const std::string& tx_meta_id,
                                      ApproveTransactionCallback callback) {
  std::unique_ptr<FilTxMeta> meta = fil_state_manager().GetFilTx(tx_meta_id);
  if (!meta) {
    std::move(callback).Run(false, FilError(FilecoinProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  // A rejected or already sent message is never signed and pushed again.
  if (meta->status() != TransactionStatus::kUnapproved) {
    std::move(callback).Run(false, FilError(FilecoinProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotUnapprovedMessageId));
    return;
  }
  // A message that already has a nonce keeps it and needs no lookup. The nonce is optional, so 0
  // counts as a real nonce and also takes this path.
  if (meta->tx().nonce()) {
    OnGetNextNonce(tx_meta_id, std::move(callback), true, Uint256(*meta->tx().nonce()));
    return;
  }
  nonce_tracker_->GetNextNonce(meta->chain_id(), meta->from(),
                               base::BindOnce(&FilTxManager::OnGetNextNonce,
                                              weak_factory_.GetWeakPtr(), tx_meta_id,
                                              std::move(callback)));
}

// Second half of keyring approval: fixes the nonce, stores the record as approved, signs it and
// pushes it.
void FilTxManager::OnGetNextNonce(std::string tx_meta_id, ApproveTransactionCallback callback,
                                  bool success, Uint256 nonce) {
  // The record is loaded and checked again because it may have changed while the nonce was being
  // fetched. If two approvals of one message overlap, the first to get here stores it as approved
  // and the second stops at this check.
  std::unique_ptr<FilTxMeta> meta = fil_state_manager().GetFilTx(tx_meta_id);
  if (!meta || meta->status() != TransactionStatus::kUnapproved) {
    std::move(callback).Run(false, FilError(FilecoinProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  // Without a nonce the message cannot be signed, so the record ends in the error status and
  // ApproveTransaction will refuse it from then on.
  if (!success) {
    meta->set_status(TransactionStatus::kError);
    tx_state_manager_->AddOrUpdateTx(*meta);
    LOG(ERROR) << "GetNextNonce failed";
    std::move(callback).Run(false, FilError(FilecoinProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNonceFailedMessageId));
    return;
  }
  // The nonce arrives as a 256-bit integer and the message takes its low 64 bits; 7 stays 7.
  meta->tx().set_nonce(nonce.Low64());
  meta->set_status(TransactionStatus::kApproved);
  // The nonce and status are stored before signing, so a storage failure stops here with nothing
  // sent to the node.
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(false, FilError(FilecoinProviderError::kInternalError),
                            GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  // Signs the copy that already carries the nonce; signing before set_nonce would cover a
  // different message.
  std::optional<std::string> signed_message =
      keyring_service_->SignTransactionByFilecoinKeyring(*meta->from(), &meta->tx());
  if (!signed_message) {
    std::move(callback).Run(false, FilError(FilecoinProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotSignedMessageId));
    return;
  }
  json_rpc_service_->SendFilecoinTransaction(
      meta->chain_id(), *signed_message,
      base::BindOnce(&FilTxManager::OnSendFilecoinTransaction, weak_factory_.GetWeakPtr(),
                     tx_meta_id, std::move(callback)));
}

// Records the result of the push for both the keyring and the hardware path. Success stores the
// message id returned by the node, which later searches use as their key; failure moves the record
// to the error status.
void FilTxManager::OnSendFilecoinTransaction(std::string tx_meta_id,
                                             ApproveTransactionCallback callback,
                                             const std::string& cid,
                                             FilecoinProviderError error,
                                             const std::string& message) {
  std::unique_ptr<FilTxMeta> meta = fil_state_manager().GetFilTx(tx_meta_id);
  if (!meta) {
    std::move(callback).Run(false, FilError(FilecoinProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  // Only the success code is success, whatever the message.
  const bool sent = error == FilecoinProviderError::kSuccess;
  if (sent) {
    // Only submitted records are picked up by UpdatePendingTransactions, and the time set next
    // determines how large a limit their searches use.
    meta->set_status(TransactionStatus::kSubmitted);
    meta->set_submitted_time(base::Time::Now());
    meta->set_tx_hash(cid);
  } else {
    meta->set_status(TransactionStatus::kError);
  }
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(false, FilError(FilecoinProviderError::kInternalError),
                            GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  // Runs after the record is stored, because the refresh reads submitted messages from the store
  // and would otherwise miss this one.
  if (sent) UpdatePendingTransactions(meta->chain_id());
  // The error union is filled in on success too, carrying kSuccess, so callers should judge by the
  // boolean. The node's message is passed on only for a failure.
  std::move(callback).Run(sent, FilError(error), sent ? "" : message);
}

// Starts one search for each submitted message that matches the chain filter and returns without
// waiting; the answers arrive one by one in OnSearchFilMessage.
void FilTxManager::UpdatePendingTransactions(const std::optional<std::string>& chain_id) {
  std::set<std::string> pending_chain_ids;
  const base::Time now = base::Time::Now();
  for (const auto& record : tx_state_manager_->GetTransactionsByStatus(
           chain_id, TransactionStatus::kSubmitted, std::nullopt)) {
    const int64_t seconds = (now - record->submitted_time()).InSeconds();
    // The limit grows with the seconds since submission and never falls below 1. A message sent 90
    // seconds ago gives 90; one sent just now, or with a submission time ahead of the clock, gives
    // 1, which also keeps a negative number from turning into a huge unsigned one.
    const uint64_t limit = seconds > 0 ? static_cast<uint64_t>(seconds) : 1;
    json_rpc_service_->GetFilStateSearchMsgLimited(
        record->chain_id(), record->tx_hash(), limit,
        base::BindOnce(&FilTxManager::OnSearchFilMessage, weak_factory_.GetWeakPtr(),
                       record->id()));
    // A set, so three submitted messages on one chain still name that chain once.
    pending_chain_ids.insert(record->chain_id());
  }
  TrackChainsAfterRefresh(chain_id, std::move(pending_chain_ids));
}

// Settles a submitted message from its exit code: 0 confirms it, any other value marks it as
// failed.
void FilTxManager::OnSearchFilMessage(std::string tx_meta_id, int64_t exit_code,
                                      FilecoinProviderError error, const std::string& message) {
  // A failed search says nothing about the message itself, so the record stays submitted and the
  // next height change searches again.
  if (error != FilecoinProviderError::kSuccess) return;
  std::unique_ptr<FilTxMeta> meta = fil_state_manager().GetFilTx(tx_meta_id);
  // Searches for one message can overlap, since each new height starts another. The first answer
  // that settles the record wins, and later ones stop here.
  if (!meta || meta->status() != TransactionStatus::kSubmitted) return;
  if (exit_code == 0) {
    meta->set_status(TransactionStatus::kConfirmed);
    // This is the local time at which the answer was handled, not a time taken from the chain.
    meta->set_confirmed_time(base::Time::Now());
  } else {
    meta->set_status(TransactionStatus::kError);
  }
  tx_state_manager_->AddOrUpdateTx(*meta);
}

// The height itself is not used; the event only triggers a fresh search on the chain that moved.
void FilTxManager::OnHeightChanged(const std::string& chain_id, uint64_t height) {
  UpdatePendingTransactions(chain_id);
}

// Hardware counterpart of ApproveTransaction: it obtains a nonce in the same way but returns the
// text for the device to sign instead of signing. Every failure on this path is reported as a null
// message, without a reason.
void FilTxManager::GetTransactionMessageToSign(const std::string& tx_meta_id,
                                               GetTransactionMessageToSignCallback callback) {
  std::unique_ptr<FilTxMeta> meta = fil_state_manager().GetFilTx(tx_meta_id);
  if (!meta) {
    VLOG(1) << "GetTransactionMessageToSign" << "No transaction found with id:" << tx_meta_id;
    std::move(callback).Run(nullptr);
    return;
  }
  // Once a message has been prepared its nonce is stored, so asking again for the same id reuses
  // that nonce instead of taking a new one.
  if (meta->tx().nonce()) {
    OnGetNextNonceForHardware(tx_meta_id, std::move(callback), true,
                              Uint256(*meta->tx().nonce()));
    return;
  }
  nonce_tracker_->GetNextNonce(
      meta->chain_id(), meta->from(),
      base::BindOnce(&FilTxManager::OnGetNextNonceForHardware, weak_factory_.GetWeakPtr(),
                     tx_meta_id, std::move(callback)));
}

// Stores the nonce and the approved status, then builds the text to sign. The signature comes back
// later through ProcessFilHardwareSignature.
void FilTxManager::OnGetNextNonceForHardware(std::string tx_meta_id,
                                             GetTransactionMessageToSignCallback callback,
                                             bool success, Uint256 nonce) {
  std::unique_ptr<FilTxMeta> meta = fil_state_manager().GetFilTx(tx_meta_id);
  if (!meta) {
    std::move(callback).Run(nullptr);
    return;
  }
  if (!success) {
    meta->set_status(TransactionStatus::kError);
    tx_state_manager_->AddOrUpdateTx(*meta);
    std::move(callback).Run(nullptr);
    return;
  }
  meta->tx().set_nonce(nonce.Low64());
  meta->set_status(TransactionStatus::kApproved);
  // The text is released only after its nonce is stored, so the record and what the device signs
  // agree.
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(nullptr);
    return;
  }
  const FilAddress sender = FilAddress::FromAddress(meta->from()->address);
  std::optional<std::string> message;
  // An account address that does not parse gives an empty sender; message then stays unset and the
  // caller receives null.
  if (!sender.IsEmpty()) message = meta->tx().GetMessageToSign(sender);
  if (!message) {
    std::move(callback).Run(nullptr);
    return;
  }
  std::move(callback).Run(mojom::MessageToSignUnion::NewMessageStr(*message));
}

// Completes the hardware path: marks the record as approved and pushes the signed message, with no
// keyring involved. Submitted, confirmed, failed and rejected records are turned away by the
// status check.
void FilTxManager::ProcessFilHardwareSignature(const std::string& tx_meta_id,
                                               const std::string& signed_message,
                                               ApproveTransactionCallback callback) {
  std::unique_ptr<FilTxMeta> meta = fil_state_manager().GetFilTx(tx_meta_id);
  if (!meta) {
    std::move(callback).Run(false, FilError(FilecoinProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  // Only a message prepared for the device (or still waiting) is pushed.
  if (meta->status() != TransactionStatus::kUnapproved &&
      meta->status() != TransactionStatus::kApproved) {
    std::move(callback).Run(false, FilError(FilecoinProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotUnapprovedMessageId));
    return;
  }
  meta->set_status(TransactionStatus::kApproved);
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(false, FilError(FilecoinProviderError::kInternalError),
                            GetWalletErrorMessage(kWalletInternalErrorMessageId));
    return;
  }
  // Shares its reply handler with keyring approval, so both kinds of message are recorded and
  // tracked alike from here on.
  json_rpc_service_->SendFilecoinTransaction(
      meta->chain_id(), signed_message,
      base::BindOnce(&FilTxManager::OnSendFilecoinTransaction, weak_factory_.GetWeakPtr(),
                     tx_meta_id, std::move(callback)));
}

}  // namespace talvex_wallet
