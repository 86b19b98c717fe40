#include "components/talvex_wallet/engine/key_bridge/bech32_bridge.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace talvex_wallet::key_bridge {
namespace {

TEST(Bech32BridgeTest, DecodesBothVariantsToBytes) {
  struct Case {
    const char* text;
    Bech32Variant variant;
    const char* hrp;
    size_t bytes;
  } const kCases[] = {
      // BIP-173's empty-data vectors, either case.
      {"A12UEL5L", Bech32Variant::kBech32, "a", 0},
      {"a12uel5l", Bech32Variant::kBech32, "a", 0},
      // BIP-350's.
      {"A1LQFN3A", Bech32Variant::kBech32m, "a", 0},
      // BIP-173's P2WSH address: version 0 and a 32-byte program, 265 bits
      // that regroup into 33 bytes with one zero bit left over.
      {"tb1qrp33g0q5c5txsp9arysrx4k6zdkfs4nce4xj0gdcccefvpysxf3q0sl5k7",
       Bech32Variant::kBech32, "tb", 33},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Bech32TextResultPtr result = DecodeBech32Text(c.text);
    ASSERT_TRUE(result->ok()) << result->error_message();
    EXPECT_EQ(result->error_message(), "");
    EXPECT_EQ(result->variant(), c.variant);
    EXPECT_EQ(result->hrp(), c.hrp);
    EXPECT_EQ(result->data().size(), c.bytes);
  }
  const std::vector<uint8_t> p2wsh =
      DecodeBech32Text(
          "tb1qrp33g0q5c5txsp9arysrx4k6zdkfs4nce4xj0gdcccefvpysxf3q0sl5k7")
          ->data();
  // The first five bits are the witness version 0, then the program's 0x18.
  EXPECT_EQ(p2wsh[0], 0x00 | (0x18 >> 5));
}

TEST(Bech32BridgeTest, DecodesTextsLongerThanNinetyCharacters) {
  std::vector<uint8_t> bytes(200);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  const std::vector<uint8_t> values =
      *RegroupBits(bytes, 8, 5, BitPadding::kPad);
  const std::string text =
      EncodeBech32Values(Bech32Variant::kBech32m, "u", values);
  ASSERT_GT(text.size(), 300u);
  const Bech32TextResultPtr result = DecodeBech32Text(text);
  ASSERT_TRUE(result->ok()) << result->error_message();
  EXPECT_EQ(result->variant(), Bech32Variant::kBech32m);
  EXPECT_EQ(result->hrp(), "u");
  EXPECT_EQ(result->data(), bytes);
}

TEST(Bech32BridgeTest, FailuresCarryTheCause) {
  // 5-bit data whose leftover bits are not zero: "qq" is 10 bits, one byte
  // and two zero bits; "qp" leaves a one bit over.
  const std::string nonzero_pad = EncodeBech32Values(
      Bech32Variant::kBech32, "a", std::vector<uint8_t>{0, 1});
  // Three values are 15 bits: seven left over, too many to be padding.
  const std::string long_pad = EncodeBech32Values(
      Bech32Variant::kBech32, "a", std::vector<uint8_t>{0, 0, 0});
  struct Case {
    std::string text;
    const char* message;
  } const kCases[] = {
      {"A12uEL5L", "Error: mixed-case strings not allowed"},
      {"a12uel5m", "Error: invalid checksum"},
      {"pzry9x0s0muk", "Error: missing human-readable separator, \"1\""},
      {"1pzry9x0s0muk", "Error: invalid length"},
      {"a1qqqqq", "Error: invalid length"},
      {"a1 2uel5l", "Error: invalid character (code=32)"},
      {"a12ueb5l", "Error: invalid character (code=98)"},
      {nonzero_pad, "Error: invalid padding"},
      {long_pad, "Error: invalid padding"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Bech32TextResultPtr result = DecodeBech32Text(c.text);
    ASSERT_FALSE(result->ok());
    EXPECT_EQ(result->error_message(), c.message);
  }
}

}  // namespace
}  // namespace talvex_wallet::key_bridge
