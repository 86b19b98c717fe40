/*
 * Converts a receipt to the dictionary it is stored as, and back. Writing cannot fail, while
 * reading is all or nothing: ReadText and ReadNumber fetch one entry each, and the first one that
 * fails makes the whole result none. Both directions spell out the same keys, so a key has to be
 * changed in both, and a newly required key would make dictionaries stored without it unreadable.
 */
#include "components/talvex_wallet/browser/eth_receipt.h"

#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {
namespace {

// An empty text is accepted; only a missing entry or one of another type fails, and `out` is then
// left as it was.
bool ReadText(const base::Value::Dict& value, const char* key, std::string& out) {
  const std::string* text = value.FindString(key);
  if (!text) {
    return false;
  }
  out = *text;
  return true;
}

bool ReadNumber(const base::Value::Dict& value, const char* key, Uint256& out) {
  const std::string* text = value.FindString(key);
  // A missing entry and malformed hex both end up as nullopt, so one check covers them.
  std::optional<Uint256> number = text ? HexValueToUint256(*text) : std::nullopt;
  if (!number) {
    return false;
  }
  out = *number;
  return true;
}

}  // namespace

base::Value::Dict EthTransactionReceiptToValue(const EthTransactionReceipt& receipt) {
  base::Value::Dict value;
  value.Set("transaction_hash", receipt.transaction_hash);
  // Numbers are stored as hex text because base::Value has no 256-bit integer.
  value.Set("transaction_index", Uint256ValueToHex(receipt.transaction_index));
  value.Set("block_hash", receipt.block_hash);
  value.Set("block_number", Uint256ValueToHex(receipt.block_number));
  value.Set("from", receipt.from);
  value.Set("to", receipt.to);
  value.Set("cumulative_gas_used", Uint256ValueToHex(receipt.cumulative_gas_used));
  value.Set("gas_used", Uint256ValueToHex(receipt.gas_used));
  value.Set("contract_address", receipt.contract_address);
  value.Set("logs_bloom", receipt.logs_bloom);
  value.Set("status", receipt.status);
  return value;
}

std::optional<EthTransactionReceipt> ValueToEthTransactionReceipt(
    const base::Value::Dict& value) {
  EthTransactionReceipt receipt;
  // Kept as an optional so that a missing status is told apart from a stored false, which is a
  // valid receipt.
  const std::optional<bool> status = value.FindBool("status");
  // In the table's order; the first failure ends the read.
  if (!ReadText(value, "transaction_hash", receipt.transaction_hash) ||
      !ReadNumber(value, "transaction_index", receipt.transaction_index) ||
      !ReadText(value, "block_hash", receipt.block_hash) ||
      !ReadNumber(value, "block_number", receipt.block_number) ||
      !ReadText(value, "from", receipt.from) || !ReadText(value, "to", receipt.to) ||
      !ReadNumber(value, "cumulative_gas_used", receipt.cumulative_gas_used) ||
      !ReadNumber(value, "gas_used", receipt.gas_used) ||
      !ReadText(value, "contract_address", receipt.contract_address) ||
      !ReadText(value, "logs_bloom", receipt.logs_bloom) || !status) {
    return std::nullopt;
  }
  receipt.status = *status;
  return receipt;
}

}  // namespace talvex_wallet
