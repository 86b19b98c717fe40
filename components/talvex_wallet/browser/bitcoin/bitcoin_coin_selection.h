// Coin selection: completes a transaction skeleton (its outputs) with inputs
// taken group by group (a group is every unspent output of one address) and
// a fee estimated with dummy witnesses. Send-max spends everything; the
// knapsack selector searches random subsets for the smallest fee and drops
// change too small to be worth spending later. Both fail with the
// insufficient-balance message. Synchronous; no sequence affinity.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_COIN_SELECTION_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_COIN_SELECTION_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "components/talvex_wallet/browser/bitcoin/bitcoin_transaction.h"
#include "components/talvex_wallet/browser/value_or_error_text.h"

namespace talvex_wallet {

using BitcoinTransactionOrError = ValueOrErrorText<BitcoinTransaction>;

// The fee of `tx` at `fee_rate` satoshi per virtual byte (rounded up).
uint64_t BitcoinFeeForTransaction(const BitcoinTransaction& tx, double fee_rate);

class SendMaxCoinSelector {
 public:
  SendMaxCoinSelector(BitcoinTransaction base_transaction, double fee_rate,
                      std::vector<BitcoinTransaction::TxInputGroup> input_groups);
  ~SendMaxCoinSelector();

  BitcoinTransactionOrError Solve();

 private:
  BitcoinTransaction base_transaction_;
  double fee_rate_;
  std::vector<BitcoinTransaction::TxInputGroup> input_groups_;
};

class KnapsackCoinSelector {
 public:
  static constexpr int kIterations = 1000;
  static constexpr size_t kMaxSolutions = 10;

  KnapsackCoinSelector(BitcoinTransaction base_transaction, double fee_rate,
                       double longterm_fee_rate,
                       std::vector<BitcoinTransaction::TxInputGroup> input_groups);
  ~KnapsackCoinSelector();

  BitcoinTransactionOrError Solve();

 private:
  using Solutions = std::vector<std::pair<uint64_t, BitcoinTransaction>>;
  void SolveForTransaction(const BitcoinTransaction& tx, Solutions& solutions);

  BitcoinTransaction base_transaction_;
  double fee_rate_;
  double longterm_fee_rate_;
  std::vector<BitcoinTransaction::TxInputGroup> input_groups_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_COIN_SELECTION_H_
