/*
 * Covers the compact-u16 codec, the decimal-text readers, the option texts, byte lists and the
 * signature status record, largely through tables of good and bad input. Several output vectors
 * start with a marker byte, which shows whether a call appended to them, replaced them, cleared
 * them or left them alone.
 */
#include "components/talvex_wallet/common/solana_utils.h"

#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

std::vector<uint8_t> Bytes(std::string_view hex) {
  return HexStringToBytes(hex).value_or(std::vector<uint8_t>());
}

TEST(SolanaUtilsTest, CompactU16) {
  const struct {
    uint16_t value;
    const char* bytes;
  } kCases[] = {{0, "00"},      {0x7f, "7f"},       {0x80, "8001"},
                {0x3fff, "ff7f"}, {0x4000, "808001"}, {0xffff, "ffff03"}};
  for (const auto& c : kCases) {
    // The marker must stay in front, so the encoder has to append and the decoder has to start at
    // position 1.
    std::vector<uint8_t> out = {0xee};
    EncodeCompactU16(c.value, &out);
    EXPECT_EQ(HexEncodeLower(out), std::string("ee") + c.bytes);
    auto decoded = DecodeCompactU16At(out, 1);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->first, c.value);
    EXPECT_EQ(decoded->second, out.size() - 1);
  }
  // In order: 0 spelled in two bytes, a zero third byte, 0x13fff which needs more than 16 bits, a
  // flag on the third byte, a cut-off value, and no bytes at all.
  for (const char* bad : {"8000", "808000", "ffff04", "808080", "80", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DecodeCompactU16At(Bytes(bad), 0));
  }
  EXPECT_FALSE(DecodeCompactU16At(Bytes("00"), 1));

  size_t cursor = 0;
  const auto run = Bytes("03aabbcc");
  EXPECT_EQ(HexEncodeLower(*DecodeCompactU16(run, &cursor)), "aabbcc");
  EXPECT_EQ(cursor, 4u);
  cursor = 0;
  // A zero length is a valid empty run, not a failure.
  EXPECT_TRUE(DecodeCompactU16(Bytes("00"), &cursor)->empty());
  EXPECT_EQ(cursor, 1u);
  cursor = 0;
  EXPECT_FALSE(DecodeCompactU16(Bytes("05aa"), &cursor));
}

TEST(SolanaUtilsTest, SmallNumbersAndOptions) {
  base::Value::Dict dict;
  dict.Set("a", "255");
  dict.Set("b", "+7");
  dict.Set("c", "256");
  dict.Set("d", "-1");
  // An integer member is refused although its value fits, since only text is read. The next one
  // fails on its leading space, which is not trimmed here.
  dict.Set("e", 7);
  dict.Set("f", " 7");
  EXPECT_EQ(ReadStringEncodedUint8(dict, "a"), 255);
  EXPECT_EQ(ReadStringEncodedUint8(dict, "b"), 7);
  for (const char* key : {"c", "d", "e", "f", "missing"}) {
    EXPECT_FALSE(ReadStringEncodedUint8(dict, key)) << key;
  }
  EXPECT_TRUE(IsValidCommitmentString("finalized"));
  EXPECT_FALSE(IsValidCommitmentString("Finalized"));
  EXPECT_TRUE(IsValidEncodingString("jsonParsed"));
  EXPECT_FALSE(IsValidEncodingString("jsonparsed"));
}

TEST(SolanaUtilsTest, ByteArrayTexts) {
  const struct {
    const char* text;
    bool ok;
  } kCases[] = {{"[1,2,3]", true},   {"[ 1 , 2 , 3 ]", true}, {"[1,,2,3]", true},
                {"[1,2]", false},    {"[1,2,300]", false},    {"[]", false},
                {"[1,2,-3]", false}, {"[1,2,3,4]", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::vector<uint8_t> out = {9};
    EXPECT_EQ(ParseByteArrayText(c.text, &out, 3), c.ok);
    EXPECT_EQ(out, c.ok ? std::vector<uint8_t>({1, 2, 3}) : std::vector<uint8_t>());
  }
  std::vector<uint8_t> out = {9};
  // Missing brackets are noticed before the output is touched, so the marker survives.
  EXPECT_FALSE(ParseByteArrayText("1,2,3", &out, 3));
  EXPECT_EQ(out, std::vector<uint8_t>({9}));
}

TEST(SolanaUtilsTest, SignatureStatus) {
  // UINT64_MAX fits neither a 32-bit integer nor a double exactly, so it shows that slot travels
  // as text.
  const SolanaTxSignatureStatus status{UINT64_MAX, 3, "", "finalized"};
  const base::Value::Dict value = status.ToValue();
  EXPECT_EQ(*value.FindString("slot"), "18446744073709551615");
  EXPECT_EQ(SolanaTxSignatureStatus::FromValue(value), status);
  base::Value::Dict number = value.Clone();
  number.Set("slot", 5);
  EXPECT_FALSE(SolanaTxSignatureStatus::FromValue(number));
  base::Value::Dict missing = value.Clone();
  missing.Remove("err");
  EXPECT_FALSE(SolanaTxSignatureStatus::FromValue(missing));
}

}  // namespace
}  // namespace talvex_wallet
