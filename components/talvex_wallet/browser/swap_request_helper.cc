/*
 * Builds the URLs, headers and JSON bodies for swaps through 0x, Jupiter and LiFi; nothing here
 * sends a request. A URL builder picks the base URL for the chain, resolves the endpoint path
 * against it and then appends query parameters one by one. Body builders copy a parsed quote or
 * step back into the provider's own JSON shape, turning text into numbers where the provider wants
 * numbers. The test base URL is the one piece of shared mutable state, and it overrides the proxy
 * for all three providers.
 */
#include "components/talvex_wallet/browser/swap_request_helper.h"

#include <cstdio>
#include <limits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/browser/wallet_service_headers.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/uint256.h"
#include "components/talvex_wallet/engine/json_converters.h"
#include "net/base/url_util.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Settings of the maker's accounts (the fee recipient and affiliate of 0x,
// the referral account of Jupiter).
constexpr char kZeroExFeeRecipient[] = "0xbd9420A98a7Bd6B89765e5715e169481602D9c3d";
constexpr char kZeroExAffiliateAddress[] = "0xbd9420A98a7Bd6B89765e5715e169481602D9c3d";
constexpr char kJupiterReferralAccount[] = "8SWHBjPbKRxWDPfkp6QDRwHxt7pyhGBSA6yZgXXsSPw5";
constexpr char kJupiterReferralProgram[] = "REFER4ZgmyYx9c6He5XfaTMiGfdLwRnkV4RPp9t9iF3";
constexpr char kLiFiNativeAsset[] = "0x0000000000000000000000000000000000000000";

// Chain id and proxy name suffix. SwapBaseUrlForChain puts "0x" in front of the name, so "0x89"
// uses the proxy called "0xpolygon". A row added here makes the chain supported and gives it a
// base URL in one step.
constexpr std::pair<std::string_view, std::string_view> kZeroExProxies[] = {
    {"0x1", "ethereum"}, {"0x5", "goerli"},   {"0x89", "polygon"},   {"0x38", "bsc"},
    {"0xa86a", "avalanche"}, {"0xfa", "fantom"}, {"0xa4ec", "celo"}, {"0xa", "optimism"},
    {"0xa4b1", "arbitrum"},  {"0x2105", "base"}};
// Compared exactly, so an id must be lower-case hex without leading zeros to match.
constexpr std::string_view kLiFiChains[] = {"0x1",  "0xa",   "0x38",   "0x44d", "0xa86a",
                                            "0x64", "0xa4b1", "0x89", "0x144", "0x2105",
                                            "0xfa", "0x4e454152", "0x65"};

// Empty means no override. The string is read and written without a lock.
std::string& BaseUrlForTesting() {
  static std::string url;
  return url;
}

// Fails on empty text and on trailing characters, so "0.5" gives 0.5 while "" and "0.5%" give
// nothing. Most callers then leave the parameter out; EncodeLiFiStep fails instead.
std::optional<double> ReadDouble(const std::string& text) {
  double value;
  if (!base::StringToDouble(text, &value)) return std::nullopt;
  return value;
}

// The paths passed in start with a slash, so they replace whatever path the base has. An empty
// base makes an invalid GURL, and resolving against that stays invalid, which is how an
// unsupported chain shows up in the URL builders.
GURL WithPath(const std::string& base, std::string_view path) {
  return GURL(base).Resolve(path);
}

}  // namespace

bool ZeroExSupportsChain(std::string_view chain_id) {
  for (const auto& [id, name] : kZeroExProxies) {
    if (id == chain_id) return true;
  }
  return false;
}

// These two chains get the firm quote endpoint even for an indicative price, along with an
// explicit intentOnFilling flag; see MakeZeroExQuoteUrl and MakeZeroExTransactionUrl.
bool IsIntentOnFillingChain(std::string_view chain_id) {
  return chain_id == "0x1" || chain_id == "0x89";
}

bool LiFiSupportsChain(std::string_view chain_id) {
  for (std::string_view id : kLiFiChains) {
    if (id == chain_id) return true;
  }
  return false;
}

std::string SwapBaseUrlForChain(std::string_view chain_id) {
  // Checked before the test override, so an unsupported chain gives an empty string in tests as
  // well.
  const bool known = ZeroExSupportsChain(chain_id) || chain_id == "0x65";
  if (!known) return std::string();
  if (!BaseUrlForTesting().empty()) return BaseUrlForTesting();
  if (chain_id == "0x65") return GetWalletProxyServiceBaseUrl("jupiter");
  for (const auto& [id, name] : kZeroExProxies) {
    if (id == chain_id) return GetWalletProxyServiceBaseUrl("0x" + std::string(name));
  }
  return std::string();
}

void SetSwapBaseUrlForTesting(const std::string& base_url) {
  BaseUrlForTesting() = base_url;
}

// Other hosts get an empty map, so the services key does not leave the proxies.
std::map<std::string, std::string> MakeSwapRequestHeaders(const GURL& url) {
  if (IsWalletProxyUrl(url)) return MakeZelkoServicesKeyHeaders();
  return {};
}

// The part of the query shared by price, quote and transaction requests. Empty amounts are left
// out, so the caller decides whether the sell or the buy side is fixed by filling just that one.
// from_account_id must be set, as it is dereferenced even when its address is empty.
GURL AppendZeroExQuoteQuery(const GURL& base,
                            const mojom::SwapQuoteParams& params,
                            const std::optional<std::string>& fee_param) {
  GURL url = base;
  if (!params.from_account_id->address.empty()) {
    url = net::AppendQueryParameter(url, "takerAddress", params.from_account_id->address);
  }
  if (!params.from_amount.empty()) url = net::AppendQueryParameter(url, "sellAmount", params.from_amount);
  if (!params.to_amount.empty()) url = net::AppendQueryParameter(url, "buyAmount", params.to_amount);
  // An empty token address stands for the chain's native coin, which is sent under a placeholder
  // address.
  url = net::AppendQueryParameter(url, "buyToken",
                                  params.to_token.empty() ? kZeroExNativeAsset : params.to_token);
  url = net::AppendQueryParameter(
      url, "sellToken", params.from_token.empty() ? kZeroExNativeAsset : params.from_token);
  // The string callers convert to a filled optional even when their fee is empty, so both tests
  // are needed. The recipient goes along only when there is a fee to receive.
  if (fee_param && !fee_param->empty()) {
    url = net::AppendQueryParameter(url, "buyTokenPercentageFee", *fee_param);
    url = net::AppendQueryParameter(url, "feeRecipient", kZeroExFeeRecipient);
  }
  // The setting is a percentage and the parameter a fraction: "0.5" is sent as 0.005000. Text that
  // is no number leaves the parameter out.
  if (std::optional<double> slippage = ReadDouble(params.slippage_percentage)) {
    url = net::AppendQueryParameter(url, "slippagePercentage",
                                    base::StringPrintf("%.6f", *slippage / 100));
  }
  if (ZeroExSupportsChain(params.from_chain_id)) {
    url = net::AppendQueryParameter(url, "affiliateAddress", kZeroExAffiliateAddress);
  }
  return url;
}

// Asks for an indicative price. On the chains of IsIntentOnFillingChain that means the quote
// endpoint with intentOnFilling=false; elsewhere it is the price endpoint.
GURL MakeZeroExQuoteUrl(const mojom::SwapQuoteParams& params, const std::string& fee_param) {
  const bool intent = IsIntentOnFillingChain(params.from_chain_id);
  GURL url = AppendZeroExQuoteQuery(
      WithPath(SwapBaseUrlForChain(params.from_chain_id),
               intent ? "/swap/v1/quote" : "/swap/v1/price"),
      params, fee_param);
  url = net::AppendQueryParameter(url, "skipValidation", "true");
  if (intent) url = net::AppendQueryParameter(url, "intentOnFilling", "false");
  return url;
}

// The request whose reply carries the transaction to sign, so it uses the quote endpoint on every
// chain. On the chains that take the flag, intentOnFilling is now true, and unlike the price
// request it does not ask to skip validation.
GURL MakeZeroExTransactionUrl(const mojom::SwapQuoteParams& params,
                              const std::string& fee_param) {
  GURL url = AppendZeroExQuoteQuery(
      WithPath(SwapBaseUrlForChain(params.from_chain_id), "/swap/v1/quote"), params, fee_param);
  if (IsIntentOnFillingChain(params.from_chain_id)) {
    url = net::AppendQueryParameter(url, "intentOnFilling", "true");
  }
  return url;
}

GURL MakeJupiterQuoteUrl(const mojom::SwapQuoteParams& params, const std::string& fee_param) {
  GURL url = WithPath(SwapBaseUrlForChain("0x65"), "/v6/quote");
  // Jupiter names assets by mint, so an empty token, meaning native SOL, becomes the wrapped SOL
  // mint on either side.
  url = net::AppendQueryParameter(url, "inputMint",
                                  params.from_token.empty() ? kWrappedSolMint : params.from_token);
  url = net::AppendQueryParameter(url, "outputMint",
                                  params.to_token.empty() ? kWrappedSolMint : params.to_token);
  if (!params.from_amount.empty()) url = net::AppendQueryParameter(url, "amount", params.from_amount);
  url = net::AppendQueryParameter(url, "swapMode", "ExactIn");
  // A page's number is range-checked before it becomes an integer.
  if (std::optional<double> slippage = ReadDouble(params.slippage_percentage)) {
    // Percent to basis points: "0.5" gives 50. A value outside 0 to 10000 drops the parameter but
    // not the request, and the check must come before the cast, since converting a double that
    // does not fit an int32_t is undefined. Fractions of a basis point are cut off.
    const double bps = *slippage * 100;
    if (bps >= 0 && bps <= 10000) {
      url = net::AppendQueryParameter(url, "slippageBps",
                                      base::NumberToString(static_cast<int32_t>(bps)));
    }
  }
  if (!fee_param.empty()) url = net::AppendQueryParameter(url, "platformFeeBps", fee_param);
  return url;
}

GURL MakeJupiterSwapUrl(std::string_view chain_id) {
  return WithPath(SwapBaseUrlForChain(chain_id), "/v6/swap");
}

// Echoes the quote from ParseJupiterQuote back to Jupiter with the user's key. The JSON is first
// written with its numbers as text, then the members listed in paths are rewritten as numbers in
// that text. params.quote must be set, and so must swap_info in each route step.
std::optional<std::string> EncodeJupiterSwapBody(const mojom::JupiterTransactionParams& params) {
  const mojom::JupiterQuote& quote = *params.quote;
  std::optional<std::vector<uint8_t>> referral = DecodeBase58(kJupiterReferralAccount, 32);
  std::optional<std::vector<uint8_t>> output_mint = DecodeBase58(quote.output_mint, 32);
  // A Solana public key is 32 bytes, so anything shorter is refused before it is used as a seed.
  if (!referral || referral->size() != 32 || !output_mint || output_mint->size() != 32) {
    return std::nullopt;
  }
  // The fee account is a program-derived address of the referral program, from this seed word, the
  // referral account and the output mint. It therefore differs for each output token and has to be
  // worked out anew for each swap.
  const std::string seed = "referral_ata";
  std::optional<std::string> fee_account = FindProgramDerivedAddress(
      {std::vector<uint8_t>(seed.begin(), seed.end()), *referral, *output_mint},
      kJupiterReferralProgram);
  if (!fee_account) return std::nullopt;

  base::Value::Dict echo;
  echo.Set("inputMint", quote.input_mint);
  echo.Set("inAmount", quote.in_amount);
  echo.Set("outputMint", quote.output_mint);
  echo.Set("outAmount", quote.out_amount);
  echo.Set("otherAmountThreshold", quote.other_amount_threshold);
  echo.Set("swapMode", quote.swap_mode);
  echo.Set("slippageBps", quote.slippage_bps);
  echo.Set("priceImpactPct", quote.price_impact_pct);
  if (quote.platform_fee) {
    echo.Set("platformFee", base::Value::Dict()
                                .Set("amount", quote.platform_fee->amount)
                                .Set("feeBps", quote.platform_fee->fee_bps));
  } else {
    // An explicit null rather than a missing member, which is also the form ParseJupiterQuote
    // reads as "no fee".
    echo.Set("platformFee", base::Value());
  }
  base::Value::List route_plan;
  for (const mojom::JupiterRouteStepPtr& step : quote.route_plan) {
    const mojom::JupiterSwapInfo& info = *step->swap_info;
    route_plan.Append(base::Value::Dict()
                          .Set("percent", step->percent)
                          .Set("swapInfo", base::Value::Dict()
                                               .Set("ammKey", info.amm_key)
                                               .Set("label", info.label)
                                               .Set("inputMint", info.input_mint)
                                               .Set("outputMint", info.output_mint)
                                               .Set("inAmount", info.in_amount)
                                               .Set("outAmount", info.out_amount)
                                               .Set("feeAmount", info.fee_amount)
                                               .Set("feeMint", info.fee_mint)));
  }
  echo.Set("routePlan", std::move(route_plan));
  base::Value::Dict body;
  // The fee account is named only when the quote itself includes a platform fee, though a failed
  // derivation has already refused the body either way.
  if (quote.platform_fee) body.Set("feeAccount", *fee_account);
  body.Set("userPublicKey", params.user_public_key);
  body.Set("dynamicComputeUnitLimit", true);
  body.Set("prioritizationFeeLamports", "auto");
  body.Set("quoteResponse", std::move(echo));
  std::optional<std::string> text = base::WriteJson(body);
  if (!text) return std::nullopt;
  // The service wants these as JSON numbers; a value that is no unsigned
  // decimal fails the body rather than sending an empty one.
  std::vector<std::string> paths = {"/quoteResponse/slippageBps"};
  // Listed only if the fee object was written; otherwise the path would lead nowhere and kFail
  // would refuse the body. The route paths are indexed the same way: two steps add
  // routePlan/0/percent and routePlan/1/percent.
  if (quote.platform_fee) paths.push_back("/quoteResponse/platformFee/feeBps");
  for (size_t i = 0; i < quote.route_plan.size(); ++i) {
    paths.push_back(base::StringPrintf("/quoteResponse/routePlan/%zu/percent", i));
  }
  for (const std::string& path : paths) {
    // Each pass takes the text left by the one before, so all conversions end up in the same body.
    text = ConvertStringToUint64(path, *text, MissingValue::kFail);
    if (!text || text->empty()) return std::nullopt;
  }
  return text;
}

// "0x89" becomes "137" and "0x65" becomes "SOL". An id that is not readable hex or needs more than
// 64 bits gives nothing, which makes the body or token being encoded fail.
std::optional<std::string> ToLiFiChainId(std::string_view chain_id) {
  if (chain_id == "0x65") return "SOL";
  std::optional<Uint256> value = HexValueToUint256(chain_id);
  if (!value || *value > Uint256(std::numeric_limits<uint64_t>::max())) return std::nullopt;
  // Fits in 64 bits: read its hex digits back into a machine number.
  uint64_t number = 0;
  // Skips the "0x" and reads the digits from the left; for "0x89" the number goes 8, then 8 * 16 +
  // 9 = 137. The letter branch counts from 'a', so it needs lower-case digits.
  for (char c : Uint256ValueToHex(*value).substr(2)) {
    number = number * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return base::NumberToString(number);
}

// The way back, used when parsing replies: "137" becomes "0x89". Signs, spaces and hex letters are
// refused, and so is a number beyond 256 bits.
std::optional<std::string> FromLiFiChainId(std::string_view lifi_chain_id) {
  if (lifi_chain_id == "SOL" || lifi_chain_id == "1151111081099710") return "0x65";
  if (lifi_chain_id.empty()) return std::nullopt;
  Uint256 value;
  static const Uint256 kLimit =
      *HexValueToUint256("0x1999999999999999999999999999999999999999999999999999999999999999");
  for (char c : lifi_chain_id) {
    if (c < '0' || c > '9') return std::nullopt;
    const unsigned digit = c - '0';
    // Tested before multiplying, so the product cannot wrap round into another chain's id. kLimit
    // is the largest value that can still be multiplied by ten; exactly at the limit only a digit
    // up to 5 fits, because the largest 256-bit number ends in 5.
    if (value > kLimit || (value == kLimit && digit > 5)) return std::nullopt;
    value = value * Uint256(10) + Uint256(digit);
  }
  return Uint256ValueToHex(value);
}

// LiFi has one proxy for all chains, so no chain id is needed; the chains travel in the body.
GURL MakeLiFiRoutesUrl() {
  const std::string base =
      BaseUrlForTesting().empty() ? GetWalletProxyServiceBaseUrl("lifi") : BaseUrlForTesting();
  return WithPath(base, "/v1/advanced/routes");
}

GURL MakeLiFiStepTransactionUrl() {
  const std::string base =
      BaseUrlForTesting().empty() ? GetWalletProxyServiceBaseUrl("lifi") : BaseUrlForTesting();
  return WithPath(base, "/v1/advanced/stepTransaction");
}

// Asks for routes between two chains, which may be the same. Both account ids must be set. Either
// chain id failing to convert refuses the whole body, while an unreadable fee or slippage only
// leaves out that option.
std::optional<std::string> EncodeLiFiRoutesBody(const mojom::SwapQuoteParams& params,
                                                const std::string& fee_param) {
  std::optional<std::string> from_chain = ToLiFiChainId(params.from_chain_id);
  std::optional<std::string> to_chain = ToLiFiChainId(params.to_chain_id);
  if (!from_chain || !to_chain) return std::nullopt;
  auto token_address = [](const std::string& token, const std::string& chain_id) {
    if (!token.empty()) return token;
    return std::string(chain_id == "0x65" ? kWrappedSolMint : kLiFiNativeAsset);
  };
  base::Value::Dict options;
  options.Set("insurance", true);
  options.Set("integrator", "zelko");
  options.Set("allowSwitchChain", false);
  // The fee is passed on unscaled, unlike the slippage below, which is a percentage and is divided
  // by 100: "3" is sent as 0.03.
  if (std::optional<double> fee = fee_param.empty() ? std::nullopt : ReadDouble(fee_param)) {
    options.Set("fee", *fee);
  }
  if (std::optional<double> slippage = ReadDouble(params.slippage_percentage)) {
    options.Set("slippage", *slippage / 100);
  }
  base::Value::Dict body;
  body.Set("fromChainId", *from_chain);
  body.Set("fromAmount", params.from_amount);
  body.Set("fromTokenAddress", token_address(params.from_token, params.from_chain_id));
  body.Set("fromAddress", params.from_account_id->address);
  body.Set("toChainId", *to_chain);
  body.Set("toTokenAddress", token_address(params.to_token, params.to_chain_id));
  body.Set("toAddress", params.to_account_id->address);
  body.Set("allowDestinationCall", true);
  body.Set("options", std::move(options));
  return base::WriteJson(body);
}

// The USD price is sent as a fixed "0", since the token record supplies none here. Only a chain id
// that ToLiFiChainId refuses makes this fail.
std::optional<base::Value::Dict> EncodeLiFiToken(const mojom::BlockchainToken& token) {
  std::optional<std::string> chain_id = ToLiFiChainId(token.chain_id);
  if (!chain_id) return std::nullopt;
  base::Value::Dict dict;
  dict.Set("address", token.contract_address.empty() ? kLiFiNativeAsset : token.contract_address);
  dict.Set("decimals", token.decimals);
  dict.Set("symbol", token.symbol);
  dict.Set("chainId", *chain_id);
  dict.Set("name", token.name);
  dict.Set("priceUSD", "0");
  return dict;
}

// Writes a step from ParseLiFiStep back as LiFi's JSON and calls itself for included steps. A
// failure at any depth fails the outermost step, so no partly encoded step is sent. The action,
// estimate, tool details and tokens must be set.
std::optional<base::Value::Dict> EncodeLiFiStep(const mojom::LiFiStep& step) {
  // Indexed by the enum's number, so the words must stay in the order of the LiFiStepType values
  // and agree with the word table in ParseLiFiStep. The range check below keeps an unknown value
  // from reading past the end.
  static constexpr const char* kTypes[] = {"swap", "cross", "lifi", "protocol"};
  const int type = static_cast<int>(step.type);
  if (type < 0 || type > 3) return std::nullopt;
  const mojom::LiFiAction& action = *step.action;
  std::optional<std::string> from_chain = ToLiFiChainId(action.from_token->chain_id);
  std::optional<std::string> to_chain = ToLiFiChainId(action.to_token->chain_id);
  std::optional<base::Value::Dict> from_token = EncodeLiFiToken(*action.from_token);
  std::optional<base::Value::Dict> to_token = EncodeLiFiToken(*action.to_token);
  // Already a fraction as LiFi gave it, so it is not divided by 100 as in EncodeLiFiRoutesBody.
  // Here unreadable text fails the step.
  std::optional<double> slippage = ReadDouble(action.slippage);
  if (!from_chain || !to_chain || !from_token || !to_token || !slippage) return std::nullopt;
  base::Value::Dict action_dict;
  action_dict.Set("fromChainId", *from_chain);
  action_dict.Set("fromAmount", action.from_amount);
  action_dict.Set("fromToken", std::move(*from_token));
  if (action.from_address) action_dict.Set("fromAddress", *action.from_address);
  action_dict.Set("toChainId", *to_chain);
  action_dict.Set("toToken", std::move(*to_token));
  if (action.to_address) action_dict.Set("toAddress", *action.to_address);
  action_dict.Set("slippage", *slippage);
  if (action.destination_call_data) {
    action_dict.Set("destinationCallData", *action.destination_call_data);
  }
  const mojom::LiFiStepEstimate& estimate = *step.estimate;
  std::optional<double> duration = ReadDouble(estimate.execution_duration);
  if (!duration) return std::nullopt;
  base::Value::Dict estimate_dict;
  estimate_dict.Set("tool", estimate.tool);
  estimate_dict.Set("fromAmount", estimate.from_amount);
  estimate_dict.Set("toAmount", estimate.to_amount);
  estimate_dict.Set("toAmountMin", estimate.to_amount_min);
  estimate_dict.Set("approvalAddress", estimate.approval_address);
  estimate_dict.Set("executionDuration", *duration);
  // An absent list leaves the member out, while an empty one is written as an empty list, so the
  // step goes back in the form it came.
  if (estimate.fee_costs) {
    base::Value::List fees;
    for (const mojom::LiFiFeeCostPtr& cost : *estimate.fee_costs) {
      std::optional<base::Value::Dict> token = EncodeLiFiToken(*cost->token);
      if (!token) return std::nullopt;
      fees.Append(base::Value::Dict()
                      .Set("name", cost->name)
                      .Set("description", cost->description)
                      .Set("amount", cost->amount)
                      .Set("percentage", cost->percentage)
                      .Set("included", cost->included)
                      .Set("amountUSD", "0")
                      .Set("token", std::move(*token)));
    }
    estimate_dict.Set("feeCosts", std::move(fees));
  }
  base::Value::List gas;
  for (const mojom::LiFiGasCostPtr& cost : estimate.gas_costs) {
    std::optional<base::Value::Dict> token = EncodeLiFiToken(*cost->token);
    if (!token) return std::nullopt;
    gas.Append(base::Value::Dict()
                   .Set("type", cost->type)
                   .Set("estimate", cost->estimate)
                   .Set("limit", cost->limit)
                   .Set("amount", cost->amount)
                   .Set("price", "0")
                   .Set("amountUSD", "0")
                   .Set("token", std::move(*token)));
  }
  estimate_dict.Set("gasCosts", std::move(gas));
  base::Value::Dict dict;
  dict.Set("id", step.id);
  dict.Set("type", kTypes[type]);
  dict.Set("tool", step.tool);
  dict.Set("action", std::move(action_dict));
  dict.Set("estimate", std::move(estimate_dict));
  if (step.integrator) dict.Set("integrator", *step.integrator);
  dict.Set("toolDetails", base::Value::Dict()
                              .Set("key", step.tool_details->key)
                              .Set("name", step.tool_details->name)
                              .Set("logoURI", step.tool_details->logo));
  if (step.included_steps) {
    base::Value::List included;
    for (const mojom::LiFiStepPtr& inner : *step.included_steps) {
      std::optional<base::Value::Dict> encoded = EncodeLiFiStep(*inner);
      if (!encoded) return std::nullopt;
      included.Append(std::move(*encoded));
    }
    dict.Set("includedSteps", std::move(included));
  }
  return dict;
}

// Turns the encoded step into the text of the request body; a step that cannot be encoded yields
// nothing rather than an empty body.
std::optional<std::string> EncodeLiFiStepBody(const mojom::LiFiStep& step) {
  std::optional<base::Value::Dict> dict = EncodeLiFiStep(step);
  if (!dict) return std::nullopt;
  std::optional<std::string> text = base::WriteJson(*dict);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

}  // namespace talvex_wallet
