/*
 * Turns one Ethereum transaction record into a dictionary for storage and into the mojom info
 * struct. Both forms start from what TxMeta supplies and add the data of tx_. For the info struct,
 * the code first reads the chain and fee fields that the transaction's type has, then classifies
 * the call data to find the transaction type and the party that really receives, and last packs
 * the results into the base info.
 */
#include "components/talvex_wallet/browser/eth_tx_meta.h"

#include "base/logging.h"
#include "components/talvex_wallet/browser/eip1559_transaction.h"
#include "components/talvex_wallet/browser/eth_data_parser.h"
#include "components/talvex_wallet/common/fil_address.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

EthTxMeta::EthTxMeta() : tx_(std::make_unique<EthTransaction>()) {}
// Takes ownership of tx. It must not be null, because later calls read through tx_ unchecked; the
// default constructor meets this with an empty transaction.
EthTxMeta::EthTxMeta(const mojom::AccountIdPtr& from, std::unique_ptr<EthTransaction> tx)
    : TxMeta(from), tx_(std::move(tx)) {}
EthTxMeta::~EthTxMeta() = default;

base::Value::Dict EthTxMeta::ToValue() const {
  base::Value::Dict value = TxMeta::ToValue();
  value.Set("tx_receipt", EthTransactionReceiptToValue(tx_receipt_));
  value.Set("tx", tx_->ToValue());
  value.Set("sign_only", sign_only_);
  return value;
}

mojom::CoinType EthTxMeta::GetCoinType() const { return mojom::CoinType::kEth; }

mojom::TransactionInfoPtr EthTxMeta::ToTransactionInfo() const {
  std::string chain_id;
  std::string max_priority_fee;
  std::string max_fee;
  mojom::GasEstimation1559Ptr estimation;
  // The type number decides which static_cast is valid, so it must match the object's real class.
  // A transaction of neither type keeps empty strings and a null estimation.
  if (tx_->type() == 2) {
    const auto* tx1559 = static_cast<const Eip1559Transaction*>(tx_.get());
    chain_id = Uint256ValueToHex(tx1559->chain_id());
    max_priority_fee = Uint256ValueToHex(tx1559->max_priority_fee_per_gas());
    max_fee = Uint256ValueToHex(tx1559->max_fee_per_gas());
    estimation = GasEstimationToMojom(tx1559->gas_estimation());
  } else if (tx_->type() == 1) {
    chain_id = Uint256ValueToHex(static_cast<const Eip2930Transaction*>(tx_.get())->chain_id());
  }

  // Empty call data is classified as a single zero byte, while the TxData built below still
  // carries the empty data.
  static constexpr uint8_t kPlainSend[] = {0};
  const std::optional<CallDataClassification> classified = ClassifyCallData(
      tx_->data().empty() ? std::span<const uint8_t>(kPlainSend) : std::span(tx_->data()));
  mojom::TransactionType type = mojom::TransactionType::kOther;
  std::vector<std::string> params;
  std::vector<std::string> args;
  std::optional<std::string> recipient;
  if (classified) {
    type = classified->type;
    params = classified->params;
    args = classified->args;
    switch (type) {
      case mojom::TransactionType::kErc20Transfer:
        // Here tx_->to() is the token contract; the receiver is the first call argument.
        if (!args.empty()) recipient = args[0];
        break;
      case mojom::TransactionType::kEthForwarderTransfer:
        if (!args.empty()) {
          if (auto bytes = PrefixedHexStringToBytesOpt(args[0])) {
            FilAddress address =
                FilAddress::FromBytes(chain_id == "0x13a" ? "f" : "t", *bytes);
            if (!address.IsEmpty()) recipient = address.EncodeAsString();
          }
        }
        break;
      case mojom::TransactionType::kErc721TransferFrom:
      case mojom::TransactionType::kErc721SafeTransferFrom:
        // The arguments run from, to, token id, so the receiver is the second one.
        if (args.size() >= 2) recipient = args[1];
        break;
      default:
        recipient = tx_->to().ToChecksumAddress();
    }
  } else {
    // Not fatal: the info is still returned, with type kOther, no parameters and no recipient.
    LOG(ERROR) << "Error parsing transaction data: 0x" << HexEncodeLower(tx_->data());
  }

  std::optional<std::string> signed_tx;
  if (tx_->IsSigned()) signed_tx = tx_->GetSignedTransaction();
  auto tx_data = mojom::TxData::New(
      tx_->nonce() ? Uint256ValueToHex(*tx_->nonce()) : std::string(),
      Uint256ValueToHex(tx_->gas_price()), Uint256ValueToHex(tx_->gas_limit()),
      tx_->to().ToChecksumAddress(), Uint256ValueToHex(tx_->value()), tx_->data(), sign_only_,
      signed_tx);
  auto data_1559 = mojom::TxData1559::New(std::move(tx_data), chain_id, max_priority_fee, max_fee,
                                          std::move(estimation));

  mojom::TransactionInfoPtr info = BaseTransactionInfo();
  info->tx_data_union = mojom::TxDataUnion::NewEthTxData1559(std::move(data_1559));
  info->tx_type = type;
  info->tx_params = std::move(params);
  info->tx_args = std::move(args);
  info->effective_recipient = std::move(recipient);
  return info;
}

}  // namespace talvex_wallet
