/*
 * Turns the JSON replies of 0x, Jupiter and LiFi into the wallet's mojom records.
 * ConvertSwapResponseNumbers is meant to run on the raw body first, because the parsers treat
 * numbers such as codes and decimals as text. Each parser then reads the JSON into a typed reply
 * and copies it field by field, returning null or nothing when a needed part is missing or
 * unreadable. The Jupiter and LiFi results are later fed to the encoders in swap_request_helper,
 * so what is kept or dropped here also shapes the next request.
 */
#include "components/talvex_wallet/browser/swap_response_parser.h"

#include <utility>

#include "base/strings/string_number_conversions.h"
#include "components/talvex_wallet/browser/replies/jupiter_replies.h"
#include "components/talvex_wallet/browser/replies/lifi_replies.h"
#include "components/talvex_wallet/browser/swap_request_helper.h"
#include "components/talvex_wallet/browser/replies/zeroex_replies.h"
#include "components/talvex_wallet/engine/json_converters.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

// Numbers become strings so that amounts too large for a double keep all their digits. An empty
// result counts as a failure, like a missing one.
std::optional<std::string> ConvertSwapResponseNumbers(const std::string& body) {
  std::optional<std::string> converted = ConvertAllNumbersToString(body, "");
  if (!converted || converted->empty()) return std::nullopt;
  return converted;
}

// Serves both the price and the transaction request. With expect_transaction set, a reply lacking
// the guaranteed price, the target or the call data is refused; otherwise those three stay unset
// even if the reply has them, so a price cannot pass for something to sign.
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
  // A fee that is null or lacks its members leaves zero_ex_fee unset and the quote still stands.
  // The fees object itself is always present.
  if (reply->fees.zero_ex_fee.is_dict()) {
    if (std::optional<zeroex_replies::ZeroExFee> fee =
            zeroex_replies::ZeroExFee::FromValue(reply->fees.zero_ex_fee.GetDict())) {
      quote->fees->zero_ex_fee =
          mojom::ZeroExFee::New(fee->fee_type, fee->fee_token, fee->fee_amount, fee->billing_type);
    }
  }
  return quote;
}

// The liquidity flag needs both the general code "100" and at least one validation error with the
// liquidity reason. With code "100" and two errors of which only the second matches, it is true;
// with another code it stays false whatever the reasons say.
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
      // Accumulates with |=, so a later error with another reason does not clear a match.
      insufficient_liquidity |= item.reason == "INSUFFICIENT_ASSET_LIQUIDITY";
    }
  }
  error->is_insufficient_liquidity = error->code == "100" && insufficient_liquidity;
  return error;
}

// The result is echoed to Jupiter by EncodeJupiterSwapBody, so a platform fee is never quietly
// dropped: null means no fee, and anything else that is not a readable fee object fails the quote.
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

// Returns the transaction text as received, without decoding it.
std::optional<std::string> ParseJupiterTransaction(const base::Value& json) {
  std::optional<jupiter_replies::JupiterSwapTransactionResponse> reply =
      jupiter_replies::JupiterSwapTransactionResponse::FromValue(json);
  if (!reply) return std::nullopt;
  return reply->swap_transaction;
}

// The missing-route flag comes from searching the message for this sentence, so it depends on the
// service's exact wording and case.
mojom::JupiterErrorPtr ParseJupiterError(const base::Value& json) {
  std::optional<jupiter_replies::JupiterErrorResponse> reply =
      jupiter_replies::JupiterErrorResponse::FromValue(json);
  if (!reply) return nullptr;
  return mojom::JupiterError::New(
      reply->status_code, reply->error, reply->message,
      reply->message.find("No routes found for the input and output mints") != std::string::npos);
}

namespace {

// Shared by routes, steps and costs, so a token refused here fails the whole reply. A chain id or
// decimals that cannot be read is refused rather than defaulted, since a wrong decimals count
// would misstate every amount in that token.
mojom::BlockchainTokenPtr ParseLiFiToken(const lifi_replies::LiFiTokenRecord& in) {
  std::optional<std::string> chain_id = FromLiFiChainId(in.chain_id);
  int decimals = 0;
  if (!chain_id || !base::StringToInt(in.decimals, &decimals)) return nullptr;
  auto token = mojom::BlockchainToken::New();
  // The wallet marks a native coin by an empty contract address, so LiFi's zero address and the
  // wrapped SOL mint are both mapped to it. The comparison is exact.
  token->contract_address = in.address == "0x0000000000000000000000000000000000000000" ||
                                    in.address == kWrappedSolMint
                                ? std::string()
                                : in.address;
  token->name = in.name;
  token->logo = in.logo_uri.value_or("");
  token->symbol = in.symbol;
  token->decimals = decimals;
  token->chain_id = *chain_id;
  // The chain id is already in the wallet's hex form here, so both "SOL" and its number name
  // arrive as "0x65".
  token->coin = *chain_id == "0x65" ? mojom::CoinType::kSol : mojom::CoinType::kEth;
  token->visible = true;
  return token;
}

// Mirrors EncodeLiFiStep and likewise calls itself for included steps. An unknown type word, an
// unreadable token or a bad inner step gives null, which ParseLiFiQuote passes up.
mojom::LiFiStepPtr ParseLiFiStep(const lifi_replies::LiFiStepRecord& in) {
  static constexpr std::pair<std::string_view, mojom::LiFiStepType> kTypes[] = {
      {"swap", mojom::LiFiStepType::kSwap},
      {"cross", mojom::LiFiStepType::kCross},
      {"lifi", mojom::LiFiStepType::kLiFi},
      {"protocol", mojom::LiFiStepType::kProtocol}};
  std::optional<mojom::LiFiStepType> type;
  for (const auto& [word, value] : kTypes) {
    if (in.type == word) type = value;
  }
  if (!type) return nullptr;
  auto step = mojom::LiFiStep::New();
  step->id = in.id;
  step->type = *type;
  step->tool = in.tool;
  step->tool_details =
      mojom::LiFiToolDetails::New(in.tool_details.key, in.tool_details.name,
                                  in.tool_details.logo_uri);
  mojom::BlockchainTokenPtr from = ParseLiFiToken(in.action.from_token);
  mojom::BlockchainTokenPtr to = ParseLiFiToken(in.action.to_token);
  // Both tokens are checked before they are moved into the action, so the encoder can dereference
  // them without a test.
  if (!from || !to) return nullptr;
  step->action = mojom::LiFiAction::New(std::move(from), in.action.from_amount, std::move(to),
                                        in.action.slippage, in.action.from_address,
                                        in.action.to_address, in.action.destination_call_data);
  auto estimate = mojom::LiFiStepEstimate::New();
  estimate->tool = in.estimate.tool;
  estimate->from_amount = in.estimate.from_amount;
  estimate->to_amount = in.estimate.to_amount;
  estimate->to_amount_min = in.estimate.to_amount_min;
  estimate->approval_address = in.estimate.approval_address;
  estimate->execution_duration = in.estimate.execution_duration;
  if (in.estimate.fee_costs) {
    // The list is created even if no cost follows, which keeps "present but empty" apart from
    // "absent" for the encoder. The included steps below follow the same rule.
    estimate->fee_costs.emplace();
    for (const lifi_replies::LiFiFeeCostRecord& cost : *in.estimate.fee_costs) {
      mojom::BlockchainTokenPtr token = ParseLiFiToken(cost.token);
      if (!token) return nullptr;
      estimate->fee_costs->push_back(mojom::LiFiFeeCost::New(
          cost.name, cost.description, cost.percentage, std::move(token), cost.amount,
          cost.included));
    }
  }
  for (const lifi_replies::LiFiGasCostRecord& cost : in.estimate.gas_costs) {
    mojom::BlockchainTokenPtr token = ParseLiFiToken(cost.token);
    if (!token) return nullptr;
    estimate->gas_costs.push_back(mojom::LiFiGasCost::New(cost.type, cost.estimate, cost.limit,
                                                          cost.amount, std::move(token)));
  }
  step->estimate = std::move(estimate);
  step->integrator = in.integrator;
  if (in.included_steps) {
    step->included_steps.emplace();
    for (const lifi_replies::LiFiStepRecord& inner : *in.included_steps) {
      mojom::LiFiStepPtr parsed = ParseLiFiStep(inner);
      if (!parsed) return nullptr;
      step->included_steps->push_back(std::move(parsed));
    }
  }
  return step;
}

}  // namespace

// One unreadable route fails the whole quote instead of being skipped. A reply with no routes is
// still a valid quote with an empty list.
mojom::LiFiQuotePtr ParseLiFiQuote(const base::Value& json) {
  std::optional<lifi_replies::LiFiQuoteResponse> reply =
      lifi_replies::LiFiQuoteResponse::FromValue(json);
  if (!reply) return nullptr;
  auto quote = mojom::LiFiQuote::New();
  for (const lifi_replies::LiFiRouteRecord& in : reply->routes) {
    auto route = mojom::LiFiRoute::New();
    route->id = in.id;
    route->from_token = ParseLiFiToken(in.from_token);
    route->to_token = ParseLiFiToken(in.to_token);
    if (!route->from_token || !route->to_token) return nullptr;
    route->from_amount = in.from_amount;
    route->from_address = in.from_address;
    route->to_amount = in.to_amount;
    route->to_amount_min = in.to_amount_min;
    route->to_address = in.to_address;
    for (const lifi_replies::LiFiStepRecord& step : in.steps) {
      mojom::LiFiStepPtr parsed = ParseLiFiStep(step);
      if (!parsed) return nullptr;
      route->steps.push_back(std::move(parsed));
    }
    route->insurance = mojom::LiFiInsurance::New(in.insurance.state, in.insurance.fee_amount_usd);
    route->tags = in.tags;
    quote->routes.push_back(std::move(route));
  }
  return quote;
}

// The reply does not name its kind, so the set of filled members decides it. Data alone means a
// Solana transaction; data with sender, target, value, gas price, gas limit and chain id means an
// EVM one. Any mixture is refused, so a damaged EVM request cannot be taken for a Solana one.
mojom::LiFiTransactionUnionPtr ParseLiFiTransaction(const base::Value& json) {
  std::optional<lifi_replies::LiFiTransactionResponse> reply =
      lifi_replies::LiFiTransactionResponse::FromValue(json);
  if (!reply) return nullptr;
  const lifi_replies::LiFiTransactionRequest& request = reply->transaction_request;
  if (request.data.empty()) return nullptr;
  if (!request.from) {
    if (request.to || request.value || request.gas_price || request.gas_limit ||
        request.chain_id) {
      return nullptr;
    }
    return mojom::LiFiTransactionUnion::NewSolanaTransaction(request.data);
  }
  // Present but empty counts as missing. The chain id is tested only for presence, because
  // FromLiFiChainId refuses an empty one itself.
  auto filled = [](const std::optional<std::string>& text) { return text && !text->empty(); };
  if (!filled(request.from) || !filled(request.to) || !filled(request.value) ||
      !filled(request.gas_price) || !filled(request.gas_limit) || !request.chain_id) {
    return nullptr;
  }
  // Decimal to the wallet's hex form, so "137" is stored as "0x89".
  std::optional<std::string> chain_id = FromLiFiChainId(*request.chain_id);
  if (!chain_id) return nullptr;
  return mojom::LiFiTransactionUnion::NewEvmTransaction(mojom::LiFiEvmTransaction::New(
      request.data, *request.from, *request.to, *chain_id, *request.value, *request.gas_price,
      *request.gas_limit));
}

// No code at all gives kNone, a code outside the known range gives kDefaultError, and 1000 to 1011
// map to the enum value with the same number.
mojom::LiFiErrorPtr ParseLiFiError(const base::Value& json) {
  std::optional<lifi_replies::LiFiErrorResponse> reply =
      lifi_replies::LiFiErrorResponse::FromValue(json);
  if (!reply) return nullptr;
  mojom::LiFiErrorCode code = mojom::LiFiErrorCode::kNone;
  if (reply->code) {
    code = mojom::LiFiErrorCode::kDefaultError;
    int number = 0;
    // Writing the number back and comparing accepts only its plain form: "1005" passes, while
    // "01005" parses to the same number but stays a default error. The range check keeps the cast
    // to values the enum is expected to hold, so a new code needs both the enum and this bound
    // extended.
    if (base::StringToInt(*reply->code, &number) && number >= 1000 && number <= 1011 &&
        base::NumberToString(number) == *reply->code) {
      code = static_cast<mojom::LiFiErrorCode>(number);
    }
  }
  return mojom::LiFiError::New(reply->message, code);
}

}  // namespace talvex_wallet
