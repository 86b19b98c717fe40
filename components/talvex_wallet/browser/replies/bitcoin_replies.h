// Typed readers of the Bitcoin REST interface's replies (a transaction, an
// address's statistics, one unspent output), under the rules of
// reply_reader.h. The client turns every JSON number into a string before
// these run, so counts and amounts are decimal texts here. Pure functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_BITCOIN_REPLIES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_BITCOIN_REPLIES_H_

#include <optional>
#include <string>

#include "base/values.h"

namespace talvex_wallet::bitcoin_replies {

struct TransactionStatus {
  bool confirmed = false;
  static bool Populate(const base::Value::Dict& dict, TransactionStatus& out);
};

struct Transaction {
  std::string txid;
  TransactionStatus status;
  static bool Populate(const base::Value::Dict& dict, Transaction& out);
  static std::optional<Transaction> FromValue(const base::Value& value);
};

struct AddressChainStats {
  std::string tx_count;
  std::string funded_txo_sum;
  std::string spent_txo_sum;
  static bool Populate(const base::Value::Dict& dict, AddressChainStats& out);
};

struct AddressStats {
  std::string address;
  AddressChainStats chain_stats;
  AddressChainStats mempool_stats;
  static bool Populate(const base::Value::Dict& dict, AddressStats& out);
  static std::optional<AddressStats> FromValue(const base::Value& value);
};

struct UnspentOutput {
  std::string txid;
  std::string vout;
  std::string value;
  TransactionStatus status;
  static bool Populate(const base::Value::Dict& dict, UnspentOutput& out);
  static std::optional<UnspentOutput> FromValue(const base::Value& value);
};

}  // namespace talvex_wallet::bitcoin_replies

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_BITCOIN_REPLIES_H_
