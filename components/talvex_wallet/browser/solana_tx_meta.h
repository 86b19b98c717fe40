// The stored record of one Solana transaction: the coin-independent record
// with the transaction itself and the last signature status the chain
// reported for it.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_TX_META_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_TX_META_H_

#include <memory>

#include "components/talvex_wallet/browser/solana_transaction.h"
#include "components/talvex_wallet/browser/tx_meta.h"
#include "components/talvex_wallet/common/solana_utils.h"

namespace talvex_wallet {

class SolanaTxMeta : public TxMeta {
 public:
  SolanaTxMeta();
  SolanaTxMeta(const zelko_wallet::mojom::AccountIdPtr& from,
               std::unique_ptr<SolanaTransaction> tx);
  ~SolanaTxMeta() override;

  base::Value::Dict ToValue() const override;
  zelko_wallet::mojom::TransactionInfoPtr ToTransactionInfo() const override;
  zelko_wallet::mojom::CoinType GetCoinType() const override;

  // Error or Dropped, not of the never-retried type 13, and either using a
  // durable nonce or not partly signed by a page (whose signatures would
  // not hold over a new blockhash).
  bool IsRetriableSolanaTransaction() const;

  SolanaTransaction* tx() const { return tx_.get(); }
  void set_tx(std::unique_ptr<SolanaTransaction> tx) { tx_ = std::move(tx); }
  const SolanaTxSignatureStatus& signature_status() const { return signature_status_; }
  void set_signature_status(const SolanaTxSignatureStatus& status) { signature_status_ = status; }

 private:
  std::unique_ptr<SolanaTransaction> tx_;
  SolanaTxSignatureStatus signature_status_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_TX_META_H_
