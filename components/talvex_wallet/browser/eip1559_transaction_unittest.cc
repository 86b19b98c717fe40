#include "components/talvex_wallet/browser/eip1559_transaction.h"

#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

Eip1559Transaction Example() {
  Eip1559Transaction::GasEstimation estimation;
  estimation.base_fee_per_gas = Uint256(99);
  estimation.fast_max_fee_per_gas = Uint256(300);
  return Eip1559Transaction(
      Uint256(3), Uint256(0), Uint256(21000),
      EthAddress::FromHex("0x3535353535353535353535353535353535353535"),
      Uint256(0), {}, Uint256(1), Uint256(2), Uint256(100), estimation);
}

std::string Threes() {
  std::string out;
  for (int i = 0; i < 20; ++i) out += "35";
  return out;
}

TEST(Eip1559TransactionTest, MessageLayout) {
  const Eip1559Transaction tx = Example();
  const auto message = tx.GetMessageToSign(Uint256(), MessageForm::kUnhashed);
  ASSERT_TRUE(message);
  // 0x02, then [chain id, nonce, tip, max fee, gas limit, to, value, data,
  // access list]; the gas price is not part of it.
  EXPECT_EQ(ToHex(*message),
            "0x02df0103026482520894" + Threes() + "8080c0");
}

TEST(Eip1559TransactionTest, UpfrontCostUsesTheBaseFee) {
  EXPECT_EQ(Example().GetUpfrontCost(Uint256(99)), Uint256(2100000));
  // A base fee above the max fee wraps the difference, so the tip is the
  // priority fee.
  EXPECT_EQ(Example().GetUpfrontCost(Uint256(101)),
            Uint256(21000) * Uint256(103));
}

TEST(Eip1559TransactionTest, ValueForm) {
  Eip1559Transaction tx = Example();
  tx.mutable_access_list()->push_back({});
  ASSERT_TRUE(tx.ProcessSignature(std::vector<uint8_t>(64, 5), 1, Uint256()));
  const base::Value::Dict value = tx.ToValue();
  EXPECT_EQ(*value.FindInt("type"), 2);
  EXPECT_EQ(*value.FindString("max_fee_per_gas"), "0x64");
  auto back = Eip1559Transaction::FromValue(value);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->gas_estimation(), tx.gas_estimation());
  EXPECT_EQ(back->access_list().size(), 1u);
  EXPECT_EQ(back->GetSignedTransaction(), tx.GetSignedTransaction());
  EXPECT_EQ(back->v(), Uint256(1));

  base::Value::Dict no_estimation = value.Clone();
  no_estimation.Remove("gas_estimation");
  auto zero = Eip1559Transaction::FromValue(no_estimation);
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->gas_estimation(), Eip1559Transaction::GasEstimation());

  base::Value::Dict partial = value.Clone();
  partial.FindDict("gas_estimation")->Remove("base_fee_per_gas");
  EXPECT_FALSE(Eip1559Transaction::FromValue(partial));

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
  EXPECT_EQ(ToHex(*message), "0x02c98080808080808080c0");
}

}  // namespace
}  // namespace talvex_wallet
