// Readers of chain RPC replies. Each takes the parsed body, checks that it
// is a JSON-RPC 2.0 envelope (members "jsonrpc" and "id"; a well-formed
// "error" when there is one) and reads its "result" in one expected shape;
// anything else yields nothing. The conversions rewrite 64-bit numbers of a
// raw body as decimal texts before it is parsed, so no digit is lost.
//
// Pure functions: they never log and never stop the process. Any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_JSON_RPC_RESPONSE_PARSER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_JSON_RPC_RESPONSE_PARSER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/browser/eth_receipt.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "url/gurl.h"

namespace talvex_wallet {

// The multichain balances of "ankr_getAccountBalance": one record per asset
// of a known chain whose fields are usable (others are dropped); none when
// the result is not a balance object.
std::optional<std::vector<zelko_wallet::mojom::AnkrAssetBalancePtr>>
ParseAnkrGetAccountBalanceResponse(const base::Value& response);

// "result" as a text.
std::optional<std::string> ParseSingleStringResult(const base::Value& response);
// "result" of any type; null gives a null value.
std::optional<base::Value> ParseResult(const base::Value& response);
std::optional<base::Value::Dict> ParseResultValue(const base::Value& response);
std::optional<base::Value::List> ParseResultList(const base::Value& response);
// "result" as "0x" hex bytes.
std::optional<std::vector<uint8_t>> ParseDecodedBytesResult(const base::Value& response);
// Exactly the ABI words of 1 (true) and 0 (false).
std::optional<bool> ParseBoolResult(const base::Value& response);
// A non-empty decimal text that fits in 64 bits.
std::optional<uint64_t> ParseUint64Result(const base::Value& response);
// The checksummed address in the last 20 bytes of a 32-byte word.
std::optional<std::string> ParseAddressResult(const base::Value& response);
// The ABI string of the result (the answer of "tokenURI" and "uri") as a
// valid URL.
std::optional<GURL> ParseTokenUri(const base::Value& response);

// Reads `key` of `dict` as a decimal 64-bit text; with `nullable` a null
// member reads as 0.
std::optional<uint64_t> GetUint64FromDictValue(const base::Value::Dict& dict,
                                               std::string_view key, bool nullable);
// The body of a "data:application/json" URL; none for another type or an
// empty body.
std::optional<std::string> ExtractJsonFromDataUri(const GURL& url);

// Number-preserving rewrites of a raw body (none on failure; a missing path
// or a null there leaves the text as it was).
std::optional<std::string> ConvertUint64ToString(std::string_view path, std::string_view json);
std::optional<std::string> ConvertInt64ToString(std::string_view path, std::string_view json);
std::optional<std::string> ConvertMultiUint64ToString(const std::vector<std::string>& paths,
                                                      std::string_view json);
// In every object of the list at `list_path` (reached through `object_path`
// inside each element), each of `keys` in order; none for an empty list
// path, text or key list, or any empty key.
std::optional<std::string> ConvertMultiUint64InObjectArrayToString(
    std::string_view list_path, std::string_view object_path, const std::vector<std::string>& keys,
    std::string_view json);
std::optional<std::string> ConvertAllNumbersUnderPathToString(std::string_view path,
                                                              std::string_view json);

// "eth_feeHistory": base fees (null reads as "0x0"), gas-used ratios,
// oldest block and the reward lists.
struct FeeHistoryReply {
  std::vector<std::string> base_fee_per_gas;
  std::vector<double> gas_used_ratio;
  std::string oldest_block;
  std::vector<std::vector<std::string>> reward;
};
std::optional<FeeHistoryReply> ParseEthGetFeeHistory(const base::Value& response);
// "eth_getTransactionReceipt"; a null contract address stays empty. The
// from, to and logs members are not read.
std::optional<EthTransactionReceipt> ParseEthGetTransactionReceipt(const base::Value& response);
// "eth_getLogs"; one bad element fails the whole list.
std::optional<std::vector<EthLog>> ParseEthGetLogs(const base::Value& response);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_JSON_RPC_RESPONSE_PARSER_H_
