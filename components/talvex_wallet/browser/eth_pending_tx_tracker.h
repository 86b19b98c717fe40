// On every new block of a chain: asks for the receipt of each submitted or
// signed Ethereum transaction, confirms mined ones and deletes the ones
// that can no longer be mined (their nonce was used by another, or their
// receipt failed four times). Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_PENDING_TX_TRACKER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_PENDING_TX_TRACKER_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/browser/eth_receipt.h"
#include "components/talvex_wallet/common/uint256.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

class EthTxMeta;
class EthTxStateManager;
class JsonRpcService;

class EthTxPendingTracker {
 public:
  // A failed receipt is checked this many times more before the record is
  // dropped.
  static constexpr uint8_t kMaxFailedReceipts = 3;

  EthTxPendingTracker(EthTxStateManager* tx_state_manager, JsonRpcService* json_rpc_service);
  EthTxPendingTracker(const EthTxPendingTracker&) = delete;
  EthTxPendingTracker& operator=(const EthTxPendingTracker&) = delete;
  ~EthTxPendingTracker();

  // Starts the receipt checks of `chain_id` and adds every chain that still
  // has pending records to `pending_chain_ids`.
  bool UpdatePendingTransactions(const std::string& chain_id,
                                 std::set<std::string>* pending_chain_ids);
  void Reset();

 private:
  void OnReceipt(std::string id, const EthTransactionReceipt& receipt,
                      zelko_wallet::mojom::ProviderError error, const std::string& message);
  void OnNetworkCount(std::string address, std::string chain_id, Uint256 count,
                         zelko_wallet::mojom::ProviderError error, const std::string& message);
  bool IsNonceTaken(const EthTxMeta& meta);
  bool ShouldDrop(const EthTxMeta& meta);

  raw_ptr<EthTxStateManager> tx_state_manager_;
  raw_ptr<JsonRpcService> json_rpc_service_;
  std::map<std::string, std::map<std::string, Uint256>> network_counts_;
  std::map<std::string, uint8_t> failed_receipt_counts_;
  base::WeakPtrFactory<EthTxPendingTracker> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_PENDING_TX_TRACKER_H_
