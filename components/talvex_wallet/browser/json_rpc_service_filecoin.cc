// Filecoin queries of JsonRpcService: nonce, chain height, the search for
// a sent message, gas estimation and the push of a signed message. Their
// replies carry 64-bit numbers, rewritten as texts before parsing.
#include <utility>

#include "base/functional/bind.h"
#include "components/talvex_wallet/browser/fil_requests.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;
using FilecoinProviderError = mojom::FilecoinProviderError;

namespace {

std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }
std::string InvalidParams() { return GetWalletErrorMessage(kWalletInvalidParametersMessageId); }

using Conversion = api_request_helper::APIRequestHelper::ResponseConversionCallback;

// Builds the one-shot step that rewrites the unsigned number at `path` as text. base::Value keeps
// a number as an int or a double, and a double is exact only up to 2^53: 9007199254740993 would
// come out as 9007199254740992. Only the pointer is bound, so `path` must outlive the request; the
// string literals passed here do.
Conversion Uint64AtPath(const char* path) {
  return base::BindOnce([](const char* path, const std::string& body) {
    return ConvertUint64ToString(path, body);
  }, path);
}

// Signed form of the same step, for fields handled as int64_t: the exit code and the gas limit.
Conversion Int64AtPath(const char* path) {
  return base::BindOnce([](const char* path, const std::string& body) {
    return ConvertInt64ToString(path, body);
  }, path);
}

// The common reply steps of the Filecoin queries; `Value` is the empty
// value on failure, `failed` the value of a failed request.
template <typename Value, typename Callback, typename Reader>
void AnswerFil(Callback callback, Value failed, Reader reader,
               api_request_helper::APIRequestResult result) {
  // The status is checked first, so the body of a failed HTTP reply is not read and the caller
  // gets kInternalError.
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run(failed, FilecoinProviderError::kInternalError, InternalError());
    return;
  }
  // An empty optional from `reader` is the one sign that the body holds no usable result, so a
  // reader must return a value for a genuine 0 as well.
  if (std::optional<Value> value = reader(result.value_body())) {
    std::move(callback).Run(*value, FilecoinProviderError::kSuccess, std::string());
    return;
  }
  // A 2xx reply can still carry a JSON-RPC error; its code and message are passed on with `failed`
  // in place of a value.
  FilecoinProviderError code;
  std::string message;
  JsonRpcService_ZelkoImpl::ParseFilErrorResult(result.value_body(), &code, &message);
  std::move(callback).Run(failed, code, message);
}

// Widens the nonce to the Uint256 that the callback takes. Nonce 0 is a real answer: `!nonce`
// tests the optional, not the number.
std::optional<Uint256> ReadNonce(const base::Value& body) {
  std::optional<uint64_t> nonce = ParseUint64Result(body);
  if (!nonce) return std::nullopt;
  return Uint256(*nonce);
}

// Takes the same three steps as AnswerFil, written out because this callback takes three values
// instead of one.
void OnFilEstimateGas(JsonRpcService_ZelkoImpl::FilEstimateGasCallback callback,
                      api_request_helper::APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run("", "", 0, FilecoinProviderError::kInternalError, InternalError());
    return;
  }
  if (std::optional<FilGasEstimate> estimate = ParseFilEstimateGas(result.value_body())) {
    std::move(callback).Run(estimate->gas_premium, estimate->gas_fee_cap, estimate->gas_limit,
                            FilecoinProviderError::kSuccess, std::string());
    return;
  }
  FilecoinProviderError code;
  std::string message;
  JsonRpcService_ZelkoImpl::ParseFilErrorResult(result.value_body(), &code, &message);
  std::move(callback).Run("", "", 0, code, message);
}

}  // namespace

void JsonRpcService_ZelkoImpl::GetFilTransactionCount(const std::string& chain_id,
                                                      const std::string& address,
                                                      FilNonceCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kFil);
  if (!url.is_valid()) {
    std::move(callback).Run(Uint256(), FilecoinProviderError::kInternalError, InternalError());
    return;
  }
  // The callback, the failure value and the reader are bound now; the reply arrives as AnswerFil's
  // last argument. On failure the nonce is just Uint256(), so callers must go by the error code
  // and not by the number.
  RequestInternal(MakeJsonRpcRequest("Filecoin.MpoolGetNonce", address), true, url,
                  base::BindOnce(&AnswerFil<Uint256, FilNonceCallback, decltype(&ReadNonce)>,
                                 std::move(callback), Uint256(), &ReadNonce),
                  Uint64AtPath("/result"));
}

void JsonRpcService_ZelkoImpl::GetFilBlockHeight(const std::string& chain_id,
                                                 FilUint64Callback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kFil);
  if (!url.is_valid()) {
    std::move(callback).Run(0, FilecoinProviderError::kInternalError, InternalError());
    return;
  }
  // The path leads to the Height field inside the result object, where the nonce query has its
  // number directly at /result. A failed query answers height 0, so here too the error code
  // decides.
  RequestInternal(MakeFilChainHeadRequest(), true, url,
                  base::BindOnce(&AnswerFil<uint64_t, FilUint64Callback,
                                            decltype(&ParseFilGetChainHead)>,
                                 std::move(callback), uint64_t{0}, &ParseFilGetChainHead),
                  Uint64AtPath("/result/Height"));
}

void JsonRpcService_ZelkoImpl::GetFilStateSearchMsgLimited(const std::string& chain_id,
                                                           const std::string& cid, uint64_t period,
                                                           FilExitCodeCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kFil);
  if (!url.is_valid()) {
    // Unlike a failed request (-1), an unknown network answers exit code 0.
    std::move(callback).Run(0, FilecoinProviderError::kInternalError, InternalError());
    return;
  }
  // The lambda holds its own copy of `cid`, because the reply comes after this method has returned
  // and the caller's string may be gone.
  auto reader = [cid](const base::Value& body) { return ParseFilStateSearchMsgLimited(body, cid); };
  // Exit codes are handled as int64_t, so the signed conversion goes with them. The bound -1 is
  // handed out both for a failed request and for a reply that the reader cannot use.
  RequestInternal(MakeFilStateSearchMsgLimitedRequest(cid, period), true, url,
                  base::BindOnce(&AnswerFil<int64_t, FilExitCodeCallback, decltype(reader)>,
                                 std::move(callback), int64_t{-1}, reader),
                  Int64AtPath("/result/Receipt/ExitCode"));
}

void JsonRpcService_ZelkoImpl::GetFilEstimateGas(const std::string& chain_id,
                                                 const std::string& from, const std::string& to,
                                                 const std::string& gas_premium,
                                                 const std::string& gas_fee_cap, int64_t gas_limit,
                                                 uint64_t nonce, const std::string& max_fee,
                                                 const std::string& value,
                                                 FilEstimateGasCallback callback) {
  // Both addresses are required, and a missing one is the caller's mistake, so the answer is
  // kInvalidParams rather than kInternalError and no request is sent.
  if (from.empty() || to.empty()) {
    std::move(callback).Run("", "", 0, FilecoinProviderError::kInvalidParams, InvalidParams());
    return;
  }
  RequestInternal(
      MakeFilEstimateGasRequest(from, to, gas_premium, gas_fee_cap, gas_limit, nonce, max_fee,
                                value),
      true, GetNetworkURL(prefs_, chain_id, CoinType::kFil),
      base::BindOnce(&OnFilEstimateGas, std::move(callback)), Int64AtPath("/result/GasLimit"));
}

void JsonRpcService_ZelkoImpl::SendFilecoinTransaction(const std::string& chain_id,
                                                       const std::string& signed_message,
                                                       FilSendCallback callback) {
  // An empty message does not reach the request builder. The builder may also return nullopt, and
  // both cases end in the one check below with kInternalError.
  std::optional<std::string> request =
      signed_message.empty() ? std::nullopt : MakeFilMpoolPushRequest(signed_message);
  if (!request) {
    std::move(callback).Run("", FilecoinProviderError::kInternalError, InternalError());
    return;
  }
  // No conversion step is passed here, since the wanted result is text and not a number. On
  // failure the caller gets an empty string.
  RequestInternal(*request, true, GetNetworkURL(prefs_, chain_id, CoinType::kFil),
                  base::BindOnce(&AnswerFil<std::string, FilSendCallback,
                                            decltype(&ParseFilMpoolPushResult)>,
                                 std::move(callback), std::string(), &ParseFilMpoolPushResult));
}

}  // namespace talvex_wallet
