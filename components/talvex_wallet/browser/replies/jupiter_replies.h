// Typed readers of the Jupiter swap API's replies for Solana (the quote and
// its route plan, the platform fee, the swap transaction, errors), under
// the rules of reply_reader.h. Every member is required. The swap service
// turns every JSON number into a string first, so amounts, basis points and
// status codes are texts here. Pure functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_JUPITER_REPLIES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_JUPITER_REPLIES_H_

#include <optional>
#include <string>
#include <vector>

#include "base/values.h"

namespace talvex_wallet::jupiter_replies {

struct JupiterRouteSwapInfo {
  std::string amm_key;      // "ammKey"
  std::string label;
  std::string input_mint;   // "inputMint"
  std::string output_mint;  // "outputMint"
  std::string in_amount;    // "inAmount"
  std::string out_amount;   // "outAmount"
  std::string fee_amount;   // "feeAmount"
  std::string fee_mint;     // "feeMint"

  static bool Populate(const base::Value::Dict& dict, JupiterRouteSwapInfo& out);
};

// One hop of the route.
struct JupiterRoutePlanEntry {
  JupiterRouteSwapInfo swap_info;  // "swapInfo"
  std::string percent;

  static bool Populate(const base::Value::Dict& dict, JupiterRoutePlanEntry& out);
};

struct JupiterPlatformFee {
  std::string amount;
  std::string fee_bps;  // "feeBps"

  static bool Populate(const base::Value::Dict& dict, JupiterPlatformFee& out);
  static std::optional<JupiterPlatformFee> FromValue(const base::Value::Dict& dict);
};

struct JupiterQuoteResponse {
  std::string input_mint;              // "inputMint"
  std::string in_amount;               // "inAmount"
  std::string output_mint;             // "outputMint"
  std::string out_amount;              // "outAmount"
  std::string other_amount_threshold;  // "otherAmountThreshold"
  std::string swap_mode;               // "swapMode"
  std::string slippage_bps;            // "slippageBps"
  // A dictionary read with JupiterPlatformFee::FromValue, or null: no fee.
  base::Value platform_fee;            // "platformFee"
  std::string price_impact_pct;        // "priceImpactPct"
  std::vector<JupiterRoutePlanEntry> route_plan;  // "routePlan"

  static bool Populate(const base::Value::Dict& dict, JupiterQuoteResponse& out);
  static std::optional<JupiterQuoteResponse> FromValue(const base::Value& value);
};

struct JupiterSwapTransactionResponse {
  std::string swap_transaction;  // "swapTransaction", as the service encodes it

  static bool Populate(const base::Value::Dict& dict, JupiterSwapTransactionResponse& out);
  static std::optional<JupiterSwapTransactionResponse> FromValue(const base::Value& value);
};

struct JupiterErrorResponse {
  std::string status_code;  // "statusCode"
  std::string error;
  std::string message;

  static bool Populate(const base::Value::Dict& dict, JupiterErrorResponse& out);
  static std::optional<JupiterErrorResponse> FromValue(const base::Value& value);
};

}  // namespace talvex_wallet::jupiter_replies

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_JUPITER_REPLIES_H_
