// Typed readers of the 0x swap API's replies (price and quote, its fee
// block, errors), under the rules of reply_reader.h. The swap service turns
// every JSON number into a string first, so amounts, gas, rates and error
// codes are texts here. Pure functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_ZEROEX_REPLIES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_ZEROEX_REPLIES_H_

#include <optional>
#include <string>
#include <vector>

#include "base/values.h"

namespace talvex_wallet::zeroex_replies {

// One liquidity source of a quote.
struct ZeroExSource {
  std::string name;
  std::string proportion;

  static bool Populate(const base::Value::Dict& dict, ZeroExSource& out);
};

struct ZeroExFees {
  // A dictionary read with ZeroExFee::FromValue, or null: no fee.
  base::Value zero_ex_fee;  // "zeroExFee"

  static bool Populate(const base::Value::Dict& dict, ZeroExFees& out);
};

struct ZeroExFee {
  std::string fee_type;      // "feeType"
  std::string fee_token;     // "feeToken"
  std::string fee_amount;    // "feeAmount"
  std::string billing_type;  // "billingType"

  static bool Populate(const base::Value::Dict& dict, ZeroExFee& out);
  static std::optional<ZeroExFee> FromValue(const base::Value::Dict& dict);
};

// The price reply and the quote reply share one form; only a quote has
// the three members a transaction needs.
struct ZeroExQuoteResponse {
  std::string price;
  std::optional<std::string> guaranteed_price;  // "guaranteedPrice"
  std::optional<std::string> to;
  std::optional<std::string> data;
  std::string value;
  std::string gas;
  std::string estimated_gas;          // "estimatedGas"
  std::string gas_price;              // "gasPrice"
  std::string protocol_fee;           // "protocolFee"
  std::string minimum_protocol_fee;   // "minimumProtocolFee"
  std::string buy_token_address;      // "buyTokenAddress"
  std::string sell_token_address;     // "sellTokenAddress"
  std::string buy_amount;             // "buyAmount"
  std::string sell_amount;            // "sellAmount"
  std::string allowance_target;       // "allowanceTarget"
  std::string sell_token_to_eth_rate; // "sellTokenToEthRate"
  std::string buy_token_to_eth_rate;  // "buyTokenToEthRate"
  std::string estimated_price_impact; // "estimatedPriceImpact"
  std::vector<ZeroExSource> sources;
  ZeroExFees fees;

  static bool Populate(const base::Value::Dict& dict, ZeroExQuoteResponse& out);
  static std::optional<ZeroExQuoteResponse> FromValue(const base::Value& value);
};

struct ZeroExValidationError {
  std::string field;
  std::string code;
  std::string reason;

  static bool Populate(const base::Value::Dict& dict, ZeroExValidationError& out);
};

struct ZeroExErrorResponse {
  std::string code;
  std::string reason;
  std::optional<std::vector<ZeroExValidationError>> validation_errors;  // "validationErrors"

  static bool Populate(const base::Value::Dict& dict, ZeroExErrorResponse& out);
  static std::optional<ZeroExErrorResponse> FromValue(const base::Value& value);
};

}  // namespace talvex_wallet::zeroex_replies

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_ZEROEX_REPLIES_H_
