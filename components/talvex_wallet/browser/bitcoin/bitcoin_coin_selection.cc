/*
 * Chooses the inputs and fee for a Bitcoin transaction whose outputs are already laid out. Both
 * selectors work on copies of the base transaction, add whole input groups and price the result
 * with BitcoinFeeForTransaction. Send-max adds every group and gives the target what the fee
 * leaves; the knapsack search collects candidates with and without change in one list ordered by
 * fee and returns the front.
 */
#include "components/talvex_wallet/browser/bitcoin/bitcoin_coin_selection.h"

#include <algorithm>
#include <cmath>

#include "base/logging.h"
#include "base/rand_util.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"

namespace talvex_wallet {
namespace {

// Rounds up and clamps: 211.5 gives 212, while NaN, zero and negatives give 0. The upper limit
// becomes 2^64 as a double, and casting a value that large would be undefined.
uint64_t CeilToUint64(double value) {
  const double rounded = std::ceil(value);
  if (!(rounded > 0)) return 0;
  if (rounded >= 18446744073709551615.0) return UINT64_MAX;
  return static_cast<uint64_t>(rounded);
}

// Bytes Bitcoin's CompactSize prefix takes: 1 for a length of 22, 3 for 253.
uint32_t CompactSizeLength(uint64_t value) {
  if (value < 253) return 1;
  if (value <= 0xFFFF) return 3;
  if (value <= 0xFFFFFFFF) return 5;
  return 9;
}

std::string InsufficientBalance() {
  return GetWalletErrorMessage(kWalletInsufficientBalanceMessageId);
}

}  // namespace

uint64_t BitcoinFeeForTransaction(const BitcoinTransaction& tx, double fee_rate) {
  return CeilToUint64(fee_rate * CalcTransactionVBytes(tx, /*dummy_signatures=*/true));
}

SendMaxCoinSelector::SendMaxCoinSelector(
    BitcoinTransaction base_transaction, double fee_rate,
    std::vector<BitcoinTransaction::TxInputGroup> input_groups)
    : base_transaction_(std::move(base_transaction)),
      fee_rate_(fee_rate),
      input_groups_(std::move(input_groups)) {}

SendMaxCoinSelector::~SendMaxCoinSelector() = default;

BitcoinTransactionOrError SendMaxCoinSelector::Solve() {
  BitcoinTransaction tx = base_transaction_;
  for (const auto& group : input_groups_) tx.AddInputs(group.inputs);
  // Priced before the amount is known, which works because an output amount has a fixed width.
  const uint64_t fee = BitcoinFeeForTransaction(tx, fee_rate_);
  const uint64_t total = tx.TotalInputsAmount();
  if (tx.inputs().empty() || total <= fee) return ErrorText(InsufficientBalance());
  BitcoinTransaction::TxOutput* target = tx.TargetOutput();
  CHECK(target);
  // With 10,000 in and a fee of 1,000 the target gets 9,000; the check above keeps this at 1 or
  // more.
  target->amount = total - fee;
  tx.set_amount(total - fee);
  return tx;
}

KnapsackCoinSelector::KnapsackCoinSelector(
    BitcoinTransaction base_transaction, double fee_rate, double longterm_fee_rate,
    std::vector<BitcoinTransaction::TxInputGroup> input_groups)
    : base_transaction_(std::move(base_transaction)),
      fee_rate_(fee_rate),
      longterm_fee_rate_(longterm_fee_rate),
      input_groups_(std::move(input_groups)) {}

KnapsackCoinSelector::~KnapsackCoinSelector() = default;

void KnapsackCoinSelector::SolveForTransaction(const BitcoinTransaction& tx,
                                               Solutions& solutions) {
  // Stays 0 without a change output, which turns off the small-change test below.
  uint64_t cost_of_change = 0;
  for (const auto& output : tx.outputs()) {
    if (output.type != BitcoinTransaction::TxOutputType::kChange) continue;
    // Paying the change output now and spending it later.
    BitcoinTransaction::TxInput change_input;
    change_input.utxo_address = output.address;
    // An output is 8 bytes of amount, the length prefix and the script: 31 for a 22-byte script,
    // or 62 satoshi at rate 2.
    cost_of_change =
        CeilToUint64(fee_rate_ * (8 + CompactSizeLength(output.script_pubkey.size()) +
                                  output.script_pubkey.size())) +
        CeilToUint64(longterm_fee_rate_ * EstimateInputVBytes(change_input));
    break;
  }

  auto insert = [&solutions](BitcoinTransaction candidate) {
    const uint64_t fee = candidate.EffectiveFee();
    // After every pair of the same fee, so the first found stays first.
    auto at = std::upper_bound(
        solutions.begin(), solutions.end(), fee,
        [](uint64_t value, const auto& pair) { return value < pair.first; });
    // Ascending by fee, so trimming from the back drops the dearest.
    solutions.insert(at, {fee, std::move(candidate)});
    while (solutions.size() > kMaxSolutions) solutions.pop_back();
  };

  for (int iteration = 0; iteration < kIterations; ++iteration) {
    std::vector<bool> picked(input_groups_.size(), false);
    BitcoinTransaction current = tx;
    bool found = false;
    // The first pass flips a coin for each group; the second, run only if nothing was found, tries
    // every group not yet picked.
    for (int pass = 0; pass < 2 && !found; ++pass) {
      for (size_t n = 0; n < input_groups_.size(); ++n) {
        if (pass == 0 ? base::RandGenerator(2) == 0 : picked[n]) continue;
        BitcoinTransaction next = current;
        next.AddInputs(input_groups_[n].inputs);
        const uint64_t fee = BitcoinFeeForTransaction(next, fee_rate_);
        const uint64_t change = next.AssignChangeAmount(fee);
        // Change worth less than it costs rejects this step, but the group stays unpicked and may
        // be tried again in the second pass.
        if (change > 0 && change < cost_of_change) continue;
        if (next.CoversOutputsAndFee(fee)) {
          insert(std::move(next));
          // `current` is left without this group, so later groups in the same pass are tried as
          // alternatives to it.
          found = true;
        } else {
          picked[n] = true;
          current = std::move(next);
        }
      }
    }
  }
}

BitcoinTransactionOrError KnapsackCoinSelector::Solve() {
  // Largest first, so a target tends to be reached with fewer inputs and a lower fee.
  std::sort(input_groups_.begin(), input_groups_.end(),
            [](const auto& a, const auto& b) { return a.total > b.total; });
  Solutions solutions;
  SolveForTransaction(base_transaction_, solutions);
  BitcoinTransaction without_change = base_transaction_;
  without_change.RemoveChangeOutputs();
  // Shares the list with the first run; on equal fees the candidate with change, found earlier,
  // stays ahead.
  SolveForTransaction(without_change, solutions);
  if (solutions.empty()) return ErrorText(InsufficientBalance());
  return std::move(solutions.front().second);
}

}  // namespace talvex_wallet
