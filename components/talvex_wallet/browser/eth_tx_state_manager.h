// The Ethereum records' state manager: reads stored values back into
// EthTxMeta. Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_TX_STATE_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_TX_STATE_MANAGER_H_

#include <memory>
#include <string>

#include "components/talvex_wallet/browser/tx_state_manager.h"

namespace talvex_wallet {

class EthTxMeta;

class EthTxStateManager : public TxStateManager {
 public:
  using TxStateManager::TxStateManager;
  ~EthTxStateManager() override;

  zelko_wallet::mojom::CoinType GetCoinType() const override;
  std::unique_ptr<TxMeta> ValueToTxMeta(const base::Value::Dict& value) override;

  std::unique_ptr<EthTxMeta> GetEthTx(const std::string& id);
  std::unique_ptr<EthTxMeta> ValueToEthTxMeta(const base::Value::Dict& value);
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_TX_STATE_MANAGER_H_
