// Request bodies of the chain RPC traffic: the one JSON-RPC 2.0 envelope
// every body uses ({"id":1,"jsonrpc":"2.0","method":...,"params":...},
// written compact with members in key order), the Ethereum method builders,
// and the extra HTTP headers sent with each chain request.
//
// The builders check nothing: addresses, quantities and block tags go into
// the body as given. Pure functions; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_JSON_RPC_REQUESTS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_JSON_RPC_REQUESTS_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "url/gurl.h"

namespace talvex_wallet {

// The envelope around `params` (a list, or a dictionary for the
// multichain balance method), written as compact JSON.
std::string MakeJsonRpcEnvelope(std::string_view method, base::Value params);

// [text] and [text 1, text 2] parameter lists.
std::string MakeJsonRpcRequest(std::string_view method, std::string_view param);
std::string MakeJsonRpcRequest(std::string_view method, std::string_view param1,
                               std::string_view param2);

std::string MakeEthChainIdRequest();
std::string MakeEthGasPriceRequest();
std::string MakeEthBlockNumberRequest();
std::string MakeEthFeeHistoryRequest(std::string_view block_count,
                                     std::string_view newest_block,
                                     const std::vector<double>& reward_percentiles);
std::string MakeEthSendRawTransactionRequest(std::string_view signed_transaction);

// The fields of the call object of "eth_call" and "eth_estimateGas": "to"
// is always written, the others only when not empty.
struct EthCallObject {
  std::string from;
  std::string to;
  std::string gas;
  std::string gas_price;
  std::string value;
  std::string data;
};
std::string MakeEthCallRequest(const EthCallObject& call, std::string_view block);
// [{"to", "data"}, "latest"].
std::string MakeEthCallRequest(std::string_view to, std::string_view data);
std::string MakeEthEstimateGasRequest(const EthCallObject& call);
std::string MakeEthGetBlockByNumberRequest(std::string_view block, bool full_transactions);
std::string MakeEthGetLogsRequest(base::Value::Dict filter);
std::string MakeAnkrGetAccountBalanceRequest(std::string_view wallet_address,
                                             const std::vector<std::string>& blockchains);

// What a page's JSON-RPC payload says: a dictionary with a string "method"
// and a list "params" (rewritten as compact JSON), and its "id" (null when
// absent). None for any other payload.
struct EthJsonRequestInfo {
  base::Value id;
  std::string method;
  std::string params_json;
};
std::optional<EthJsonRequestInfo> GetEthJsonRequestInfo(std::string_view payload);

// The extra headers of one chain request: the services key for the wallet
// proxies only, then "X-Eth-Method" and, for the block methods,
// "X-eth-get-block" / "X-Eth-Block". A text that holds NUL, CR or LF is never
// sent as a header.
std::map<std::string, std::string> MakeCommonJsonRpcHeaders(std::string_view payload,
                                                            const GURL& network_url);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_JSON_RPC_REQUESTS_H_
