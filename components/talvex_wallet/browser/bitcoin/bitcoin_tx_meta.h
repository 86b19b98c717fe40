// The stored record of one Bitcoin transaction (the common record fields
// and the BitcoinTransaction under "tx"), and its state manager.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_TX_META_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_TX_META_H_

#include <memory>
#include <string>

#include "components/talvex_wallet/browser/bitcoin/bitcoin_transaction.h"
#include "components/talvex_wallet/browser/tx_meta.h"
#include "components/talvex_wallet/browser/tx_state_manager.h"

namespace talvex_wallet {

// Code that holds only a TxMeta reaches the Bitcoin data through the overrides here, which add to
// the base class's output rather than replace it.
class BitcoinTxMeta : public TxMeta {
 public:
  BitcoinTxMeta();
  BitcoinTxMeta(const zelko_wallet::mojom::AccountIdPtr& from, BitcoinTransaction tx);
  ~BitcoinTxMeta() override;

  base::Value::Dict ToValue() const override;
  zelko_wallet::mojom::TransactionInfoPtr ToTransactionInfo() const override;
  zelko_wallet::mojom::CoinType GetCoinType() const override;

  // ValueToTxMeta assigns the parsed transaction through this mutable reference. It points into
  // the record and must not outlive it.
  BitcoinTransaction& tx() { return tx_; }
  const BitcoinTransaction& tx() const { return tx_; }

 private:
  // Default-constructed until a transaction is passed to the constructor or assigned through tx().
  BitcoinTransaction tx_;
};

class BitcoinTxStateManager : public TxStateManager {
 public:
  using TxStateManager::TxStateManager;
  ~BitcoinTxStateManager() override;

  zelko_wallet::mojom::CoinType GetCoinType() const override;
  std::unique_ptr<TxMeta> ValueToTxMeta(const base::Value::Dict& value) override;
  // The caller owns the returned record, and has to check it: the result is null if GetTx gives
  // null.
  std::unique_ptr<BitcoinTxMeta> GetBitcoinTx(const std::string& id);
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_TX_META_H_
