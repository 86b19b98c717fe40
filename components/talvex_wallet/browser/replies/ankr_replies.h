// Typed reader of the multichain balance service's "ankr_getAccountBalance"
// result, under the rules of reply_reader.h. Pure functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_ANKR_REPLIES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_ANKR_REPLIES_H_

#include <optional>
#include <string>
#include <vector>

#include "base/values.h"

namespace talvex_wallet::ankr_replies {

struct AnkrAsset {
  std::string blockchain;
  std::string token_name;
  std::string token_symbol;
  std::string token_decimals;  // a string: numbers are converted beforehand
  std::string token_type;
  std::optional<std::string> contract_address;
  std::string holder_address;
  std::string balance;
  std::string balance_raw_integer;
  std::string balance_usd;
  std::string token_price;
  std::string thumbnail;
  static bool Populate(const base::Value::Dict& dict, AnkrAsset& out);
};

struct AnkrBalances {
  std::string total_balance_usd;
  std::vector<AnkrAsset> assets;
  static bool Populate(const base::Value::Dict& dict, AnkrBalances& out);
  static std::optional<AnkrBalances> FromValue(const base::Value::Dict& dict);
};

}  // namespace talvex_wallet::ankr_replies

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_ANKR_REPLIES_H_
