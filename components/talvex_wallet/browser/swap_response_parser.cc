#include "components/talvex_wallet/browser/swap_response_parser.h"

#include <utility>

#include "components/talvex_wallet/browser/replies/jupiter_replies.h"
#include "components/talvex_wallet/browser/replies/zeroex_replies.h"
#include "components/talvex_wallet/engine/json_converters.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

std::optional<std::string> ConvertSwapResponseNumbers(const std::string& body) {
  std::optional<std::string> converted = ConvertAllNumbersToString(body, "");
  if (!converted || converted->empty()) return std::nullopt;
  return converted;
}

mojom::ZeroExQuotePtr ParseZeroExQuote(const base::Value& json, bool expect_transaction) {
  std::optional<zeroex_replies::ZeroExQuoteResponse> reply =
      zeroex_replies::ZeroExQuoteResponse::FromValue(json);
  if (!reply) return nullptr;
  auto quote = mojom::ZeroExQuote::New();
  if (expect_transaction) {
    if (!reply->guaranteed_price || !reply->to || !reply->data) return nullptr;
    quote->guaranteed_price = *reply->guaranteed_price;
    quote->to = *reply->to;
    quote->data = *reply->data;
  }
  quote->price = reply->price;
  quote->value = reply->value;
  quote->gas = reply->gas;
  quote->estimated_gas = reply->estimated_gas;
  quote->gas_price = reply->gas_price;
  quote->protocol_fee = reply->protocol_fee;
  quote->minimum_protocol_fee = reply->minimum_protocol_fee;
  quote->buy_token_address = reply->buy_token_address;
  quote->sell_token_address = reply->sell_token_address;
  quote->buy_amount = reply->buy_amount;
  quote->sell_amount = reply->sell_amount;
  quote->allowance_target = reply->allowance_target;
  quote->sell_token_to_eth_rate = reply->sell_token_to_eth_rate;
  quote->buy_token_to_eth_rate = reply->buy_token_to_eth_rate;
  quote->estimated_price_impact = reply->estimated_price_impact;
  for (const zeroex_replies::ZeroExSource& source : reply->sources) {
    quote->sources.push_back(mojom::ZeroExSource::New(source.name, source.proportion));
  }
  quote->fees = mojom::ZeroExFees::New();
  if (reply->fees.zero_ex_fee.is_dict()) {
    if (std::optional<zeroex_replies::ZeroExFee> fee =
            zeroex_replies::ZeroExFee::FromValue(reply->fees.zero_ex_fee.GetDict())) {
      quote->fees->zero_ex_fee =
          mojom::ZeroExFee::New(fee->fee_type, fee->fee_token, fee->fee_amount, fee->billing_type);
    }
  }
  return quote;
}

mojom::ZeroExErrorPtr ParseZeroExError(const base::Value& json) {
  std::optional<zeroex_replies::ZeroExErrorResponse> reply =
      zeroex_replies::ZeroExErrorResponse::FromValue(json);
  if (!reply) return nullptr;
  auto error = mojom::ZeroExError::New();
  error->code = reply->code;
  error->reason = reply->reason;
  bool insufficient_liquidity = false;
  if (reply->validation_errors) {
    for (const zeroex_replies::ZeroExValidationError& item : *reply->validation_errors) {
      error->validation_errors.push_back(
          mojom::ZeroExValidationError::New(item.field, item.code, item.reason));
      insufficient_liquidity |= item.reason == "INSUFFICIENT_ASSET_LIQUIDITY";
    }
  }
  error->is_insufficient_liquidity = error->code == "100" && insufficient_liquidity;
  return error;
}

mojom::JupiterQuotePtr ParseJupiterQuote(const base::Value& json) {
  std::optional<jupiter_replies::JupiterQuoteResponse> reply =
      jupiter_replies::JupiterQuoteResponse::FromValue(json);
  if (!reply) return nullptr;
  auto quote = mojom::JupiterQuote::New();
  quote->input_mint = reply->input_mint;
  quote->in_amount = reply->in_amount;
  quote->output_mint = reply->output_mint;
  quote->out_amount = reply->out_amount;
  quote->other_amount_threshold = reply->other_amount_threshold;
  quote->swap_mode = reply->swap_mode;
  quote->slippage_bps = reply->slippage_bps;
  quote->price_impact_pct = reply->price_impact_pct;
  if (reply->platform_fee.is_dict()) {
    std::optional<jupiter_replies::JupiterPlatformFee> fee =
        jupiter_replies::JupiterPlatformFee::FromValue(reply->platform_fee.GetDict());
    if (!fee) return nullptr;  // a fee object without its members is unreadable
    quote->platform_fee = mojom::JupiterPlatformFee::New(fee->amount, fee->fee_bps);
  } else if (!reply->platform_fee.is_none()) {
    return nullptr;
  }
  for (const jupiter_replies::JupiterRoutePlanEntry& step : reply->route_plan) {
    const jupiter_replies::JupiterRouteSwapInfo& info = step.swap_info;
    quote->route_plan.push_back(mojom::JupiterRouteStep::New(
        mojom::JupiterSwapInfo::New(info.amm_key, info.label, info.input_mint, info.output_mint,
                                    info.in_amount, info.out_amount, info.fee_amount,
                                    info.fee_mint),
        step.percent));
  }
  return quote;
}

std::optional<std::string> ParseJupiterTransaction(const base::Value& json) {
  std::optional<jupiter_replies::JupiterSwapTransactionResponse> reply =
      jupiter_replies::JupiterSwapTransactionResponse::FromValue(json);
  if (!reply) return std::nullopt;
  return reply->swap_transaction;
}

mojom::JupiterErrorPtr ParseJupiterError(const base::Value& json) {
  std::optional<jupiter_replies::JupiterErrorResponse> reply =
      jupiter_replies::JupiterErrorResponse::FromValue(json);
  if (!reply) return nullptr;
  return mojom::JupiterError::New(
      reply->status_code, reply->error, reply->message,
      reply->message.find("No routes found for the input and output mints") != std::string::npos);
}

}  // namespace talvex_wallet
