/*
 * Checks the Bitcoin transaction model against hand-computed numbers and against an independent
 * implementation. The helpers build inputs and outputs from fixed addresses, and the tests cover
 * size estimation, the stored dictionary form, change, scripts, sorting and signing. The last test
 * gives one transaction to a bitcoinjs script run under Node, compares the signature digests, then
 * moves the reference's witnesses into the local transaction and expects identical bytes. The
 * tests share constants but no state.
 */
#include "components/talvex_wallet/browser/bitcoin/bitcoin_transaction.h"

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace talvex_wallet {
namespace {

constexpr char kMnemonic[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon about";
// The first receive, second receive and first change address of the
// phrase's first BIP-84 account.
constexpr char kReceive0[] = "bc1qcr8te4kr609gcawutmrza0j4xv80jy8z306fyu";
constexpr char kReceive1[] = "bc1qnjg0jd8228aq7egyzacy8cys3knf9xvrerkf9g";
constexpr char kChange0[] = "bc1q8c6fshw2dlwun7ekn9qwf37cu2rn755upcp6el";

// Builds an input whose txid is 0xAB, thirty zero bytes and txid_byte. The two ends differ for the
// values used here, so a txid written in the wrong byte order shows up in a comparison.
BitcoinTransaction::TxInput Input(const std::string& address, uint8_t txid_byte, uint32_t index,
                                  uint64_t value) {
  BitcoinTransaction::TxInput input;
  input.utxo_address = address;
  input.utxo_outpoint.txid.fill(0);
  input.utxo_outpoint.txid[31] = txid_byte;
  input.utxo_outpoint.txid[0] = 0xAB;
  input.utxo_outpoint.index = index;
  input.utxo_value = value;
  return input;
}

// The script is derived with the testnet flag off, so a testnet address would leave it empty.
BitcoinTransaction::TxOutput Output(const std::string& address, uint64_t amount,
                                    BitcoinTransaction::TxOutputType type =
                                        BitcoinTransaction::TxOutputType::kTarget) {
  BitcoinTransaction::TxOutput output;
  output.type = type;
  output.address = address;
  output.script_pubkey = ScriptPubkeyForAddress(address, false);
  output.amount = amount;
  return output;
}

TEST(BitcoinTransactionTest, SizesFollowTheDummyWitness) {
  BitcoinTransaction tx;
  tx.AddInputs({Input(kReceive0, 1, 0, 50000)});
  tx.AddOutput(Output(kReceive1, 10000));
  tx.AddOutput(Output(kChange0, 100, BitcoinTransaction::TxOutputType::kChange));
  // A count, a length, a 71-byte signature, a length and a 33-byte key: 1 + 1 + 71 + 1 + 33 = 107.
  EXPECT_EQ(DummyWitness().size(), 107u);
  // Outside the witness there are 4 + 1 + 41 + 1 + 2 * 31 + 4 = 113 bytes weighing 4 each; marker,
  // flag and witness bytes weigh 1 each: 452 + 2 + 107 = 561. Divided by 4 that is 140.25, rounded
  // up to 141 vbytes.
  EXPECT_EQ(CalcTransactionWeight(tx, true), 561u);
  EXPECT_EQ(CalcTransactionVBytes(tx, true), 141u);
  // One input alone weighs 41 * 4 + 107 = 271, which is 67.75 vbytes, rounded up to 68.
  EXPECT_EQ(EstimateInputVBytes(tx.inputs()[0]), 68u);
}

TEST(BitcoinTransactionTest, StoredFormReadsBackAndRefusesBrokenFields) {
  BitcoinTransaction tx;
  // The largest index does not fit a signed 32-bit integer. It is stored by its bit pattern, which
  // reads as -1, and has to come back as 0xFFFFFFFF.
  tx.AddInputs({Input(kReceive0, 1, 0xFFFFFFFF, 50000)});
  tx.SetInputWitness(0, {0x02, 0x01, 0xAA, 0x01, 0xBB});
  tx.AddOutput(Output(kReceive1, 10000));
  tx.AddOutput(Output(kChange0, 100, BitcoinTransaction::TxOutputType::kChange));
  tx.set_locktime(840000);
  tx.set_to(kReceive1);
  tx.set_amount(UINT64_MAX);
  tx.set_sending_max_amount(true);
  base::Value::Dict value = tx.ToValue();
  EXPECT_EQ(*value.FindList("inputs")->front().GetDict().FindDict("utxo_outpoint")->FindInt(
                "index"),
            -1);
  EXPECT_EQ(BitcoinTransaction::FromValue(value), tx);

  // Hex reads in either case; a missing flag reads as false; a type other
  // than exactly "target" is change.
  base::Value::Dict lower = value.Clone();
  auto& input = lower.FindList("inputs")->front().GetDict();
  input.Set("witness", base::ToLowerASCII(*input.FindString("witness")));
  lower.Remove("sending_max_amount");
  lower.FindList("outputs")->front().GetDict().Set("type", "TARGET");
  auto read = BitcoinTransaction::FromValue(lower);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->sending_max_amount());
  EXPECT_EQ(read->outputs()[0].type, BitcoinTransaction::TxOutputType::kChange);
  EXPECT_EQ(read->inputs()[0].witness, tx.inputs()[0].witness);

  // Each edit breaks one field of a fresh clone, so a wrongly accepted case points at that field.
  // 4294967296 is 2^32, one more than a 32-bit locktime holds; "A" is half a byte; "AB" is one
  // byte where a txid has 32.
  struct Case {
    const char* what;
    std::function<void(base::Value::Dict&)> edit;
  } cases[] = {
      {"no to", [](auto& v) { v.Remove("to"); }},
      {"odd witness", [](auto& v) { v.FindList("inputs")->front().GetDict().Set("witness", "A"); }},
      {"short txid",
       [](auto& v) {
         v.FindList("inputs")->front().GetDict().FindDict("utxo_outpoint")->Set("txid", "AB");
       }},
      {"locktime too large", [](auto& v) { v.Set("locktime", "4294967296"); }},
      {"negative value",
       [](auto& v) { v.FindList("inputs")->front().GetDict().Set("utxo_value", "-1"); }},
      {"index as text",
       [](auto& v) {
         v.FindList("inputs")->front().GetDict().FindDict("utxo_outpoint")->Set("index", "1");
       }},
      {"input not a dictionary", [](auto& v) { v.FindList("inputs")->Append(1); }},
  };
  for (const auto& c : cases) {
    base::Value::Dict broken = value.Clone();
    c.edit(broken);
    EXPECT_FALSE(BitcoinTransaction::FromValue(broken)) << c.what;
  }
}

TEST(BitcoinTransactionTest, ChangeTakesOnlyARealSurplus) {
  BitcoinTransaction tx;
  tx.AddOutput(Output(kReceive1, 10000));
  EXPECT_EQ(tx.AssignChangeAmount(100), 0u);  // no change output
  // The 7 is an earlier change amount and must not count as something to pay. With inputs of
  // 10100, a target of 10000 and a fee of 100 the surplus is 0, and the 7 is left in place.
  tx.AddOutput(Output(kChange0, 7, BitcoinTransaction::TxOutputType::kChange));
  tx.AddInputs({Input(kReceive0, 1, 0, 10100)});
  EXPECT_EQ(tx.AssignChangeAmount(100), 0u);  // exactly target and fee
  EXPECT_EQ(tx.outputs()[1].amount, 7u);
  // 10100 - 10000 - 99 leaves 1, which replaces the 7. The outputs and the fee then add up to
  // exactly 10100, so a fee of 100 is no longer covered.
  EXPECT_EQ(tx.AssignChangeAmount(99), 1u);
  EXPECT_EQ(tx.outputs()[1].amount, 1u);
  EXPECT_TRUE(tx.CoversOutputsAndFee(99));
  EXPECT_FALSE(tx.CoversOutputsAndFee(100));
}

TEST(BitcoinTransactionTest, ScriptsFollowTheAddressKindAndNetwork) {
  EXPECT_EQ(base::HexEncode(ScriptPubkeyForAddress("bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4",
                                                   false)),
            "0014751E76E8199196D454941C45D1B3A323F1433BD6");
  EXPECT_EQ(base::HexEncode(ScriptPubkeyForAddress("1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVN2", false)),
            "76A91477BFF20C60E522DFAA3350C39B030A5D004E839A88AC");
  EXPECT_EQ(base::HexEncode(ScriptPubkeyForAddress("3J98t1WpEZ73CNmQviecrnyiWrnqRhWNLy", false)),
            "A914B472A266D0BD89C13706A4132CCFB16F7C3B9FCB87");
  // The network flag alone decides whether this address is accepted; a refusal is an empty script.
  EXPECT_TRUE(ScriptPubkeyForAddress("tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx", false).empty());
  EXPECT_FALSE(ScriptPubkeyForAddress("tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx", true).empty());
  EXPECT_TRUE(ScriptPubkeyForAddress("not an address", false).empty());
}

TEST(BitcoinTransactionTest, SortingOrdersOutpointsThenTargetBeforeChange) {
  BitcoinTransaction tx;
  // The txid decides before the index: a has the lowest index, 0, but the higher last txid byte,
  // 2, and goes last. b and c share a txid and are ordered by index, 5 before 6.
  auto a = Input(kReceive0, 2, 0, 1);
  auto b = Input(kReceive0, 1, 6, 1);
  auto c = Input(kReceive0, 1, 5, 1);
  tx.AddInputs({a, b, c});
  tx.AddOutput(Output(kChange0, 1, BitcoinTransaction::TxOutputType::kChange));
  // Added after the change and with the same amount, so neither the order of adding nor the amount
  // puts it first.
  tx.AddOutput(Output(kReceive1, 1));
  tx.SortInputsAndOutputs();
  EXPECT_EQ(tx.inputs()[0], c);
  EXPECT_EQ(tx.inputs()[1], b);
  EXPECT_EQ(tx.inputs()[2], a);
  EXPECT_EQ(tx.outputs()[0].type, BitcoinTransaction::TxOutputType::kTarget);
}

TEST(BitcoinTransactionTest, DigestsAndWireFormMatchBitcoinjs) {
  const std::string missing = test::NodeReferenceMissing({"bitcoinjs-lib", "@scure/bip32"});
  if (!missing.empty()) GTEST_FAIL() << missing;
  // Two inputs of two addresses, a taproot and a legacy recipient, change.
  BitcoinTransaction tx;
  // The second input spends from the change branch, so the two need different keys. Inputs of
  // 101337 against outputs of 100000 leave a fee of 1337.
  tx.AddInputs({Input(kReceive0, 1, 3, 70000), Input(kChange0, 9, 0, 31337)});
  tx.AddOutput(Output("bc1p5d7rjq7g6rdk2yhzks9smlaqtedr4dekq08ge8ztwac72sfr9rusxg3297", 50000));
  tx.AddOutput(Output("1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVN2", 20000));
  tx.AddOutput(Output(kReceive1, 30000, BitcoinTransaction::TxOutputType::kChange));
  tx.set_locktime(123456);
  const nlohmann::json reference = test::RunNodeReference(
      "bitcoin_tx_cross_check.mjs",
      {{"mnemonic", kMnemonic},
       {"testnet", false},
       {"account", 0},
       {"locktime", 123456},
       {"inputs",
        {{{"txid", base::ToLowerASCII(base::HexEncode(tx.inputs()[0].utxo_outpoint.txid))},
          {"vout", 3}, {"value", 70000}, {"change", 0}, {"index", 0}},
         {{"txid", base::ToLowerASCII(base::HexEncode(tx.inputs()[1].utxo_outpoint.txid))},
          {"vout", 0}, {"value", 31337}, {"change", 1}, {"index", 0}}}},
       {"outputs",
        {{{"address", tx.outputs()[0].address}, {"amount", 50000}},
         {{"address", tx.outputs()[1].address}, {"amount", 20000}},
         {{"address", tx.outputs()[2].address}, {"amount", 30000}}}}});
  ASSERT_TRUE(reference.is_object());
  EXPECT_EQ(reference["addresses"][1], kChange0);
  for (size_t i = 0; i < 2; ++i) {
    auto digest = SignatureDigest(tx, i);
    ASSERT_TRUE(digest);
    EXPECT_EQ(base::ToLowerASCII(base::HexEncode(*digest)), reference["digests"][i]);
  }
  // The reference's witnesses, put in ours, give its bytes exactly.
  const std::string hex = reference["hex"];
  auto bytes = HexStringToBytes(hex);
  ASSERT_TRUE(bytes);
  // Witness stacks sit between the outputs and the locktime.
  BitcoinTransaction unsigned_copy = tx;
  // With the witnesses still empty, this holds all that precedes them plus the 4 locktime bytes,
  // so its length less 4 is where the reference's witnesses begin. That works only while marker
  // and flag are written for an unsigned transaction too.
  const std::vector<uint8_t> without = SerializeTransaction(unsigned_copy);
  const size_t witness_start = without.size() - 4 - 0;  // empty witnesses write nothing
  std::vector<uint8_t> witnesses(bytes->begin() + witness_start, bytes->end() - 4);
  // Split the two stacks: each is 02, sig, 21 pubkey.
  size_t first_length = 1 + 1 + witnesses[1] + 1 + 33;
  tx.SetInputWitness(0, std::vector<uint8_t>(witnesses.begin(), witnesses.begin() + first_length));
  tx.SetInputWitness(1, std::vector<uint8_t>(witnesses.begin() + first_length, witnesses.end()));
  EXPECT_EQ(base::ToLowerASCII(base::HexEncode(SerializeTransaction(tx))), hex);
  EXPECT_EQ(hex.substr(0, 14), "02000000000102");

  // A taproot address owns no key hash: no digest.
  BitcoinTransaction taproot = tx;
  taproot.AddInputs({Input("bc1p5d7rjq7g6rdk2yhzks9smlaqtedr4dekq08ge8ztwac72sfr9rusxg3297", 3,
                           0, 1)});
  EXPECT_FALSE(SignatureDigest(taproot, 2));
}

}  // namespace
}  // namespace talvex_wallet
