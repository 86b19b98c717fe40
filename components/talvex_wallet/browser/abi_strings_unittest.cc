/*
 * Checks the encoder against words written out by hand and the decoder against well-formed and
 * broken call results.
 */
#include "components/talvex_wallet/browser/abi_strings.h"

#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Left-pads hex digits to one word; more than 64 digits would wrap the count.
std::string W(const char* hex) {
  std::string digits = hex;
  return std::string(64 - digits.size(), '0') + digits;
}

TEST(AbiStringsTest, EncodesStringArrays) {
  EXPECT_EQ(EncodeAbiStringArray({"a"}),
            "0x" + W("1") + W("20") + W("1") + "61" + std::string(62, '0'));
  // The empty text's tail is its zero length word alone.
  EXPECT_EQ(EncodeAbiStringArray({"", "a"}),
            "0x" + W("2") + W("40") + W("60") + W("0") + W("1") + "61" + std::string(62, '0'));
  const std::string exact(32, 'x');
  // Three words (count, offset, length) and 64 digits of data: 32 bytes need no padding.
  EXPECT_EQ(EncodeAbiStringArray({exact})->size(), 2u + 64 * 3 + 64);
  // One byte more rounds up to 64 bytes, so the data takes 128 digits.
  EXPECT_EQ(EncodeAbiStringArray({exact + "y"})->size(), 2u + 64 * 3 + 128);
  EXPECT_FALSE(EncodeAbiStringArray({"fine", "\xff\xfe"}));
}

TEST(AbiStringsTest, DecodesTheStringOfACallResult) {
  // "0x", the offset word (not read), the length word, the bytes.
  const std::string result = "0x" + W("20") + W("5") + "68656c6c6f" + std::string(54, '0');
  EXPECT_EQ(DecodeAbiString(66, result), "hello");
  EXPECT_EQ(DecodeAbiString(66, "0x" + W("20") + W("0")), "");
  // Five bytes are stated but only four follow.
  EXPECT_FALSE(DecodeAbiString(66, "0x" + W("20") + W("5") + "68656c6c"));
  EXPECT_FALSE(DecodeAbiString(66, "0x" + W("20") + W("2") + "zz"));
  EXPECT_FALSE(DecodeAbiString(66, "0x" + W("20")));
  EXPECT_FALSE(DecodeAbiString(66, "0x" + W("20") + std::string(64, 'g')));
  // A length wider than 32 bits is refused before any size is computed from it.
  EXPECT_FALSE(DecodeAbiString(66, "0x" + W("20") + W("ffffffffffffffffff")));
}

}  // namespace
}  // namespace talvex_wallet
