/*
 * Checks the hex conversions at their edges: empty input, odd digit counts, the 64-digit word and
 * the 2^256 limit. Where a failed call must leave its output alone, the string is preset to
 * "untouched" so that a stray write shows up.
 */
#include "components/talvex_wallet/common/hex_utils.h"

#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

TEST(HexUtilsTest, ToHexAndHexEncodeLower) {
  EXPECT_EQ(ToHex(std::string_view()), "0x0");
  // The explicit length matters: built from the literal alone, the view would stop at the NUL and
  // be empty, giving "0x0" instead of "0x00".
  EXPECT_EQ(ToHex(std::string_view("\0", 1)), "0x00");
  const uint8_t bytes[] = {0x0a, 0xff};
  EXPECT_EQ(ToHex(bytes), "0x0aff");
  EXPECT_EQ(HexEncodeLower(bytes), "0aff");
  EXPECT_EQ(HexEncodeLower({}), "");
}

TEST(HexUtilsTest, IsValidHexString) {
  for (const char* valid : {"0x", "0xABcd", "0x0123456789abcdefABCDEF"}) {
    EXPECT_TRUE(IsValidHexString(valid)) << valid;
  }
  // Covers texts that are too short, an upper-case prefix, a missing zero, and a space, sign or
  // letter that is no hex digit.
  for (const char* invalid : {"", "0", "0X1", "x12", "0x 1", "0x-1", "0xg"}) {
    EXPECT_FALSE(IsValidHexString(invalid)) << invalid;
  }
}

TEST(HexUtilsTest, PadHexEncodedParameter) {
  std::string out;
  ASSERT_TRUE(PadHexEncodedParameter("0x1", &out));
  EXPECT_EQ(out, "0x" + std::string(63, '0') + "1");
  ASSERT_TRUE(PadHexEncodedParameter("0xAB", &out));
  EXPECT_EQ(out, "0x" + std::string(62, '0') + "AB");
  // No digits at all still pads to a full word of zeros.
  ASSERT_TRUE(PadHexEncodedParameter("0x", &out));
  EXPECT_EQ(out, "0x" + std::string(64, '0'));
  // 64 digits is exactly one word and 70 is beyond it; neither may be cut or padded.
  for (size_t digits : {64u, 70u}) {
    const std::string input = "0x" + std::string(digits, 'f');
    ASSERT_TRUE(PadHexEncodedParameter(input, &out));
    EXPECT_EQ(out, input);
  }
  EXPECT_FALSE(PadHexEncodedParameter("0xzz", &out));
  EXPECT_FALSE(PadHexEncodedParameter("0x1", nullptr));
}

TEST(HexUtilsTest, ConcatHexStrings) {
  std::string out = "untouched";
  ASSERT_TRUE(ConcatHexStrings("0x12", "0x34", &out));
  EXPECT_EQ(out, "0x1234");
  ASSERT_TRUE(ConcatHexStrings("0x", "0x", &out));
  EXPECT_EQ(out, "0x");
  out = "untouched";
  // The second text lacks its prefix, which must be noticed before anything is written.
  EXPECT_FALSE(ConcatHexStrings("0x12", "34", &out));
  EXPECT_EQ(out, "untouched");

  ASSERT_TRUE(ConcatHexStrings({"0x1", "0x2", "0x3"}, &out));
  EXPECT_EQ(out, "0x123");
  ASSERT_TRUE(ConcatHexStrings({"0xab"}, &out));
  EXPECT_EQ(out, "0xab");
  // `out` still holds "0xab" here. The bad second text must leave it empty, neither with the old
  // value nor with the partial "0x1".
  EXPECT_FALSE(ConcatHexStrings({"0x1", "zz", "0x3"}, &out));
  EXPECT_EQ(out, "");
  out = "untouched";
  // An empty list and a bad first text both fail before the first write, so one check of `out`
  // serves both calls.
  EXPECT_FALSE(ConcatHexStrings(std::vector<std::string>{}, &out));
  EXPECT_FALSE(ConcatHexStrings({"bad", "0x1"}, &out));
  EXPECT_EQ(out, "untouched");
}

// The limit is on the value, not the length: 100 zeros and a 1 parse as 1, while a 1 followed by
// 64 zeros is 2^256 and fails.
TEST(HexUtilsTest, HexValueToUint256) {
  struct Case {
    std::string text;
    bool ok;
    Uint256 value;
  } cases[] = {
      {"0x", true, Uint256(0)},
      {"0x00ff", true, Uint256(255)},
      {"0xFF", true, Uint256(255)},
      {"0x" + std::string(64, 'f'), true, Uint256::Max()},
      {"0x" + std::string(100, '0') + "1", true, Uint256(1)},
      {"0x1" + std::string(64, '0'), false, Uint256()},
      {"0x" + std::string(65, 'f'), false, Uint256()},
      {"ff", false, Uint256()},
  };
  for (const auto& c : cases) {
    std::optional<Uint256> value = HexValueToUint256(c.text);
    EXPECT_EQ(value.has_value(), c.ok) << c.text;
    // EXPECT_EQ does not stop the test, so the optional is tested again before it is dereferenced.
    if (c.ok && value) {
      EXPECT_EQ(*value, c.value) << c.text;
    }
  }
  EXPECT_FALSE(HexValueToUint256("zz"));
}

TEST(HexUtilsTest, Uint256ValueToHex) {
  EXPECT_EQ(Uint256ValueToHex(Uint256(0)), "0x0");
  EXPECT_EQ(Uint256ValueToHex(Uint256(255)), "0xff");
  EXPECT_EQ(Uint256ValueToHex(Uint256(256)), "0x100");
  EXPECT_EQ(Uint256ValueToHex(Uint256::Max()), "0x" + std::string(64, 'f'));
  // Bit 64 is the lowest bit of the second limb, so this crosses the limb border: a 1 and 16
  // zeros.
  EXPECT_EQ(Uint256ValueToHex(Uint256(1) << 64), "0x10000000000000000");
}

TEST(HexUtilsTest, PrefixedHexStringToBytes) {
  // Success with no bytes, which differs from the empty optional of an invalid text.
  EXPECT_EQ(PrefixedHexStringToBytesOpt("0x"), std::vector<uint8_t>());
  EXPECT_EQ(PrefixedHexStringToBytesOpt("0x1"), std::vector<uint8_t>({0x01}));
  EXPECT_EQ(PrefixedHexStringToBytesOpt("0xABC"), std::vector<uint8_t>({0x0a, 0xbc}));
  EXPECT_FALSE(PrefixedHexStringToBytesOpt("abc"));
  EXPECT_FALSE(PrefixedHexStringToBytesOpt("0xq"));
  // Leading zero bytes survive here, unlike in the conversion to a number.
  EXPECT_EQ(*PrefixedHexStringToBytesOpt("0x00ff"),
            std::vector<uint8_t>({0x00, 0xff}));
}

}  // namespace
}  // namespace talvex_wallet
