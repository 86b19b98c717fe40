// The Solana state manager: reads stored Solana records back.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_TX_STATE_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_TX_STATE_MANAGER_H_

#include <memory>
#include <string>

#include "components/talvex_wallet/browser/tx_state_manager.h"

namespace talvex_wallet {

class SolanaTxMeta;

class SolanaTxStateManager : public TxStateManager {
 public:
  using TxStateManager::TxStateManager;
  ~SolanaTxStateManager() override;

  zelko_wallet::mojom::CoinType GetCoinType() const override;
  // None for a record without a transaction or a full signature status.
  std::unique_ptr<TxMeta> ValueToTxMeta(const base::Value::Dict& value) override;
  std::unique_ptr<SolanaTxMeta> GetSolanaTx(const std::string& id);
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_TX_STATE_MANAGER_H_
