/*
 * Turns JSON-RPC response bodies into typed values, answering none when a body does not have the
 * expected form. Control runs through TakeResult, which unwraps the envelope;
 * ParseSingleStringResult, ParseResultValue and ParseResultList then narrow the result to one JSON
 * type, and the specific parsers build on those three. A second group of functions works on JSON
 * text instead and passes it to the number-to-string converters. That matters because base::Value
 * has no 64-bit integer type: a large number would be held as a double, which is exact for all
 * integers only up to 2^53. No state is shared between calls.
 */
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"

#include <utility>

#include "base/strings/string_number_conversions.h"
#include "components/talvex_wallet/browser/abi_strings.h"
#include "components/talvex_wallet/browser/replies/ankr_replies.h"
#include "components/talvex_wallet/browser/static_wallet_tables.h"
#include "components/talvex_wallet/browser/replies/json_rpc_replies.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/engine/json_converters.h"
#include "net/base/data_url.h"

namespace talvex_wallet {
namespace {

namespace replies = json_rpc_replies;

// The "result" member of a well-formed envelope; none when the body is no
// envelope or carries no result.
std::optional<base::Value> TakeResult(const base::Value& response) {
  std::optional<replies::JsonRpcResponse> envelope = replies::JsonRpcResponse::FromValue(response);
  if (!envelope || !envelope->result) return std::nullopt;
  // Moves out of the local envelope, so the caller's `response` stays untouched and can be parsed
  // again.
  return std::move(*envelope->result);
}

// Both constants are a full ABI word in text form, "0x" and 64 digits. ParseBoolResult compares
// the whole string with them.
constexpr std::string_view kAbiWordTrue =
    "0x0000000000000000000000000000000000000000000000000000000000000001";
constexpr std::string_view kAbiWordFalse =
    "0x0000000000000000000000000000000000000000000000000000000000000000";

// Decimal digits only: "42" gives 42, while "0x2a", trailing characters or a value above
// 18446744073709551615 give none.
std::optional<uint64_t> ReadDecimalUint64(std::string_view text) {
  uint64_t value = 0;
  if (text.empty() || !base::StringToUint64(text, &value)) return std::nullopt;
  return value;
}

// Reads hexadecimal text such as "0x1a", which gives 26. A value that does not fit in 32 bits
// gives none instead of being cut off.
std::optional<uint32_t> ReadHexUint32(std::string_view text) {
  uint32_t value = 0;
  if (!base::HexStringToUInt(text, &value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> ParseSingleStringResult(const base::Value& response) {
  std::optional<base::Value> result = TakeResult(response);
  if (!result || !result->is_string()) return std::nullopt;
  return std::move(result->GetString());
}

// Accepts a result of whatever JSON type, for callers that inspect it themselves.
std::optional<base::Value> ParseResult(const base::Value& response) {
  return TakeResult(response);
}

// Fails as a whole only when the result is no dictionary or does not convert to AnkrBalances.
// After that, an asset that cannot be used is skipped and the rest are kept, so the list may be
// shorter than the reply, or empty.
std::optional<std::vector<zelko_wallet::mojom::AnkrAssetBalancePtr>>
ParseAnkrGetAccountBalanceResponse(const base::Value& response) {
  namespace mojom = zelko_wallet::mojom;
  std::optional<base::Value::Dict> result = ParseResultValue(response);
  if (!result) return std::nullopt;
  std::optional<ankr_replies::AnkrBalances> balances =
      ankr_replies::AnkrBalances::FromValue(*result);
  if (!balances) return std::nullopt;
  std::vector<mojom::AnkrAssetBalancePtr> records;
  for (const ankr_replies::AnkrAsset& asset : balances->assets) {
    std::string chain_id;
    // Looks up the chain id by the service's chain name. The loop does not stop at a match, so if
    // two entries shared a name the last would win. An asset on a chain that is not in the table
    // leaves `chain_id` empty and is skipped.
    for (const auto& [id, name] : GetAnkrBlockchains()) {
      if (name == asset.blockchain) chain_id = id;
    }
    if (chain_id.empty()) continue;
    std::string contract;
    // A native coin keeps an empty contract address, whatever the reply says. Other assets need
    // one, since a token without it would look like the native coin.
    if (asset.token_type != "NATIVE") {
      if (!asset.contract_address) continue;
      contract = *asset.contract_address;
    }
    int decimals = 0;
    // Text that is no number, does not fit an int or is negative drops the asset, so a record
    // never carries a guessed scale.
    if (!base::StringToInt(asset.token_decimals, &decimals) || decimals < 0) continue;
    auto token = mojom::BlockchainToken::New();
    token->contract_address = contract;
    token->name = asset.token_name;
    token->logo = asset.thumbnail;
    token->symbol = asset.token_symbol;
    token->decimals = decimals;
    // The type text must match exactly. For "NATIVE", or a type not named here, all three flags
    // are false.
    token->is_erc20 = asset.token_type == "ERC20";
    token->is_erc721 = asset.token_type == "ERC721";
    token->is_erc1155 = asset.token_type == "ERC1155";
    token->visible = true;
    token->spl_token_program = mojom::SPLTokenProgram::kUnsupported;
    token->chain_id = chain_id;
    token->coin = mojom::CoinType::kEth;
    records.push_back(mojom::AnkrAssetBalance::New(std::move(token), asset.balance_raw_integer,
                                                   asset.balance, asset.balance_usd,
                                                   asset.token_price));
  }
  return records;
}

// For results that must be a dictionary; the balance, fee history and receipt parsers start here.
// A list, a string or another type gives none.
std::optional<base::Value::Dict> ParseResultValue(const base::Value& response) {
  std::optional<base::Value> result = TakeResult(response);
  if (!result || !result->is_dict()) return std::nullopt;
  return std::move(result->GetDict());
}

std::optional<base::Value::List> ParseResultList(const base::Value& response) {
  std::optional<base::Value> result = TakeResult(response);
  if (!result || !result->is_list()) return std::nullopt;
  return std::move(result->GetList());
}

// Two steps can fail, taking the string and decoding its hex digits, and the caller sees none for
// both.
std::optional<std::vector<uint8_t>> ParseDecodedBytesResult(const base::Value& response) {
  std::optional<std::string> result = ParseSingleStringResult(response);
  if (!result) return std::nullopt;
  return PrefixedHexStringToBytesOpt(*result);
}

// Only the two exact words count: "0x1" or a word holding 2 gives none, so callers can tell a
// false answer from one that is no boolean.
std::optional<bool> ParseBoolResult(const base::Value& response) {
  std::optional<std::string> result = ParseSingleStringResult(response);
  if (!result) return std::nullopt;
  if (*result == kAbiWordTrue) return true;
  if (*result == kAbiWordFalse) return false;
  return std::nullopt;
}

// The result must be decimal text. A hexadecimal quantity such as "0x10" gives none, not 16.
std::optional<uint64_t> ParseUint64Result(const base::Value& response) {
  std::optional<std::string> result = ParseSingleStringResult(response);
  if (!result) return std::nullopt;
  return ReadDecimalUint64(*result);
}

std::optional<std::string> ParseAddressResult(const base::Value& response) {
  std::optional<std::string> result = ParseSingleStringResult(response);
  // One ABI word; the upper 12 bytes may hold anything.
  if (!result || result->size() != 66) return std::nullopt;
  // The 66 characters are "0x" and 64 digits. Skipping 26, the prefix and 24 digits for 12 bytes,
  // leaves the 40 digits of a 20-byte address. The prefix is put back for FromHex.
  const EthAddress address = EthAddress::FromHex("0x" + result->substr(26));
  if (address.IsEmpty()) return std::nullopt;
  return address.ToChecksumAddress();
}

// Position 66 is where the second word starts, "0x" plus the 64 digits of the first. The offset in
// that first word is stepped over without being read here. Decoded text that is no valid URL gives
// none.
std::optional<GURL> ParseTokenUri(const base::Value& response) {
  std::optional<std::string> result = ParseSingleStringResult(response);
  if (!result) return std::nullopt;
  // The first word is the offset of the string; its length word follows.
  std::optional<std::string> uri = DecodeAbiString(66, *result);
  if (!uri) return std::nullopt;
  GURL url(*uri);
  if (!url.is_valid()) return std::nullopt;
  return url;
}

// An absent key gives none even when `nullable` is set; only an explicit null counts as 0. Other
// values must be strings of decimal digits, so a JSON number gives none too.
std::optional<uint64_t> GetUint64FromDictValue(const base::Value::Dict& dict,
                                               std::string_view key, bool nullable) {
  const base::Value* value = dict.Find(key);
  if (!value) return std::nullopt;
  if (nullable && value->is_none()) return 0;
  if (!value->is_string()) return std::nullopt;
  return ReadDecimalUint64(value->GetString());
}

// For example, "data:application/json,{}" gives "{}". Another media type or an empty body gives
// none. The body is not parsed here, so the caller must still expect text that is not JSON.
std::optional<std::string> ExtractJsonFromDataUri(const GURL& url) {
  std::string mime_type;
  std::string charset;
  std::string data;
  if (!net::DataURL::Parse(url, &mime_type, &charset, &data) || data.empty() ||
      mime_type != "application/json") {
    return std::nullopt;
  }
  return data;
}

std::optional<std::string> ConvertUint64ToString(std::string_view path, std::string_view json) {
  if (path.empty() || json.empty()) return std::nullopt;
  return ConvertUint64ValueToString(path, json, MissingValue::kKeepDocument);
}

std::optional<std::string> ConvertInt64ToString(std::string_view path, std::string_view json) {
  if (path.empty() || json.empty()) return std::nullopt;
  return ConvertInt64ValueToString(path, json, MissingValue::kKeepDocument);
}

// Applies the paths one after another, each to the output of the one before, so all changes add up
// in one document. The first failure discards the whole result, and no half-converted text is
// returned. An empty path in the list is such a failure.
std::optional<std::string> ConvertMultiUint64ToString(const std::vector<std::string>& paths,
                                                      std::string_view json) {
  if (paths.empty() || json.empty()) return std::nullopt;
  std::string text(json);
  for (const std::string& path : paths) {
    std::optional<std::string> converted = ConvertUint64ToString(path, text);
    if (!converted) return std::nullopt;
    text = std::move(*converted);
  }
  return text;
}

// Chains the conversions like ConvertMultiUint64ToString, one pass over the document per key.
// `object_path` is the one argument passed on without a check for being empty; an empty key, by
// contrast, fails the whole call.
std::optional<std::string> ConvertMultiUint64InObjectArrayToString(
    std::string_view list_path, std::string_view object_path, const std::vector<std::string>& keys,
    std::string_view json) {
  if (list_path.empty() || json.empty() || keys.empty()) return std::nullopt;
  std::string text(json);
  for (const std::string& key : keys) {
    if (key.empty()) return std::nullopt;
    std::optional<std::string> converted =
        ConvertUint64InObjectArrayToString(list_path, object_path, key, text);
    if (!converted) return std::nullopt;
    text = std::move(*converted);
  }
  return text;
}

std::optional<std::string> ConvertAllNumbersUnderPathToString(std::string_view path,
                                                              std::string_view json) {
  // The callee takes the document first and the path second, the reverse of this function. Both
  // are string views, so swapping them would still compile. Empty values are passed on unchecked.
  return ConvertAllNumbersToString(json, path);
}

// One entry of the wrong type makes the whole reply none, so the lists are never returned with
// gaps that would shift entries against their blocks.
std::optional<FeeHistoryReply> ParseEthGetFeeHistory(const base::Value& response) {
  std::optional<base::Value::Dict> result = ParseResultValue(response);
  if (!result) return std::nullopt;
  std::optional<replies::FeeHistory> history = replies::FeeHistory::FromValue(*result);
  if (!history) return std::nullopt;
  FeeHistoryReply reply;
  for (const base::Value& fee : history->base_fee_per_gas) {
    if (fee.is_string()) {
      reply.base_fee_per_gas.push_back(fee.GetString());
    } else if (fee.is_none()) {
      // A null fee is stored as zero instead of being skipped, which keeps the positions of the
      // later fees.
      reply.base_fee_per_gas.push_back("0x0");
    } else {
      return std::nullopt;
    }
  }
  // The ratios arrive here as text, so each must be read back into a double.
  for (const std::string& ratio_text : history->gas_used_ratio) {
    double ratio = 0;
    if (!base::StringToDouble(ratio_text, &ratio)) return std::nullopt;
    reply.gas_used_ratio.push_back(ratio);
  }
  reply.oldest_block = history->oldest_block;
  // An absent or null reward is not an error and leaves `reply.reward` empty. If it is present, it
  // must be a list of lists of strings, one row per block.
  if (history->reward && !history->reward->is_none()) {
    if (!history->reward->is_list()) return std::nullopt;
    for (const base::Value& block_rewards : history->reward->GetList()) {
      if (!block_rewards.is_list()) return std::nullopt;
      // The reference stays valid while the row is filled, because the outer list grows only on
      // the next turn of the loop.
      std::vector<std::string>& row = reply.reward.emplace_back();
      for (const base::Value& reward : block_rewards.GetList()) {
        if (!reward.is_string()) return std::nullopt;
        row.push_back(reward.GetString());
      }
    }
  }
  return reply;
}

std::optional<EthTransactionReceipt> ParseEthGetTransactionReceipt(const base::Value& response) {
  std::optional<base::Value::Dict> result = ParseResultValue(response);
  if (!result) return std::nullopt;
  std::optional<replies::TransactionReceipt> read = replies::TransactionReceipt::FromValue(*result);
  if (!read) return std::nullopt;
  EthTransactionReceipt receipt;
  receipt.transaction_hash = read->transaction_hash;
  receipt.block_hash = read->block_hash;
  // Pairs each hex text with the field it fills, so the four quantities share one conversion and
  // one failure path. The pointers refer to the locals `read` and `receipt`.
  const std::pair<const std::string*, Uint256*> quantities[] = {
      {&read->transaction_index, &receipt.transaction_index},
      {&read->block_number, &receipt.block_number},
      {&read->cumulative_gas_used, &receipt.cumulative_gas_used},
      {&read->gas_used, &receipt.gas_used}};
  for (const auto& [text, out] : quantities) {
    std::optional<Uint256> value = HexValueToUint256(*text);
    if (!value) return std::nullopt;
    *out = *value;
  }
  // The address may be something other than a string, such as null when no contract was created.
  // The field then keeps its default value and the receipt is still accepted.
  if (read->contract_address.is_string()) {
    receipt.contract_address = read->contract_address.GetString();
  }
  receipt.logs_bloom = read->logs_bloom;
  std::optional<uint32_t> status = ReadHexUint32(read->status);
  if (!status) return std::nullopt;
  // Only 1 means success: "0x1" gives true, while "0x0" or another number gives false. Text that
  // is no hex number has already ended the parse.
  receipt.status = *status == 1;
  return receipt;
}

// A single malformed entry makes the whole answer none, so callers never mistake a partial list
// for a complete one. An empty result list is valid and gives an empty vector.
std::optional<std::vector<EthLog>> ParseEthGetLogs(const base::Value& response) {
  std::optional<base::Value::List> result = ParseResultList(response);
  if (!result) return std::nullopt;
  std::vector<EthLog> logs;
  for (const base::Value& element : *result) {
    std::optional<replies::Log> read = replies::Log::FromValue(element);
    if (!read) return std::nullopt;
    std::optional<Uint256> block_number = HexValueToUint256(read->block_number);
    std::optional<uint32_t> log_index = ReadHexUint32(read->log_index);
    std::optional<uint32_t> transaction_index = ReadHexUint32(read->transaction_index);
    if (!block_number || !log_index || !transaction_index) return std::nullopt;
    // Added only after the checks above have passed, so the fields below can be filled without a
    // further way to fail.
    EthLog& log = logs.emplace_back();
    log.address = read->address;
    log.block_hash = read->block_hash;
    log.block_number = *block_number;
    log.data = read->data;
    log.log_index = *log_index;
    log.removed = read->removed;
    log.topics = read->topics;
    log.transaction_hash = read->transaction_hash;
    log.transaction_index = *transaction_index;
  }
  return logs;
}

}  // namespace talvex_wallet
