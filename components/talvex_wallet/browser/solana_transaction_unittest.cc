// Edge cases of the Solana value types: message parts, the instruction
// decoder, compiled instructions, messages and transactions. The byte
// identity with the reference library is solana_cross_check_unittest.cc.
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/json/json_reader.h"
#include "components/talvex_wallet/browser/solana_instruction_decoder.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/browser/solana_message.h"
#include "components/talvex_wallet/browser/solana_transaction.h"
#include "components/talvex_wallet/browser/solana_tx_meta.h"
#include "components/talvex_wallet/common/base58.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// A 32-byte key made of one repeated byte, so that tests can name keys by small numbers. KeyText
// gives the same key in Base58.
SolanaKey Key(uint8_t fill) {
  SolanaKey key;
  key.fill(fill);
  return key;
}
std::string KeyText(uint8_t fill) { return EncodeBase58(Key(fill)); }

// The text must be a well-formed JSON object, since the parse result is dereferenced directly.
base::Value::Dict Dict(const std::string& json) {
  return std::move(base::JSONReader::Read(json)->GetDict());
}

// Header counts are stored as decimal text and must fit in one byte.
TEST(SolanaMessagePartsTest, HeaderAndMetaValuesReadOnlyTheirOwnForms) {
  const SolanaMessageHeader header{1, 0, 1};
  EXPECT_EQ(header.ToValue(),
            Dict(R"({"num_required_signatures":"1","num_readonly_signed_accounts":"0",
                     "num_readonly_unsigned_accounts":"1"})"));
  EXPECT_EQ(SolanaMessageHeader::FromValue(header.ToValue()), header);
  // In turn: one more than a byte holds, a negative, a leading space, and a bare JSON number where
  // text is required.
  for (const char* bad : {R"("256")", R"("-1")", R"(" 1")", "1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SolanaMessageHeader::FromValue(Dict(
        std::string(R"({"num_required_signatures":"1","num_readonly_signed_accounts":)") + bad +
        R"(,"num_readonly_unsigned_accounts":"1"})")));
  }

  // An account that does not come from a lookup table leaves the index key out instead of storing
  // an empty value.
  const SolanaAccountMeta plain("key", std::nullopt, true, false);
  EXPECT_FALSE(plain.ToValue().contains("address_table_lookup_index"));
  const struct {
    const char* index;
    bool reads;
    std::optional<uint8_t> expected;
  } indexes[] = {{"3", true, std::nullopt}, {R"("abc")", false}, {R"("256")", false},
                 {R"("255")", true, 255}};
  // An index that is not text, such as the number 3, reads as no index, while text that is not a
  // number from 0 to 255 refuses the whole account.
  for (const auto& c : indexes) {
    SCOPED_TRACE(c.index);
    auto meta = SolanaAccountMeta::FromValue(Dict(
        std::string(R"({"pubkey":"k","is_signer":true,"is_writable":false,)") +
        R"("address_table_lookup_index":)" + c.index + "}"));
    ASSERT_EQ(meta.has_value(), c.reads);
    if (meta) {
      EXPECT_EQ(meta->address_table_lookup_index, c.expected);
    }
  }
  // The flags must be JSON booleans; the text "true" is not taken for one.
  EXPECT_FALSE(SolanaAccountMeta::FromValue(
      Dict(R"({"pubkey":"k","is_signer":"true","is_writable":false})")));
}

TEST(SolanaMessagePartsTest, LookupWireAndValueForms) {
  const SolanaMessageAddressTableLookup empty(Key(7), {}, {});
  std::vector<uint8_t> wire;
  empty.Serialize(&wire);
  // 32 key bytes and one zero count for each of the two empty index lists: 32 + 1 + 1 = 34.
  ASSERT_EQ(wire.size(), 34u);
  EXPECT_EQ(wire[32], 0);
  EXPECT_EQ(wire[33], 0);
  size_t position = 0;
  EXPECT_EQ(SolanaMessageAddressTableLookup::Deserialize(wire, &position), empty);
  EXPECT_EQ(*empty.ToValue().FindString("base64_encoded_write_indexes"), "");
  EXPECT_EQ(SolanaMessageAddressTableLookup::FromValue(empty.ToValue()), empty);

  // A write list of 256 entries is refused even when the bytes are there.
  const SolanaKey table_key = Key(7);
  std::vector<uint8_t> long_list(table_key.begin(), table_key.end());
  // These two bytes are 256 in compact-u16: the first holds seven zero bits and a continuation
  // mark, the second adds 2 * 128.
  long_list.push_back(0x80);
  long_list.push_back(0x02);
  // Supplies all 256 write indexes and a zero read count, so the refusal comes from the length
  // itself and not from running out of input.
  long_list.resize(long_list.size() + 256 + 1, 0);
  position = 0;
  EXPECT_FALSE(SolanaMessageAddressTableLookup::Deserialize(long_list, &position));
  // 31 bytes, and exactly a key with nothing after it.
  for (size_t size : {31u, 32u}) {
    // The reader takes the position by pointer and may have moved it in the attempt before, so
    // each attempt starts from 0.
    position = 0;
    std::vector<uint8_t> short_bytes(size, 1);
    EXPECT_FALSE(SolanaMessageAddressTableLookup::Deserialize(short_bytes, &position));
  }
  base::Value::Dict bad_key = empty.ToValue();
  // Valid Base58, but one byte short of a key.
  bad_key.Set("account_key", EncodeBase58(std::vector<uint8_t>(31, 5)));
  EXPECT_FALSE(SolanaMessageAddressTableLookup::FromValue(bad_key));
  base::Value::Dict bad_base64 = empty.ToValue();
  bad_base64.Set("base64_encoded_read_indexes", "!!");
  EXPECT_FALSE(SolanaMessageAddressTableLookup::FromValue(bad_base64));

  std::vector<mojom::SolanaMessageAddressTableLookupPtr> records;
  records.push_back(mojom::SolanaMessageAddressTableLookup::New(KeyText(1), std::vector<uint8_t>{1},
                                                                std::vector<uint8_t>{}));
  records.push_back(mojom::SolanaMessageAddressTableLookup::New("0OIl", std::vector<uint8_t>{},
                                                                std::vector<uint8_t>{}));
  EXPECT_FALSE(SolanaMessageAddressTableLookup::ListFromRecords(records));
}

TEST(SolanaInstructionDecoderTest, DecodesTheKnownProgramsOnly) {
  // The instruction kind 2 as a 32-bit little-endian number, then the amount in 64 bits: 0x0f4240
  // is 1000000.
  std::vector<uint8_t> transfer = {2, 0, 0, 0, 0x40, 0x42, 0x0f, 0, 0, 0, 0, 0};
  auto decoded = DecodeSolanaInstructionData(transfer, kSolanaSystemProgramId);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->sys_ins_type, SolanaSystemInstruction::kTransfer);
  ASSERT_EQ(decoded->params.size(), 1u);
  EXPECT_EQ(decoded->params[0].name, "lamports");
  EXPECT_EQ(decoded->params[0].value, "1000000");
  EXPECT_EQ(decoded->params[0].type, SolanaInstructionParamType::kUint64);
  ASSERT_EQ(decoded->account_params.size(), 2u);
  EXPECT_EQ(decoded->account_params[1].name, "to_account");
  EXPECT_FALSE(decoded->account_params[1].localized_name.empty());

  std::vector<uint8_t> key(32, 9);
  // Kind 0, six decimals and a 32-byte mint authority. The cases below append the freeze tag: 0
  // for no key and two params, 1 for a key that follows and a third param, and anything else is
  // refused.
  std::vector<uint8_t> mint = {0, 6};
  mint.insert(mint.end(), key.begin(), key.end());
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    const char* program;
    int params;  // -1: not decoded
  } cases[] = {
      {"system, 3 bytes", {2, 0, 0}, kSolanaSystemProgramId, -1},
      {"system kind 13", {13, 0, 0, 0}, kSolanaSystemProgramId, -1},
      {"unknown program", transfer, "Unknown1111111111111111111111111", -1},
      {"token transfer", {3, 1, 0, 0, 0, 0, 0, 0, 0}, kSplTokenProgramId, 1},
      {"token transfer, 7 bytes", {3, 1, 0, 0, 0, 0, 0, 0}, kSplTokenProgramId, -1},
      {"mint without freeze key", [&] { auto d = mint; d.push_back(0); return d; }(),
       kSplTokenProgramId, 2},
      {"mint with freeze key", [&] { auto d = mint; d.push_back(1);
                                     d.insert(d.end(), key.begin(), key.end()); return d; }(),
       kSplTokenProgramId, 3},
      {"mint, freeze tag 2", [&] { auto d = mint; d.push_back(2); return d; }(),
       kSplTokenProgramId, -1},
      {"authority type 4", {6, 4, 0}, kSplToken2022ProgramId, -1},
      {"authority type 2, no key", {6, 2, 0}, kSplToken2022ProgramId, 1},
      {"token-2022 kind 21", {21}, kSplToken2022ProgramId, -1},
      {"seed length upper half", [&] { std::vector<uint8_t> d = {3, 0, 0, 0};
                                       d.insert(d.end(), key.begin(), key.end());
                                       // The 64-bit seed length has 1 in both halves, so it is
                                       // 2^32 + 1. A reader that looked only at the lower half
                                       // would see 1 and wrongly accept the single 'a'.
                                       d.insert(d.end(), {1, 0, 0, 0, 1, 0, 0, 0, 'a'});
                                       return d; }(), kSolanaSystemProgramId, -1},
      {"seed longer than the data", [&] { std::vector<uint8_t> d = {3, 0, 0, 0};
                                          d.insert(d.end(), key.begin(), key.end());
                                          // Claims a seed of nine bytes where only one follows.
                                          d.insert(d.end(), {9, 0, 0, 0, 0, 0, 0, 0, 'a'});
                                          return d; }(), kSolanaSystemProgramId, -1},
      {"empty seed, then nothing", [&] { std::vector<uint8_t> d = {3, 0, 0, 0};
                                         d.insert(d.end(), key.begin(), key.end());
                                         // A seed of length zero is complete in itself, but the
                                         // fields due after it are missing, so the data as a whole
                                         // is refused.
                                         d.insert(d.end(), {0, 0, 0, 0, 0, 0, 0, 0});
                                         return d; }(), kSolanaSystemProgramId, -1},
      {"extra bytes after the last", {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 7, 7},
       kSolanaSystemProgramId, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = DecodeSolanaInstructionData(c.data, c.program);
    // The result must exist exactly when the case names a param count, and -1 stands for none. The
    // assertion stops the test before an empty result could be read.
    ASSERT_EQ(result.has_value(), c.params >= 0);
    if (result) {
      EXPECT_EQ(static_cast<int>(result->params.size()), c.params);
    }
  }

  // Stored forms: exactly one kind; an unknown type reads as unknown.
  EXPECT_FALSE(DecodedSolanaInstructionData().ToValue());
  // With neither a system nor a token kind set there is nothing to write, so both stored forms
  // come back empty.
  EXPECT_FALSE(DecodedSolanaInstructionData().ToRecord());
  // Both kinds are given as text, so both count, and two kinds at once are refused.
  EXPECT_FALSE(DecodedSolanaInstructionData::FromValue(Dict(
      R"({"sys_ins_type":"2","token_ins_type":"3","params":[],"account_params":[]})")));
  // Here the token kind is a number and not text, so it is ignored and only the system kind
  // remains. Param type 7 is not a known type.
  auto system = DecodedSolanaInstructionData::FromValue(Dict(
      R"({"sys_ins_type":"2","token_ins_type":3,"account_params":[],
          "params":[{"name":"a","localized_name":"A","value":"1","type":7}]})"));
  ASSERT_TRUE(system);
  EXPECT_EQ(system->sys_ins_type, SolanaSystemInstruction::kTransfer);
  EXPECT_EQ(system->params[0].type, SolanaInstructionParamType::kUnknown);
}

TEST(SolanaInstructionTest, CompiledIndexesAndTheirFlags) {
  // Program not among the keys; 256 keys; no accounts and no data.
  const SolanaInstruction bare(KeyText(1), {}, {});
  // The program is key 1, but the only key on offer is key 2.
  EXPECT_FALSE(SolanaCompiledInstruction::FromInstruction(bare, {Key(2)}, {}, 0));
  std::vector<SolanaKey> many(256, Key(1));
  // The program would be found at index 0, so it is the size of the key list that gets this
  // refused.
  EXPECT_FALSE(SolanaCompiledInstruction::FromInstruction(bare, many, {}, 0));
  auto compiled = SolanaCompiledInstruction::FromInstruction(bare, {Key(1)}, {}, 0);
  ASSERT_TRUE(compiled);
  std::vector<uint8_t> wire;
  compiled->Serialize(&wire);
  // Program index 0, no accounts, and data of length 0.
  EXPECT_EQ(wire, (std::vector<uint8_t>{0, 0, 0}));

  // Two static keys and a lookup with writes [4, 9] and reads [2].
  const std::vector<SolanaMessageAddressTableLookup> lookups = {{Key(5), {4, 9}, {2}}};
  const SolanaInstruction looked_up(
      KeyText(1), {{KeyText(5), 9, false, true}, {KeyText(5), 2, false, false}}, {});
  // The last argument is the number of writable lookup entries over all tables, here the two in
  // [4, 9]. Read-only entries are numbered after them.
  compiled = SolanaCompiledInstruction::FromInstruction(looked_up, {Key(1), Key(2)}, lookups, 2);
  ASSERT_TRUE(compiled);
  // Static keys take indexes 0 and 1, then come the writable entries and then the read-only ones.
  // Table index 9 is the second write, so 2 + 1 = 3; table index 2 is the first read, so 2 + 2 + 0
  // = 4.
  EXPECT_EQ(compiled->account_indexes, (std::vector<uint8_t>{3, 4}));
  // Table index 7 is in neither list of the lookup, so the account cannot be given a position.
  const SolanaInstruction missing(KeyText(1), {{KeyText(5), 7, false, true}}, {});
  EXPECT_FALSE(SolanaCompiledInstruction::FromInstruction(missing, {Key(1), Key(2)}, lookups, 2));

  // Header (3, 2, 1), five keys: W, R, R signers, W and R non-signers.
  const SolanaMessageHeader header{3, 2, 1};
  const std::vector<SolanaKey> keys = {Key(1), Key(2), Key(3), Key(4), Key(5)};
  SolanaCompiledInstruction all(0, {0, 1, 2, 3, 4}, {});
  auto read = SolanaInstruction::FromCompiledInstruction(all, header, keys, {}, 0, 0);
  ASSERT_TRUE(read);
  // Flags follow from position alone. The first three keys sign and the last two of those are
  // read-only, which leaves key 0 writable. Of the two that do not sign, the last one is
  // read-only.
  const bool signer[] = {true, true, true, false, false};
  const bool writable[] = {true, false, false, true, false};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(read->accounts()[i].is_signer, signer[i]) << i;
    EXPECT_EQ(read->accounts()[i].is_writable, writable[i]) << i;
  }
  // Five keys have indexes 0 to 4, so a program index of 5 is the first one past the end.
  SolanaCompiledInstruction out_of_range(5, {}, {});
  EXPECT_FALSE(SolanaInstruction::FromCompiledInstruction(out_of_range, header, keys, {}, 0, 0));
  // Two read-only signers cannot be among one signer, and in the next line five read-only
  // non-signers cannot be among four.
  EXPECT_FALSE(SolanaInstruction::FromCompiledInstruction(all, {1, 2, 0}, keys, {}, 0, 0));
  EXPECT_FALSE(SolanaInstruction::FromCompiledInstruction(all, {1, 0, 5}, keys, {}, 0, 0));

  // Four keys and a lookup of two writable and one read-only account.
  const std::vector<SolanaMessageAddressTableLookup> table = {{Key(9), {10, 11}, {12}}};
  // Indexes 4 to 6 go past the four static keys into the table: 4 is entry 10 and 5 is entry 11,
  // both writable, and 6 is the read-only entry 12.
  SolanaCompiledInstruction lookup_indexes(0, {4, 5, 6}, {});
  read = SolanaInstruction::FromCompiledInstruction(lookup_indexes, {1, 0, 0},
                                                     {Key(1), Key(2), Key(3), Key(4)}, table, 2, 1);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->accounts()[1].address_table_lookup_index, 11);
  EXPECT_TRUE(read->accounts()[1].is_writable);
  EXPECT_EQ(read->accounts()[2].address_table_lookup_index, 12);
  EXPECT_FALSE(read->accounts()[2].is_writable);
  // Four static and three looked-up accounts end at index 6, so 7 names nothing.
  SolanaCompiledInstruction beyond(0, {7}, {});
  EXPECT_FALSE(SolanaInstruction::FromCompiledInstruction(beyond, {1, 0, 0},
                                                          {Key(1), Key(2), Key(3), Key(4)}, table,
                                                          2, 1));

  // A stored decoded form is kept as stored, not decoded again.
  const SolanaInstruction transfer(kSolanaSystemProgramId, {},
                                   {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(transfer.decoded_data());
  base::Value::Dict value = transfer.ToValue();
  // The data still holds a transfer, which would decode to one param. Emptying the stored list
  // makes any fresh decoding show up.
  value.SetByDottedPath("decoded_data.params", base::Value::List());
  auto stored = SolanaInstruction::FromValue(value);
  ASSERT_TRUE(stored && stored->decoded_data());
  EXPECT_TRUE(stored->decoded_data()->params.empty());
  // A decoded form of the wrong type is dropped and the instruction still reads, whereas data that
  // is not Base64, set below, refuses it.
  value.Set("decoded_data", "text");
  stored = SolanaInstruction::FromValue(value);
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->decoded_data());
  value.Set("data", "%%");
  EXPECT_FALSE(SolanaInstruction::FromValue(value));
}

TEST(SolanaMessageTest, BuildingGroupsTheKeysAndRefusesWhatCannotBeSent) {
  const std::string fee_payer = KeyText(1);
  const std::string a = KeyText(2);
  const std::string b = KeyText(3);
  const std::string p = KeyText(4);
  // Key b is read-only in the first instruction and writable in the second, so the built message
  // has to merge the two requests.
  std::vector<SolanaInstruction> instructions = {
      SolanaInstruction(p, {{a, std::nullopt, true, true}, {b, std::nullopt, false, false}}, {}),
      SolanaInstruction(p, {{b, std::nullopt, false, true}}, {})};
  auto message = SolanaMessage::BuildLegacy(KeyText(9), 0, fee_payer, instructions);
  ASSERT_TRUE(message);
  // The fee payer comes first, then the writable signer a, then b, which the second instruction
  // made writable, and last the read-only program.
  EXPECT_EQ(message->static_account_keys(),
            (std::vector<SolanaKey>{Key(1), Key(2), Key(3), Key(4)}));
  // Two signers, neither of them read-only, and one read-only non-signer, the program.
  EXPECT_EQ(message->message_header(), (SolanaMessageHeader{2, 0, 1}));

  // A read-only signer later asked for as writable stands among the
  // writable signers, so the header's counts describe it by position.
  const std::string s = KeyText(5);
  message = SolanaMessage::BuildLegacy(
      KeyText(9), 0, fee_payer,
      {SolanaInstruction(p, {{s, std::nullopt, true, false}, {a, std::nullopt, true, false}}, {}),
       SolanaInstruction(p, {{a, std::nullopt, true, true}}, {})});
  ASSERT_TRUE(message);
  // Key a moves ahead of s although s was named first, because a ends up writable and s does not.
  EXPECT_EQ(message->static_account_keys(),
            (std::vector<SolanaKey>{Key(1), Key(2), Key(5), Key(4)}));
  // Three signers, of which the last one, s, is read-only, and then the read-only program.
  EXPECT_EQ(message->message_header(), (SolanaMessageHeader{3, 1, 1}));

  EXPECT_FALSE(SolanaMessage::BuildLegacy(KeyText(9), 0, "not a key", instructions));
  // A legacy message has no lookup tables, so an account that carries a table index cannot be
  // placed in it.
  EXPECT_FALSE(SolanaMessage::BuildLegacy(
      KeyText(9), 0, fee_payer, {SolanaInstruction(p, {{a, 1, false, true}}, {})}));
  // 255 distinct keys are accepted, a 256th is not.
  auto build_with = [&](int extra) {
    std::vector<SolanaAccountMeta> metas;
    for (int i = 0; i < extra; ++i) {
      std::vector<uint8_t> bytes(32, 0x20);
      // Two bytes of the counter keep the keys distinct even if more than 256 of them were asked
      // for.
      bytes[0] = static_cast<uint8_t>(i);
      bytes[1] = static_cast<uint8_t>(i >> 8);
      metas.emplace_back(EncodeBase58(bytes), std::nullopt, false, true);
    }
    return SolanaMessage::BuildLegacy(KeyText(9), 0, fee_payer,
                                      {SolanaInstruction(p, std::move(metas), {})});
  };
  // The fee payer and the program are keys as well: 253 + 2 = 255 just fits, and 254 + 2 = 256
  // does not.
  EXPECT_TRUE(build_with(253));
  EXPECT_FALSE(build_with(254));

  // What does not serialize.
  EXPECT_FALSE(SolanaMessage::BuildLegacy(KeyText(9), 0, fee_payer, {})->Serialize(nullptr));
  for (const std::string& blockhash : {std::string(), EncodeBase58(std::vector<uint8_t>(31, 1)),
                                       EncodeBase58(std::vector<uint8_t>(33, 1))}) {
    // A blockhash must decode to exactly 32 bytes, so 31 and 33 fail on either side. The build
    // itself succeeds, as the result is dereferenced here; it is the serializing that refuses.
    EXPECT_FALSE(SolanaMessage::BuildLegacy(blockhash, 0, fee_payer, instructions)
                     ->Serialize(nullptr));
  }
}

TEST(SolanaMessageTest, ReadingRefusesMalformedBytes) {
  auto message = SolanaMessage::BuildLegacy(
      KeyText(9), 0, KeyText(1),
      {SolanaInstruction(KeyText(4), {{KeyText(2), std::nullopt, true, false}}, {1, 2})});
  std::vector<std::string> signers;
  // The layout that the cuts below rely on: three header bytes, one key count byte, three 32-byte
  // keys, the 32-byte blockhash, then the instructions.
  std::vector<uint8_t> bytes = *message->Serialize(&signers);
  EXPECT_EQ(signers, (std::vector<std::string>{KeyText(1), KeyText(2)}));
  ASSERT_TRUE(SolanaMessage::Deserialize(bytes));

  // A message must use up its input, so even one extra zero byte is refused.
  std::vector<uint8_t> trailing = bytes;
  trailing.push_back(0);
  EXPECT_FALSE(SolanaMessage::Deserialize(trailing));
  // A first byte with the high bit set marks a versioned message, with the version in the low
  // seven bits. These are versions 1 and 127; version 0 would be 0x80.
  for (uint8_t prefix : {0x81, 0xff}) {
    std::vector<uint8_t> versioned = bytes;
    versioned.insert(versioned.begin(), prefix);
    EXPECT_FALSE(SolanaMessage::Deserialize(versioned));
  }
  // One signer is required, but the key count is zero.
  std::vector<uint8_t> no_keys = {1, 0, 0, 0};
  EXPECT_FALSE(SolanaMessage::Deserialize(no_keys));
  // Ends ten bytes into the blockhash.
  std::vector<uint8_t> no_blockhash(bytes.begin(), bytes.begin() + 4 + 3 * 32 + 10);
  EXPECT_FALSE(SolanaMessage::Deserialize(no_blockhash));
  // No instructions reads; the signers read by position even when the rest
  // is broken.
  std::vector<uint8_t> no_instructions(bytes.begin(), bytes.begin() + 4 + 3 * 32 + 32);
  // The instruction count: zero instructions is still a complete message to the reader, although
  // Serialize would not write one.
  no_instructions.push_back(0);
  EXPECT_TRUE(SolanaMessage::Deserialize(no_instructions));
  // A header that counts more signers than there are keys.
  std::vector<uint8_t> too_many_signers = no_instructions;
  // The first header byte is the signer count, and there are only three keys.
  too_many_signers[0] = 4;
  EXPECT_FALSE(SolanaMessage::Deserialize(too_many_signers));
  // Ends after two of the three keys. Both signers stand among them, so the signer list can still
  // be read.
  std::vector<uint8_t> broken(bytes.begin(), bytes.begin() + 4 + 2 * 32);
  EXPECT_EQ(SolanaMessage::ReadSigners(broken), signers);

  base::Value::Dict value = message->ToValue();
  // Stored versions are checked as well, and 2 is not one that can be read.
  value.Set("version", 2);
  EXPECT_FALSE(SolanaMessage::FromValue(value));
  value = message->ToValue();
  // The height must be stored as text, so a plain number is refused even though its value would
  // fit.
  value.Set("last_valid_block_height", 5);
  EXPECT_FALSE(SolanaMessage::FromValue(value));
}

// Each test starts with fresh page bytes. PageData wraps them in a record the way a page's request
// carries them, and Account makes the id that SignToWireBytes compares with the signers.
class SolanaTransactionTest : public testing::Test {
 protected:
  // A page's message with three signers; the user's account is the second.
  void SetUp() override {
    // The fee payer and both accounts sign and are writable, so the signers are keys 1, 2 and 3 in
    // that order. Key 4 is the program and does not sign.
    auto message = SolanaMessage::BuildLegacy(
        KeyText(9), 0, KeyText(1),
        {SolanaInstruction(KeyText(4),
                           {{KeyText(2), std::nullopt, true, true},
                            {KeyText(3), std::nullopt, true, true}},
                           {7})});
    page_bytes_ = *message->Serialize(nullptr);
  }
  // The record's own fields and the attached bytes describe the same message here. A test that
  // needs them to differ edits the returned record.
  mojom::SolanaTxDataPtr PageData(std::vector<mojom::SolanaSignaturePtr> signatures) {
    auto tx = SolanaTransaction(*SolanaMessage::Deserialize(page_bytes_));
    mojom::SolanaTxDataPtr data = tx.ToSolanaTxData();
    data->sign_tx_param = mojom::SolanaSignTransactionParam::New(EncodeBase58(page_bytes_),
                                                                 std::move(signatures));
    return data;
  }
  mojom::AccountIdPtr Account(const std::string& address) {
    return mojom::AccountId::New(mojom::CoinType::kSol, mojom::KeyringId::kSolana,
                                 mojom::AccountKind::kDerived, address, 0, address);
  }

  std::vector<uint8_t> page_bytes_;
};

TEST_F(SolanaTransactionTest, PageSignaturesFillTheOtherSignersSlots) {
  std::vector<mojom::SolanaSignaturePtr> signatures;
  // Too short by one byte, so it must be passed over in favour of the full signature for the same
  // key that follows.
  signatures.push_back(mojom::SolanaSignature::New(std::vector<uint8_t>(63, 3), KeyText(1)));
  signatures.push_back(mojom::SolanaSignature::New(std::vector<uint8_t>(64, 4), KeyText(1)));
  auto tx = SolanaTransaction::FromSolanaTxData(PageData(std::move(signatures)));
  ASSERT_TRUE(tx);
  const std::vector<uint8_t> device(64, 0xdd);
  // No keyring is needed, because the device's signature is passed in.
  auto wire = tx->SignToWireBytes(nullptr, Account(KeyText(2)), device);
  ASSERT_TRUE(wire);
  // One count byte, three slots of 64 and the message. The slots therefore start at 1, 65 and 129,
  // and the message at 193.
  ASSERT_EQ(wire->size(), 1 + 3 * 64 + page_bytes_.size());
  EXPECT_EQ((*wire)[0], 3);
  EXPECT_EQ(std::vector<uint8_t>(wire->begin() + 1, wire->begin() + 65),
            std::vector<uint8_t>(64, 4));
  EXPECT_EQ(std::vector<uint8_t>(wire->begin() + 65, wire->begin() + 129), device);
  // The page gave no signature for key 3, so its slot is zeros.
  EXPECT_EQ(std::vector<uint8_t>(wire->begin() + 129, wire->begin() + 193),
            std::vector<uint8_t>(64, 0));
  // The page's bytes come through unchanged, as its signature covers exactly those bytes.
  EXPECT_EQ(std::vector<uint8_t>(wire->begin() + 193, wire->end()), page_bytes_);
  EXPECT_TRUE(tx->HasPageSignature());

  // Keys are case-sensitive: another case is another key, whose slot the
  // account's signature never takes.
  std::string other_case = KeyText(2);
  // Flips the case of the letters and leaves digits alone, which yields text that differs from
  // every signer's key.
  for (char& c : other_case) c = std::islower(c) ? std::toupper(c) : std::tolower(c);
  wire = tx->SignToWireBytes(nullptr, Account(other_case), device);
  ASSERT_TRUE(wire);
  // Signing still succeeds, but the second signer's slot stays empty because no signer matches the
  // account.
  EXPECT_EQ(std::vector<uint8_t>(wire->begin() + 65, wire->begin() + 129),
            std::vector<uint8_t>(64, 0));
  // A supplied signature must be exactly 64 bytes, and in the next line there is neither a
  // signature nor a keyring to make one.
  EXPECT_FALSE(tx->SignToWireBytes(nullptr, Account(KeyText(2)), std::vector<uint8_t>(65, 1)));
  EXPECT_FALSE(tx->SignToWireBytes(nullptr, Account(KeyText(2)), std::nullopt));
}

TEST_F(SolanaTransactionTest, WhatIsShownIsWhatIsSigned) {
  // A record whose message differs from the page's bytes: the transaction
  // shows the message of the bytes that get signed.
  mojom::SolanaTxDataPtr data = PageData({});
  // Only the record is altered; the attached page bytes still name key 1 as fee payer and hold one
  // instruction.
  data->instructions.clear();
  data->fee_payer = KeyText(8);
  auto tx = SolanaTransaction::FromSolanaTxData(std::move(data));
  ASSERT_TRUE(tx);
  EXPECT_EQ(tx->message().fee_payer(), KeyText(1));
  ASSERT_EQ(tx->message().instructions().size(), 1u);
  EXPECT_EQ(tx->message().Serialize(nullptr), page_bytes_);
  // Bytes that do not read as a message are refused.
  data = PageData({});
  // The text is valid Base58, so it is the reading of the three bytes as a message that fails.
  data->sign_tx_param->encoded_serialized_msg = EncodeBase58(std::vector<uint8_t>{1, 2, 3});
  EXPECT_FALSE(SolanaTransaction::FromSolanaTxData(std::move(data)));
}

TEST_F(SolanaTransactionTest, WireSizesSignaturesAndStoredForms) {
  EXPECT_FALSE(SolanaTransaction::FromWireBytes({}));
  // One byte over the limit of 1232.
  EXPECT_FALSE(SolanaTransaction::FromWireBytes(std::vector<uint8_t>(1233, 0)));
  // Claims two signatures, which take 128 bytes, while only 100 bytes follow the count.
  std::vector<uint8_t> short_signatures = {2};
  short_signatures.resize(101, 1);
  EXPECT_FALSE(SolanaTransaction::FromWireBytes(short_signatures));
  // A 1232-byte transaction is read when its message is well formed.
  auto big = SolanaMessage::BuildLegacy(
      KeyText(9), 0, KeyText(1),
      {SolanaInstruction(KeyText(4), {}, std::vector<uint8_t>(1232 - 1 - 64 - 3 - 1 - 64 - 32 -
                                                                  1 - 1 - 1 - 2,
                                                              5))});
  // The instruction data above comes to 1062 bytes: the rest is the signature part, header, two
  // keys with their count, blockhash and instruction fields. Its length is 127 or more, so it
  // takes two bytes, the final 2 in the sum.
  std::vector<uint8_t> wire = {1};
  // One signature slot of zeros after the count byte: 1 + 64 = 65. Reading the transaction does
  // not need a real signature.
  wire.resize(65, 0);
  std::vector<uint8_t> message = *big->Serialize(nullptr);
  wire.insert(wire.end(), message.begin(), message.end());
  ASSERT_EQ(wire.size(), 1232u);
  EXPECT_TRUE(SolanaTransaction::FromWireBytes(wire));
  // Signed beyond 1232 bytes: none.
  auto too_big = SolanaMessage::BuildLegacy(
      KeyText(9), 0, KeyText(1), {SolanaInstruction(KeyText(4), {}, std::vector<uint8_t>(1300))});
  // The data alone is longer than a whole transaction may be. The account and the signature are
  // both acceptable, so only the size is left to refuse.
  EXPECT_FALSE(SolanaTransaction(*too_big).SignToWireBytes(nullptr, Account(KeyText(1)),
                                                           std::vector<uint8_t>(64, 1)));

  std::vector<mojom::SolanaSignaturePtr> zeros;
  // A full slot of zeros is how a missing signature looks, so it is not taken for one.
  zeros.push_back(mojom::SolanaSignature::New(std::vector<uint8_t>(64, 0), KeyText(1)));
  EXPECT_FALSE(SolanaTransaction::FromSolanaTxData(PageData(std::move(zeros)))->HasPageSignature());
  std::vector<mojom::SolanaSignaturePtr> short_one;
  // Zeros again, but ten bytes are not an empty slot, so the page counts as having supplied
  // something.
  short_one.push_back(mojom::SolanaSignature::New(std::vector<uint8_t>(10, 0), KeyText(1)));
  EXPECT_TRUE(
      SolanaTransaction::FromSolanaTxData(PageData(std::move(short_one)))->HasPageSignature());

  // Numbers and text are both accepted. 9007199254740992 is 2^53, one above the largest number
  // taken, and a fraction is cut off, not rounded. Bad values leave the option unset.
  const struct {
    const char* json;
    std::optional<uint64_t> expected;
  } retries[] = {{R"({"maxRetries":"5"})", 5}, {R"({"maxRetries":5})", 5},
                 {R"({"maxRetries":"five"})", std::nullopt}, {R"({"maxRetries":-1})", std::nullopt},
                 {R"({"maxRetries":9007199254740992})", std::nullopt},
                 {R"({"maxRetries":3.7})", 3}};
  for (const auto& c : retries) {
    EXPECT_EQ(SolanaTransaction::SendOptions::FromValue(Dict(c.json)).max_retries, c.expected)
        << c.json;
  }

  auto tx = SolanaTransaction::FromSolanaTxData(PageData({}));
  // Differs from the default of 0, so the check after reading back proves that the amount was
  // really stored.
  tx->set_lamports(7);
  base::Value::Dict value = tx->ToValue();
  auto stored = SolanaTransaction::FromValue(value);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->lamports(), 7u);
  EXPECT_TRUE(stored->sign_tx_param());
  value.SetByDottedPath("sign_tx_param.encoded_serialized_msg", "");
  EXPECT_FALSE(SolanaTransaction::FromValue(value));
  // The page's param is optional as a whole, so without it the record reads again.
  value.Remove("sign_tx_param");
  stored = SolanaTransaction::FromValue(value);
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->sign_tx_param());
  // Amounts are stored as text, and a plain number in that place refuses the record.
  value.Set("lamports", 7);
  EXPECT_FALSE(SolanaTransaction::FromValue(value));
}

TEST_F(SolanaTransactionTest, RetriableRecords) {
  // A durable nonce: the first instruction advances a nonce account it may
  // write.
  auto nonce_message = [&](bool writable) {
    // The data is kind 4, the advance of a nonce, in 32 little-endian bits. Only the flag of the
    // first account, the nonce account, varies between the cases.
    return *SolanaMessage::BuildLegacy(
        KeyText(9), 0, KeyText(1),
        {SolanaInstruction(kSolanaSystemProgramId,
                           {{KeyText(6), std::nullopt, false, writable},
                            {KeyText(7), std::nullopt, false, false},
                            {KeyText(1), std::nullopt, true, false}},
                           {4, 0, 0, 0})});
  };
  std::vector<mojom::SolanaSignaturePtr> page;
  page.push_back(mojom::SolanaSignature::New(std::vector<uint8_t>(64, 9), KeyText(1)));
  // HasPageSignature reads only the signatures and UsesDurableNonce only the transaction's own
  // message, so neither of them decodes the text "x".
  auto page_signed = mojom::SolanaSignTransactionParam::New("x", std::move(page));
  // A signature covers the blockhash, so a page's signature would not survive a new one. That is
  // why the page-signed rows are retriable only with a writable nonce, which keeps the old message
  // usable. The unsigned rows turn on status and type.
  const struct {
    mojom::TransactionStatus status;
    mojom::TransactionType type;
    bool page_signature;
    std::optional<bool> nonce_writable;  // none: no nonce instruction
    bool retriable;
  } cases[] = {
      {mojom::TransactionStatus::kDropped, mojom::TransactionType::kSolanaSplTokenTransfer, false,
       std::nullopt, true},
      {mojom::TransactionStatus::kDropped, mojom::TransactionType::kSolanaType13, false,
       std::nullopt, false},
      {mojom::TransactionStatus::kError, mojom::TransactionType::kOther, true, std::nullopt,
       false},
      {mojom::TransactionStatus::kError, mojom::TransactionType::kOther, true, true, true},
      {mojom::TransactionStatus::kError, mojom::TransactionType::kOther, true, false, false},
      {mojom::TransactionStatus::kConfirmed, mojom::TransactionType::kOther, false, std::nullopt,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " " << c.type);
    // The fixture's message has no nonce instruction, so it serves the rows that name none.
    auto tx = std::make_unique<SolanaTransaction>(
        c.nonce_writable ? nonce_message(*c.nonce_writable)
                         : *SolanaMessage::Deserialize(page_bytes_));
    tx->set_tx_type(c.type);
    // Cloned because several rows use the same param and setting it takes ownership.
    if (c.page_signature) tx->set_sign_tx_param(page_signed.Clone());
    SolanaTxMeta meta(Account(KeyText(1)), std::move(tx));
    meta.set_status(c.status);
    EXPECT_EQ(meta.IsRetriableSolanaTransaction(), c.retriable);
    // The record sent to the interface must agree with the method's own answer.
    EXPECT_EQ(meta.ToTransactionInfo()->is_retriable, c.retriable);
    // No origin was set on this meta, so its record carries none.
    EXPECT_FALSE(meta.ToTransactionInfo()->origin_info);
  }
}

}  // namespace
}  // namespace talvex_wallet
