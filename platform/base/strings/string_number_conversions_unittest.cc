/*
 * Pins the conversions down by feeding literal inputs and comparing the returned flag and, for
 * many inputs, the value left in the output. A failed parse can still store a number, so several
 * failing cases check the output too. Longer lists of inputs sit in local tables walked by one
 * loop, and two of those loops use SCOPED_TRACE so that a failure names its input. One test
 * repeats some double parsing under a locale whose decimal point is a comma.
 */
#include "base/strings/string_number_conversions.h"

#include <cmath>
#include <limits>

#include "base/test/required_tool.h"
#include "base/test/scoped_decimal_comma_locale.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(StringNumberConversionsTest, StringToInt) {
  struct Case {
    const char* input;
    int output;
    bool success;
  };
  // The lowest int is spelled -2147483647 - 1 because 2147483648 does not fit in an int, so
  // negating that literal would give a wider type.
  const Case kCases[] = {
      {"0", 0, true},
      {"42", 42, true},
      {"-42", -42, true},
      {"+7", 7, true},
      {"2147483647", 2147483647, true},
      {"-2147483648", -2147483647 - 1, true},
      {"2147483648", 2147483647, false},
      {"-2147483649", -2147483647 - 1, false},
      {"99999999999999", 2147483647, false},
      {" 42", 42, false},
      {"42 ", 42, false},
      {"42x", 42, false},
      {"", 0, false},
      {"-", 0, false},
      {"x", 0, false},
      {"0x10", 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    // No case expects -1, so a call that leaves the output untouched fails the comparison below.
    int output = -1;
    EXPECT_EQ(StringToInt(c.input, &output), c.success);
    EXPECT_EQ(output, c.output);
  }
}

TEST(StringNumberConversionsTest, WideTypes) {
  int64_t i64;
  EXPECT_TRUE(StringToInt64("-9223372036854775808", &i64));
  EXPECT_EQ(i64, std::numeric_limits<int64_t>::min());
  uint64_t u64;
  EXPECT_TRUE(StringToUint64("18446744073709551615", &u64));
  EXPECT_EQ(u64, std::numeric_limits<uint64_t>::max());
  EXPECT_FALSE(StringToUint64("18446744073709551616", &u64));
  // Unsigned parsing refuses the minus sign itself, not just negative values, which is why "-0"
  // fails below as well.
  EXPECT_FALSE(StringToUint64("-1", &u64));
  unsigned u;
  EXPECT_FALSE(StringToUint("-0", &u));
  size_t size;
  EXPECT_TRUE(StringToSizeT("12", &size));
  int from16;
  EXPECT_TRUE(StringToInt(u"-12", &from16));
  EXPECT_EQ(from16, -12);
}

TEST(StringNumberConversionsTest, StringToDouble) {
  double d;
  EXPECT_TRUE(StringToDouble("1.5", &d));
  EXPECT_EQ(d, 1.5);
  EXPECT_TRUE(StringToDouble("-2e3", &d));
  EXPECT_EQ(d, -2000);
  EXPECT_TRUE(StringToDouble("+.5", &d));
  EXPECT_EQ(d, 0.5);
  // The value was 0.5 before this call, so finding 1.5 afterwards shows that a failed parse still
  // stored the number.
  EXPECT_FALSE(StringToDouble(" 1.5", &d));
  EXPECT_EQ(d, 1.5);
  EXPECT_FALSE(StringToDouble("1.5x", &d));
  EXPECT_FALSE(StringToDouble("", &d));
  EXPECT_FALSE(StringToDouble("inf", &d));
  EXPECT_FALSE(StringToDouble("nan", &d));
  EXPECT_FALSE(StringToDouble("0x10", &d));
  // The largest double is about 1.8e308, so 1e999 fails and leaves infinity behind.
  EXPECT_FALSE(StringToDouble("1e999", &d));
  EXPECT_TRUE(std::isinf(d));
}

TEST(StringNumberConversionsTest, ParseDecimalDouble) {
  const double inf = std::numeric_limits<double>::infinity();
  // An empty {} stands for no value. Out-of-range literals do have one: "1e999" gives infinity and
  // "123456e-400" gives 0, while "1e" and "1,5" give none.
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"1.5", 1.5},       {"-2e3", -2000},   {"+.5", 0.5},      {"5.", 5},
      {"0", 0},           {"1e999", inf},    {"-1.5e999", -inf}, {"123456e-400", 0},
      {"0.0000e-999", 0}, {"", {}},          {".", {}},         {"1e", {}},
      {"1.2.3", {}},      {" 1", {}},        {"1 ", {}},        {"inf", {}},
      {"nan", {}},        {"0x10", {}},      {"--1", {}},       {"1,5", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value, ParseDecimalDouble(c.text));
  }
  // The table cannot check the sign of a zero because -0.0 == 0.0, so the sign bit is read
  // directly.
  EXPECT_TRUE(std::signbit(*ParseDecimalDouble("-1e-999")));
}

TEST(StringNumberConversionsTest, NumbersReadTheSameWhereTheDecimalPointIsAComma) {
  test::ScopedDecimalCommaLocale locale;
  if (!locale.is_set()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("no locale with a decimal comma, and localedef cannot make one");
  }
  // A parser that followed the locale would stop at the '.' and return 1 here.
  EXPECT_EQ(1.5, ParseDecimalDouble("1.5"));
  double d = 0;
  EXPECT_TRUE(StringToDouble("0.25", &d));
  EXPECT_EQ(0.25, d);
  // Out of range: clamped, not cut at the point.
  EXPECT_FALSE(StringToDouble("1.5e999", &d));
  EXPECT_TRUE(std::isinf(d));
}

TEST(StringNumberConversionsTest, NumberToString) {
  EXPECT_EQ(NumberToString(-5), "-5");
  EXPECT_EQ(NumberToString(uint64_t{18446744073709551615u}),
            "18446744073709551615");
  struct Case {
    double value;
    const char* text;
  };
  // The pairs 1e20 and 1e21, and 1e-6 and 1e-7, sit on either side of the switch from plain digits
  // to an exponent. Negative zero prints without its sign.
  const Case kCases[] = {
      {0.0, "0"},       {-0.0, "0"},           {1.0, "1"},
      {0.5, "0.5"},     {-1.25, "-1.25"},      {0.1, "0.1"},
      {1e21, "1e+21"},  {1e20, "100000000000000000000"},
      {1e-6, "0.000001"}, {1e-7, "1e-7"},      {123.456, "123.456"},
      {1.0 / 3, "0.3333333333333333"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {std::nan(""), "NaN"},
  };
  for (const Case& c : kCases) EXPECT_EQ(NumberToString(c.value), c.text);
  EXPECT_EQ(NumberToString16(12), u"12");
}

TEST(StringNumberConversionsTest, Hex) {
  const uint8_t bytes[] = {0x00, 0x0f, 0xa0, 0xff};
  EXPECT_EQ(HexEncode(bytes, sizeof(bytes)), "000FA0FF");
  EXPECT_EQ(HexEncode(std::span<const uint8_t>(bytes)), "000FA0FF");
  EXPECT_EQ(HexEncode(std::string_view("AB")), "4142");

  std::vector<uint8_t> decoded;
  EXPECT_TRUE(HexStringToBytes("000fA0Ff", &decoded));
  EXPECT_EQ(decoded, std::vector<uint8_t>(bytes, bytes + 4));
  decoded.clear();
  EXPECT_FALSE(HexStringToBytes("abc", &decoded));
  EXPECT_FALSE(HexStringToBytes("zz", &decoded));
  decoded.clear();
  EXPECT_FALSE(HexStringToBytes("01zz", &decoded));
  // "01" was decoded before the first 'z' stopped the call, so its byte stays in the output.
  EXPECT_EQ(decoded, std::vector<uint8_t>{1});
  std::string text;
  EXPECT_TRUE(HexStringToString("4142", &text));
  EXPECT_EQ(text, "AB");
  uint8_t span[2];
  EXPECT_TRUE(HexStringToSpan("beef", span));
  EXPECT_EQ(span[0], 0xbe);
  // Six digits make three bytes, which do not fit the two-byte span exactly.
  EXPECT_FALSE(HexStringToSpan("beefee", span));

  int value;
  EXPECT_TRUE(HexStringToInt("0x1F", &value));
  EXPECT_EQ(value, 31);
  // Eight digits fill all 32 bits, and the pattern is taken as two's complement, so ffffffff reads
  // as -1 and not as an overflow.
  EXPECT_TRUE(HexStringToInt("ffffffff", &value));
  EXPECT_EQ(value, -1);
  uint64_t big;
  EXPECT_TRUE(HexStringToUInt64("FFFFFFFFFFFFFFFF", &big));
  // Seventeen digits need more than 64 bits.
  EXPECT_FALSE(HexStringToUInt64("1FFFFFFFFFFFFFFFF", &big));
  EXPECT_FALSE(HexStringToInt("0x", &value));
}

}  // namespace
}  // namespace base
