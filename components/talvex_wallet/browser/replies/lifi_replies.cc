/*
 * Fills the LI.FI records from parsed JSON: quotes with their routes, the transaction to send, and
 * errors. These three have a FromValue that accepts any JSON value and gives an empty optional on
 * failure; the other records are parts, filled through Populate. Each Populate joins its reads
 * with &&, so it stops at the first member that fails and may leave `out` half filled. Callers
 * must therefore drop the record when the result is false.
 */
#include "components/talvex_wallet/browser/replies/lifi_replies.h"

#include "components/talvex_wallet/browser/replies/reply_reader.h"

namespace talvex_wallet::lifi_replies {

using replies::Optional;
using replies::Required;

// A token without a coin key or a logo still reads. An optional member that is present with the
// wrong type refuses the token all the same.
bool LiFiTokenRecord::Populate(const base::Value::Dict& dict, LiFiTokenRecord& out) {
  return Required(dict, "address", out.address) && Required(dict, "decimals", out.decimals) &&
         Required(dict, "symbol", out.symbol) && Required(dict, "chainId", out.chain_id) &&
         Required(dict, "name", out.name) && Optional(dict, "coinKey", out.coin_key) &&
         Optional(dict, "logoURI", out.logo_uri);
}

// Unlike in a token, the logo is required here, so a tool without one fails its step.
bool LiFiToolDetailsRecord::Populate(const base::Value::Dict& dict, LiFiToolDetailsRecord& out) {
  return Required(dict, "key", out.key) && Required(dict, "name", out.name) &&
         Required(dict, "logoURI", out.logo_uri);
}

// The addresses and the destination call data may be missing, so code that uses an action must
// handle their absence. The route record, by contrast, requires both addresses.
bool LiFiActionRecord::Populate(const base::Value::Dict& dict, LiFiActionRecord& out) {
  return Required(dict, "fromChainId", out.from_chain_id) &&
         Required(dict, "fromAmount", out.from_amount) &&
         Required(dict, "fromToken", out.from_token) &&
         Required(dict, "toChainId", out.to_chain_id) && Required(dict, "toToken", out.to_token) &&
         Required(dict, "slippage", out.slippage) &&
         Optional(dict, "fromAddress", out.from_address) &&
         Optional(dict, "toAddress", out.to_address) &&
         Optional(dict, "destinationCallData", out.destination_call_data);
}

bool LiFiFeeCostRecord::Populate(const base::Value::Dict& dict, LiFiFeeCostRecord& out) {
  return Required(dict, "name", out.name) && Required(dict, "description", out.description) &&
         Required(dict, "percentage", out.percentage) && Required(dict, "token", out.token) &&
         Required(dict, "amount", out.amount) && Required(dict, "included", out.included);
}

bool LiFiGasCostRecord::Populate(const base::Value::Dict& dict, LiFiGasCostRecord& out) {
  return Required(dict, "type", out.type) && Required(dict, "estimate", out.estimate) &&
         Required(dict, "limit", out.limit) && Required(dict, "amount", out.amount) &&
         Required(dict, "token", out.token);
}

// The two cost lists differ: "feeCosts" may be left out, "gasCosts" may not. Code that sums costs
// has to treat missing fee costs separately.
bool LiFiEstimateRecord::Populate(const base::Value::Dict& dict, LiFiEstimateRecord& out) {
  return Required(dict, "tool", out.tool) && Required(dict, "fromAmount", out.from_amount) &&
         Required(dict, "toAmount", out.to_amount) &&
         Required(dict, "toAmountMin", out.to_amount_min) &&
         Required(dict, "approvalAddress", out.approval_address) &&
         Optional(dict, "feeCosts", out.fee_costs) && Required(dict, "gasCosts", out.gas_costs) &&
         Required(dict, "executionDuration", out.execution_duration);
}

// The recursion ends at steps that have no "includedSteps" or an empty list. It comes last in the
// chain, so nested steps are read only once the step's own members are in order, and one bad step
// at any depth refuses the outermost one. With a step A holding B holding C, a C without "id"
// fails B and then A.
bool LiFiStepRecord::Populate(const base::Value::Dict& dict, LiFiStepRecord& out) {
  // "includedSteps" reads through this Populate again, to any depth.
  return Required(dict, "id", out.id) && Required(dict, "type", out.type) &&
         Required(dict, "tool", out.tool) && Required(dict, "toolDetails", out.tool_details) &&
         Required(dict, "action", out.action) && Required(dict, "estimate", out.estimate) &&
         Optional(dict, "integrator", out.integrator) &&
         Optional(dict, "includedSteps", out.included_steps);
}

// Reads a bare list of steps, without a dictionary around it. The outcome is only in the returned
// bool, so check it before using `out`.
bool PopulateStepList(const base::Value::List& list, std::vector<LiFiStepRecord>& out) {
  return replies::ReadList(list, out);
}

bool LiFiInsuranceRecord::Populate(const base::Value::Dict& dict, LiFiInsuranceRecord& out) {
  return Required(dict, "state", out.state) &&
         Required(dict, "feeAmountUsd", out.fee_amount_usd);
}

// All members are required, insurance and tags included, so a route lacking either one is refused
// even if its steps are complete.
bool LiFiRouteRecord::Populate(const base::Value::Dict& dict, LiFiRouteRecord& out) {
  return Required(dict, "id", out.id) &&
         Required(dict, "containsSwitchChain", out.contains_switch_chain) &&
         Required(dict, "fromChainId", out.from_chain_id) &&
         Required(dict, "fromAmount", out.from_amount) &&
         Required(dict, "fromToken", out.from_token) &&
         Required(dict, "fromAddress", out.from_address) &&
         Required(dict, "toChainId", out.to_chain_id) && Required(dict, "toAmount", out.to_amount) &&
         Required(dict, "toAmountMin", out.to_amount_min) &&
         Required(dict, "toToken", out.to_token) && Required(dict, "toAddress", out.to_address) &&
         Required(dict, "steps", out.steps) && Required(dict, "insurance", out.insurance) &&
         Required(dict, "tags", out.tags);
}

// A reply without "routes" is refused here, which keeps an error reply that has only a message
// from passing as a quote.
bool LiFiQuoteResponse::Populate(const base::Value::Dict& dict, LiFiQuoteResponse& out) {
  return Required(dict, "routes", out.routes);
}

std::optional<LiFiQuoteResponse> LiFiQuoteResponse::FromValue(const base::Value& value) {
  return replies::FromAnyValue<LiFiQuoteResponse>(value);
}

// Just "data" is required. The target, value, chain and gas members may each be absent, so a
// successful read does not promise a complete transaction and the caller has to check for the ones
// it needs.
bool LiFiTransactionRequest::Populate(const base::Value::Dict& dict,
                                      LiFiTransactionRequest& out) {
  return Required(dict, "data", out.data) && Optional(dict, "from", out.from) &&
         Optional(dict, "to", out.to) && Optional(dict, "chainId", out.chain_id) &&
         Optional(dict, "value", out.value) && Optional(dict, "gasPrice", out.gas_price) &&
         Optional(dict, "gasLimit", out.gas_limit);
}

// The request sits under its own key; a dictionary holding the request's members at the top level,
// without "transactionRequest", is refused.
bool LiFiTransactionResponse::Populate(const base::Value::Dict& dict,
                                       LiFiTransactionResponse& out) {
  return Required(dict, "transactionRequest", out.transaction_request);
}

std::optional<LiFiTransactionResponse> LiFiTransactionResponse::FromValue(
    const base::Value& value) {
  return replies::FromAnyValue<LiFiTransactionResponse>(value);
}

// The message decides whether a reply counts as an error: {"code": 1} is refused for lack of one,
// while a missing code is accepted.
bool LiFiErrorResponse::Populate(const base::Value::Dict& dict, LiFiErrorResponse& out) {
  return Required(dict, "message", out.message) && Optional(dict, "code", out.code);
}

std::optional<LiFiErrorResponse> LiFiErrorResponse::FromValue(const base::Value& value) {
  return replies::FromAnyValue<LiFiErrorResponse>(value);
}

}  // namespace talvex_wallet::lifi_replies
