/*
 * Checks type 2 transactions against fixed message bytes, through a dictionary round trip, and
 * from the interface record in both parsing modes. Example() and Record() describe the same
 * transaction, one built from numbers and one from hex texts, so their messages can be compared.
 * Their estimations differ on purpose of the tests around them, which does not matter to the
 * message because it leaves the estimation out. The tests for malformed input spoil one field of a
 * fresh record at a time, so a refusal can be traced to that field.
 */
#include "components/talvex_wallet/browser/eip1559_transaction.h"

#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// The estimation fields not set here stay zero. The numbers matter to the tests below: at base fee
// 99 the max fee of 100 leaves room for 1, less than the priority fee of 2, so the cap decides the
// tip.
Eip1559Transaction Example() {
  Eip1559Transaction::GasEstimation estimation;
  estimation.base_fee_per_gas = Uint256(99);
  estimation.fast_max_fee_per_gas = Uint256(300);
  return Eip1559Transaction(
      Uint256(3), Uint256(0), Uint256(21000),
      EthAddress::FromHex("0x3535353535353535353535353535353535353535"),
      Uint256(0), {}, Uint256(1), Uint256(2), Uint256(100), estimation);
}

// Twenty times "35" gives the 40 hex digits of the address in Example(); the two must change
// together.
std::string Threes() {
  std::string out;
  for (int i = 0; i < 20; ++i) out += "35";
  return out;
}

TEST(Eip1559TransactionTest, MessageLayout) {
  const Eip1559Transaction tx = Example();
  // The zero passed in does not show up in the bytes: the list starts with the transaction's own
  // chain id, 1. Its prefix df is c0 + 31, made of 4 bytes for the small numbers 01 03 02 64, 3
  // for the gas limit (82 5208), 21 for the address, and 3 for the empty value, data and access
  // list (80 80 c0).
  const auto message = tx.GetMessageToSign(Uint256(), MessageForm::kUnhashed);
  ASSERT_TRUE(message);
  // 0x02, then [chain id, nonce, tip, max fee, gas limit, to, value, data,
  // access list]; the gas price is not part of it.
  EXPECT_EQ(ToHex(*message),
            "0x02df0103026482520894" + Threes() + "8080c0");
}

TEST(Eip1559TransactionTest, UpfrontCostUsesTheBaseFee) {
  // The value is 0, so the result is the gas cost alone. The base fee comes from the argument, not
  // from the estimation stored in the transaction.
  EXPECT_EQ(Example().GetUpfrontCost(Uint256(99)), Uint256(2100000));
  // A base fee above the max fee wraps the difference, so the tip is the
  // priority fee.
  EXPECT_EQ(Example().GetUpfrontCost(Uint256(101)),
            Uint256(21000) * Uint256(103));
}

TEST(Eip1559TransactionTest, ValueForm) {
  Eip1559Transaction tx = Example();
  // One empty entry makes the access list non-empty, so losing it on the way through the
  // dictionary would be noticed.
  tx.mutable_access_list()->push_back({});
  // The signature is 64 arbitrary bytes and not made by a key; the test only needs it to survive
  // the round trip.
  ASSERT_TRUE(tx.ProcessSignature(std::vector<uint8_t>(64, 5), 1, Uint256()));
  const base::Value::Dict value = tx.ToValue();
  EXPECT_EQ(*value.FindInt("type"), 2);
  EXPECT_EQ(*value.FindString("max_fee_per_gas"), "0x64");
  auto back = Eip1559Transaction::FromValue(value);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->gas_estimation(), tx.gas_estimation());
  EXPECT_EQ(back->access_list().size(), 1u);
  // Comparing the signed bytes covers the message fields and the signature in one check. The
  // estimation is not in those bytes and is compared separately above.
  EXPECT_EQ(back->GetSignedTransaction(), tx.GetSignedTransaction());
  // Typed transactions keep the bare recovery id, so v is the 1 passed to ProcessSignature with no
  // chain id mixed in.
  EXPECT_EQ(back->v(), Uint256(1));

  base::Value::Dict no_estimation = value.Clone();
  // Leaving out the whole estimation is allowed and reads as zero, whereas the next case, with a
  // single key gone, refuses the transaction.
  no_estimation.Remove("gas_estimation");
  auto zero = Eip1559Transaction::FromValue(no_estimation);
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->gas_estimation(), Eip1559Transaction::GasEstimation());

  base::Value::Dict partial = value.Clone();
  partial.FindDict("gas_estimation")->Remove("base_fee_per_gas");
  EXPECT_FALSE(Eip1559Transaction::FromValue(partial));

  // Unlike the estimation, the access list and the fee caps have no default: without the key,
  // nothing is returned.
  base::Value::Dict no_list = value.Clone();
  no_list.Remove("access_list");
  EXPECT_FALSE(Eip1559Transaction::FromValue(no_list));
  base::Value::Dict no_fee = value.Clone();
  no_fee.Remove("max_priority_fee_per_gas");
  EXPECT_FALSE(Eip1559Transaction::FromValue(no_fee));
}

TEST(Eip1559TransactionTest, LenientChainIdZeroEncodesAsEmptyString) {
  Eip1559Transaction tx(Uint256(0), Uint256(0), Uint256(0), EthAddress(),
                        Uint256(0), {}, Uint256(0), Uint256(0), Uint256(0), {});
  const auto message = tx.GetMessageToSign(Uint256(), MessageForm::kUnhashed);
  ASSERT_TRUE(message);
  // RLP writes the number zero as the empty string 80, not as the byte 00. The prefix c9 is c0 +
  // 9: eight such items, from the chain id to the data, and c0 for the empty access list.
  EXPECT_EQ(ToHex(*message), "0x02c98080808080808080c0");
}


namespace mojom = zelko_wallet::mojom;

// Seven different values in the order of the record's fields, so any two that are swapped in a
// conversion show up as wrong numbers.
mojom::GasEstimation1559Ptr EstimationRecord() {
  return mojom::GasEstimation1559::New("0x1", "0x2", "0x3", "0x4", "0x5", "0x6",
                                       "0x7");
}

// The same transaction as Example() in hex: 0x5208 is 21000 and 0x64 is 100. Each call builds a
// new record, which the tests need because FromTxData takes the estimation out of the one it is
// given.
mojom::TxData1559Ptr Record() {
  return mojom::TxData1559::New(
      mojom::TxData::New("0x3", "0x0", "0x5208",
                         "0x3535353535353535353535353535353535353535", "0x0",
                         std::vector<uint8_t>{}, false, std::nullopt),
      "0x1", "0x2", "0x64", EstimationRecord());
}

TEST(Eip1559TransactionTest, FromTxDataReadsTheRecord) {
  auto record = Record();
  auto tx = Eip1559Transaction::FromTxData(*record, TxDataParsing::kStrict);
  ASSERT_TRUE(tx);
  EXPECT_EQ(tx->type(), 2);
  EXPECT_EQ(tx->chain_id(), Uint256(1));
  EXPECT_EQ(tx->max_priority_fee_per_gas(), Uint256(2));
  EXPECT_EQ(tx->max_fee_per_gas(), Uint256(100));
  // The record has no access list and no signature to read, so the transaction starts with
  // neither.
  EXPECT_TRUE(tx->access_list().empty());
  EXPECT_FALSE(tx->IsSigned());
  EXPECT_EQ(tx->gas_estimation().slow_max_priority_fee_per_gas, Uint256(1));
  EXPECT_EQ(tx->gas_estimation().base_fee_per_gas, Uint256(7));
  // The estimation was taken out of the caller's record.
  EXPECT_FALSE(record->gas_estimation);
  // Same message as the transaction built field by field (whose estimation
  // the message does not carry).
  EXPECT_EQ(tx->GetMessageToSign(), Example().GetMessageToSign());
}

TEST(Eip1559TransactionTest, FromTxDataMalformedEstimationReadsAsZero) {
  for (TxDataParsing parsing : {TxDataParsing::kStrict, TxDataParsing::kLenient}) {
    auto record = Record();
    // Only one of the seven texts is spoiled, yet the whole estimation must read as zero,
    // including the six good ones.
    record->gas_estimation->avg_max_fee_per_gas = "0xnothex";
    auto tx = Eip1559Transaction::FromTxData(*record, parsing);
    ASSERT_TRUE(tx);
    EXPECT_EQ(tx->gas_estimation(), Eip1559Transaction::GasEstimation());
    EXPECT_FALSE(record->gas_estimation);

    record = Record();
    // An absent estimation is treated like a malformed one, in strict mode as well.
    record->gas_estimation.reset();
    tx = Eip1559Transaction::FromTxData(*record, parsing);
    ASSERT_TRUE(tx);
    EXPECT_EQ(tx->gas_estimation(), Eip1559Transaction::GasEstimation());
  }
}

TEST(Eip1559TransactionTest, FromTxDataMalformedFields) {
  // A 1 followed by 64 zero digits is 2^256, the smallest number that no longer fits.
  const std::string overflow = "0x1" + std::string(64, '0');
  using Field = std::string mojom::TxData1559::*;
  const Field fields[] = {&mojom::TxData1559::chain_id,
                          &mojom::TxData1559::max_priority_fee_per_gas,
                          &mojom::TxData1559::max_fee_per_gas};
  for (Field field : fields) {
    // Four ways to be malformed: empty, a non-hex digit after the prefix, digits without the
    // prefix, and a number too large.
    for (const std::string& text : {std::string(), std::string("0xq"),
                                    std::string("64"), overflow}) {
      SCOPED_TRACE(text);
      auto record = Record();
      (*record).*field = text;
      EXPECT_FALSE(Eip1559Transaction::FromTxData(*record, TxDataParsing::kStrict));
      // Even a refused record gives up its estimation.
      EXPECT_FALSE(record->gas_estimation);
      // The strict call has already emptied the first record of its estimation, so the lenient
      // call gets a new one with the same fault.
      record = Record();
      (*record).*field = text;
      auto tx = Eip1559Transaction::FromTxData(*record, TxDataParsing::kLenient);
      ASSERT_TRUE(tx);
      // Only the spoiled field falls back to zero; the other two must keep the values from
      // Record().
      const Uint256 expected_chain_id =
          field == &mojom::TxData1559::chain_id ? Uint256() : Uint256(1);
      EXPECT_EQ(tx->chain_id(), expected_chain_id);
      EXPECT_EQ(tx->max_priority_fee_per_gas(),
                field == &mojom::TxData1559::max_priority_fee_per_gas
                    ? Uint256()
                    : Uint256(2));
      EXPECT_EQ(tx->max_fee_per_gas(), field == &mojom::TxData1559::max_fee_per_gas
                                           ? Uint256()
                                           : Uint256(100));
    }
  }

  // A bad base record refuses strictly; a missing one always.
  auto record = Record();
  record->base_data->gas_limit = "0xg";
  EXPECT_FALSE(Eip1559Transaction::FromTxData(*record, TxDataParsing::kStrict));
  record = Record();
  record->base_data->gas_limit = "0xg";
  auto lenient = Eip1559Transaction::FromTxData(*record, TxDataParsing::kLenient);
  ASSERT_TRUE(lenient);
  // The parsing mode reaches the base record too: its bad gas limit becomes zero where the strict
  // call above refused it.
  EXPECT_EQ(lenient->gas_limit(), Uint256());
  for (TxDataParsing parsing : {TxDataParsing::kStrict, TxDataParsing::kLenient}) {
    record = Record();
    record->base_data.reset();
    EXPECT_FALSE(Eip1559Transaction::FromTxData(*record, parsing));
  }
}

TEST(Eip1559TransactionTest, GasEstimationRecordConversions) {
  // A null record gives no value, not an estimation of zeros; FromTxData is the one that turns
  // this into zeros.
  EXPECT_FALSE(GasEstimationFromMojom(mojom::GasEstimation1559Ptr()));

  auto parsed = GasEstimationFromMojom(EstimationRecord());
  ASSERT_TRUE(parsed);
  // Each text lands in the field of its own name.
  EXPECT_EQ(parsed->slow_max_priority_fee_per_gas, Uint256(1));
  EXPECT_EQ(parsed->avg_max_priority_fee_per_gas, Uint256(2));
  EXPECT_EQ(parsed->fast_max_priority_fee_per_gas, Uint256(3));
  EXPECT_EQ(parsed->slow_max_fee_per_gas, Uint256(4));
  EXPECT_EQ(parsed->avg_max_fee_per_gas, Uint256(5));
  EXPECT_EQ(parsed->fast_max_fee_per_gas, Uint256(6));
  EXPECT_EQ(parsed->base_fee_per_gas, Uint256(7));
  // Equals compares the contents of the two records. It also pins the text form: 1 is written
  // "0x1", without padding zeros.
  EXPECT_TRUE(GasEstimationToMojom(*parsed).Equals(EstimationRecord()));

  auto zero = GasEstimationToMojom(Eip1559Transaction::GasEstimation());
  EXPECT_EQ(zero->slow_max_priority_fee_per_gas, "0x0");
  EXPECT_EQ(zero->base_fee_per_gas, "0x0");

  Eip1559Transaction::GasEstimation max;
  // The largest value that fits, 2^256 - 1, must survive, while 2^256 is refused in the loop
  // below.
  max.fast_max_fee_per_gas = Uint256::Max();
  auto round_trip = GasEstimationFromMojom(GasEstimationToMojom(max));
  ASSERT_TRUE(round_trip);
  EXPECT_EQ(*round_trip, max);

  // One text that is not a "0x" number below 2^256 refuses the record.
  using Field = std::string mojom::GasEstimation1559::*;
  // Runs through each of the seven fields, so a row missing from the conversion table would let
  // its bad text pass and fail the test here.
  for (Field field : {&mojom::GasEstimation1559::slow_max_priority_fee_per_gas,
                      &mojom::GasEstimation1559::avg_max_priority_fee_per_gas,
                      &mojom::GasEstimation1559::fast_max_priority_fee_per_gas,
                      &mojom::GasEstimation1559::slow_max_fee_per_gas,
                      &mojom::GasEstimation1559::avg_max_fee_per_gas,
                      &mojom::GasEstimation1559::fast_max_fee_per_gas,
                      &mojom::GasEstimation1559::base_fee_per_gas}) {
    // "0x-1" makes sure that a sign after the prefix is refused and not read as a negative or
    // wrapped number.
    for (const std::string& text :
         {std::string(), std::string("7"), std::string("0x-1"),
          "0x1" + std::string(64, '0')}) {
      auto record = EstimationRecord();
      (*record).*field = text;
      EXPECT_FALSE(GasEstimationFromMojom(record)) << text;
    }
  }
}
}  // namespace
}  // namespace talvex_wallet
