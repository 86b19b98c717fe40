/*
 * Converts a Filecoin record between its in-memory form, its stored dictionary and the form shown
 * to the wallet's interface. The shared fields are left to the base classes, while the message
 * itself sits under the "tx" key, which ToValue writes and ValueToTxMeta reads. The two must
 * change together, or stored records stop loading.
 */
#include "components/talvex_wallet/browser/fil_tx_meta.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

FilTxMeta::FilTxMeta() = default;
FilTxMeta::FilTxMeta(const mojom::AccountIdPtr& from, FilTransaction tx)
    : TxMeta(from), tx_(std::move(tx)) {}
FilTxMeta::~FilTxMeta() = default;

base::Value::Dict FilTxMeta::ToValue() const {
  base::Value::Dict value = TxMeta::ToValue();
  value.Set("tx", tx_.ToValue());
  return value;
}

mojom::CoinType FilTxMeta::GetCoinType() const { return mojom::CoinType::kFil; }

mojom::TransactionInfoPtr FilTxMeta::ToTransactionInfo() const {
  mojom::TransactionInfoPtr info = BaseTransactionInfo();
  mojom::FilTxDataPtr data = tx_.ToFilTxData();
  // The recipient is copied before data is moved into the union on the next line.
  info->effective_recipient = data->to;
  info->tx_data_union = mojom::TxDataUnion::NewFilTxData(std::move(data));
  info->tx_type = mojom::TransactionType::kOther;
  // Filecoin messages are never retried.
  info->is_retriable = false;
  return info;
}

FilTxStateManager::~FilTxStateManager() = default;

mojom::CoinType FilTxStateManager::GetCoinType() const { return mojom::CoinType::kFil; }

// Rebuilds a record from storage. Unreadable shared fields, a missing "tx" dictionary or a message
// that does not parse each give null, never a partly filled record.
std::unique_ptr<TxMeta> FilTxStateManager::ValueToTxMeta(const base::Value::Dict& value) {
  auto meta = std::make_unique<FilTxMeta>();
  if (!ReadBaseFields(value, *meta)) return nullptr;
  const base::Value::Dict* tx = value.FindDict("tx");
  if (!tx) return nullptr;
  std::optional<FilTransaction> parsed = FilTransaction::FromValue(*tx);
  if (!parsed) return nullptr;
  meta->tx() = std::move(*parsed);
  return meta;
}

std::unique_ptr<FilTxMeta> FilTxStateManager::GetFilTx(const std::string& id) {
  // This manager only ever makes FilTxMeta records.
  return std::unique_ptr<FilTxMeta>(static_cast<FilTxMeta*>(GetTx(id).release()));
}

}  // namespace talvex_wallet
