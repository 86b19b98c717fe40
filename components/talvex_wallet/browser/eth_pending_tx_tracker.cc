/*
 * Follows transactions that were signed or submitted until they are confirmed or deleted.
 * UpdatePendingTransactions deletes records whose nonce a confirmed transaction already holds and
 * asks the node for a receipt for the others. The replies come back in OnReceipt, which either
 * stores the confirmation or lets ShouldDrop decide whether to delete the record. ShouldDrop
 * relies on two maps that outlive a single round: transaction counts delivered by OnNetworkCount,
 * and the number of failed receipts for each hash.
 */
#include "components/talvex_wallet/browser/eth_pending_tx_tracker.h"

#include <memory>
#include <vector>

#include "base/time/time.h"
#include "components/talvex_wallet/browser/eth_tx_meta.h"
#include "components/talvex_wallet/browser/eth_tx_state_manager.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

EthTxPendingTracker::EthTxPendingTracker(EthTxStateManager* tx_state_manager,
                                         JsonRpcService* json_rpc_service)
    : tx_state_manager_(tx_state_manager), json_rpc_service_(json_rpc_service) {}
EthTxPendingTracker::~EthTxPendingTracker() = default;

bool EthTxPendingTracker::UpdatePendingTransactions(const std::string& chain_id,
                                                    std::set<std::string>* pending_chain_ids) {
  std::vector<std::unique_ptr<TxMeta>> pending = tx_state_manager_->GetTransactionsByStatus(
      chain_id, mojom::TransactionStatus::kSubmitted, std::nullopt);
  for (auto& signed_tx : tx_state_manager_->GetTransactionsByStatus(
           chain_id, mojom::TransactionStatus::kSigned, std::nullopt)) {
    pending.push_back(std::move(signed_tx));
  }
  for (const auto& record : pending) {
    const auto& meta = static_cast<const EthTxMeta&>(*record);
    // This check comes before the insert below, so a chain whose pending records are all deleted
    // here is not reported as pending.
    if (IsNonceTaken(meta)) {
      tx_state_manager_->DeleteTx(meta.id());
      continue;
    }
    pending_chain_ids->insert(meta.chain_id());
    // Only the id is bound, because the records in `pending` die when this call returns. The weak
    // pointer drops replies that arrive after the tracker is destroyed.
    json_rpc_service_->GetTransactionReceipt(
        meta.chain_id(), meta.tx_hash(),
        base::BindOnce(&EthTxPendingTracker::OnReceipt, weak_factory_.GetWeakPtr(),
                       meta.id()));
  }
  return true;
}

void EthTxPendingTracker::Reset() {
  network_counts_.clear();
  failed_receipt_counts_.clear();
}

void EthTxPendingTracker::OnReceipt(std::string id, const EthTransactionReceipt& receipt,
                                         mojom::ProviderError error,
                                         const std::string& message) {
  // A transaction not mined yet answers a null receipt, which reads as an
  // error: nothing to do until the next block.
  if (error != mojom::ProviderError::kSuccess) return;
  // The record is loaded again because it may have been deleted or changed while the request was
  // under way.
  std::unique_ptr<EthTxMeta> meta = tx_state_manager_->GetEthTx(id);
  if (!meta) return;
  if (receipt.status) {
    meta->set_tx_receipt(receipt);
    meta->set_status(mojom::TransactionStatus::kConfirmed);
    meta->set_confirmed_time(base::Time::Now());
    tx_state_manager_->AddOrUpdateTx(*meta);
    return;
  }
  // Only a receipt that arrived with a false status gets here; error replies returned above and do
  // not count as failures.
  if (ShouldDrop(*meta)) tx_state_manager_->DeleteTx(meta->id());
}

void EthTxPendingTracker::OnNetworkCount(std::string address, std::string chain_id,
                                            Uint256 count, mojom::ProviderError error,
                                            const std::string& message) {
  if (error != mojom::ProviderError::kSuccess) return;
  // Kept until ShouldDrop uses it; a later reply for the same address and chain overwrites it.
  network_counts_[address][chain_id] = count;
}

bool EthTxPendingTracker::IsNonceTaken(const EthTxMeta& meta) {
  for (const auto& record : tx_state_manager_->GetTransactionsByStatus(
           meta.chain_id(), mojom::TransactionStatus::kConfirmed, meta.from().Clone())) {
    const auto& confirmed = static_cast<const EthTxMeta&>(*record);
    // The id comparison keeps a record from being counted as its own rival.
    if (confirmed.tx()->nonce() == meta.tx()->nonce() && confirmed.id() != meta.id()) {
      return true;
    }
  }
  return false;
}

bool EthTxPendingTracker::ShouldDrop(const EthTxMeta& meta) {
  const std::string& address = meta.from()->address;
  auto by_address = network_counts_.find(address);
  if (by_address != network_counts_.end() && by_address->second.contains(meta.chain_id())) {
    const Uint256 count = by_address->second[meta.chain_id()];
    // A count is used once, so the next failed receipt requests a fresh one instead of judging by
    // an old number.
    by_address->second.erase(meta.chain_id());
    if (by_address->second.empty()) network_counts_.erase(by_address);
    // The count is the number of nonces already used: with a count of 6, nonce 5 is spent and the
    // record goes, while with a count of 5 it could still be mined.
    if (!meta.tx()->nonce() || *meta.tx()->nonce() < count) return true;
  } else {
    json_rpc_service_->GetEthTransactionCount(
        meta.chain_id(), address,
        base::BindOnce(&EthTxPendingTracker::OnNetworkCount, weak_factory_.GetWeakPtr(),
                       address, meta.chain_id()));
  }
  // A new hash starts at 0. Three failures raise it to 3 and keep the record; the fourth finds 3,
  // clears the entry and drops the record.
  uint8_t& failures = failed_receipt_counts_[meta.tx_hash()];
  if (failures >= kMaxFailedReceipts) {
    failed_receipt_counts_.erase(meta.tx_hash());
    return true;
  }
  ++failures;
  return false;
}

}  // namespace talvex_wallet
