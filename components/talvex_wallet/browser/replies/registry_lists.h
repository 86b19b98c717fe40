// Typed readers of three lists of the wallet data component, under the
// rules of reply_reader.h: "ramp-tokens.json", "on-ramp-currency-lists.json"
// and "ofac-sanctioned-digital-currency-addresses.json". These are parsed
// without number conversion, so integers must be JSON integers. Pure
// functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_REGISTRY_LISTS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_REGISTRY_LISTS_H_

#include <optional>
#include <string>
#include <vector>

#include "base/values.h"

namespace talvex_wallet::registry_lists {

// One element of the "tokens" list. The JSON keys equal the member names. The defaults are only
// starting values: in a record returned by FromValue each has been overwritten from the file, so a
// false flag means that the file says false.
struct RampToken {
  // A text, unlike coin and decimals: a JSON number here refuses the token.
  std::string chain_id;
  int coin = 0;
  std::string coingecko_id;
  std::string contract_address;
  // Must be a JSON integer: 6 reads, while 18.5 and "18" are refused.
  int decimals = 0;
  bool is_erc1155 = false;
  bool is_erc20 = false;
  bool is_erc721 = false;
  bool is_nft = false;
  std::string logo;
  std::string name;
  std::string symbol;
  std::string token_id;
  bool visible = false;
  // May be empty, but the key must be present.
  std::vector<std::string> on_ramp_providers;
  std::vector<std::string> off_ramp_providers;
  static bool Populate(const base::Value::Dict& dict, RampToken& out);
};

struct RampTokenLists {
  std::vector<RampToken> tokens;
  static bool Populate(const base::Value::Dict& dict, RampTokenLists& out);
  static std::optional<RampTokenLists> FromValue(const base::Value::Dict& dict);
};

// One element of the "currencies" list, with the same all-required rule as a token.
struct RampCurrency {
  std::string currency_code;
  std::string currency_name;
  std::vector<std::string> providers;
  static bool Populate(const base::Value::Dict& dict, RampCurrency& out);
};

struct RampCurrencyLists {
  std::vector<RampCurrency> currencies;
  static bool Populate(const base::Value::Dict& dict, RampCurrencyLists& out);
  static std::optional<RampCurrencyLists> FromValue(const base::Value::Dict& dict);
};

// Addresses keep the file's order, letter case and duplicates, so any normalizing before a
// comparison is up to the user of the list.
struct AddressList {
  std::vector<std::string> addresses;
  static bool Populate(const base::Value::Dict& dict, AddressList& out);
  static std::optional<AddressList> FromValue(const base::Value::Dict& dict);
};

}  // namespace talvex_wallet::registry_lists

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_REGISTRY_LISTS_H_
