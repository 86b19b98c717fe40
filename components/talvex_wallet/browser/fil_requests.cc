/*
 * Builds the JSON-RPC request texts for Filecoin nodes and reads values out of their replies. A
 * base::Value integer has only 32 bits, so wider numbers are first set as strings, and once the
 * envelope has been serialised they are turned into bare JSON numbers at fixed paths. Those paths
 * depend on the order in which parameters are appended, so the two must change together. The
 * parsers take replies in which wide numbers such as the gas limit are already strings, and return
 * none when a needed field is absent.
 */
#include "components/talvex_wallet/browser/fil_requests.h"

#include <utility>

#include "base/strings/string_number_conversions.h"
#include "components/talvex_wallet/browser/fil_transaction.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "components/talvex_wallet/common/fil_address.h"
#include "components/talvex_wallet/engine/json_converters.h"

namespace talvex_wallet {
namespace {

// The method number of a plain send; delegated (f410) receivers take the
// EVM invoke method.
constexpr char kSendMethod[] = "0";
// Kept as text because it is above 2147483647, the largest integer a base::Value can hold.
constexpr char kDelegatedInvokeMethod[] = "3844450837";

// Lets callers leave a fee blank: "" goes out as "0", and other text passes through unchanged.
std::string OrZero(std::string_view text) { return text.empty() ? "0" : std::string(text); }

// Applies `steps` in order to `json`; none as soon as one fails.
template <typename... Steps>
std::optional<std::string> Chain(std::string json, Steps... steps) {
  std::optional<std::string> text = std::move(json);
  ((text = text ? steps(*text) : std::nullopt), ...);
  return text;
}

// Accepts null so that a dictionary lookup can be passed straight in. The whole text must be a
// number in range: "12" gives 12, while "12x" or an overflowing value gives none.
std::optional<int64_t> ReadInt64(const std::string* text) {
  int64_t value = 0;
  if (!text || !base::StringToInt64(*text, &value)) return std::nullopt;
  return value;
}

}  // namespace

// Gas limit, nonce and method end up as JSON numbers, while the value and fee amounts stay
// strings. With gas limit 0 and nonce 1 the message carries "GasLimit":0 and "Nonce":1, but
// "GasFeeCap":"0". If any conversion fails the result is an empty string, which callers must not
// send.
std::string MakeFilEstimateGasRequest(std::string_view from, std::string_view to,
                                      std::string_view gas_premium,
                                      std::string_view gas_fee_cap, int64_t gas_limit,
                                      uint64_t nonce, std::string_view max_fee,
                                      std::string_view value) {
  // 1.
  base::Value::Dict message;
  message.Set("To", std::string(to));
  message.Set("From", std::string(from));
  message.Set("Value", std::string(value));
  message.Set("GasPremium", OrZero(gas_premium));
  message.Set("GasFeeCap", OrZero(gas_fee_cap));
  // Both conditions are needed: an address that parses as empty takes the plain send method,
  // whatever protocol it reports.
  const bool delegated =
      FilAddress::FromAddress(to).protocol() == FilAddressProtocol::kDelegated &&
      !FilAddress::FromAddress(to).IsEmpty();
  message.Set("Method", delegated ? kDelegatedInvokeMethod : kSendMethod);
  message.Set("Version", 0);
  message.Set("Params", "");
  // Written as text for now: a limit such as 5000000000 would not fit a base::Value integer.
  message.Set("GasLimit", base::NumberToString(gas_limit));
  message.Set("Nonce", base::NumberToString(nonce));
  // 2.
  base::Value::Dict fee;
  fee.Set("MaxFee", OrZero(max_fee));
  base::Value::List params;
  // The message has to be the first parameter, since the conversions below look for its fields
  // under /params/0.
  params.Append(std::move(message));
  params.Append(std::move(fee));
  params.Append(base::Value::List());
  // 3. and 4.
  return Chain(
             MakeJsonRpcEnvelope("Filecoin.GasEstimateMessageGas", base::Value(std::move(params))),
             [](const std::string& t) {
               // The signed converter matches the int64_t gas limit; nonce and method use the
               // unsigned one.
               return ConvertStringToInt64("/params/0/GasLimit", t, MissingValue::kFail);
             },
             [](const std::string& t) {
               return ConvertStringToUint64("/params/0/Nonce", t, MissingValue::kFail);
             },
             [](const std::string& t) {
               return ConvertStringToUint64("/params/0/Method", t, MissingValue::kFail);
             })
      .value_or(std::string());
}

std::string MakeFilChainHeadRequest() {
  return MakeJsonRpcEnvelope("Filecoin.ChainHead", base::Value(base::Value::List()));
}

// The message id is wrapped in an object under the key "/", and the limit follows as the second
// parameter, where "/params/1" finds it: "500" becomes 500. A failed conversion gives an empty
// string.
std::string MakeFilStateSearchMsgLimitedRequest(std::string_view cid, uint64_t limit) {
  base::Value::Dict cid_object;
  cid_object.Set("/", std::string(cid));
  base::Value::List params;
  params.Append(std::move(cid_object));
  params.Append(base::NumberToString(limit));
  return ConvertStringToUint64(
             "/params/1",
             MakeJsonRpcEnvelope("Filecoin.StateSearchMsgLimited", base::Value(std::move(params))),
             MissingValue::kFail)
      .value_or(std::string());
}

// Failure here is none rather than an empty string, both for a signed message that can't be read
// and for numbers that can't be converted back.
std::optional<std::string> MakeFilMpoolPushRequest(std::string_view signed_message) {
  // 1. The message's numbers become texts so the value type keeps them.
  std::optional<base::Value> parsed = FilTransaction::SignedTxToValue(signed_message);
  if (!parsed || !parsed->is_dict()) return std::nullopt;
  // 2.
  base::Value::List params;
  params.Append(std::move(*parsed));
  // 3. And back into numbers.
  return FilTransaction::ConvertMessageFieldsToNumbers(
      "/params/0/Message",
      MakeJsonRpcEnvelope("Filecoin.MpoolPush", base::Value(std::move(params))));
}

std::optional<FilGasEstimate> ParseFilEstimateGas(const base::Value& response) {
  std::optional<base::Value::Dict> result = ParseResultValue(response);
  if (!result) return std::nullopt;
  const std::string* premium = result->FindString("GasPremium");
  const std::string* fee_cap = result->FindString("GasFeeCap");
  std::optional<int64_t> limit = ReadInt64(result->FindString("GasLimit"));
  // All three fields or nothing: a partial estimate is never returned. Premium and fee cap are
  // passed on as the node's text, without a check that they are numbers.
  if (!premium || !fee_cap || !limit) return std::nullopt;
  return FilGasEstimate{*premium, *fee_cap, *limit};
}

std::optional<uint64_t> ParseFilGetChainHead(const base::Value& response) {
  std::optional<base::Value::Dict> result = ParseResultValue(response);
  if (!result) return std::nullopt;
  return GetUint64FromDictValue(*result, "Height", false);
}

std::optional<int64_t> ParseFilStateSearchMsgLimited(const base::Value& response,
                                                     std::string_view cid) {
  std::optional<base::Value::Dict> result = ParseResultValue(response);
  if (!result) return std::nullopt;
  // The dotted path means the key "/" inside "Message".
  const std::string* found = result->FindStringByDottedPath("Message./");
  // The reply names the message it found; an exit code belonging to a different one must not be
  // taken as this message's outcome.
  if (!found || *found != cid) return std::nullopt;
  // An exit code of 0 is a real answer, distinct from none, so callers must test for presence and
  // not for zero.
  return ReadInt64(result->FindStringByDottedPath("Receipt.ExitCode"));
}

std::optional<std::string> ParseFilMpoolPushResult(const base::Value& response) {
  std::optional<base::Value::Dict> result = ParseResultValue(response);
  if (!result) return std::nullopt;
  // The pushed message's id comes back in the same "/" wrapper that the search request uses.
  const std::string* cid = result->FindString("/");
  if (!cid) return std::nullopt;
  return *cid;
}

}  // namespace talvex_wallet
