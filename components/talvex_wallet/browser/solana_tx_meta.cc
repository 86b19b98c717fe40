/*
 * Turns a Solana transaction record into its stored form and into the form the pages receive, and
 * decides whether it can be retried. A record without a transaction is accepted throughout: both
 * conversions leave its data out, and it is never retriable.
 */
#include "components/talvex_wallet/browser/solana_tx_meta.h"

#include <utility>

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

SolanaTxMeta::SolanaTxMeta() = default;
SolanaTxMeta::SolanaTxMeta(const mojom::AccountIdPtr& from,
                           std::unique_ptr<SolanaTransaction> tx)
    : TxMeta(from), tx_(std::move(tx)) {}
SolanaTxMeta::~SolanaTxMeta() = default;

base::Value::Dict SolanaTxMeta::ToValue() const {
  base::Value::Dict value = TxMeta::ToValue();
  if (tx_) value.Set("tx", tx_->ToValue());
  value.Set("signature_status", signature_status_.ToValue());
  return value;
}

mojom::CoinType SolanaTxMeta::GetCoinType() const { return mojom::CoinType::kSol; }

bool SolanaTxMeta::IsRetriableSolanaTransaction() const {
  if (!tx_) return false;
  if (status() != mojom::TransactionStatus::kError &&
      status() != mojom::TransactionStatus::kDropped) {
    return false;
  }
  if (tx_->tx_type() == mojom::TransactionType::kSolanaType13) return false;
  // A durable nonce takes the blockhash's place and does not age out, so page signatures can still
  // hold; a dropped transaction with a page signature and an ordinary blockhash gives false.
  return tx_->UsesDurableNonce() || !tx_->HasPageSignature();
}

mojom::TransactionInfoPtr SolanaTxMeta::ToTransactionInfo() const {
  mojom::TransactionInfoPtr info = BaseTransactionInfo();
  if (tx_) {
    info->tx_data_union = mojom::TxDataUnion::NewSolanaTxData(tx_->ToSolanaTxData());
    info->tx_type = tx_->tx_type();
  }
  info->is_retriable = IsRetriableSolanaTransaction();
  return info;
}

}  // namespace talvex_wallet
