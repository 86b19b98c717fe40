/*
 * Fills the token, currency and address lists from dictionaries that are already parsed. FromValue
 * starts with an empty record and returns it only if Populate accepts the whole tree, so callers
 * get a full list or nothing, never the entries that came before a bad one.
 */
#include "components/talvex_wallet/browser/replies/registry_lists.h"

#include "components/talvex_wallet/browser/replies/reply_reader.h"

namespace talvex_wallet::registry_lists {

using replies::Required;

// Every member is required: a flag that is false must still be written out, and a token without
// providers needs empty lists. An empty text passes, since only the kind is checked. Members are
// read in this order, and the first failure ends the read.
bool RampToken::Populate(const base::Value::Dict& dict, RampToken& out) {
  return Required(dict, "chain_id", out.chain_id) && Required(dict, "coin", out.coin) &&
         Required(dict, "coingecko_id", out.coingecko_id) &&
         Required(dict, "contract_address", out.contract_address) &&
         Required(dict, "decimals", out.decimals) &&
         Required(dict, "is_erc1155", out.is_erc1155) &&
         Required(dict, "is_erc20", out.is_erc20) && Required(dict, "is_erc721", out.is_erc721) &&
         Required(dict, "is_nft", out.is_nft) && Required(dict, "logo", out.logo) &&
         Required(dict, "name", out.name) && Required(dict, "symbol", out.symbol) &&
         Required(dict, "token_id", out.token_id) && Required(dict, "visible", out.visible) &&
         Required(dict, "on_ramp_providers", out.on_ramp_providers) &&
         Required(dict, "off_ramp_providers", out.off_ramp_providers);
}

bool RampTokenLists::Populate(const base::Value::Dict& dict, RampTokenLists& out) {
  return Required(dict, "tokens", out.tokens);
}

// Takes a dictionary, not a base::Value, so the caller has to establish the kind of the root
// first.
std::optional<RampTokenLists> RampTokenLists::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<RampTokenLists>(dict);
}

bool RampCurrency::Populate(const base::Value::Dict& dict, RampCurrency& out) {
  return Required(dict, "currency_code", out.currency_code) &&
         Required(dict, "currency_name", out.currency_name) &&
         Required(dict, "providers", out.providers);
}

bool RampCurrencyLists::Populate(const base::Value::Dict& dict, RampCurrencyLists& out) {
  return Required(dict, "currencies", out.currencies);
}

std::optional<RampCurrencyLists> RampCurrencyLists::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<RampCurrencyLists>(dict);
}

// Elements are read as plain texts; a null or a number among them refuses the list.
bool AddressList::Populate(const base::Value::Dict& dict, AddressList& out) {
  return Required(dict, "addresses", out.addresses);
}

std::optional<AddressList> AddressList::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<AddressList>(dict);
}

}  // namespace talvex_wallet::registry_lists
