/*
 * Picks the next nonce by asking the node for the account's transaction count and raising it by
 * what is stored locally. GetNextNonce sends the request, and its reply goes through
 * CombineWithLocal, which calls the two coin-specific scans in turn: first confirmed records, then
 * submitted ones from the point reached.
 */
#include "components/talvex_wallet/browser/eth_nonce_tracker.h"

#include <algorithm>

#include "components/talvex_wallet/browser/eth_tx_meta.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/tx_state_manager.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

TxNonceTracker::TxNonceTracker(TxStateManager* tx_state_manager,
                               JsonRpcService* json_rpc_service)
    : tx_state_manager_(tx_state_manager), json_rpc_service_(json_rpc_service) {}
TxNonceTracker::~TxNonceTracker() = default;

// With a network count of 5 and confirmed nonces up to 6, the start is 7; submitted 7 and 8 then
// move the result to 9.
Uint256 TxNonceTracker::CombineWithLocal(const std::string& chain_id,
                                         const mojom::AccountIdPtr& from,
                                         const Uint256& network_count) {
  const Uint256 local = NextAfterConfirmed(tx_state_manager_->GetTransactionsByStatus(
      chain_id, mojom::TransactionStatus::kConfirmed, from.Clone()));
  const Uint256 start = std::max(network_count, local);
  const Uint256 run = NextAfterPendingRun(
      tx_state_manager_->GetTransactionsByStatus(chain_id, mojom::TransactionStatus::kSubmitted,
                                                 from.Clone()),
      start);
  // Keeps the result from falling below the network count, whatever an override returns.
  return std::max(network_count, run);
}

EthTxNonceTracker::~EthTxNonceTracker() = default;

void EthTxNonceTracker::GetNextNonce(const std::string& chain_id,
                                     const mojom::AccountIdPtr& from,
                                     GetNextNonceCallback callback) {
  // The account is cloned because the caller's reference may be gone when the reply arrives. If
  // the tracker is destroyed first, the callback is not run.
  json_rpc_service_->GetEthTransactionCount(
      chain_id, from->address,
      base::BindOnce(&EthTxNonceTracker::OnGetTransactionCount, weak_factory_.GetWeakPtr(),
                     chain_id, from.Clone(), std::move(callback)));
}

void EthTxNonceTracker::OnGetTransactionCount(std::string chain_id, mojom::AccountIdPtr from,
                                              GetNextNonceCallback callback, Uint256 count,
                                              mojom::ProviderError error,
                                              const std::string& message) {
  if (error != mojom::ProviderError::kSuccess) {
    // Stored records alone are not used as a substitute; callers must check the flag before the
    // nonce.
    std::move(callback).Run(false, count);
    return;
  }
  std::move(callback).Run(true, CombineWithLocal(chain_id, from, count));
}

// Gives one past the highest confirmed nonce, or zero if no record has one. The cast requires that
// the records are EthTxMeta.
Uint256 EthTxNonceTracker::NextAfterConfirmed(
    const std::vector<std::unique_ptr<TxMeta>>& records) {
  Uint256 next;
  for (const auto& record : records) {
    const auto& nonce = static_cast<const EthTxMeta&>(*record).tx()->nonce();
    if (nonce && *nonce + Uint256(1) > next) next = *nonce + Uint256(1);
  }
  return next;
}

// Goes through the records once, in the order given, advancing on each exact match: start 7 with
// nonces 7, 8, 10 gives 9, the first gap. Records without a nonce are skipped.
Uint256 EthTxNonceTracker::NextAfterPendingRun(
    const std::vector<std::unique_ptr<TxMeta>>& records, Uint256 start) {
  for (const auto& record : records) {
    const auto& nonce = static_cast<const EthTxMeta&>(*record).tx()->nonce();
    if (nonce && *nonce == start) start += Uint256(1);
  }
  return start;
}

}  // namespace talvex_wallet
