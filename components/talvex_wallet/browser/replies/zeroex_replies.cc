/*
 * Reads swap price, quote and error replies into typed records whose amounts stay texts. Populate
 * checks members in turn and stops at the first refusal; sources, the fees block and validation
 * errors are nested records read as part of their parent. The fee itself is the exception: the
 * quote keeps it raw, and the caller passes it to ZeroExFee::FromValue once it is known to be a
 * dictionary.
 */
#include "components/talvex_wallet/browser/replies/zeroex_replies.h"

#include "components/talvex_wallet/browser/replies/reply_reader.h"

namespace talvex_wallet::zeroex_replies {

using replies::Optional;
using replies::Required;

bool ZeroExSource::Populate(const base::Value::Dict& dict, ZeroExSource& out) {
  return Required(dict, "name", out.name) && Required(dict, "proportion", out.proportion);
}

bool ZeroExFees::Populate(const base::Value::Dict& dict, ZeroExFees& out) {
  // The key must exist, but null passes and means no fee. A faulty fee dictionary passes too, and
  // is refused only when ZeroExFee reads it.
  return Required(dict, "zeroExFee", out.zero_ex_fee);
}

bool ZeroExFee::Populate(const base::Value::Dict& dict, ZeroExFee& out) {
  return Required(dict, "feeType", out.fee_type) && Required(dict, "feeToken", out.fee_token) &&
         Required(dict, "feeAmount", out.fee_amount) &&
         Required(dict, "billingType", out.billing_type);
}

std::optional<ZeroExFee> ZeroExFee::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<ZeroExFee>(dict);
}

bool ZeroExQuoteResponse::Populate(const base::Value::Dict& dict, ZeroExQuoteResponse& out) {
  // Optional covers only absence: a reply without "to" reads, one with "to": 7 is refused.
  // Elsewhere a number such as "gas": 111000 is refused as well, and unknown members are ignored.
  return Required(dict, "price", out.price) &&
         Optional(dict, "guaranteedPrice", out.guaranteed_price) &&
         Optional(dict, "to", out.to) && Optional(dict, "data", out.data) &&
         Required(dict, "value", out.value) && Required(dict, "gas", out.gas) &&
         Required(dict, "estimatedGas", out.estimated_gas) &&
         Required(dict, "gasPrice", out.gas_price) &&
         Required(dict, "protocolFee", out.protocol_fee) &&
         Required(dict, "minimumProtocolFee", out.minimum_protocol_fee) &&
         Required(dict, "buyTokenAddress", out.buy_token_address) &&
         Required(dict, "sellTokenAddress", out.sell_token_address) &&
         Required(dict, "buyAmount", out.buy_amount) &&
         Required(dict, "sellAmount", out.sell_amount) &&
         Required(dict, "allowanceTarget", out.allowance_target) &&
         Required(dict, "sellTokenToEthRate", out.sell_token_to_eth_rate) &&
         Required(dict, "buyTokenToEthRate", out.buy_token_to_eth_rate) &&
         Required(dict, "estimatedPriceImpact", out.estimated_price_impact) &&
         Required(dict, "sources", out.sources) && Required(dict, "fees", out.fees);
}

std::optional<ZeroExQuoteResponse> ZeroExQuoteResponse::FromValue(const base::Value& value) {
  // Takes a root of any kind; a list, for example, yields no quote rather than a failure.
  return replies::FromAnyValue<ZeroExQuoteResponse>(value);
}

bool ZeroExValidationError::Populate(const base::Value::Dict& dict,
                                     ZeroExValidationError& out) {
  return Required(dict, "field", out.field) && Required(dict, "code", out.code) &&
         Required(dict, "reason", out.reason);
}

bool ZeroExErrorResponse::Populate(const base::Value::Dict& dict, ZeroExErrorResponse& out) {
  // The list may be missing, but an object in its place, or a single entry without its field,
  // refuses the whole error reply.
  return Required(dict, "code", out.code) && Required(dict, "reason", out.reason) &&
         Optional(dict, "validationErrors", out.validation_errors);
}

std::optional<ZeroExErrorResponse> ZeroExErrorResponse::FromValue(const base::Value& value) {
  return replies::FromAnyValue<ZeroExErrorResponse>(value);
}

}  // namespace talvex_wallet::zeroex_replies
