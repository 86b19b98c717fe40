/*
 * Carries Solana transactions from creation to their final state and builds the data for new ones.
 * The Make methods only answer with transaction data; a record exists once
 * AddUnapprovedTransaction has stored it as unapproved. Software approval fetches a blockhash,
 * signs, stores the record as approved and sends it, while the hardware path splits this in two,
 * handing out the message first and taking the signature later. After a successful send the record
 * is submitted, and each blockhash change starts a polling round: block height first, then
 * signature statuses, which confirm, fail, drop or rebroadcast it. The approval and polling steps
 * pass record ids between callbacks and load the record again in each, so changes count only once
 * AddOrUpdateTx has stored them.
 */
#include "components/talvex_wallet/browser/solana_tx_manager.h"

#include <set>
#include <utility>

#include "base/base64.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/browser/solana_transaction.h"
#include "components/talvex_wallet/browser/solana_tx_meta.h"
#include "components/talvex_wallet/browser/solana_tx_state_manager.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;
using mojom::SolanaProviderError;
using mojom::TransactionStatus;

namespace {

// Wraps the success code as well: OnSendSolanaTransaction answers a sent transaction with a union
// holding kSuccess, so a caller must read the code inside and not just test for a null pointer.
mojom::ProviderErrorUnionPtr SolanaError(SolanaProviderError error) {
  return mojom::ProviderErrorUnion::NewSolanaProviderError(error);
}

std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }

// Keeps "no options given" apart from options whose fields happen to be unset: the first stays
// nullopt on its way to the RPC service, the second becomes a filled struct.
std::optional<JsonRpcService::SolanaSendOptions> ToRpcOptions(
    const std::optional<SolanaTransaction::SendOptions>& options) {
  if (!options) return std::nullopt;
  JsonRpcService::SolanaSendOptions rpc;
  rpc.max_retries = options->max_retries;
  rpc.preflight_commitment = options->preflight_commitment;
  rpc.skip_preflight = options->skip_preflight;
  return rpc;
}

// The built transaction's data, or the internal error when a step gave
// none.
void AnswerBuilt(std::unique_ptr<SolanaTransaction> tx,
                 SolanaTxManager::MakeTxDataCallback callback) {
  // Builders leave tx null when a step fails, so this one check turns all such failures into the
  // same reply and they need no error path of their own.
  if (!tx) {
    std::move(callback).Run(nullptr, SolanaProviderError::kInternalError, InternalError());
    return;
  }
  std::move(callback).Run(tx->ToSolanaTxData(), SolanaProviderError::kSuccess, "");
}

// Makes a legacy message paid for by fee_payer. The blockhash and the last valid block height are
// not settled here: approval writes both just before signing, so a transfer can wait for the user
// without its blockhash running out.
std::unique_ptr<SolanaTransaction> BuildTransfer(const std::string& fee_payer,
                                                 std::vector<SolanaInstruction> instructions) {
  std::optional<SolanaMessage> message =
      SolanaMessage::BuildLegacy("", 0, fee_payer, std::move(instructions));
  if (!message) return nullptr;
  return std::make_unique<SolanaTransaction>(std::move(*message));
}

// The transfer builders that use this ask it before any lookup, so a listed recipient is refused
// without a network request.
bool IsSanctioned(const std::string& address) {
  return BlockchainRegistry::GetInstance()->IsOfacAddress(address);
}

}  // namespace

// The base class receives the state manager and block tracker as general types, and the two
// casting accessors below rely on exactly these concrete classes. Changing either one here means
// changing its accessor too.
SolanaTxManager::SolanaTxManager(TxService* tx_service, JsonRpcService* json_rpc_service,
                                 KeyringService* keyring_service, PrefService* prefs,
                                 TxStorageDelegate* delegate, AccountResolver* account_resolver)
    : TxManager(std::make_unique<SolanaTxStateManager>(prefs, delegate, account_resolver),
                std::make_unique<SolanaBlockTracker>(json_rpc_service), tx_service,
                keyring_service, prefs),
      json_rpc_service_(json_rpc_service) {
  // Registered in the body because the tracker belongs to the base class, which is fully
  // constructed by now.
  solana_block_tracker().AddObserver(this);
}

SolanaTxManager::~SolanaTxManager() {
  // The tracker lives in the base class and so outlives this destructor body; unregistering here
  // keeps it from notifying an object that is already partly destroyed.
  solana_block_tracker().RemoveObserver(this);
  // Replies still on their way are bound to weak pointers, so after this they are dropped and the
  // callers' callbacks inside them are destroyed without being run.
  weak_factory_.InvalidateWeakPtrs();
}

SolanaTxStateManager& SolanaTxManager::solana_state_manager() {
  // The constructor above makes the state manager a SolanaTxStateManager.
  return static_cast<SolanaTxStateManager&>(*tx_state_manager_);
}

SolanaBlockTracker& SolanaTxManager::solana_block_tracker() {
  // The constructor above makes the tracker a SolanaBlockTracker.
  return static_cast<SolanaBlockTracker&>(block_tracker());
}

mojom::CoinType SolanaTxManager::GetCoinType() const { return mojom::CoinType::kSol; }

// Stores a new record without signing or contacting the network, and answers with the id that
// approval, retry, fee estimation and hardware signing take later.
void SolanaTxManager::AddUnapprovedTransaction(const std::string& chain_id,
                                               mojom::TxDataUnionPtr tx_data,
                                               const mojom::AccountIdPtr& from,
                                               const std::optional<url::Origin>& origin,
                                               AddUnapprovedTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::unique_ptr<SolanaTransaction> tx;
  // Missing data, data of another coin and data that cannot be converted all leave tx null and
  // share the one invalid-data answer below. The conversion consumes the union's content.
  if (tx_data && tx_data->is_solana_tx_data()) {
    tx = SolanaTransaction::FromSolanaTxData(std::move(tx_data->get_solana_tx_data()));
  }
  if (!tx) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(kTxInvalidSolanaDataMessageId));
    return;
  }
  SolanaTxMeta meta(from, std::move(tx));
  meta.set_id(TxMeta::MakeTransactionId());
  meta.set_origin(origin);
  meta.set_created_time(base::Time::Now());
  meta.set_status(TransactionStatus::kUnapproved);
  meta.set_chain_id(chain_id);
  // The id is given out only after the store succeeded, so a caller does not hold an id that later
  // lookups cannot find.
  if (!tx_state_manager_->AddOrUpdateTx(meta)) {
    std::move(callback).Run(false, "", InternalError());
    return;
  }
  std::move(callback).Run(true, meta.id(), "");
}

// Finds the blockhash to sign over and the last block height at which it counts as valid. A
// message without a blockhash gets the latest one from the tracker, which supplies the height too.
// A message that brings its own keeps it, since signatures made by the page cover it, and only the
// height is worked out.
void SolanaTxManager::GetBlockhashFor(const SolanaTxMeta& meta, BlockhashCallback callback) {
  const std::string& page_blockhash = meta.tx()->message().recent_blockhash();
  if (page_blockhash.empty()) {
    solana_block_tracker().GetLatestBlockhash(meta.chain_id(), std::move(callback), true);
    return;
  }
  // The true age of the page's blockhash is unknown, so validity is counted from the current
  // height. The lambda touches no manager state; whether the result still arrives is decided by
  // the weak pointer inside the caller's callback.
  json_rpc_service_->GetSolanaBlockHeight(
      meta.chain_id(),
      base::BindOnce(
          [](std::string blockhash, BlockhashCallback callback, uint64_t block_height,
             SolanaProviderError error, const std::string& message) {
            if (error != SolanaProviderError::kSuccess) {
              std::move(callback).Run("", 0, error, message);
              return;
            }
            // A height near the top of the range would wrap: keep the end.
            const uint64_t last_valid = block_height > UINT64_MAX - kPageBlockhashValidity
                                            ? UINT64_MAX
                                            : block_height + kPageBlockhashValidity;
            // Without the limit above, a height of UINT64_MAX - kPageBlockhashValidity + 1 would
            // add up to exactly 0, which OnGetSignatureStatuses reads as "no known expiry".
            std::move(callback).Run(blockhash, last_valid, error, message);
          },
          page_blockhash, std::move(callback)));
}

// First half of a software approval. It changes nothing in the record: it checks the status and
// asks for a blockhash, and OnBlockhashForApproval does the signing and sending.
void SolanaTxManager::ApproveTransaction(const std::string& tx_meta_id,
                                         ApproveTransactionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::unique_ptr<SolanaTxMeta> meta = solana_state_manager().GetSolanaTx(tx_meta_id);
  if (!meta) {
    std::move(callback).Run(false, SolanaError(SolanaProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  // A rejected or already sent transaction is never signed and sent again.
  if (meta->status() != TransactionStatus::kUnapproved) {
    std::move(callback).Run(false, SolanaError(SolanaProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotUnapprovedMessageId));
    return;
  }
  // The id is bound and not the loaded record, because that copy could be out of date when the
  // reply arrives.
  GetBlockhashFor(*meta, base::BindOnce(&SolanaTxManager::OnBlockhashForApproval,
                                        weak_factory_.GetWeakPtr(), tx_meta_id,
                                        std::move(callback)));
}

// Second half of the approval. The order matters: blockhash and height go into the message, then
// it is signed, then the record is stored, and only then is it sent.
void SolanaTxManager::OnBlockhashForApproval(std::string tx_meta_id,
                                             ApproveTransactionCallback callback,
                                             const std::string& blockhash,
                                             uint64_t last_valid_block_height,
                                             SolanaProviderError error,
                                             const std::string& message) {
  // The record is still unapproved at this point, so the user can approve it again after a failed
  // fetch.
  if (error != SolanaProviderError::kSuccess) {
    std::move(callback).Run(false, SolanaError(error), message);
    return;
  }
  // The record may have moved on while the blockhash was on its way.
  std::unique_ptr<SolanaTxMeta> meta = solana_state_manager().GetSolanaTx(tx_meta_id);
  // Two approvals of one id can both pass the check in ApproveTransaction while their fetches are
  // running. The first reply stores the record as approved, and the second one stops here instead
  // of sending again.
  if (!meta || meta->status() != TransactionStatus::kUnapproved) {
    std::move(callback).Run(false, SolanaError(SolanaProviderError::kInternalError),
                            GetWalletErrorMessage(meta ? kTxNotUnapprovedMessageId
                                                       : kTxNotFoundMessageId));
    return;
  }
  meta->set_status(TransactionStatus::kApproved);
  // Must come before signing, because a Solana signature covers the serialized message including
  // its blockhash.
  meta->tx()->message().set_recent_blockhash(blockhash);
  meta->tx()->message().set_last_valid_block_height(last_valid_block_height);
  // Empty when the keyring cannot sign; the send then refuses it and the
  // transaction ends as an error.
  meta->tx()->set_wired_tx(meta->tx()->SignToBase64(keyring_service_, meta->from()));
  // Stored before the send because OnSendSolanaTransaction loads the record again by id, and later
  // rebroadcasts need the signed bytes kept in it. If the store fails, nothing is sent.
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(false, SolanaError(SolanaProviderError::kInternalError),
                            InternalError());
    return;
  }
  Send(*meta, std::move(callback));
}

// Shared end of the software and hardware paths. It expects a stored record whose wired_tx is
// already set, and sends those bytes as they are without signing again.
void SolanaTxManager::Send(const SolanaTxMeta& meta, ApproveTransactionCallback callback) {
  json_rpc_service_->SendSolanaTransaction(
      meta.chain_id(), meta.tx()->wired_tx(), ToRpcOptions(meta.tx()->send_options()),
      base::BindOnce(&SolanaTxManager::OnSendSolanaTransaction, weak_factory_.GetWeakPtr(),
                     meta.id(), std::move(callback)));
}

// Settles the record after the send: success makes it submitted, with its time and signature, and
// any other code makes it an error. The approval callback is answered here with the node's own
// error code and message.
void SolanaTxManager::OnSendSolanaTransaction(std::string tx_meta_id,
                                              ApproveTransactionCallback callback,
                                              const std::string& signature,
                                              SolanaProviderError error,
                                              const std::string& message) {
  std::unique_ptr<SolanaTxMeta> meta = solana_state_manager().GetSolanaTx(tx_meta_id);
  if (!meta) {
    std::move(callback).Run(false, SolanaError(SolanaProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  // Only the success code is success, whatever the message says.
  const bool sent = error == SolanaProviderError::kSuccess;
  if (sent) {
    meta->set_status(TransactionStatus::kSubmitted);
    meta->set_submitted_time(base::Time::Now());
    // The signature is the transaction's hash on Solana, and it is the key OnGetBlockHeight uses
    // to ask for its status.
    meta->set_tx_hash(signature);
  } else {
    meta->set_status(TransactionStatus::kError);
  }
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(false, SolanaError(SolanaProviderError::kInternalError),
                            InternalError());
    return;
  }
  // Runs after the store, so the polling round it starts finds this record among the submitted
  // ones, and the chain is watched from now on.
  if (sent) UpdatePendingTransactions(meta->chain_id());
  std::move(callback).Run(sent, SolanaError(error), sent ? "" : message);
}

// Starts a polling round. With a chain id it polls that chain and adds it to those already
// watched. Without one it rebuilds the set from the submitted records, so a chain with nothing
// pending falls out of it.
void SolanaTxManager::UpdatePendingTransactions(const std::optional<std::string>& chain_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::set<std::string> chains;
  if (chain_id) {
    // Starts from the current set because SetTrackedChains below receives the whole set; passing
    // only this chain would leave out the others.
    chains = watched_chain_ids();
    chains.insert(*chain_id);
    json_rpc_service_->GetSolanaBlockHeight(
        *chain_id, base::BindOnce(&SolanaTxManager::OnGetBlockHeight,
                                  weak_factory_.GetWeakPtr(), *chain_id));
  } else {
    for (const auto& record : tx_state_manager_->GetTransactionsByStatus(
             std::nullopt, TransactionStatus::kSubmitted, std::nullopt)) {
      // One height request serves a whole chain. With submitted records on chains A, A and B, the
      // second A is skipped, two requests go out and the set becomes A and B.
      if (!chains.insert(record->chain_id()).second) continue;
      json_rpc_service_->GetSolanaBlockHeight(
          record->chain_id(), base::BindOnce(&SolanaTxManager::OnGetBlockHeight,
                                             weak_factory_.GetWeakPtr(), record->chain_id()));
    }
  }
  SetTrackedChains(chains);
}

// Second step of a round: collects the chain's submitted records and asks for their signature
// statuses. The height is passed along and is therefore older than the statuses, so a signature
// still missing after the height passed its limit was looked for after the blockhash had expired.
void SolanaTxManager::OnGetBlockHeight(std::string chain_id, uint64_t block_height,
                                       SolanaProviderError error, const std::string& message) {
  // A failed request changes no record; the next blockhash change starts a new round.
  if (error != SolanaProviderError::kSuccess) return;
  std::vector<std::string> ids;
  std::vector<std::string> signatures;
  for (const auto& record : tx_state_manager_->GetTransactionsByStatus(
           chain_id, TransactionStatus::kSubmitted, std::nullopt)) {
    // The two lists are filled in step, so an index names the same record in both. The reply is
    // matched to the ids by position alone.
    ids.push_back(record->id());
    signatures.push_back(record->tx_hash());
  }
  json_rpc_service_->GetSolanaSignatureStatuses(
      chain_id, signatures,
      base::BindOnce(&SolanaTxManager::OnGetSignatureStatuses, weak_factory_.GetWeakPtr(),
                     chain_id, std::move(ids), block_height));
}

// Last step of a round: decides the fate of each record from its signature status, its age and the
// block height taken at the start of the round.
void SolanaTxManager::OnGetSignatureStatuses(
    std::string chain_id, std::vector<std::string> tx_meta_ids, uint64_t block_height,
    const std::vector<std::optional<JsonRpcService::SolanaSignatureStatus>>& statuses,
    SolanaProviderError error, const std::string& message) {
  // A reply of another length cannot be matched by position and might give one transaction the
  // result of another, so the whole round is discarded.
  if (error != SolanaProviderError::kSuccess || tx_meta_ids.empty() ||
      statuses.size() != tx_meta_ids.size()) {
    return;
  }
  const base::Time now = base::Time::Now();
  for (size_t i = 0; i < tx_meta_ids.size(); ++i) {
    std::unique_ptr<SolanaTxMeta> meta = solana_state_manager().GetSolanaTx(tx_meta_ids[i]);
    // Only what is still waiting moves on; a record retried or decided in
    // the meantime keeps its state.
    if (!meta || meta->status() != TransactionStatus::kSubmitted) continue;
    if (now >= meta->submitted_time() + kDropAfter) {
      meta->set_status(TransactionStatus::kDropped);
      tx_state_manager_->AddOrUpdateTx(*meta);
      continue;
    }
    const uint64_t last_valid = meta->tx()->message().last_valid_block_height();
    // A last valid height of 0 means none is known, so such a record does not expire by height.
    // The limit itself is still valid: with 500 stored, height 500 is not expired and 501 is.
    const bool expired = last_valid != 0 && last_valid < block_height;
    // Rebroadcasting does not move the submitted time, so once a record is due it stays due and is
    // sent again in each later round that still calls for it.
    const bool due = now >= meta->submitted_time() + kRebroadcastAfter;
    // The node does not know the signature. Past the last valid height the network can no longer
    // accept the transaction, so it is dropped; before that it may simply have been lost, so it is
    // sent again.
    if (!statuses[i]) {
      if (expired) {
        meta->set_status(TransactionStatus::kDropped);
        tx_state_manager_->AddOrUpdateTx(*meta);
      } else if (due) {
        Rebroadcast(*meta);
      }
      continue;
    }
    const JsonRpcService::SolanaSignatureStatus& status = *statuses[i];
    const SolanaTxSignatureStatus seen{status.slot, status.confirmations, status.err,
                                       status.confirmation_status};
    // Checked before the confirmation status, because a transaction can reach a block, even a
    // finalized one, and still have failed. Without this order it could be shown as confirmed.
    if (!status.err.empty()) {
      meta->set_signature_status(seen);
      meta->set_status(TransactionStatus::kError);
      tx_state_manager_->AddOrUpdateTx(*meta);
      continue;
    }
    // With neither an error nor a confirmation level there is nothing to record, so the stored
    // status stays as it was.
    if (status.confirmation_status.empty()) continue;
    meta->set_signature_status(seen);
    // A processed transaction may still end up on a fork that is abandoned, so it is sent again
    // while its blockhash holds. Only "finalized" ends the wait: a level such as "confirmed" is
    // stored, but the record stays submitted and is polled again.
    if (status.confirmation_status == "processed") {
      if (due && !expired) Rebroadcast(*meta);
    } else if (status.confirmation_status == "finalized") {
      meta->set_status(TransactionStatus::kConfirmed);
      meta->set_confirmed_time(now);
    }
    tx_state_manager_->AddOrUpdateTx(*meta);
  }
}

// Sends the same signed bytes again, so the signature is the same and the network executes the
// transaction at most once. The reply is ignored because the next status round shows the outcome.
void SolanaTxManager::Rebroadcast(const SolanaTxMeta& meta) {
  json_rpc_service_->SendSolanaTransaction(
      meta.chain_id(), meta.tx()->wired_tx(), ToRpcOptions(meta.tx()->send_options()),
      base::DoNothing());
}

// This is what drives polling: each new blockhash on a tracked chain starts a round for that
// chain.
void SolanaTxManager::OnBlockhashChanged(const std::string& chain_id) {
  UpdatePendingTransactions(chain_id);
}

// Turns a loaded copy of the record into a new unapproved one with its own id. The old record is
// left as it is, the chain, sender and origin carry over, and the new transaction has to be
// approved like any other.
void SolanaTxManager::RetryTransaction(const std::string& tx_meta_id,
                                       RetryTransactionCallback callback) {
  std::unique_ptr<SolanaTxMeta> meta = solana_state_manager().GetSolanaTx(tx_meta_id);
  if (!meta || !meta->tx()) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  if (!meta->IsRetriableSolanaTransaction()) {
    std::move(callback).Run(false, "", GetWalletErrorMessage(kTxRetryRefusedMessageId));
    return;
  }
  SolanaTransaction& tx = *meta->tx();
  // A durable nonce transaction carries its nonce in the blockhash field, and that does not expire
  // with block height. It is kept, and GetBlockhashFor then treats it like a blockhash brought by
  // the page.
  if (!tx.UsesDurableNonce()) {
    // Approval fetches a fresh blockhash; the page's signatures would not
    // hold over it.
    tx.message().set_recent_blockhash("");
    tx.set_sign_tx_param(nullptr);
  }
  // The old limit belongs to the earlier attempt. Were it kept, the height check in
  // OnGetSignatureStatuses could measure the new attempt against it; approval writes a fresh
  // value.
  tx.message().set_last_valid_block_height(0);
  tx.clear_raw_signatures();
  // The new id is what makes the store below add a record; with the old id it would overwrite the
  // transaction being retried.
  meta->set_id(TxMeta::MakeTransactionId());
  meta->set_status(TransactionStatus::kUnapproved);
  meta->set_created_time(base::Time::Now());
  meta->set_submitted_time(base::Time());
  meta->set_confirmed_time(base::Time());
  meta->set_tx_hash("");
  // The times, hash and signature status describe the first attempt and are cleared so that the
  // new record does not show a result it has not had.
  meta->set_signature_status(SolanaTxSignatureStatus());
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(false, "", InternalError());
    return;
  }
  std::move(callback).Run(true, meta->id(), "");
}

// First half of the hardware path: answers with the message bytes for the device to sign. Each
// failure on the way gives null, with no reason attached.
void SolanaTxManager::GetTransactionMessageToSign(const std::string& tx_meta_id,
                                                  GetTransactionMessageToSignCallback callback) {
  std::unique_ptr<SolanaTxMeta> meta = solana_state_manager().GetSolanaTx(tx_meta_id);
  if (!meta || !meta->tx()) {
    VLOG(1) << "GetTransactionMessageToSign" << "No transaction found with id:" << tx_meta_id;
    std::move(callback).Run(nullptr);
    return;
  }
  GetBlockhashFor(*meta, base::BindOnce(&SolanaTxManager::OnBlockhashForHardware,
                                        weak_factory_.GetWeakPtr(), tx_meta_id,
                                        std::move(callback)));
}

// Fixes the blockhash in the stored record and then serializes the message. The record stays
// unapproved until ProcessSolanaHardwareSignature brings the signature.
void SolanaTxManager::OnBlockhashForHardware(std::string tx_meta_id,
                                             GetTransactionMessageToSignCallback callback,
                                             const std::string& blockhash,
                                             uint64_t last_valid_block_height,
                                             SolanaProviderError error,
                                             const std::string& message) {
  std::unique_ptr<SolanaTxMeta> meta = solana_state_manager().GetSolanaTx(tx_meta_id);
  if (error != SolanaProviderError::kSuccess || !meta ||
      meta->status() != TransactionStatus::kUnapproved) {
    std::move(callback).Run(nullptr);
    return;
  }
  meta->tx()->message().set_recent_blockhash(blockhash);
  meta->tx()->message().set_last_valid_block_height(last_valid_block_height);
  // The store has to succeed before the bytes are given out. The signature is later joined to the
  // message in the stored record, and with a different blockhash there it would not match.
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(nullptr);
    return;
  }
  auto serialized = meta->tx()->GetSerializedMessage();
  if (!serialized) {
    std::move(callback).Run(nullptr);
    return;
  }
  std::move(callback).Run(mojom::MessageToSignUnion::NewMessageBytes(serialized->first));
}

// Second half of the hardware path: joins the device's signature to the stored message and sends
// the result. It expects GetTransactionMessageToSign to have run for this id, as that call stored
// the signed blockhash.
void SolanaTxManager::ProcessSolanaHardwareSignature(const std::string& tx_meta_id,
                                                     const std::vector<uint8_t>& hw_signature,
                                                     ApproveTransactionCallback callback) {
  std::unique_ptr<SolanaTxMeta> meta = solana_state_manager().GetSolanaTx(tx_meta_id);
  if (!meta || !meta->tx()) {
    std::move(callback).Run(false, SolanaError(SolanaProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  if (meta->status() != TransactionStatus::kUnapproved) {
    std::move(callback).Run(false, SolanaError(SolanaProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotUnapprovedMessageId));
    return;
  }
  // The blockhash stored with the message to sign is the one the device
  // signed; none is fetched now.
  std::optional<std::vector<uint8_t>> wire =
      meta->tx()->SignToWireBytes(keyring_service_, meta->from(), hw_signature);
  // The record has not been touched yet, so a signature that cannot be used leaves it unapproved.
  if (!wire) {
    std::move(callback).Run(false, SolanaError(SolanaProviderError::kInternalError),
                            InternalError());
    return;
  }
  meta->set_status(TransactionStatus::kApproved);
  // Encoded as base64, the same form the software path stores, so Send and Rebroadcast need not
  // know which path signed.
  meta->tx()->set_wired_tx(base::Base64Encode(*wire));
  if (!tx_state_manager_->AddOrUpdateTx(*meta)) {
    std::move(callback).Run(false, SolanaError(SolanaProviderError::kInternalError),
                            InternalError());
    return;
  }
  Send(*meta, std::move(callback));
}

// Fills the message with the latest blockhash, even if it brought its own, and asks the node what
// that message would cost. The RPC service answers the callback directly.
void SolanaTxManager::EstimateSolanaFee(const std::string& tx_meta_id,
                                        EstimateFeeCallback callback) {
  std::unique_ptr<SolanaTxMeta> meta = solana_state_manager().GetSolanaTx(tx_meta_id);
  if (!meta || !meta->tx()) {
    std::move(callback).Run(0, SolanaProviderError::kInternalError,
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  // Copied because meta is moved into the callback in the same call that passes the chain id, and
  // the order in which arguments are evaluated is not fixed.
  const std::string chain_id = meta->chain_id();
  solana_block_tracker().GetLatestBlockhash(
      chain_id,
      base::BindOnce(
          [](base::WeakPtr<SolanaTxManager> manager, std::unique_ptr<SolanaTxMeta> meta,
             EstimateFeeCallback callback, const std::string& blockhash,
             uint64_t last_valid_block_height, SolanaProviderError error,
             const std::string& message) {
            // A weak pointer bound as a plain argument to a lambda does not cancel the call,
            // unlike one bound as a method's receiver, so it has to be tested by hand.
            if (!manager) return;
            if (error != SolanaProviderError::kSuccess) {
              std::move(callback).Run(0, error, message);
              return;
            }
            // The loaded copy only: the estimate stores nothing.
            meta->tx()->message().set_recent_blockhash(blockhash);
            meta->tx()->message().set_last_valid_block_height(last_valid_block_height);
            manager->json_rpc_service_->GetSolanaFeeForMessage(
                meta->chain_id(), meta->tx()->GetMessageBase64(), std::move(callback));
          },
          weak_factory_.GetWeakPtr(), std::move(meta), std::move(callback)),
      true);
}

// Builds a transfer of native SOL, with the sender also paying the fee. The amount is in lamports,
// so 1.5 SOL is passed as 1,500,000,000.
void SolanaTxManager::MakeSystemProgramTransferTxData(const std::string& from,
                                                      const std::string& to, uint64_t lamports,
                                                      MakeTxDataCallback callback) {
  if (IsSanctioned(to)) {
    std::move(callback).Run(nullptr, SolanaProviderError::kInvalidParams,
                            GetWalletErrorMessage(kTxSanctionedRecipientMessageId));
    return;
  }
  std::optional<SolanaInstruction> transfer = MakeSystemTransferInstruction(from, to, lamports);
  std::unique_ptr<SolanaTransaction> tx;
  if (transfer) tx = BuildTransfer(from, {std::move(*transfer)});
  if (tx) {
    // These fields describe the transfer for the record; the instruction built above is what moves
    // the funds.
    tx->set_tx_type(mojom::TransactionType::kSolanaSystemTransfer);
    tx->set_to_wallet_address(to);
    tx->set_lamports(lamports);
  }
  AnswerBuilt(std::move(tx), std::move(callback));
}

// Builds a plain token transfer that takes the mint to belong to the original SPL token program,
// without looking it up. Both token accounts are derived locally, and only the recipient's is then
// checked on chain.
void SolanaTxManager::MakeTokenProgramTransferTxData(const std::string& chain_id,
                                                     const std::string& mint,
                                                     const std::string& from,
                                                     const std::string& to, uint64_t amount,
                                                     MakeTxDataCallback callback) {
  if (IsSanctioned(to)) {
    std::move(callback).Run(nullptr, SolanaProviderError::kInvalidParams,
                            GetWalletErrorMessage(kTxSanctionedRecipientMessageId));
    return;
  }
  std::optional<std::string> from_ata = GetAssociatedTokenAccount(mint, from);
  std::optional<std::string> to_ata = GetAssociatedTokenAccount(mint, to);
  if (!from_ata || !to_ata) {
    std::move(callback).Run(nullptr, SolanaProviderError::kInternalError, InternalError());
    return;
  }
  // The answer decides whether the recipient's account must be created first. The empty decimals
  // passed along make OnRecipientTokenAccount choose the unchecked transfer instruction.
  json_rpc_service_->GetSolanaAccountInfo(
      chain_id, *to_ata,
      base::BindOnce(&SolanaTxManager::OnRecipientTokenAccount, weak_factory_.GetWeakPtr(),
                     std::string(kSplTokenProgramId), from, to, mint, *from_ata, *to_ata,
                     amount, std::nullopt, std::move(callback)));
}

// Builds a transfer that also states the mint's decimals, which the token program compares with
// the mint and refuses on a mismatch. For 6 decimals, an amount of 1,500,000 means 1.5 tokens. The
// mint's program is looked up first, as it may be either token program.
void SolanaTxManager::MakeTokenProgramTransferCheckedTxData(
    const std::string& chain_id, const std::string& mint, const std::string& from,
    const std::string& to, uint64_t amount, uint8_t decimals, MakeTxDataCallback callback) {
  if (IsSanctioned(to)) {
    std::move(callback).Run(nullptr, SolanaProviderError::kInvalidParams,
                            GetWalletErrorMessage(kTxSanctionedRecipientMessageId));
    return;
  }
  if (mint.empty() || from.empty() || to.empty()) {
    std::move(callback).Run(nullptr, SolanaProviderError::kInvalidParams,
                            GetWalletErrorMessage(kWalletInvalidParametersMessageId));
    return;
  }
  json_rpc_service_->GetSPLTokenProgramByMint(
      chain_id, mint,
      base::BindOnce(&SolanaTxManager::OnMintTokenProgram, weak_factory_.GetWeakPtr(), chain_id,
                     mint, from, to, amount, decimals, std::move(callback)));
}

void SolanaTxManager::OnMintTokenProgram(std::string chain_id, std::string mint,
                                         std::string from, std::string to, uint64_t amount,
                                         uint8_t decimals, MakeTxDataCallback callback,
                                         mojom::SPLTokenProgram program,
                                         SolanaProviderError error, const std::string& message) {
  if (error != SolanaProviderError::kSuccess) {
    std::move(callback).Run(nullptr, error, message);
    return;
  }
  const std::string program_id = GetSplTokenProgramId(program);
  // Every value other than Token-2022 falls back to the original program here, so the check on
  // program_id below must stay to keep an unsupported program from getting an address.
  const SolanaTokenProgram kind = program == mojom::SPLTokenProgram::kToken2022
                                      ? SolanaTokenProgram::kSplToken2022
                                      : SolanaTokenProgram::kSplToken;
  std::optional<std::string> from_ata;
  std::optional<std::string> to_ata;
  // Only the two token programs have associated token accounts.
  if (!program_id.empty()) {
    // The token program is part of the address derivation, so the same mint and wallet give
    // different accounts under the two programs. A wrong kind would point at the wrong account.
    from_ata = GetAssociatedTokenAccount(mint, from, kind);
    to_ata = GetAssociatedTokenAccount(mint, to, kind);
  }
  if (!from_ata || !to_ata) {
    std::move(callback).Run(nullptr, SolanaProviderError::kInternalError, InternalError());
    return;
  }
  json_rpc_service_->GetSolanaAccountInfo(
      chain_id, *to_ata,
      base::BindOnce(&SolanaTxManager::OnRecipientTokenAccount, weak_factory_.GetWeakPtr(),
                     program_id, from, to, mint, *from_ata, *to_ata, amount,
                     std::optional<uint8_t>(decimals), std::move(callback)));
}

// Shared last step of both token transfers. If the recipient's account exists the transaction
// holds only the transfer; if not, it holds the creation followed by the transfer, with the sender
// paying for both.
void SolanaTxManager::OnRecipientTokenAccount(
    std::string program_id, std::string from, std::string to, std::string mint,
    std::string from_ata, std::string to_ata, uint64_t amount, std::optional<uint8_t> decimals,
    MakeTxDataCallback callback, const std::optional<SolanaAccountInfo>& account,
    SolanaProviderError error, const std::string& message) {
  if (error != SolanaProviderError::kSuccess) {
    std::move(callback).Run(nullptr, error, message);
    return;
  }
  // An account at the address that the token program does not own is no
  // token account: the transfer first creates the right one.
  const bool exists = account && account->owner == program_id;
  std::vector<SolanaInstruction> instructions;
  // Stays true when no account has to be created, so it turns false only when a needed creation
  // instruction could not be made.
  bool built = true;
  if (!exists) {
    std::optional<SolanaInstruction> create =
        MakeCreateAssociatedTokenAccountInstruction(program_id, from, to, to_ata, mint);
    built = create.has_value();
    // Must go in ahead of the transfer: instructions run in order, and the transfer needs its
    // destination to exist. Both take effect together or not at all.
    if (create) instructions.push_back(std::move(*create));
  }
  std::optional<SolanaInstruction> transfer =
      decimals ? MakeTokenTransferCheckedInstruction(program_id, from_ata, mint, to_ata, from, {},
                                                     amount, *decimals)
               : MakeTokenTransferInstruction(program_id, from_ata, to_ata, from, {}, amount);
  std::unique_ptr<SolanaTransaction> tx;
  // A transfer without its needed creation step would fail on chain, so if either is missing no
  // transaction is built and the caller gets the internal error.
  if (built && transfer) {
    instructions.push_back(std::move(*transfer));
    tx = BuildTransfer(from, std::move(instructions));
  }
  if (tx) {
    tx->set_tx_type(exists ? mojom::TransactionType::kSolanaSplTokenTransfer
                           : mojom::TransactionType::kSolanaSplTokenTransferWithAccountCreation);
    tx->set_to_wallet_address(to);
    tx->set_spl_token_mint_address(mint);
    tx->set_amount(amount);
  }
  AnswerBuilt(std::move(tx), std::move(callback));
}

// Parses a complete serialized transaction, as a page supplies it, instead of building one. A
// blockhash it already holds stays in the message and is respected by GetBlockhashFor at approval.
void SolanaTxManager::MakeTxDataFromBase64Transaction(
    const std::string& encoded_transaction, mojom::TransactionType tx_type,
    mojom::SolanaSendTransactionOptionsPtr send_options, MakeTxDataCallback callback) {
  std::optional<std::vector<uint8_t>> bytes = base::Base64Decode(encoded_transaction);
  std::unique_ptr<SolanaTransaction> tx;
  // Text that is not base64, empty input and anything over the wire limit are refused before
  // parsing; a transaction of exactly kMaxWireSize bytes is still accepted.
  if (bytes && !bytes->empty() && bytes->size() <= SolanaTransaction::kMaxWireSize) {
    tx = SolanaTransaction::FromWireBytes(*bytes);
  }
  if (tx) {
    tx->set_tx_type(tx_type);
    // Without options the transaction keeps none, and ToRpcOptions later passes on nullopt.
    if (send_options) tx->set_send_options(SolanaTransaction::SendOptions::FromRecord(send_options));
  }
  AnswerBuilt(std::move(tx), std::move(callback));
}

// Starts a three-step build: fetch the ownership proof, read the Merkle tree account it names,
// then make the transfer instruction from both.
void SolanaTxManager::MakeCompressedNftTransferTxData(const std::string& token_address,
                                                      const std::string& from,
                                                      const std::string& to,
                                                      MakeTxDataCallback callback) {
  // Running a null callback would crash, so a manager without a fetcher answers with an error
  // instead.
  if (!proof_fetcher_) {
    std::move(callback).Run(nullptr, SolanaProviderError::kInternalError, InternalError());
    return;
  }
  proof_fetcher_.Run(token_address,
                     base::BindOnce(&SolanaTxManager::OnCompressedNftProof,
                                    weak_factory_.GetWeakPtr(), from, to, std::move(callback)));
}

void SolanaTxManager::OnCompressedNftProof(std::string from, std::string to,
                                           MakeTxDataCallback callback,
                                           std::optional<CompressedNftProof> proof) {
  if (!proof) {
    std::move(callback).Run(nullptr, SolanaProviderError::kInternalError, InternalError());
    return;
  }
  // Only the owner or the delegate named in the proof may transfer the token, so another sender is
  // refused before the tree account is requested.
  if (from != proof->owner && from != proof->delegate) {
    std::move(callback).Run(nullptr, SolanaProviderError::kInvalidParams,
                            GetWalletErrorMessage(kWalletInvalidParametersMessageId));
    return;
  }
  // Copied first because proof is moved into the callback within the same call that needs the tree
  // address.
  const std::string tree = proof->merkle_tree;
  json_rpc_service_->GetSolanaAccountInfo(
      kCompressedNftChainId, tree,
      base::BindOnce(&SolanaTxManager::OnMerkleTreeAccount, weak_factory_.GetWeakPtr(), from, to,
                     std::move(*proof), std::move(callback)));
}

// Reads the tree's settings from its on-chain account and builds the transfer from them and the
// proof.
void SolanaTxManager::OnMerkleTreeAccount(std::string from, std::string to,
                                          CompressedNftProof proof,
                                          MakeTxDataCallback callback,
                                          const std::optional<SolanaAccountInfo>& account,
                                          SolanaProviderError error,
                                          const std::string& message) {
  if (error != SolanaProviderError::kSuccess) {
    std::move(callback).Run(nullptr, error, message);
    return;
  }
  // Stays empty when the account is missing, its data is not base64 or the bytes do not parse as a
  // tree; each case ends as the internal error in AnswerBuilt.
  std::optional<MerkleTreeInfo> tree;
  if (account) {
    if (std::optional<std::vector<uint8_t>> data = base::Base64Decode(account->data)) {
      tree = ReadConcurrentMerkleTreeAccount(*data);
    }
  }
  std::unique_ptr<SolanaTransaction> tx;
  if (tree) {
    // The canopy is the upper part of the tree kept on chain, so its depth bears on how many proof
    // nodes the transaction has to carry, which matters given the size limit of Solana
    // transactions.
    std::optional<SolanaInstruction> transfer =
        MakeCompressedNftTransferInstruction(tree->canopy_depth, tree->tree_authority, to, proof);
    // The one who asked pays and signs: the owner, or the delegate, whose
    // wallet holds no key of the owner's.
    if (transfer) tx = BuildTransfer(from, {std::move(*transfer)});
  }
  if (tx) {
    tx->set_tx_type(mojom::TransactionType::kSolanaType15);
    tx->set_to_wallet_address(to);
  }
  AnswerBuilt(std::move(tx), std::move(callback));
}

}  // namespace talvex_wallet
