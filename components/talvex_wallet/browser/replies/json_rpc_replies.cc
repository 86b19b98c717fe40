/*
 * Fills the JSON-RPC envelope and the three Ethereum results from parsed JSON. Each Populate
 * chains its member reads with &&, so the first member that fails ends the read and the result is
 * false, with `out` possibly filled in part. The FromValue functions hide that state by returning
 * an optional, which is empty on failure. The envelope keeps "result" raw, and the caller passes
 * it on to the reader that fits the method it called.
 */
#include "components/talvex_wallet/browser/replies/json_rpc_replies.h"

#include "components/talvex_wallet/browser/replies/reply_reader.h"

namespace talvex_wallet::json_rpc_replies {

using replies::Optional;
using replies::Required;

// "Optional" covers absence only: {"code": 1} reads, but {"code": 1, "message": 5} is refused
// because the message is there with the wrong type.
bool JsonRpcError::Populate(const base::Value::Dict& dict, JsonRpcError& out) {
  return Required(dict, "code", out.code) && Optional(dict, "message", out.message);
}

// A malformed "error" refuses the whole envelope, even though the member may be absent.
bool JsonRpcResponse::Populate(const base::Value::Dict& dict, JsonRpcResponse& out) {
  return Required(dict, "jsonrpc", out.jsonrpc) && Required(dict, "id", out.id) &&
         Optional(dict, "result", out.result) && Optional(dict, "error", out.error);
}

std::optional<JsonRpcResponse> JsonRpcResponse::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<JsonRpcResponse>(dict);
}

// Takes a value of any type, so a reply that is a list or a bare text gives an empty optional and
// the caller need not test for a dictionary first.
std::optional<JsonRpcResponse> JsonRpcResponse::FromValue(const base::Value& value) {
  return replies::FromAnyValue<JsonRpcResponse>(value);
}

// A ratio sent as the number 0.5 refuses the history; the numbers have to be turned into texts
// before this read.
bool FeeHistory::Populate(const base::Value::Dict& dict, FeeHistory& out) {
  return Required(dict, "baseFeePerGas", out.base_fee_per_gas) &&
         Required(dict, "gasUsedRatio", out.gas_used_ratio) &&
         Required(dict, "oldestBlock", out.oldest_block) &&
         Optional(dict, "reward", out.reward);
}

std::optional<FeeHistory> FeeHistory::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<FeeHistory>(dict);
}

// The contract address may be null but its key must be present, so a receipt without the key is
// refused.
bool TransactionReceipt::Populate(const base::Value::Dict& dict, TransactionReceipt& out) {
  return Required(dict, "transactionHash", out.transaction_hash) &&
         Required(dict, "transactionIndex", out.transaction_index) &&
         Required(dict, "blockNumber", out.block_number) &&
         Required(dict, "blockHash", out.block_hash) &&
         Required(dict, "cumulativeGasUsed", out.cumulative_gas_used) &&
         Required(dict, "gasUsed", out.gas_used) &&
         Required(dict, "contractAddress", out.contract_address) &&
         Required(dict, "logsBloom", out.logs_bloom) && Required(dict, "status", out.status);
}

std::optional<TransactionReceipt> TransactionReceipt::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<TransactionReceipt>(dict);
}

// An empty topics list is accepted, but one topic that is not a string refuses the log.
bool Log::Populate(const base::Value::Dict& dict, Log& out) {
  return Required(dict, "address", out.address) && Required(dict, "blockHash", out.block_hash) &&
         Required(dict, "blockNumber", out.block_number) && Required(dict, "data", out.data) &&
         Required(dict, "logIndex", out.log_index) && Required(dict, "removed", out.removed) &&
         Required(dict, "transactionHash", out.transaction_hash) &&
         Required(dict, "transactionIndex", out.transaction_index) &&
         Required(dict, "topics", out.topics);
}

std::optional<Log> Log::FromValue(const base::Value& value) {
  return replies::FromAnyValue<Log>(value);
}

}  // namespace talvex_wallet::json_rpc_replies
