// Filecoin JSON-RPC requests with structured parameters, and the readers of
// their answers. Filecoin messages carry 64-bit numbers (gas limit, nonce,
// method) that travel as JSON numbers: the builders write them as decimal
// texts and then turn them into numbers in the finished body; the answers
// are read after the service turned their numbers into texts. Pure; any
// thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_FIL_REQUESTS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_FIL_REQUESTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/values.h"

namespace talvex_wallet {

// "Filecoin.GasEstimateMessageGas"; empty text when a number conversion
// fails. Empty premiums, caps and fees are sent as "0".
std::string MakeFilEstimateGasRequest(std::string_view from, std::string_view to,
                                      std::string_view gas_premium,
                                      std::string_view gas_fee_cap, int64_t gas_limit,
                                      uint64_t nonce, std::string_view max_fee,
                                      std::string_view value);
std::string MakeFilChainHeadRequest();
// [{"/": cid}, limit]; empty text on failure.
std::string MakeFilStateSearchMsgLimitedRequest(std::string_view cid, uint64_t limit);
// [the signed message]; none when the text is not a signed message object.
std::optional<std::string> MakeFilMpoolPushRequest(std::string_view signed_message);

struct FilGasEstimate {
  std::string gas_premium;
  std::string gas_fee_cap;
  int64_t gas_limit = 0;
};
std::optional<FilGasEstimate> ParseFilEstimateGas(const base::Value& response);
std::optional<uint64_t> ParseFilGetChainHead(const base::Value& response);
// The exit code of the message `cid` names; none unless the answer is about
// that message and has its receipt.
std::optional<int64_t> ParseFilStateSearchMsgLimited(const base::Value& response,
                                                     std::string_view cid);
std::optional<std::string> ParseFilMpoolPushResult(const base::Value& response);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_FIL_REQUESTS_H_
