/*
 * Reads replies about a transaction, an address and one unspent output into structs of texts and a
 * confirmation flag. A FromValue here takes a base::Value of any type, and nested structs are read
 * by their own Populate, so a fault inside status or a statistics block refuses the whole reply.
 */
#include "components/talvex_wallet/browser/replies/bitcoin_replies.h"

#include "components/talvex_wallet/browser/replies/reply_reader.h"

namespace talvex_wallet::bitcoin_replies {

using replies::Required;

bool TransactionStatus::Populate(const base::Value::Dict& dict, TransactionStatus& out) {
  // Must be a JSON boolean: the conversion of numbers into strings does not touch it.
  return Required(dict, "confirmed", out.confirmed);
}

bool Transaction::Populate(const base::Value::Dict& dict, Transaction& out) {
  return Required(dict, "txid", out.txid) && Required(dict, "status", out.status);
}

std::optional<Transaction> Transaction::FromValue(const base::Value& value) {
  return replies::FromAnyValue<Transaction>(value);
}

bool AddressChainStats::Populate(const base::Value::Dict& dict, AddressChainStats& out) {
  return Required(dict, "tx_count", out.tx_count) &&
         Required(dict, "funded_txo_sum", out.funded_txo_sum) &&
         Required(dict, "spent_txo_sum", out.spent_txo_sum);
}

bool AddressStats::Populate(const base::Value::Dict& dict, AddressStats& out) {
  // Both statistics blocks are required. An address with nothing in the mempool still needs its
  // block, with a tx_count of "0".
  return Required(dict, "address", out.address) &&
         Required(dict, "chain_stats", out.chain_stats) &&
         Required(dict, "mempool_stats", out.mempool_stats);
}

std::optional<AddressStats> AddressStats::FromValue(const base::Value& value) {
  return replies::FromAnyValue<AddressStats>(value);
}

bool UnspentOutput::Populate(const base::Value::Dict& dict, UnspentOutput& out) {
  return Required(dict, "txid", out.txid) && Required(dict, "vout", out.vout) &&
         Required(dict, "value", out.value) && Required(dict, "status", out.status);
}

std::optional<UnspentOutput> UnspentOutput::FromValue(const base::Value& value) {
  // Takes a single output, so a caller holding the list reply passes its elements one at a time.
  return replies::FromAnyValue<UnspentOutput>(value);
}

}  // namespace talvex_wallet::bitcoin_replies
