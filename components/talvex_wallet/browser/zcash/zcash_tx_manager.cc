/*
 * Carries a Zcash transaction record through its states: stored as unapproved, broadcast on
 * approval, then settled as confirmed or failed. The wallet service does the building, signing and
 * chain queries, and each step resumes here in a callback bound to a weak pointer. Between
 * approval, broadcast and status answers only the record's id is kept, and the record is read
 * again from the state manager each time, because it may have changed or gone while the request
 * was out. The block tracker's height updates drive the status checks.
 */
#include "components/talvex_wallet/browser/zcash/zcash_tx_manager.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/zcash/zcash_tx_meta.h"
#include "url/gurl.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;
using mojom::TransactionStatus;

namespace {

mojom::ProviderErrorUnionPtr ZCashError(mojom::ZCashProviderError error) {
  return mojom::ProviderErrorUnion::NewZcashProviderError(error);
}

}  // namespace

// The wallet service is dereferenced while the base class is being built, so it must not be null,
// and its RPC object has to outlive the block tracker that keeps using it. The concrete types
// created here are what the casts of block_tracker() and tx_state_manager_ elsewhere in the class
// rely on.
ZCashTxManager::ZCashTxManager(TxService* tx_service, ZCashWalletService* zcash_wallet_service,
                               KeyringService* keyring_service, PrefService* prefs,
                               TxStorageDelegate* delegate, AccountResolver* account_resolver)
    : TxManager(std::make_unique<ZCashTxStateManager>(prefs, delegate, account_resolver),
                std::make_unique<ZCashBlockTracker>(&zcash_wallet_service->zcash_rpc()),
                tx_service, keyring_service, prefs),
      zcash_wallet_service_(zcash_wallet_service) {
  static_cast<ZCashBlockTracker&>(block_tracker()).AddObserver(this);
}

// The observer is removed here, while the tracker still exists: it belongs to the base class,
// which is torn down after this body.
ZCashTxManager::~ZCashTxManager() {
  static_cast<ZCashBlockTracker&>(block_tracker()).RemoveObserver(this);
  weak_factory_.InvalidateWeakPtrs();
}

ZCashTxStateManager& ZCashTxManager::zcash_state_manager() {
  // The constructor above makes the state manager a ZCashTxStateManager.
  return static_cast<ZCashTxStateManager&>(*tx_state_manager_);
}

mojom::CoinType ZCashTxManager::GetCoinType() const { return mojom::CoinType::kZec; }

void ZCashTxManager::AddUnapprovedTransaction(const std::string& chain_id,
                                              mojom::TxDataUnionPtr tx_data,
                                              const mojom::AccountIdPtr& from,
                                              const std::optional<url::Origin>& origin,
                                              AddUnapprovedTransactionCallback callback) {
  // The transaction service routes only Zcash data here.
  CHECK(tx_data && tx_data->is_zec_tx_data());
  // A reference into tx_data, valid only during this call; from is cloned for the callback for the
  // same reason, as it belongs to the caller.
  const mojom::ZecTxDataPtr& data = tx_data->get_zec_tx_data();
  zcash_wallet_service_->CreateTransaction(
      chain_id, from, data->to, data->amount,
      base::BindOnce(&ZCashTxManager::ContinueAddUnapprovedTransaction,
                     weak_factory_.GetWeakPtr(), chain_id, from.Clone(), origin,
                     std::move(callback)));
}

void ZCashTxManager::ContinueAddUnapprovedTransaction(std::string chain_id,
                                                      mojom::AccountIdPtr from,
                                                      std::optional<url::Origin> origin,
                                                      AddUnapprovedTransactionCallback callback,
                                                      ValueOrErrorText<ZCashTransaction> result) {
  // Nothing has been stored at this point, so a failed build leaves no record behind and the
  // caller gets an empty id with the error.
  if (!result.has_value()) {
    std::move(callback).Run(false, "", result.error());
    return;
  }
  ZCashTxMeta meta(from, std::move(result.value()));
  // Without an origin, the wallet's own page asked.
  StoreNewUnapprovedTransaction(meta, chain_id,
                                origin ? origin : url::Origin::Create(GURL("redoze://wallet")),
                                std::move(callback));
}

void ZCashTxManager::ApproveTransaction(const std::string& tx_meta_id,
                                        ApproveTransactionCallback callback) {
  // The record is used below without a null check, so an unknown id has to be refused by
  // StartApproval.
  std::unique_ptr<ZCashTxMeta> meta = zcash_state_manager().GetZCashTx(tx_meta_id);
  // One broadcast transaction per account and chain at a time.
  if (const auto refusal = StartApproval(meta.get(), PendingRule::kOnePerSender)) {
    // Two refusals come from what the caller asked for: the record is not awaiting approval, or
    // the sender already has a pending transaction. The rest are reported as internal errors.
    const bool caller_error = *refusal == ApprovalRefusal::kNotUnapproved ||
                              *refusal == ApprovalRefusal::kSenderHasPendingTransaction;
    std::move(callback).Run(false,
                            ZCashError(caller_error ? mojom::ZCashProviderError::kInvalidParams
                                                    : mojom::ZCashProviderError::kInternalError),
                            ApprovalRefusalMessage(*refusal));
    return;
  }
  zcash_wallet_service_->SignAndPostTransaction(
      meta->chain_id(), meta->from(), meta->tx(),
      base::BindOnce(&ZCashTxManager::OnSignAndPostTransaction, weak_factory_.GetWeakPtr(),
                     tx_meta_id, std::move(callback)));
}

void ZCashTxManager::OnSignAndPostTransaction(std::string tx_meta_id,
                                              ApproveTransactionCallback callback,
                                              std::string txid, ZCashTransaction tx,
                                              std::string error) {
  std::unique_ptr<ZCashTxMeta> meta = zcash_state_manager().GetZCashTx(tx_meta_id);
  if (!meta) {
    std::move(callback).Run(false, ZCashError(mojom::ZCashProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  // Signing set the expiry height, the branch id and the input scripts on the service's copy. That
  // copy replaces the stored one before the result is recorded, since OnGetTransactionStatus later
  // reads the expiry height from the record. After a failure the record keeps its earlier
  // transaction.
  if (error.empty()) {
    meta->tx() = std::move(tx);
  }
  const std::optional<std::string> failure = StoreBroadcastResult(*meta, txid, error);
  // The error union is filled in on success too, with kSuccess, so the leading bool tells the
  // outcome and not the presence of an error.
  std::move(callback).Run(!failure,
                          ZCashError(failure ? mojom::ZCashProviderError::kInternalError
                                             : mojom::ZCashProviderError::kSuccess),
                          failure.value_or(""));
}

void ZCashTxManager::UpdatePendingTransactions(const std::optional<std::string>& chain_id) {
  CheckSubmittedTransactions(
      chain_id, base::BindRepeating(
                    [](ZCashTxManager* manager, const TxMeta& record) {
                      manager->zcash_wallet_service_->GetTransactionStatus(
                          record.chain_id(), record.tx_hash(),
                          base::BindOnce(&ZCashTxManager::OnGetTransactionStatus,
                                         manager->weak_factory_.GetWeakPtr(), record.id()));
                    },
                    base::Unretained(this)));
}

void ZCashTxManager::OnGetTransactionStatus(
    std::string tx_meta_id, ValueOrErrorText<ZCashWalletService::TransactionStatus> status) {
  // A failed query says nothing about the transaction: the record stays submitted and a later
  // check asks again.
  if (!status.has_value()) return;
  std::unique_ptr<ZCashTxMeta> meta = zcash_state_manager().GetZCashTx(tx_meta_id);
  // Each new tip starts another round of queries, so several answers for one record can be under
  // way. The first that settles it wins and the later ones stop here.
  if (!meta || meta->status() != TransactionStatus::kSubmitted) return;
  if (status.value().mined) {
    meta->set_status(TransactionStatus::kConfirmed);
    // The time at which the wallet noticed the block, not the time of the block itself. One block
    // is enough to confirm.
    meta->set_confirmed_time(base::Time::Now());
    tx_state_manager_->AddOrUpdateTx(*meta);
    return;
  }
  // Past its expiry height it can never be mined: failed, so the account
  // may send again.
  const uint32_t expiry = meta->tx().expiry_height();
  // With an expiry height of 1040, a tip of 1040 leaves the record submitted and a tip of 1041
  // fails it. An expiry height of 0 means that the transaction does not expire.
  if (expiry && status.value().tip_height > expiry) {
    meta->set_status(TransactionStatus::kError);
    tx_state_manager_->AddOrUpdateTx(*meta);
  }
}

// The height is not passed on, because the status query fetches the tip itself.
void ZCashTxManager::OnLatestHeightUpdated(const std::string& chain_id, uint32_t height) {
  UpdatePendingTransactions(chain_id);
}

}  // namespace talvex_wallet
