#include "components/talvex_wallet/browser/zcash/zcash_transaction.h"

#include <functional>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/common/zcash_utils.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace talvex_wallet {
namespace {

constexpr char kAddress[] = "t1Hsc1LR8yKnbbe3twRp88p6vFfC5t7DLbs";

ZCashTransaction::TxInput Input(uint8_t first_txid_byte, uint32_t index, uint64_t value) {
  ZCashTransaction::TxInput input;
  input.utxo_address = kAddress;
  input.utxo_outpoint.txid.fill(0);
  input.utxo_outpoint.txid[0] = first_txid_byte;
  input.utxo_outpoint.txid[1] = 0x0B;
  input.utxo_outpoint.index = index;
  input.utxo_value = value;
  input.script_pub_key = ZCashAddressToScriptPubkey(kAddress, false);
  return input;
}

ZCashTransaction Sample() {
  ZCashTransaction tx;
  tx.inputs().push_back(Input(0x0A, 1, 100000));
  tx.inputs().push_back(Input(0x0C, 0, 250000));
  tx.outputs().push_back({kAddress, ZCashAddressToScriptPubkey(kAddress, false), 300000});
  tx.outputs().push_back({kAddress, ZCashAddressToScriptPubkey(kAddress, false), 40000});
  tx.set_locktime(2800000);
  tx.set_expiry_height(2800020);
  tx.set_to(kAddress);
  tx.set_amount(300000);
  tx.set_fee(10000);
  return tx;
}

TEST(ZCashTransactionTest, WireFormIsTheVersion5TransparentLayout) {
  ZCashTransaction tx;
  tx.inputs().push_back(Input(0x0A, 0, 1));
  tx.outputs().push_back({kAddress, ZCashAddressToScriptPubkey(kAddress, false), 1});
  ASSERT_EQ(tx.outputs()[0].script_pubkey.size(), 25u);
  const std::vector<uint8_t> bytes = ZCashSerializer::SerializeRawTransaction(tx);
  ASSERT_EQ(bytes.size(), 100u);
  EXPECT_EQ(base::HexEncode(std::span(bytes).first(12)), "050000800A27A726B4D0D6C2");
  // The txid as stored: 0A 0B first, nothing reversed.
  EXPECT_EQ(bytes[21], 0x0A);
  EXPECT_EQ(bytes[22], 0x0B);
  EXPECT_EQ(base::HexEncode(std::span(bytes).last(3)), "000000");
}

TEST(ZCashTransactionTest, BranchIdFollowsNetworkAndHeight) {
  EXPECT_EQ(ZCashConsensusBranchId(false, 2000000), 0xC2D6D0B4u);
  EXPECT_EQ(ZCashConsensusBranchId(false, 2726400), 0xC8E71055u);
  EXPECT_EQ(ZCashConsensusBranchId(true, 2726400), 0xC2D6D0B4u);
  EXPECT_EQ(ZCashConsensusBranchId(true, 2976000), 0xC8E71055u);
  EXPECT_EQ(ZCashConsensusBranchId(false, 3146400), 0x4DEC4DF0u);
  // Each upgrade's first block and the block before it (ZIP 252, 253, 255).
  struct Case {
    bool testnet;
    uint32_t height;
    uint32_t branch_id;
  } cases[] = {
      {false, 2726399, 0xC2D6D0B4}, {false, 3146399, 0xC8E71055}, {false, 3146400, 0x4DEC4DF0},
      {true, 2975999, 0xC2D6D0B4},  {true, 3536499, 0xC8E71055},  {true, 3536500, 0x4DEC4DF0},
      {true, 3146400, 0xC8E71055},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.testnet << " " << c.height);
    EXPECT_EQ(ZCashConsensusBranchId(c.testnet, c.height), c.branch_id);
  }
}

TEST(ZCashTransactionTest, StoredFormReadsBackAndRefusesBrokenFields) {
  ZCashTransaction tx = Sample();
  tx.inputs()[0].script_sig = {1, 2, 3};
  tx.set_expiry_height(0);
  tx.set_amount(UINT64_MAX);
  base::Value::Dict value = tx.ToValue();
  EXPECT_EQ(ZCashTransaction::FromValue(value), tx);
  struct Case {
    const char* what;
    std::function<void(base::Value::Dict&)> edit;
  } cases[] = {
      {"62-digit txid",
       [](auto& v) {
         auto* outpoint = v.FindList("inputs")->front().GetDict().FindDict("utxo_outpoint");
         outpoint->Set("txid", outpoint->FindString("txid")->substr(2));
       }},
      {"locktime 2^32", [](auto& v) { v.Set("locktime", "4294967296"); }},
      {"negative value",
       [](auto& v) { v.FindList("inputs")->front().GetDict().Set("utxo_value", "-1"); }},
      {"index as text",
       [](auto& v) {
         v.FindList("inputs")->front().GetDict().FindDict("utxo_outpoint")->Set("index", "1");
       }},
      {"no fee", [](auto& v) { v.Remove("fee"); }},
      {"odd script_sig",
       [](auto& v) { v.FindList("inputs")->front().GetDict().Set("script_sig", "A"); }},
  };
  for (const auto& c : cases) {
    base::Value::Dict broken = value.Clone();
    c.edit(broken);
    EXPECT_FALSE(ZCashTransaction::FromValue(broken)) << c.what;
  }
}

// The digests against a second implementation written from ZIP 244 over
// outside BLAKE2b, on a transaction of two inputs and two outputs, under
// two network upgrades.
TEST(ZCashTransactionTest, DigestsMatchAnIndependentZip244) {
  const std::string missing = test::NodeReferenceMissing({"@noble/hashes", "@noble/curves"});
  if (!missing.empty()) GTEST_FAIL() << missing;
  for (uint32_t branch_id : {0xC2D6D0B4u, 0xC8E71055u}) {
    ZCashTransaction tx = Sample();
    tx.set_consensus_branch_id(branch_id);
    nlohmann::json coins = nlohmann::json::array();
    for (const auto& input : tx.inputs()) {
      coins.push_back({{"value", input.utxo_value},
                       {"script_pub_key", base::ToLowerASCII(base::HexEncode(input.script_pub_key))}});
    }
    const nlohmann::json reference = test::RunNodeReference(
        "zip244_cross_check.mjs",
        {{"raw", base::ToLowerASCII(base::HexEncode(ZCashSerializer::SerializeRawTransaction(tx)))},
         {"coins", coins}});
    ASSERT_TRUE(reference.is_object());
    EXPECT_EQ(base::ToLowerASCII(base::HexEncode(ZCashSerializer::CalculateTxIdDigest(tx))),
              reference["txid"]);
    for (size_t i = 0; i < tx.inputs().size(); ++i) {
      EXPECT_EQ(base::ToLowerASCII(base::HexEncode(
                    ZCashSerializer::CalculateSignatureDigest(tx, tx.inputs()[i]))),
                reference["sighashes"][i]);
    }
    // Signing one input changes no digest.
    ZCashTransaction signed_tx = tx;
    signed_tx.inputs()[0].script_sig = {9, 9, 9};
    EXPECT_EQ(ZCashSerializer::CalculateSignatureDigest(signed_tx, signed_tx.inputs()[1]),
              ZCashSerializer::CalculateSignatureDigest(tx, tx.inputs()[1]));
  }
}

}  // namespace
}  // namespace talvex_wallet
