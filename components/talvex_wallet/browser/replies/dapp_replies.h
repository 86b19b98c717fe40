// Typed reader of the wallet data component's "dapp-lists.json": the most
// used applications of eight chains, under the rules of reply_reader.h.
// The registry turns every JSON number into a string before this runs.
// Pure functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_DAPP_REPLIES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_DAPP_REPLIES_H_

#include <optional>
#include <string>
#include <vector>

#include "base/values.h"

namespace talvex_wallet::dapp_replies {

struct DappMetrics {
  base::Value transactions;
  base::Value uaw;
  base::Value volume;
  base::Value balance;
  static bool Populate(const base::Value::Dict& dict, DappMetrics& out);
};

struct Dapp {
  std::string dapp_id;
  std::string name;
  std::string description;
  std::string logo;
  std::string link;
  std::string website;
  std::vector<std::string> chains;
  std::vector<std::string> categories;
  DappMetrics metrics;
  static bool Populate(const base::Value::Dict& dict, Dapp& out);
};

struct DappList {
  bool success = false;
  std::string chain;
  std::string range;
  std::string top;
  std::vector<Dapp> results;
  static bool Populate(const base::Value::Dict& dict, DappList& out);
};

// Every one of the eight chains is required; further chains are ignored.
struct DappListsByChain {
  DappList ethereum;
  DappList solana;
  DappList polygon;
  DappList binance_smart_chain;
  DappList optimism;
  DappList aurora;
  DappList avalanche;
  DappList fantom;
  static bool Populate(const base::Value::Dict& dict, DappListsByChain& out);
  static std::optional<DappListsByChain> FromValue(const base::Value::Dict& dict);
};

}  // namespace talvex_wallet::dapp_replies

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_DAPP_REPLIES_H_
