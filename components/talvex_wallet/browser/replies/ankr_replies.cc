/*
 * Reads a multichain balance reply into typed structs. AnkrBalances::FromValue starts the read,
 * AnkrBalances::Populate takes the total and the asset list, and AnkrAsset::Populate reads the
 * elements. One asset that does not read makes the whole reply std::nullopt.
 */
#include "components/talvex_wallet/browser/replies/ankr_replies.h"

#include "components/talvex_wallet/browser/replies/reply_reader.h"

namespace talvex_wallet::ankr_replies {

using replies::Optional;
using replies::Required;

bool AnkrAsset::Populate(const base::Value::Dict& dict, AnkrAsset& out) {
  // contractAddress may be absent, but a null in its place is refused. The && chain stops at the
  // first failure, so members read before it stay set in out.
  return Required(dict, "blockchain", out.blockchain) &&
         Required(dict, "tokenName", out.token_name) &&
         Required(dict, "tokenSymbol", out.token_symbol) &&
         Required(dict, "tokenDecimals", out.token_decimals) &&
         Required(dict, "tokenType", out.token_type) &&
         Optional(dict, "contractAddress", out.contract_address) &&
         Required(dict, "holderAddress", out.holder_address) &&
         Required(dict, "balance", out.balance) &&
         Required(dict, "balanceRawInteger", out.balance_raw_integer) &&
         Required(dict, "balanceUsd", out.balance_usd) &&
         Required(dict, "tokenPrice", out.token_price) &&
         Required(dict, "thumbnail", out.thumbnail);
}

bool AnkrBalances::Populate(const base::Value::Dict& dict, AnkrBalances& out) {
  return Required(dict, "totalBalanceUsd", out.total_balance_usd) &&
         Required(dict, "assets", out.assets);
}

std::optional<AnkrBalances> AnkrBalances::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<AnkrBalances>(dict);
}

}  // namespace talvex_wallet::ankr_replies
