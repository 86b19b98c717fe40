/*
 * Fills the Jupiter records from parsed JSON. A quote is read from the top down, and its route
 * plan hop by hop, so one bad member deep in a hop refuses the entire quote. The && chains stop at
 * the first failure and may leave `out` partly filled, which the FromValue functions turn into an
 * empty optional. The platform fee is the exception to the nesting: the quote holds it raw and the
 * caller reads it in a second step.
 */
#include "components/talvex_wallet/browser/replies/jupiter_replies.h"

#include "components/talvex_wallet/browser/replies/reply_reader.h"

namespace talvex_wallet::jupiter_replies {

using replies::Required;

bool JupiterRouteSwapInfo::Populate(const base::Value::Dict& dict, JupiterRouteSwapInfo& out) {
  return Required(dict, "ammKey", out.amm_key) && Required(dict, "label", out.label) &&
         Required(dict, "inputMint", out.input_mint) &&
         Required(dict, "outputMint", out.output_mint) &&
         Required(dict, "inAmount", out.in_amount) &&
         Required(dict, "outAmount", out.out_amount) &&
         Required(dict, "feeAmount", out.fee_amount) && Required(dict, "feeMint", out.fee_mint);
}

// The nested swap info is read by its own Populate, so a hop lacking only "feeMint" fails here.
bool JupiterRoutePlanEntry::Populate(const base::Value::Dict& dict,
                                     JupiterRoutePlanEntry& out) {
  return Required(dict, "swapInfo", out.swap_info) && Required(dict, "percent", out.percent);
}

bool JupiterPlatformFee::Populate(const base::Value::Dict& dict, JupiterPlatformFee& out) {
  return Required(dict, "amount", out.amount) && Required(dict, "feeBps", out.fee_bps);
}

// Takes a dictionary, so the caller must first check that the quote's fee is not null.
std::optional<JupiterPlatformFee> JupiterPlatformFee::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<JupiterPlatformFee>(dict);
}

// "platformFee" goes into a raw value: null passes, a missing key does not, and its inner members
// are not checked here. An empty "routePlan" also passes, so a quote that reads may have no hops.
bool JupiterQuoteResponse::Populate(const base::Value::Dict& dict, JupiterQuoteResponse& out) {
  return Required(dict, "inputMint", out.input_mint) &&
         Required(dict, "inAmount", out.in_amount) &&
         Required(dict, "outputMint", out.output_mint) &&
         Required(dict, "outAmount", out.out_amount) &&
         Required(dict, "otherAmountThreshold", out.other_amount_threshold) &&
         Required(dict, "swapMode", out.swap_mode) &&
         Required(dict, "slippageBps", out.slippage_bps) &&
         Required(dict, "platformFee", out.platform_fee) &&
         Required(dict, "priceImpactPct", out.price_impact_pct) &&
         Required(dict, "routePlan", out.route_plan);
}

std::optional<JupiterQuoteResponse> JupiterQuoteResponse::FromValue(const base::Value& value) {
  return replies::FromAnyValue<JupiterQuoteResponse>(value);
}

// Checks just that the transaction is a string; its encoding is not looked into.
bool JupiterSwapTransactionResponse::Populate(const base::Value::Dict& dict,
                                              JupiterSwapTransactionResponse& out) {
  return Required(dict, "swapTransaction", out.swap_transaction);
}

std::optional<JupiterSwapTransactionResponse> JupiterSwapTransactionResponse::FromValue(
    const base::Value& value) {
  return replies::FromAnyValue<JupiterSwapTransactionResponse>(value);
}

// The status code must already be text, such as "400".
bool JupiterErrorResponse::Populate(const base::Value::Dict& dict, JupiterErrorResponse& out) {
  return Required(dict, "statusCode", out.status_code) && Required(dict, "error", out.error) &&
         Required(dict, "message", out.message);
}

std::optional<JupiterErrorResponse> JupiterErrorResponse::FromValue(const base::Value& value) {
  return replies::FromAnyValue<JupiterErrorResponse>(value);
}

}  // namespace talvex_wallet::jupiter_replies
