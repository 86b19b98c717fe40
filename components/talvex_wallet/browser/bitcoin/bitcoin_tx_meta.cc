/*
 * Turns a Bitcoin transaction record into a dictionary for storage, back from one, and into the
 * mojom struct that describes it to callers. BitcoinTxMeta adds the transaction to what TxMeta
 * writes, and BitcoinTxStateManager rebuilds the record from that dictionary, so the key and form
 * used on both sides have to agree.
 */
#include "components/talvex_wallet/browser/bitcoin/bitcoin_tx_meta.h"

#include "base/strings/string_number_conversions.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

BitcoinTxMeta::BitcoinTxMeta() = default;
BitcoinTxMeta::BitcoinTxMeta(const mojom::AccountIdPtr& from, BitcoinTransaction tx)
    : TxMeta(from), tx_(std::move(tx)) {}
BitcoinTxMeta::~BitcoinTxMeta() = default;

base::Value::Dict BitcoinTxMeta::ToValue() const {
  base::Value::Dict value = TxMeta::ToValue();
  value.Set("tx", tx_.ToValue());
  return value;
}

mojom::CoinType BitcoinTxMeta::GetCoinType() const { return mojom::CoinType::kBtc; }

mojom::TransactionInfoPtr BitcoinTxMeta::ToTransactionInfo() const {
  mojom::TransactionInfoPtr info = BaseTransactionInfo();
  auto data = mojom::BtcTxData::New();
  data->to = tx_.to();
  data->amount = tx_.amount();
  data->sending_max_amount = tx_.sending_max_amount();
  data->fee = tx_.EffectiveFee();
  for (const auto& input : tx_.inputs()) {
    data->inputs.push_back(mojom::BtcTxInput::New(input.utxo_address,
                                                  base::HexEncode(input.utxo_outpoint.txid),
                                                  input.utxo_outpoint.index, input.utxo_value));
  }
  for (const auto& output : tx_.outputs()) {
    data->outputs.push_back(mojom::BtcTxOutput::New(output.address, output.amount));
  }
  // The coins can come from several addresses, so no single sender is given; data->inputs carries
  // the address of each coin.
  info->from_address = std::nullopt;
  info->effective_recipient = tx_.to();
  info->tx_data_union = mojom::TxDataUnion::NewBtcTxData(std::move(data));
  info->tx_type = mojom::TransactionType::kOther;
  info->is_retriable = false;
  return info;
}

BitcoinTxStateManager::~BitcoinTxStateManager() = default;

mojom::CoinType BitcoinTxStateManager::GetCoinType() const { return mojom::CoinType::kBtc; }

std::unique_ptr<TxMeta> BitcoinTxStateManager::ValueToTxMeta(const base::Value::Dict& value) {
  // The record starts out empty and is filled in two steps, base fields and then the transaction.
  // If either part is missing or does not parse, the half-filled record is dropped and the caller
  // gets null.
  auto meta = std::make_unique<BitcoinTxMeta>();
  if (!ReadBaseFields(value, *meta)) return nullptr;
  const base::Value::Dict* tx = value.FindDict("tx");
  if (!tx) return nullptr;
  std::optional<BitcoinTransaction> parsed = BitcoinTransaction::FromValue(*tx);
  if (!parsed) return nullptr;
  meta->tx() = std::move(*parsed);
  return meta;
}

// Moves ownership from the TxMeta pointer to one of the derived type; a null from GetTx stays
// null.
std::unique_ptr<BitcoinTxMeta> BitcoinTxStateManager::GetBitcoinTx(const std::string& id) {
  // This manager only ever makes BitcoinTxMeta records.
  return std::unique_ptr<BitcoinTxMeta>(static_cast<BitcoinTxMeta*>(GetTx(id).release()));
}

}  // namespace talvex_wallet
