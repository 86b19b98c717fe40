/*
 * Builds JSON-RPC request bodies as text and works out the HTTP headers that go with them. The
 * Ethereum builders collect their arguments in a list, which reaches MakeJsonRpcEnvelope through
 * MakeRequestWithList; the multichain balance builder hands the envelope a dictionary instead. In
 * the other direction, GetEthJsonRequestInfo reads a finished body back, and
 * MakeCommonJsonRpcHeaders uses the outcome to name the method and block in headers. Only bodies
 * with list params can be read back that way. No state is kept between calls.
 */
#include "components/talvex_wallet/browser/json_rpc_requests.h"

#include <cmath>
#include <utility>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_service_headers.h"

namespace talvex_wallet {
namespace {

// One limit serves both the writer and the reader. In a payload that is read back, params sits
// below the root, so a list that was read within the limit also fits when it is written out alone.
constexpr int kJsonNestingLimit = 200;

bool IsSafeHeaderValue(std::string_view text) {
  // The explicit length 3 is needed because the set starts with NUL: built from the bare literal,
  // the view would end at once and match nothing.
  return text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

base::Value::Dict CallObjectToDict(const EthCallObject& call) {
  base::Value::Dict dict;
  // Set even when empty, so a call without a target is written with "to":"", while the members
  // below are left out.
  dict.Set("to", call.to);
  // The pairs hold pointers into `call`, so a string is copied only when it is written.
  const std::pair<const char*, const std::string*> optional_members[] = {
      {"from", &call.from}, {"gas", &call.gas},   {"gasPrice", &call.gas_price},
      {"value", &call.value}, {"data", &call.data}};
  for (const auto& [key, value] : optional_members) {
    if (!value->empty()) dict.Set(key, *value);
  }
  return dict;
}

// An empty list still yields "params":[], and GetEthJsonRequestInfo needs that member to accept
// requests such as eth_chainId.
std::string MakeRequestWithList(std::string_view method, base::Value::List params) {
  return MakeJsonRpcEnvelope(method, base::Value(std::move(params)));
}

}  // namespace

std::string MakeJsonRpcEnvelope(std::string_view method, base::Value params) {
  base::Value::Dict envelope;
  // The id is the same in each body, so it cannot tell two replies apart.
  envelope.Set("id", 1);
  envelope.Set("jsonrpc", "2.0");
  envelope.Set("method", std::string(method));
  envelope.Set("params", std::move(params));
  // The writer gives no text when the value nests deeper than the limit. Callers then get an empty
  // string, not an error, which can happen with a deeply nested log filter.
  return base::WriteJson(envelope, kJsonNestingLimit).value_or(std::string());
}

std::string MakeJsonRpcRequest(std::string_view method, std::string_view param) {
  base::Value::List params;
  params.Append(std::string(param));
  return MakeRequestWithList(method, std::move(params));
}

std::string MakeJsonRpcRequest(std::string_view method, std::string_view param1,
                               std::string_view param2) {
  base::Value::List params;
  params.Append(std::string(param1));
  params.Append(std::string(param2));
  return MakeRequestWithList(method, std::move(params));
}

std::string MakeEthChainIdRequest() { return MakeRequestWithList("eth_chainId", {}); }
std::string MakeEthGasPriceRequest() { return MakeRequestWithList("eth_gasPrice", {}); }
std::string MakeEthBlockNumberRequest() { return MakeRequestWithList("eth_blockNumber", {}); }

std::string MakeEthFeeHistoryRequest(std::string_view block_count,
                                     std::string_view newest_block,
                                     const std::vector<double>& reward_percentiles) {
  base::Value::List percentiles;
  for (double percentile : reward_percentiles) {
    // JSON has no NaN or infinity; such a percentile is sent as 0.
    percentiles.Append(std::isfinite(percentile) ? percentile : 0.0);
  }
  base::Value::List params;
  params.Append(std::string(block_count));
  params.Append(std::string(newest_block));
  // The percentiles form one nested list as the third parameter: {20, 50, 80} becomes
  // [20.0,50.0,80.0].
  params.Append(std::move(percentiles));
  return MakeRequestWithList("eth_feeHistory", std::move(params));
}

std::string MakeEthSendRawTransactionRequest(std::string_view signed_transaction) {
  return MakeJsonRpcRequest("eth_sendRawTransaction", signed_transaction);
}

std::string MakeEthCallRequest(const EthCallObject& call, std::string_view block) {
  base::Value::List params;
  params.Append(CallObjectToDict(call));
  params.Append(std::string(block));
  return MakeRequestWithList("eth_call", std::move(params));
}

std::string MakeEthCallRequest(std::string_view to, std::string_view data) {
  EthCallObject call;
  call.to = std::string(to);
  call.data = std::string(data);
  return MakeEthCallRequest(call, "latest");
}

std::string MakeEthEstimateGasRequest(const EthCallObject& call) {
  base::Value::List params;
  params.Append(CallObjectToDict(call));
  return MakeRequestWithList("eth_estimateGas", std::move(params));
}

std::string MakeEthGetBlockByNumberRequest(std::string_view block, bool full_transactions) {
  base::Value::List params;
  params.Append(std::string(block));
  // Appended as a JSON boolean, not as text, giving for example ["0x1b4",false].
  params.Append(full_transactions);
  return MakeRequestWithList("eth_getBlockByNumber", std::move(params));
}

std::string MakeEthGetLogsRequest(base::Value::Dict filter) {
  base::Value::List params;
  params.Append(std::move(filter));
  return MakeRequestWithList("eth_getLogs", std::move(params));
}

std::string MakeAnkrGetAccountBalanceRequest(std::string_view wallet_address,
                                             const std::vector<std::string>& blockchains) {
  base::Value::List names;
  for (const std::string& name : blockchains) names.Append(name);
  base::Value::Dict params;
  params.Set("blockchains", std::move(names));
  params.Set("nativeFirst", true);
  params.Set("walletAddress", std::string(wallet_address));
  return MakeJsonRpcEnvelope("ankr_getAccountBalance", base::Value(std::move(params)));
}

std::optional<EthJsonRequestInfo> GetEthJsonRequestInfo(std::string_view payload) {
  std::optional<base::Value> value =
      base::JSONReader::Read(payload, base::JSON_PARSE_RFC, kJsonNestingLimit);
  if (!value || !value->is_dict()) return std::nullopt;
  // `dict`, `method` and `params` all point into `value`, so what goes into the result is copied
  // or cloned before `value` is destroyed.
  const base::Value::Dict& dict = value->GetDict();
  const std::string* method = dict.FindString("method");
  const base::Value::List* params = dict.FindList("params");
  if (!method || !params) return std::nullopt;
  std::optional<std::string> params_json = base::WriteJson(*params, kJsonNestingLimit);
  if (!params_json) return std::nullopt;
  EthJsonRequestInfo info;
  if (const base::Value* id = dict.Find("id")) info.id = id->Clone();
  info.method = *method;
  info.params_json = std::move(*params_json);
  return info;
}

std::map<std::string, std::string> MakeCommonJsonRpcHeaders(std::string_view payload,
                                                            const GURL& network_url) {
  // 1. The services key goes to the product's own proxies and nowhere else.
  std::map<std::string, std::string> headers;
  if (IsWalletProxyUrl(network_url)) {
    headers = MakeZelkoServicesKeyHeaders();
  }
  // 2. Method headers only for a well-formed request.
  std::optional<EthJsonRequestInfo> info = GetEthJsonRequestInfo(payload);
  // The headers gathered so far are kept: a balance request has dictionary params, so on a proxy
  // URL it still carries the key.
  if (!info) return headers;
  // 3.
  if (IsSafeHeaderValue(info->method)) headers["X-Eth-Method"] = info->method;
  // 4. and 5.
  if (info->method == "eth_getBlockByNumber") {
    std::string block;
    // Flattens the list to comma-separated text: ["latest",false] becomes latest,false. The four
    // characters are dropped wherever they occur, also inside a parameter.
    for (char c : info->params_json) {
      if (c != '"' && c != ' ' && c != '[' && c != ']') block.push_back(c);
    }
    if (IsSafeHeaderValue(block)) headers["X-eth-get-block"] = block;
  } else if (info->method == "eth_blockNumber") {
    headers["X-Eth-Block"] = "true";
  }
  return headers;
}

}  // namespace talvex_wallet
