/*
 * Turns a Zcash transaction record into its stored dictionary and back, and into the message shown
 * to wallet clients. ToValue and ValueToTxMeta mirror each other: a key changed in one must change
 * in the other, or records already stored no longer load.
 */
#include "components/talvex_wallet/browser/zcash/zcash_tx_meta.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

ZCashTxMeta::ZCashTxMeta() = default;
ZCashTxMeta::ZCashTxMeta(const mojom::AccountIdPtr& from, ZCashTransaction tx)
    : TxMeta(from), tx_(std::move(tx)) {}
ZCashTxMeta::~ZCashTxMeta() = default;

base::Value::Dict ZCashTxMeta::ToValue() const {
  base::Value::Dict value = TxMeta::ToValue();
  value.Set("tx", tx_.ToValue());
  return value;
}

mojom::CoinType ZCashTxMeta::GetCoinType() const { return mojom::CoinType::kZec; }

mojom::TransactionInfoPtr ZCashTxMeta::ToTransactionInfo() const {
  mojom::TransactionInfoPtr info = BaseTransactionInfo();
  auto data = mojom::ZecTxData::New();
  data->to = tx_.to();
  data->amount = tx_.amount();
  data->fee = tx_.fee();
  // Inputs and outputs are copied in the transaction's own order, values unchanged.
  for (const auto& input : tx_.inputs()) {
    data->inputs.push_back(mojom::ZecTxInput::New(input.utxo_address, input.utxo_value));
  }
  for (const auto& output : tx_.outputs()) {
    data->outputs.push_back(mojom::ZecTxOutput::New(output.address, output.amount));
  }
  info->effective_recipient = tx_.to();
  info->tx_data_union = mojom::TxDataUnion::NewZecTxData(std::move(data));
  info->tx_type = mojom::TransactionType::kOther;
  info->is_retriable = false;
  return info;
}

ZCashTxStateManager::~ZCashTxStateManager() = default;

mojom::CoinType ZCashTxStateManager::GetCoinType() const { return mojom::CoinType::kZec; }

// A record is loaded whole or not at all: bad common fields, a missing "tx" or a transaction that
// does not parse all give null.
std::unique_ptr<TxMeta> ZCashTxStateManager::ValueToTxMeta(const base::Value::Dict& value) {
  auto meta = std::make_unique<ZCashTxMeta>();
  if (!ReadBaseFields(value, *meta)) return nullptr;
  const base::Value::Dict* tx = value.FindDict("tx");
  if (!tx) return nullptr;
  std::optional<ZCashTransaction> parsed = ZCashTransaction::FromValue(*tx);
  if (!parsed) return nullptr;
  meta->tx() = std::move(*parsed);
  return meta;
}

// Ownership passes from the base pointer to the typed one through release(), so an unknown id for
// which GetTx gives null stays null here.
std::unique_ptr<ZCashTxMeta> ZCashTxStateManager::GetZCashTx(const std::string& id) {
  // This manager only ever makes ZCashTxMeta records.
  return std::unique_ptr<ZCashTxMeta>(static_cast<ZCashTxMeta*>(GetTx(id).release()));
}

}  // namespace talvex_wallet
