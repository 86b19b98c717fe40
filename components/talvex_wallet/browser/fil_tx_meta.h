// The stored record of one Filecoin message, and its state manager.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_FIL_TX_META_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_FIL_TX_META_H_

#include <memory>
#include <string>

#include "components/talvex_wallet/browser/fil_transaction.h"
#include "components/talvex_wallet/browser/tx_meta.h"
#include "components/talvex_wallet/browser/tx_state_manager.h"

namespace talvex_wallet {

// Adds the Filecoin message to the fields every transaction record shares, such as id, status and
// times.
class FilTxMeta : public TxMeta {
 public:
  FilTxMeta();
  FilTxMeta(const zelko_wallet::mojom::AccountIdPtr& from, FilTransaction tx);
  ~FilTxMeta() override;

  base::Value::Dict ToValue() const override;
  zelko_wallet::mojom::TransactionInfoPtr ToTransactionInfo() const override;
  zelko_wallet::mojom::CoinType GetCoinType() const override;

  // The mutable form lets the manager set a nonce in place; the change lasts only once the record
  // is passed to AddOrUpdateTx.
  FilTransaction& tx() { return tx_; }
  const FilTransaction& tx() const { return tx_; }

 private:
  FilTransaction tx_;
};

// Stores and loads records whose concrete type is FilTxMeta.
class FilTxStateManager : public TxStateManager {
 public:
  using TxStateManager::TxStateManager;
  ~FilTxStateManager() override;

  zelko_wallet::mojom::CoinType GetCoinType() const override;
  // Must keep returning FilTxMeta objects, because GetFilTx downcasts without checking.
  std::unique_ptr<TxMeta> ValueToTxMeta(const base::Value::Dict& value) override;
  // Returns a separately owned record, or null when GetTx finds none.
  std::unique_ptr<FilTxMeta> GetFilTx(const std::string& id);
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_FIL_TX_META_H_
