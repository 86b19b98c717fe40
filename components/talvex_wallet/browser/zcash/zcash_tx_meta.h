// The stored record of one transparent Zcash transaction (the common
// record fields and the ZCashTransaction under "tx"), and its state manager.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_TX_META_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_TX_META_H_

#include <memory>
#include <string>

#include "components/talvex_wallet/browser/tx_meta.h"
#include "components/talvex_wallet/browser/tx_state_manager.h"
#include "components/talvex_wallet/browser/zcash/zcash_transaction.h"

namespace talvex_wallet {

// Adds the Zcash transaction to the common record. The default constructor leaves that transaction
// empty for ValueToTxMeta to fill in; the other one is for a newly built transaction.
class ZCashTxMeta : public TxMeta {
 public:
  ZCashTxMeta();
  ZCashTxMeta(const zelko_wallet::mojom::AccountIdPtr& from, ZCashTransaction tx);
  ~ZCashTxMeta() override;

  base::Value::Dict ToValue() const override;
  zelko_wallet::mojom::TransactionInfoPtr ToTransactionInfo() const override;
  zelko_wallet::mojom::CoinType GetCoinType() const override;

  // Writable so that the whole transaction can be replaced, on loading and again once the signed
  // version comes back. This changes only the record in memory; it must still be saved through the
  // state manager.
  ZCashTransaction& tx() { return tx_; }
  const ZCashTransaction& tx() const { return tx_; }

 private:
  ZCashTransaction tx_;
};

// Supplies the record type for the common store, which is why GetZCashTx can cast what it reads.
class ZCashTxStateManager : public TxStateManager {
 public:
  using TxStateManager::TxStateManager;
  ~ZCashTxStateManager() override;

  zelko_wallet::mojom::CoinType GetCoinType() const override;
  std::unique_ptr<TxMeta> ValueToTxMeta(const base::Value::Dict& value) override;
  std::unique_ptr<ZCashTxMeta> GetZCashTx(const std::string& id);
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_TX_META_H_
