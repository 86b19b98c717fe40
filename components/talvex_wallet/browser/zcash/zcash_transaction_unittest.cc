/*
 * Checks the transparent transaction's wire bytes, branch id choice, stored form and digests.
 * Small hand-built transactions cover the first three. The digests are compared with a separate
 * JavaScript implementation and then with published vectors, some of which can carry Sapling and
 * Orchard parts. For those vectors a test-side parser splits the raw bytes into the wallet's own
 * record and the two shielded digests, which are then handed to the serializer under test.
 */
#include "components/talvex_wallet/browser/zcash/zcash_transaction.h"

#include <functional>
#include <optional>
#include <span>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/test/test_data_util.h"
#include "components/talvex_wallet/common/blake2b.h"
#include "components/talvex_wallet/common/zcash_utils.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace talvex_wallet {
namespace {

constexpr char kAddress[] = "t1Hsc1LR8yKnbbe3twRp88p6vFfC5t7DLbs";

// The txid starts with two different bytes that are not zero, followed by zeros, so a reversed
// txid would show up at once.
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

// The sums balance: inputs of 100000 + 250000 = 350000 pay outputs of 300000 + 40000 and a fee of
// 10000. The branch id is left unset.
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
  // The sum is 20 header bytes, 1 input count, 36 outpoint, 1 empty script_sig length, 4 sequence,
  // 1 output count, 8 amount, 1 script length, 25 script and 3 shielded counts. The txid therefore
  // starts at offset 20 + 1 = 21.
  ASSERT_EQ(bytes.size(), 100u);
  // Header, group id and branch id, each with its lowest byte first. No branch id was set, so this
  // also checks the fallback to NU5.
  EXPECT_EQ(base::HexEncode(std::span(bytes).first(12)), "050000800A27A726B4D0D6C2");
  // The txid as stored: 0A 0B first, nothing reversed.
  EXPECT_EQ(bytes[21], 0x0A);
  EXPECT_EQ(bytes[22], 0x0B);
  EXPECT_EQ(base::HexEncode(std::span(bytes).last(3)), "000000");
}

// Checks both sides of the boundaries and that each network uses its own column. Testnet at
// 3146400, the height where mainnet enters NU6.1, must still give NU6.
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
  // A zero height is left out of the dictionary, so this covers reading with the key missing.
  tx.set_expiry_height(0);
  // The largest 64-bit value would be rounded as a double, so it shows that the amount is kept as
  // text.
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
         // Dropping two hex digits leaves 31 whole bytes: valid hex, but the wrong length for a
         // txid.
         outpoint->Set("txid", outpoint->FindString("txid")->substr(2));
       }},
      {"locktime 2^32", [](auto& v) { v.Set("locktime", "4294967296"); }},
      {"negative value",
       [](auto& v) { v.FindList("inputs")->front().GetDict().Set("utxo_value", "-1"); }},
      {"index as text",
       [](auto& v) {
         // The index is stored as a number, unlike the amounts, so text must be refused even when
         // it spells a valid number.
         v.FindList("inputs")->front().GetDict().FindDict("utxo_outpoint")->Set("index", "1");
       }},
      {"no fee", [](auto& v) { v.Remove("fee"); }},
      {"odd script_sig",
       [](auto& v) { v.FindList("inputs")->front().GetDict().Set("script_sig", "A"); }},
  };
  for (const auto& c : cases) {
    // Every case edits a fresh copy, so each refusal is caused by that one edit.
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
  // Missing Node packages fail the test instead of skipping it, so the cross-check cannot silently
  // drop out.
  if (!missing.empty()) GTEST_FAIL() << missing;
  for (uint32_t branch_id : {0xC2D6D0B4u, 0xC8E71055u}) {
    ZCashTransaction tx = Sample();
    tx.set_consensus_branch_id(branch_id);
    nlohmann::json coins = nlohmann::json::array();
    // The wire form does not carry the value or script of the coins being spent, yet the signature
    // digest hashes both, so the reference gets them separately and in input order.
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
    // Each input has its own digest, so the reference returns one per input, matched here by
    // position.
    for (size_t i = 0; i < tx.inputs().size(); ++i) {
      EXPECT_EQ(base::ToLowerASCII(base::HexEncode(
                    ZCashSerializer::CalculateSignatureDigest(tx, tx.inputs()[i]))),
                reference["sighashes"][i]);
    }
    // Signing one input changes no digest.
    ZCashTransaction signed_tx = tx;
    // script_sig is not part of the signature digest, so inputs can be signed in any order and a
    // signature already in place does not upset the next one.
    signed_tx.inputs()[0].script_sig = {9, 9, 9};
    EXPECT_EQ(ZCashSerializer::CalculateSignatureDigest(signed_tx, signed_tx.inputs()[1]),
              ZCashSerializer::CalculateSignatureDigest(tx, tx.inputs()[1]));
  }
}

// A whole version-5 transaction as the published ZIP-244 vectors hold it:
// its header and transparent part as the wallet's record, and the digests
// of its Sapling and Orchard parts, worked out here from their wire fields
// (ZIP 244, T.3 and T.4), since the wallet itself never builds them.
class WholeV5Transaction {
 public:
  // Reads the fields strictly in wire order. A failed read makes every later Bytes call fail too,
  // so some fields can fall back to 0 or empty here: the AtEnd test at the end still rejects the
  // input.
  static std::optional<WholeV5Transaction> Parse(std::span<const uint8_t> raw) {
    WholeV5Transaction tx;
    Reader in(raw);
    // Declarators separated by commas are initialised from left to right, so these three reads
    // follow the wire order.
    const auto header = in.U32(), group = in.U32(), branch = in.U32();
    if (header != 0x80000005 || group != 0x26A7270A || !branch) return std::nullopt;
    tx.record.set_consensus_branch_id(*branch);
    tx.record.set_locktime(in.U32().value_or(0));
    tx.record.set_expiry_height(in.U32().value_or(0));
    const auto inputs = in.CompactSize();
    for (uint64_t i = 0; inputs && i < *inputs; ++i) {
      ZCashTransaction::TxInput input;
      // A count far larger than the data ends here at the first short read, so the loop does not
      // run on.
      const auto txid = in.Bytes(32);
      if (!txid) return std::nullopt;
      std::copy(txid->begin(), txid->end(), input.utxo_outpoint.txid.begin());
      input.utxo_outpoint.index = in.U32().value_or(0);
      input.script_sig = in.SizedBytes().value_or(std::vector<uint8_t>());
      input.n_sequence = in.U32().value_or(0);
      tx.record.inputs().push_back(std::move(input));
    }
    const auto outputs = in.CompactSize();
    for (uint64_t i = 0; outputs && i < *outputs; ++i) {
      ZCashTransaction::TxOutput output;
      output.amount = in.U64().value_or(0);
      output.script_pubkey = in.SizedBytes().value_or(std::vector<uint8_t>());
      tx.record.outputs().push_back(std::move(output));
    }
    // Marks where the shielded part begins. The test compares the bytes before this offset with
    // the wallet's own output.
    tx.transparent_size = in.position();

    // Sapling: spends (cv, nullifier, rk), outputs (cv, cmu, epk,
    // ciphertexts), then the value balance and anchor.
    const auto spends = in.CompactSize().value_or(0);
    // ZIP 244 hashes the nullifiers apart from the other spend fields, so the loop sorts them into
    // two buffers.
    std::vector<uint8_t> spend_nullifiers, spend_rest;
    for (uint64_t i = 0; i < spends; ++i) {
      const auto cv = in.Bytes(32), nullifier = in.Bytes(32), rk = in.Bytes(32);
      // Testing the last read is enough: had an earlier one failed, this one would have failed as
      // well.
      if (!rk) return std::nullopt;
      Append(spend_nullifiers, *nullifier);
      Append(spend_rest, *cv);
      // All spends share one anchor, which comes on the wire after the value balance, while the
      // digest wants it inside each spend. The gap keeps its place.
      spend_rest.resize(spend_rest.size() + 32);  // the anchor, filled in below
      Append(spend_rest, *rk);
    }
    const auto sapling_outputs = in.CompactSize().value_or(0);
    std::vector<uint8_t> out_compact, out_memos, out_rest;
    for (uint64_t i = 0; i < sapling_outputs; ++i) {
      // The 580 ciphertext bytes are split as 52 + 512 + 16: the compact part, the memo and the
      // rest, each going into a different hash.
      const auto cv = in.Bytes(32), cmu = in.Bytes(32), epk = in.Bytes(32),
                 enc = in.Bytes(580), out = in.Bytes(80);
      if (!out) return std::nullopt;
      Append(out_compact, *cmu);
      Append(out_compact, *epk);
      Append(out_compact, std::span(*enc).first(52));
      Append(out_memos, std::span(*enc).subspan(52, 512));
      Append(out_rest, *cv);
      Append(out_rest, std::span(*enc).subspan(564));
      Append(out_rest, *out);
    }
    if (spends + sapling_outputs == 0) {
      tx.shielded.sapling = Hash("ZTxIdSaplingHash", {});
    } else {
      // Present as soon as there is a spend or an output, while the anchor follows only if there
      // are spends. After them come 192 proof and 64 signature bytes per spend, 192 proof bytes
      // per output and one 64-byte binding signature.
      const auto value_balance = in.Bytes(8);
      if (spends) {
        const auto anchor = in.Bytes(32);
        if (!anchor) return std::nullopt;
        for (uint64_t i = 0; i < spends; ++i) {
          // A spend takes 96 bytes (cv, anchor, rk), so its anchor starts 32 bytes in: at 32 for
          // the first spend, at 128 for the second.
          std::copy(anchor->begin(), anchor->end(), spend_rest.begin() + i * 96 + 32);
        }
      }
      // Proofs and signatures are not part of the id.
      if (!in.Skip(spends * (192 + 64) + sapling_outputs * 192 + 64) || !value_balance) {
        return std::nullopt;
      }
      std::vector<uint8_t> data;
      if (spends) {
        std::vector<uint8_t> spends_data;
        Append(spends_data, Hash("ZTxIdSSpendCHash", spend_nullifiers));
        Append(spends_data, Hash("ZTxIdSSpendNHash", spend_rest));
        Append(data, Hash("ZTxIdSSpendsHash", spends_data));
      } else {
        // When the other kind is present, the missing one still adds the hash of no bytes, so the
        // data always holds both digests before the value balance.
        Append(data, Hash("ZTxIdSSpendsHash", {}));
      }
      if (sapling_outputs) {
        std::vector<uint8_t> outputs_data;
        Append(outputs_data, Hash("ZTxIdSOutC__Hash", out_compact));
        Append(outputs_data, Hash("ZTxIdSOutM__Hash", out_memos));
        Append(outputs_data, Hash("ZTxIdSOutN__Hash", out_rest));
        Append(data, Hash("ZTxIdSOutputHash", outputs_data));
      } else {
        Append(data, Hash("ZTxIdSOutputHash", {}));
      }
      Append(data, *value_balance);
      tx.shielded.sapling = Hash("ZTxIdSaplingHash", data);
    }

    // Orchard actions, then flags, value balance and anchor.
    const auto actions = in.CompactSize().value_or(0);
    std::vector<uint8_t> act_compact, act_memos, act_rest;
    for (uint64_t i = 0; i < actions; ++i) {
      // One action takes 5 * 32 + 580 + 80 = 820 bytes. As with the spends, testing the last field
      // covers all seven.
      const auto cv = in.Bytes(32), nullifier = in.Bytes(32), rk = in.Bytes(32),
                 cmx = in.Bytes(32), epk = in.Bytes(32), enc = in.Bytes(580), out = in.Bytes(80);
      if (!out) return std::nullopt;
      Append(act_compact, *nullifier);
      Append(act_compact, *cmx);
      Append(act_compact, *epk);
      Append(act_compact, std::span(*enc).first(52));
      Append(act_memos, std::span(*enc).subspan(52, 512));
      Append(act_rest, *cv);
      Append(act_rest, *rk);
      Append(act_rest, std::span(*enc).subspan(564));
      Append(act_rest, *out);
    }
    if (actions == 0) {
      tx.shielded.orchard = Hash("ZTxIdOrchardHash", {});
    } else {
      // These follow all the actions and exist only if there is at least one. The proof comes next
      // with its own length, then 64 signature bytes per action and a 64-byte binding signature,
      // none of which enter the digest.
      const auto flags = in.Bytes(1), value_balance = in.Bytes(8), anchor = in.Bytes(32);
      const auto proofs = in.CompactSize();
      if (!anchor || !proofs || !in.Skip(*proofs + actions * 64 + 64)) return std::nullopt;
      std::vector<uint8_t> data;
      Append(data, Hash("ZTxIdOrcActCHash", act_compact));
      Append(data, Hash("ZTxIdOrcActMHash", act_memos));
      Append(data, Hash("ZTxIdOrcActNHash", act_rest));
      Append(data, *flags);
      Append(data, *value_balance);
      Append(data, *anchor);
      tx.shielded.orchard = Hash("ZTxIdOrchardHash", data);
    }
    // Refuses both a read that failed earlier and bytes left over at the end.
    if (!in.AtEnd()) return std::nullopt;
    return tx;
  }

  // After Parse the inputs have no utxo_value or script_pub_key, because the wire form lacks them.
  // They must be filled in before a signature digest is computed; the id does not need them.
  ZCashTransaction record;
  ZCashSerializer::ShieldedDigests shielded;
  size_t transparent_size = 0;

 private:
  class Reader {
   public:
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}
    std::optional<std::vector<uint8_t>> Bytes(size_t n) {
      // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + n could for a huge
      // n.
      if (failed_ || data_.size() - at_ < n) {
        failed_ = true;
        return std::nullopt;
      }
      std::vector<uint8_t> out(data_.begin() + at_, data_.begin() + at_ + n);
      at_ += n;
      return out;
    }
    // Compares the full 64-bit count first, before Bytes narrows it to size_t. An oversized skip
    // returns false without setting failed_, so callers have to test the result.
    bool Skip(uint64_t n) { return n <= data_.size() - at_ && Bytes(n).has_value(); }
    std::optional<uint64_t> Little(size_t n) {
      auto bytes = Bytes(n);
      if (!bytes) return std::nullopt;
      uint64_t value = 0;
      // Starts from the last byte, the highest one: B4 D0 D6 C2 gives 0xC2D6D0B4. `n` may be at
      // most 8.
      for (size_t i = n; i-- > 0;) value = value << 8 | (*bytes)[i];
      return value;
    }
    std::optional<uint32_t> U32() {
      auto value = Little(4);
      return value ? std::optional<uint32_t>(static_cast<uint32_t>(*value)) : std::nullopt;
    }
    std::optional<uint64_t> U64() { return Little(8); }
    std::optional<uint64_t> CompactSize() {
      auto first = Little(1);
      if (!first) return std::nullopt;
      // A first byte below 0xfd is the value itself; otherwise it tells how many bytes follow. FD
      // 00 01 reads two more bytes and gives 256.
      if (*first < 0xfd) return first;
      return Little(*first == 0xfd ? 2 : *first == 0xfe ? 4 : 8);
    }
    std::optional<std::vector<uint8_t>> SizedBytes() {
      auto size = CompactSize();
      // A length of zero gives an empty vector, which is a success and distinct from nullopt.
      return size ? Bytes(*size) : std::nullopt;
    }
    size_t position() const { return at_; }
    bool AtEnd() const { return !failed_ && at_ == data_.size(); }

   private:
    std::span<const uint8_t> data_;
    size_t at_ = 0;
    bool failed_ = false;
  };

  static void Append(std::vector<uint8_t>& to, std::span<const uint8_t> bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
  }
  // The serializer's own helper sits in an unnamed namespace and cannot be called from here. The
  // rule is the same: `personal` must have 16 characters, since 16 bytes are read.
  static std::array<uint8_t, 32> Hash(std::string_view personal,
                                      std::span<const uint8_t> data) {
    const std::vector<uint8_t> digest = Blake2bHash(
        data, 32, std::span(reinterpret_cast<const uint8_t*>(personal.data()), 16));
    std::array<uint8_t, 32> out;
    std::copy(digest.begin(), digest.end(), out.begin());
    return out;
  }
};

std::string LowerHex(std::span<const uint8_t> bytes) {
  return base::ToLowerASCII(base::HexEncode(bytes));
}

// The published ZIP-244 vectors (zcash-test-vectors, zip_0244.py; MIT, the
// licence beside the copy in test_data/): every vector's id, and the
// SIGHASH_ALL digest of its transparent input where it has one.
TEST(ZCashTransactionTest, DigestsMatchThePublishedZip244Vectors) {
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(
      base::FilePath(base::test::SourceRoot())
          .Append("components/talvex_wallet/browser/zcash/test_data/zip_0244.json"),
      &text));
  // With exceptions turned off, malformed JSON yields a discarded value, which the is_array check
  // then reports as a failure.
  const nlohmann::json vectors = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(vectors.is_array());
  int checked_ids = 0, checked_signatures = 0;
  // The first two rows are the source and the column names.
  for (size_t row = 2; row < vectors.size(); ++row) {
    SCOPED_TRACE(testing::Message() << "vector " << row - 2);
    const nlohmann::json& v = vectors[row];
    std::vector<uint8_t> raw;
    // Columns used here: 0 holds the raw transaction, 1 the id, 3 and 4 the amounts and scripts of
    // the spent coins, 5 the index of the signed transparent input and 7 its SIGHASH_ALL digest.
    ASSERT_TRUE(base::HexStringToBytes(v[0].get<std::string>(), &raw));
    std::optional<WholeV5Transaction> tx = WholeV5Transaction::Parse(raw);
    ASSERT_TRUE(tx);
    // The transparent part serialises as the wallet writes it.
    const std::vector<uint8_t> own = ZCashSerializer::SerializeRawTransaction(tx->record);
    // The wallet's form ends in three zero counts where the vector may hold real shielded data, so
    // the lengths differ by design and only the transparent prefix is compared.
    ASSERT_EQ(own.size(), tx->transparent_size + 3);
    EXPECT_EQ(LowerHex(std::span(own).first(tx->transparent_size)),
              LowerHex(std::span(raw).first(tx->transparent_size)));

    std::array<uint8_t, 32> txid = ZCashSerializer::CalculateTxIdDigest(tx->record, tx->shielded);
    std::reverse(txid.begin(), txid.end());  // the vectors hold digest order
    EXPECT_EQ(LowerHex(txid), v[1].get<std::string>());
    ++checked_ids;

    // Without an integer index there is no transparent input to sign, and the id check above is
    // all that applies.
    if (!v[5].is_number_integer()) continue;
    const auto& amounts = v[3];
    const auto& scripts = v[4];
    ASSERT_EQ(amounts.size(), tx->record.inputs().size());
    for (size_t i = 0; i < amounts.size(); ++i) {
      // Fills in every input and not just the signed one, because the digest covers all amounts
      // and scripts.
      tx->record.inputs()[i].utxo_value = amounts[i].get<uint64_t>();
      ASSERT_TRUE(
          base::HexStringToBytes(scripts[i].get<std::string>(), &tx->record.inputs()[i].script_pub_key));
    }
    const size_t index = v[5].get<size_t>();
    ASSERT_LT(index, tx->record.inputs().size());
    EXPECT_EQ(LowerHex(ZCashSerializer::CalculateSignatureDigest(
                  tx->record, tx->record.inputs()[index], tx->shielded)),
              v[7].get<std::string>());
    ++checked_signatures;
  }
  // The counts keep the test from passing on a file that has lost its vectors or on one where no
  // signature was ever compared.
  EXPECT_EQ(checked_ids, 10);
  EXPECT_GE(checked_signatures, 5);
}

}  // namespace
}  // namespace talvex_wallet
