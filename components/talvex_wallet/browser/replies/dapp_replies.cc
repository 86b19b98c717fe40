/*
 * Reads the application lists from the top down: DappListsByChain holds one DappList per chain, a
 * list holds Dapp entries, and an entry holds DappMetrics. A failure at any depth travels up
 * through the && chains, so one bad entry in one chain makes FromValue return std::nullopt for all
 * eight.
 */
#include "components/talvex_wallet/browser/replies/dapp_replies.h"

#include "components/talvex_wallet/browser/replies/reply_reader.h"

namespace talvex_wallet::dapp_replies {

using replies::Required;

bool DappMetrics::Populate(const base::Value::Dict& dict, DappMetrics& out) {
  // The metrics are kept as raw values, so null and text both read, but the keys must be present.
  // Checking the type is left to the caller.
  return Required(dict, "transactions", out.transactions) && Required(dict, "uaw", out.uaw) &&
         Required(dict, "volume", out.volume) && Required(dict, "balance", out.balance);
}

bool Dapp::Populate(const base::Value::Dict& dict, Dapp& out) {
  return Required(dict, "dappId", out.dapp_id) && Required(dict, "name", out.name) &&
         Required(dict, "description", out.description) && Required(dict, "logo", out.logo) &&
         Required(dict, "link", out.link) && Required(dict, "website", out.website) &&
         Required(dict, "chains", out.chains) && Required(dict, "categories", out.categories) &&
         Required(dict, "metrics", out.metrics);
}

bool DappList::Populate(const base::Value::Dict& dict, DappList& out) {
  // success is read but not acted on: a list that says false still reads, and the caller has to
  // look at the flag.
  return Required(dict, "success", out.success) && Required(dict, "chain", out.chain) &&
         Required(dict, "range", out.range) && Required(dict, "top", out.top) &&
         Required(dict, "results", out.results);
}

bool DappListsByChain::Populate(const base::Value::Dict& dict, DappListsByChain& out) {
  // A chain without applications still needs its object, with an empty results list.
  return Required(dict, "ethereum", out.ethereum) && Required(dict, "solana", out.solana) &&
         Required(dict, "polygon", out.polygon) &&
         Required(dict, "binance_smart_chain", out.binance_smart_chain) &&
         Required(dict, "optimism", out.optimism) && Required(dict, "aurora", out.aurora) &&
         Required(dict, "avalanche", out.avalanche) && Required(dict, "fantom", out.fantom);
}

std::optional<DappListsByChain> DappListsByChain::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<DappListsByChain>(dict);
}

}  // namespace talvex_wallet::dapp_replies
