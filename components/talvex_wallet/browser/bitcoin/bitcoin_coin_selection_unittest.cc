/*
 * Checks the coin selectors' results against sizes and fees worked out by hand. Group builds
 * spendable inputs and Base builds the unsigned transaction a selector starts from; each test
 * passes both to a selector, calls Solve, and looks at either the finished transaction or the
 * error text. The expected numbers hang together: 110 vB for one input and one output, 141 vB once
 * a change output is added.
 */
#include "components/talvex_wallet/browser/bitcoin/bitcoin_coin_selection.h"

#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

constexpr char kTarget[] = "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4";
constexpr char kChange[] = "bc1q8c6fshw2dlwun7ekn9qwf37cu2rn755upcp6el";
constexpr char kOwn[] = "bc1qcr8te4kr609gcawutmrza0j4xv80jy8z306fyu";

// The txid is filled with the low byte of the value and the index restarts at 0 in each group.
// Outpoints in different groups are therefore distinct only while the values differ in that byte,
// as 5000 (0x88) and 10000 (0x10) do; keep to this when adding cases.
BitcoinTransaction::TxInputGroup Group(std::vector<uint64_t> values) {
  BitcoinTransaction::TxInputGroup group;
  uint8_t n = 0;
  for (uint64_t value : values) {
    BitcoinTransaction::TxInput input;
    input.utxo_address = kOwn;
    input.utxo_outpoint.txid.fill(static_cast<uint8_t>(value));
    input.utxo_outpoint.index = n++;
    input.utxo_value = value;
    group.AddInput(std::move(input));
  }
  return group;
}

// The target goes in first because the tests read it as outputs()[0] and the change as
// outputs()[1]. The change output gets no amount here, since the selector decides it or drops the
// output.
BitcoinTransaction Base(uint64_t amount, bool with_change) {
  BitcoinTransaction tx;
  BitcoinTransaction::TxOutput target;
  target.address = kTarget;
  target.script_pubkey = ScriptPubkeyForAddress(kTarget, false);
  target.amount = amount;
  tx.AddOutput(target);
  tx.set_amount(amount);
  if (with_change) {
    BitcoinTransaction::TxOutput change;
    change.type = BitcoinTransaction::TxOutputType::kChange;
    change.address = kChange;
    change.script_pubkey = ScriptPubkeyForAddress(kChange, false);
    tx.AddOutput(change);
  }
  return tx;
}

std::string Insufficient() { return GetWalletErrorMessage(kWalletInsufficientBalanceMessageId); }

TEST(BitcoinCoinSelectionTest, SendMaxSpendsEverythingButTheFee) {
  // The amount 0 is a placeholder that the selector replaces in both the output and the
  // transaction. Weight 708 is 708 / 4 = 177 vB, so at rate 1 the target receives 15000 - 177 =
  // 14823.
  auto result = SendMaxCoinSelector(Base(0, false), 1, {Group({10000}), Group({5000})}).Solve();
  auto* tx = (result.has_value() ? &result.value() : nullptr);
  ASSERT_TRUE(tx);
  EXPECT_EQ(CalcTransactionWeight(*tx, true), 708u);
  EXPECT_EQ(tx->EffectiveFee(), 177u);
  EXPECT_EQ(tx->outputs()[0].amount, 14823u);
  EXPECT_EQ(tx->amount(), 14823u);

  struct Case {
    const char* what;
    std::vector<BitcoinTransaction::TxInputGroup> groups;
  } failing[] = {{"no groups", {}}, {"inputs exactly the fee", {Group({110})}}};
  // A single 110 satoshi input pays the 110 vB fee and leaves nothing to send, which counts as
  // insufficient balance just as having no inputs does.
  for (auto& c : failing) {
    auto none = SendMaxCoinSelector(Base(0, false), 1, c.groups).Solve();
    EXPECT_EQ(none.error(), Insufficient()) << c.what;
  }
}

TEST(BitcoinCoinSelectionTest, KnapsackFindsTheCheapestCoveringSet) {
  struct Case {
    const char* what;
    uint64_t amount;
    double fee_rate;
    std::vector<std::vector<uint64_t>> groups;
    // Expected: number of inputs, whether change remains, fee.
    size_t inputs;
    bool change;
    uint64_t fee;
  } cases[] = {
      // One group covers with plenty of change: 141 vB at rate 1.
      {"plain", 10000, 1, {{50000}, {3000}}, 1, true, 141},
      // Rounded up: 141 x 2.5 = 352.5.
      {"fee rate rounds up", 10000, 2.5, {{50000}}, 1, true, 353},
      // Change would be 1 satoshi, below what it costs to keep: the
      // variant without change pays the surplus as fee (110 vB x 1 = 110).
      {"dust change dropped", 10000, 1, {{10000 + 141 + 1}}, 1, false, 142},
      // Exactly target plus the no-change fee: no change, no surplus.
      {"exact match", 10000, 1, {{10110}}, 1, false, 110},
      // Only both groups together cover.
      {"two groups", 10000, 1, {{6000}, {5000, 1000}}, 3, true, 0},
  };
  for (const auto& c : cases) {
    std::vector<BitcoinTransaction::TxInputGroup> groups;
    for (const auto& values : c.groups) groups.push_back(Group(values));
    auto result = KnapsackCoinSelector(Base(c.amount, true), c.fee_rate, 3, groups).Solve();
    auto* tx = (result.has_value() ? &result.value() : nullptr);
    ASSERT_TRUE(tx) << c.what;
    EXPECT_EQ(tx->inputs().size(), c.inputs) << c.what;
    EXPECT_EQ(tx->outputs().size(), c.change ? 2u : 1u) << c.what;
    EXPECT_EQ(tx->outputs()[0].amount, c.amount) << c.what;
    // A fee of 0 in the table means the row states no exact fee; the checks that follow still
    // apply to it.
    if (c.fee) {
      EXPECT_EQ(tx->EffectiveFee(), c.fee) << c.what;
    }
    EXPECT_EQ(tx->EffectiveFee(), BitcoinFeeForTransaction(*tx, c.fee_rate) +
                                      (c.change ? 0 : tx->EffectiveFee() -
                                                          BitcoinFeeForTransaction(*tx, c.fee_rate)))
        << c.what;
    // No change output worth less than keeping it costs.
    if (c.change) {
      // At rate 1 the change must reach 31 + 204 = 235 satoshis, where 3 is the rate given to the
      // selector as its third argument. The 1 satoshi of the dust row falls far below that.
      EXPECT_GE(tx->outputs()[1].amount, 31u * c.fee_rate + 68u * 3) << c.what;
    }
  }
}

TEST(BitcoinCoinSelectionTest, KnapsackRefusesWhatTheFundsCannotPay) {
  // The second set adds up to 10109, one satoshi short of the amount plus even the one-input fee
  // of 110, and spending both groups costs more than that.
  for (auto groups : {std::vector<BitcoinTransaction::TxInputGroup>{},
                      std::vector<BitcoinTransaction::TxInputGroup>{Group({5000}), Group({5109})}}) {
    auto result = KnapsackCoinSelector(Base(10000, true), 1, 3, groups).Solve();
    EXPECT_EQ(result.error(), Insufficient());
  }
}

}  // namespace
}  // namespace talvex_wallet
