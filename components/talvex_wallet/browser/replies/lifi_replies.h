// Typed readers of the LiFi cross-chain swap API's replies (routes with
// their steps, costs and tokens; the step transaction; errors), under the
// rules of reply_reader.h. A step may hold the steps it is made of, to any
// depth the JSON reader allows. The swap service turns every JSON number
// into a string first, so chain ids, decimals, amounts and durations are
// texts here; the two flags stay booleans. Pure functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_LIFI_REPLIES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_LIFI_REPLIES_H_

#include <optional>
#include <string>
#include <vector>

#include "base/values.h"

namespace talvex_wallet::lifi_replies {

struct LiFiTokenRecord {
  std::string address;
  std::string decimals;
  std::string symbol;
  std::string chain_id;  // "chainId"
  std::string name;
  std::optional<std::string> coin_key;  // "coinKey"
  std::optional<std::string> logo_uri;  // "logoURI"

  static bool Populate(const base::Value::Dict& dict, LiFiTokenRecord& out);
};

struct LiFiToolDetailsRecord {
  std::string key;
  std::string name;
  std::string logo_uri;  // "logoURI"

  static bool Populate(const base::Value::Dict& dict, LiFiToolDetailsRecord& out);
};

struct LiFiActionRecord {
  std::string from_chain_id;  // "fromChainId"
  std::string from_amount;    // "fromAmount"
  LiFiTokenRecord from_token; // "fromToken"
  std::string to_chain_id;    // "toChainId"
  LiFiTokenRecord to_token;   // "toToken"
  std::string slippage;
  std::optional<std::string> from_address;           // "fromAddress"
  std::optional<std::string> to_address;             // "toAddress"
  std::optional<std::string> destination_call_data;  // "destinationCallData"

  static bool Populate(const base::Value::Dict& dict, LiFiActionRecord& out);
};

struct LiFiFeeCostRecord {
  std::string name;
  std::string description;
  std::string percentage;
  LiFiTokenRecord token;
  std::string amount;
  bool included = false;

  static bool Populate(const base::Value::Dict& dict, LiFiFeeCostRecord& out);
};

struct LiFiGasCostRecord {
  std::string type;
  std::string estimate;
  std::string limit;
  std::string amount;
  LiFiTokenRecord token;

  static bool Populate(const base::Value::Dict& dict, LiFiGasCostRecord& out);
};

struct LiFiEstimateRecord {
  std::string tool;
  std::string from_amount;       // "fromAmount"
  std::string to_amount;         // "toAmount"
  std::string to_amount_min;     // "toAmountMin"
  std::string approval_address;  // "approvalAddress"
  std::optional<std::vector<LiFiFeeCostRecord>> fee_costs;  // "feeCosts"
  std::vector<LiFiGasCostRecord> gas_costs;                 // "gasCosts"
  std::string execution_duration;                           // "executionDuration"

  static bool Populate(const base::Value::Dict& dict, LiFiEstimateRecord& out);
};

struct LiFiStepRecord {
  std::string id;
  std::string type;
  std::string tool;
  LiFiToolDetailsRecord tool_details;  // "toolDetails"
  LiFiActionRecord action;
  LiFiEstimateRecord estimate;
  std::optional<std::string> integrator;
  std::optional<std::vector<LiFiStepRecord>> included_steps;  // "includedSteps"

  static bool Populate(const base::Value::Dict& dict, LiFiStepRecord& out);
};

// A route's "steps" (and, through each step, its "includedSteps"): true
// when every step reads.
[[nodiscard]] bool PopulateStepList(const base::Value::List& list,
                                    std::vector<LiFiStepRecord>& out);

struct LiFiInsuranceRecord {
  std::string state;
  std::string fee_amount_usd;  // "feeAmountUsd"

  static bool Populate(const base::Value::Dict& dict, LiFiInsuranceRecord& out);
};

struct LiFiRouteRecord {
  std::string id;
  bool contains_switch_chain = false;  // "containsSwitchChain"
  std::string from_chain_id;           // "fromChainId"
  std::string from_amount;             // "fromAmount"
  LiFiTokenRecord from_token;          // "fromToken"
  std::string from_address;            // "fromAddress"
  std::string to_chain_id;             // "toChainId"
  std::string to_amount;               // "toAmount"
  std::string to_amount_min;           // "toAmountMin"
  LiFiTokenRecord to_token;            // "toToken"
  std::string to_address;              // "toAddress"
  std::vector<LiFiStepRecord> steps;
  LiFiInsuranceRecord insurance;
  std::vector<std::string> tags;

  static bool Populate(const base::Value::Dict& dict, LiFiRouteRecord& out);
};

struct LiFiQuoteResponse {
  std::vector<LiFiRouteRecord> routes;

  static bool Populate(const base::Value::Dict& dict, LiFiQuoteResponse& out);
  static std::optional<LiFiQuoteResponse> FromValue(const base::Value& value);
};

struct LiFiTransactionRequest {
  std::string data;
  std::optional<std::string> from;
  std::optional<std::string> to;
  std::optional<std::string> chain_id;   // "chainId"
  std::optional<std::string> value;
  std::optional<std::string> gas_price;  // "gasPrice"
  std::optional<std::string> gas_limit;  // "gasLimit"

  static bool Populate(const base::Value::Dict& dict, LiFiTransactionRequest& out);
};

struct LiFiTransactionResponse {
  LiFiTransactionRequest transaction_request;  // "transactionRequest"

  static bool Populate(const base::Value::Dict& dict, LiFiTransactionResponse& out);
  static std::optional<LiFiTransactionResponse> FromValue(const base::Value& value);
};

struct LiFiErrorResponse {
  std::string message;
  std::optional<std::string> code;

  static bool Populate(const base::Value::Dict& dict, LiFiErrorResponse& out);
  static std::optional<LiFiErrorResponse> FromValue(const base::Value& value);
};

}  // namespace talvex_wallet::lifi_replies

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_LIFI_REPLIES_H_
