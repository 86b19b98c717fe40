/*
 * Takes a Bitcoin transaction from request to confirmation, with the stored record as the state
 * that links the steps. A request is checked against the account's network, built by the wallet
 * service and stored as unapproved; approval has it signed and posted; height changes then ask for
 * the status of submitted records. The steps are asynchronous, so later callbacks carry the
 * record's id and read the record again. The replies are bound to weak pointers and do not run
 * once the manager is gone.
 */
#include "components/talvex_wallet/browser/bitcoin/bitcoin_tx_manager.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_tx_meta.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"
#include "url/gurl.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;
using mojom::TransactionStatus;

namespace {

mojom::ProviderErrorUnionPtr BitcoinError(mojom::BitcoinProviderError error) {
  return mojom::ProviderErrorUnion::NewBitcoinProviderError(error);
}

std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }

}  // namespace

// The tracker is built from the wallet service's RPC object before this class's own fields exist,
// so bitcoin_wallet_service must not be null, and it has to outlive the manager.
BitcoinTxManager::BitcoinTxManager(TxService* tx_service,
                                   BitcoinWalletService* bitcoin_wallet_service,
                                   KeyringService* keyring_service, PrefService* prefs,
                                   TxStorageDelegate* delegate, AccountResolver* account_resolver)
    : TxManager(std::make_unique<BitcoinTxStateManager>(prefs, delegate, account_resolver),
                std::make_unique<BitcoinBlockTracker>(&bitcoin_wallet_service->bitcoin_rpc()),
                tx_service, keyring_service, prefs),
      bitcoin_wallet_service_(bitcoin_wallet_service) {
  static_cast<BitcoinBlockTracker&>(block_tracker()).AddObserver(this);
}

// The tracker belongs to the base class and is still alive here. The observer has to be removed
// now, or the tracker would be left with a dangling pointer.
BitcoinTxManager::~BitcoinTxManager() {
  static_cast<BitcoinBlockTracker&>(block_tracker()).RemoveObserver(this);
  weak_factory_.InvalidateWeakPtrs();
}

BitcoinTxStateManager& BitcoinTxManager::bitcoin_state_manager() {
  // The constructor above makes the state manager a BitcoinTxStateManager.
  return static_cast<BitcoinTxStateManager&>(*tx_state_manager_);
}

mojom::CoinType BitcoinTxManager::GetCoinType() const { return mojom::CoinType::kBtc; }

void BitcoinTxManager::AddUnapprovedTransaction(const std::string& chain_id,
                                                mojom::TxDataUnionPtr tx_data,
                                                const mojom::AccountIdPtr& from,
                                                const std::optional<url::Origin>& origin,
                                                AddUnapprovedTransactionCallback callback) {
  // The chain has to match the account: a mainnet account with "bitcoin_testnet" is refused here,
  // before the wallet service is asked. Null data, data of another coin and a null account end the
  // same way.
  if (!tx_data || !tx_data->is_btc_tx_data() || !from ||
      chain_id != GetNetworkForBitcoinAccount(*from)) {
    std::move(callback).Run(false, "", InternalError());
    return;
  }
  const mojom::BtcTxDataPtr& data = tx_data->get_btc_tx_data();
  // from is a reference that need not last beyond this call, so the callback gets its own clone.
  bitcoin_wallet_service_->CreateTransaction(
      from, data->to, data->amount, data->sending_max_amount,
      base::BindOnce(&BitcoinTxManager::FinishAddUnapprovedTransaction,
                     weak_factory_.GetWeakPtr(), chain_id, from.Clone(), origin,
                     std::move(callback)));
}

void BitcoinTxManager::FinishAddUnapprovedTransaction(std::string chain_id,
                                                      mojom::AccountIdPtr from,
                                                      std::optional<url::Origin> origin,
                                                      AddUnapprovedTransactionCallback callback,
                                                      ValueOrErrorText<BitcoinTransaction> result) {
  if (!result.has_value()) {
    std::move(callback).Run(false, "", result.error());
    return;
  }
  BitcoinTxMeta meta(from, std::move(result.value()));
  // Without an origin, the wallet's own page asked.
  StoreNewUnapprovedTransaction(meta, chain_id,
                                origin ? origin : url::Origin::Create(GURL("redoze://wallet")),
                                std::move(callback));
}

void BitcoinTxManager::ApproveTransaction(const std::string& tx_meta_id,
                                          ApproveTransactionCallback callback) {
  std::unique_ptr<BitcoinTxMeta> meta = bitcoin_state_manager().GetBitcoinTx(tx_meta_id);
  // The code after this dereferences meta, so a record that was not found has to come back as a
  // refusal. StartApproval also ends the unapproved state before signing starts, so a second
  // approval made meanwhile is refused.
  if (const auto refusal = StartApproval(meta.get(), PendingRule::kAny)) {
    // Bitcoin has one error code for every refusal.
    std::move(callback).Run(false, BitcoinError(mojom::BitcoinProviderError::kInternalError),
                            ApprovalRefusalMessage(*refusal));
    return;
  }
  bitcoin_wallet_service_->SignAndPostTransaction(
      meta->from(), meta->tx(),
      base::BindOnce(&BitcoinTxManager::OnSignAndPostTransaction, weak_factory_.GetWeakPtr(),
                     tx_meta_id, std::move(callback)));
}

void BitcoinTxManager::OnSignAndPostTransaction(std::string tx_meta_id,
                                                ApproveTransactionCallback callback,
                                                std::string txid, BitcoinTransaction tx,
                                                std::string error) {
  // Read again by id, because the record may have been deleted while signing and posting ran.
  std::unique_ptr<BitcoinTxMeta> meta = bitcoin_state_manager().GetBitcoinTx(tx_meta_id);
  if (!meta) {
    std::move(callback).Run(false, BitcoinError(mojom::BitcoinProviderError::kInternalError),
                            GetWalletErrorMessage(kTxNotFoundMessageId));
    return;
  }
  // After an error the returned transaction is dropped and the record keeps the one it had.
  if (error.empty()) {
    meta->tx() = std::move(tx);
  }
  // Called for failures too, so that the record gets its result either way. An empty optional
  // means success, and the callback then still receives an error union, holding kSuccess.
  const std::optional<std::string> failure = StoreBroadcastResult(*meta, txid, error);
  std::move(callback).Run(!failure,
                          BitcoinError(failure ? mojom::BitcoinProviderError::kInternalError
                                               : mojom::BitcoinProviderError::kSuccess),
                          failure.value_or(""));
}

void BitcoinTxManager::UpdatePendingTransactions(const std::optional<std::string>& chain_id) {
  // The lambda gets a raw manager pointer, so CheckSubmittedTransactions must not run it after the
  // manager is destroyed. The status reply arrives later and uses a weak pointer instead.
  CheckSubmittedTransactions(
      chain_id, base::BindRepeating(
                    [](BitcoinTxManager* manager, const TxMeta& record) {
                      manager->bitcoin_wallet_service_->GetTransactionStatus(
                          record.chain_id(), record.tx_hash(),
                          base::BindOnce(&BitcoinTxManager::OnGetTransactionStatus,
                                         manager->weak_factory_.GetWeakPtr(), record.id()));
                    },
                    base::Unretained(this)));
}

void BitcoinTxManager::OnGetTransactionStatus(std::string tx_meta_id,
                                              ValueOrErrorText<bool> confirmed) {
  // A failed request and an unconfirmed reply both leave the record as it is, so a later pass can
  // ask about it again.
  if (!confirmed.has_value() || !confirmed.value()) return;
  std::unique_ptr<BitcoinTxMeta> meta = bitcoin_state_manager().GetBitcoinTx(tx_meta_id);
  if (!meta) return;
  meta->set_status(TransactionStatus::kConfirmed);
  meta->set_confirmed_time(base::Time::Now());
  tx_state_manager_->AddOrUpdateTx(*meta);
}

// The height itself is not used: a change is just the reason to ask again, for this chain's
// records alone.
void BitcoinTxManager::OnHeightChanged(const std::string& chain_id, uint32_t height) {
  UpdatePendingTransactions(chain_id);
}

}  // namespace talvex_wallet
