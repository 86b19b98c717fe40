// Typed readers of JSON-RPC 2.0 replies and of three Ethereum results
// ("eth_feeHistory", "eth_getTransactionReceipt", one "eth_getLogs" log),
// under the rules of reply_reader.h. Quantities stay "0x" texts: turning
// them into numbers is the calling service's work. Pure functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_JSON_RPC_REPLIES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_JSON_RPC_REPLIES_H_

#include <optional>
#include <string>
#include <vector>

#include "base/values.h"

namespace talvex_wallet::json_rpc_replies {

struct JsonRpcError {
  int code = 0;                        // required, an integer
  std::optional<std::string> message;  // optional

  static bool Populate(const base::Value::Dict& dict, JsonRpcError& out);
};

// The envelope. Neither the version text nor the kind of "id" is checked,
// nor that exactly one of "result" and "error" is present: the caller
// decides. A JSON null "result" is present and holds a none value.
struct JsonRpcResponse {
  base::Value jsonrpc;               // required, any
  base::Value id;                    // required, any
  std::optional<base::Value> result;
  std::optional<JsonRpcError> error;

  static bool Populate(const base::Value::Dict& dict, JsonRpcResponse& out);
  static std::optional<JsonRpcResponse> FromValue(const base::Value::Dict& dict);
  static std::optional<JsonRpcResponse> FromValue(const base::Value& value);
};

struct FeeHistory {
  std::vector<base::Value> base_fee_per_gas;  // "baseFeePerGas"
  std::vector<std::string> gas_used_ratio;    // "gasUsedRatio": strings only
  std::string oldest_block;                   // "oldestBlock"
  std::optional<base::Value> reward;          // "reward"

  static bool Populate(const base::Value::Dict& dict, FeeHistory& out);
  static std::optional<FeeHistory> FromValue(const base::Value::Dict& dict);
};

struct TransactionReceipt {
  std::string transaction_hash;
  std::string transaction_index;
  std::string block_number;
  std::string block_hash;
  std::string cumulative_gas_used;
  std::string gas_used;
  base::Value contract_address;  // required, any (null without a contract)
  std::string logs_bloom;
  std::string status;

  static bool Populate(const base::Value::Dict& dict, TransactionReceipt& out);
  static std::optional<TransactionReceipt> FromValue(const base::Value::Dict& dict);
};

struct Log {
  std::string address;
  std::string block_hash;
  std::string block_number;
  std::string data;
  std::string log_index;
  bool removed = false;
  std::string transaction_hash;
  std::string transaction_index;
  std::vector<std::string> topics;

  static bool Populate(const base::Value::Dict& dict, Log& out);
  static std::optional<Log> FromValue(const base::Value& value);
};

}  // namespace talvex_wallet::json_rpc_replies

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_JSON_RPC_REPLIES_H_
