// The stored record of one Ethereum (or EVM-chain) transaction: the common
// record, the transaction itself (legacy, EIP-2930 or EIP-1559), its
// receipt once mined and whether it is only to be signed.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_TX_META_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_TX_META_H_

#include <memory>

#include "components/talvex_wallet/browser/eth_receipt.h"
#include "components/talvex_wallet/browser/eth_transaction.h"
#include "components/talvex_wallet/browser/tx_meta.h"

namespace talvex_wallet {

class EthTxMeta : public TxMeta {
 public:
  EthTxMeta();
  EthTxMeta(const zelko_wallet::mojom::AccountIdPtr& from, std::unique_ptr<EthTransaction> tx);
  ~EthTxMeta() override;

  base::Value::Dict ToValue() const override;
  zelko_wallet::mojom::TransactionInfoPtr ToTransactionInfo() const override;
  zelko_wallet::mojom::CoinType GetCoinType() const override;

  EthTransaction* tx() const { return tx_.get(); }
  void set_tx(std::unique_ptr<EthTransaction> tx) { tx_ = std::move(tx); }
  const EthTransactionReceipt& tx_receipt() const { return tx_receipt_; }
  void set_tx_receipt(const EthTransactionReceipt& receipt) { tx_receipt_ = receipt; }
  bool sign_only() const { return sign_only_; }
  void set_sign_only(bool sign_only) { sign_only_ = sign_only; }

 private:
  bool sign_only_ = false;
  EthTransactionReceipt tx_receipt_;
  std::unique_ptr<EthTransaction> tx_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_TX_META_H_
