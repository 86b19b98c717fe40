// What an Ethereum node says about a mined transaction: one event log and
// the transaction's receipt with its logs, and the dictionary form a
// receipt is stored in beside its transaction (without the logs). Texts
// hold what the node sent. Value types; pure functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_RECEIPT_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_RECEIPT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/uint256.h"

namespace talvex_wallet {

struct EthLog {
  std::string address;
  std::string block_hash;
  Uint256 block_number;
  std::string data;
  uint32_t log_index = 0;
  bool removed = false;
  std::vector<std::string> topics;
  std::string transaction_hash;
  uint32_t transaction_index = 0;

  bool operator==(const EthLog&) const = default;
};

struct EthTransactionReceipt {
  std::string transaction_hash;
  Uint256 transaction_index;
  std::string block_hash;
  Uint256 block_number;
  std::string from;
  std::string to;
  Uint256 cumulative_gas_used;
  Uint256 gas_used;
  std::string contract_address;
  std::vector<EthLog> logs;
  std::string logs_bloom;
  bool status = false;

  bool operator==(const EthTransactionReceipt&) const = default;
};

// The eleven stored entries; the logs are dropped.
base::Value::Dict EthTransactionReceiptToValue(const EthTransactionReceipt& receipt);
// None when an entry is missing or of another kind, or a number is not
// "0x" hex of at most 256 bits. The result has no logs.
std::optional<EthTransactionReceipt> ValueToEthTransactionReceipt(const base::Value::Dict& value);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_RECEIPT_H_
