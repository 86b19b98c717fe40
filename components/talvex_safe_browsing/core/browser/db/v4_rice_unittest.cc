#include "components/talvex_safe_browsing/core/browser/db/v4_rice.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

TEST(V4RiceDecoderTest, DecodesIndices) {
  struct Case {
    int64_t first;
    int32_t parameter;
    int32_t entries;
    std::string data;
    V4DecodeResult result;
    std::vector<int32_t> indices;
  } kCases[] = {
      {5, 2, 0, "", DECODE_SUCCESS, {5}},
      {5, 0, 0, "", DECODE_SUCCESS, {5}},
      {0, 2, -1, "", NUM_ENTRIES_NEGATIVE_FAILURE, {}},
      {0, 0, 1, "x", RICE_PARAMETER_NON_POSITIVE_FAILURE, {}},
      {0, 2, 1, "", ENCODED_DATA_UNEXPECTED_EMPTY_FAILURE, {}},
      // Bits from the low end: 0 (end of unary, q = 0), then r = 0b11 = 3.
      {10, 2, 1, std::string("\x06", 1), DECODE_SUCCESS, {10, 13}},
      // q = 2 (bits 1,1,0), r = 0b01: 2 * 4 + 1 = 9.
      {0, 2, 1, std::string("\x0b", 1), DECODE_SUCCESS, {0, 9}},
      // Two values from one word: 3, then 3 again.
      {1, 2, 2, std::string("\x36", 1), DECODE_SUCCESS, {1, 4, 7}},
      // A parameter above 32 fails when the remainder is read.
      {0, 33, 1, std::string("\x00\x00\x00\x00", 4), DECODE_REQUESTED_TOO_MANY_BITS_FAILURE, {}},
      // One byte of data loads as a whole word whose upper 24 bits are 0:
      // ten 3-bit values fit, the eleventh needs a further word.
      {0, 2, 10, std::string("\x00", 1), DECODE_SUCCESS, std::vector<int32_t>(11, 0)},
      {0, 2, 11, std::string("\x00", 1), DECODE_RAN_OUT_OF_BITS_FAILURE, {}},
      {int64_t{1} << 31, 2, 0, "", DECODED_INTEGER_OVERFLOW_FAILURE, {}},
      // 0x7fffffff + 3 leaves the signed range.
      {0x7fffffff, 2, 1, std::string("\x06", 1), DECODED_INTEGER_OVERFLOW_FAILURE, {}},
  };
  for (const Case& c : kCases) {
    std::vector<int32_t> out;
    EXPECT_EQ(V4RiceDecoder::DecodeIndices(c.first, c.parameter, c.entries, c.data, &out),
              c.result)
        << c.first << "/" << c.parameter << "/" << c.entries;
    if (c.result == DECODE_SUCCESS) {
      EXPECT_EQ(out, c.indices);
    }
  }
}

TEST(V4RiceDecoderTest, DecodesPrefixesIntoByteOrder) {
  std::string out;
  ASSERT_EQ(V4RiceDecoder::DecodePrefixes(1, 2, 0, "", &out), DECODE_SUCCESS);
  EXPECT_EQ(out, std::string("\x01\x00\x00\x00", 4));
  // 1 then 1 + 255 = 256: bytes 01 00 00 00 and 00 01 00 00, stored in byte
  // order. 255 = q 63 (63 one-bits and a zero) with r 0b11 at parameter 2.
  std::string data(9, '\0');
  for (int bit = 0; bit < 63; ++bit) data[bit / 8] |= static_cast<char>(1 << (bit % 8));
  // bit 63 is the terminating 0; bits 64 and 65 carry r = 3.
  data[8] = 0x03;
  ASSERT_EQ(V4RiceDecoder::DecodePrefixes(1, 2, 1, data, &out), DECODE_SUCCESS);
  EXPECT_EQ(out, std::string("\x00\x01\x00\x00\x01\x00\x00\x00", 8));
  EXPECT_EQ(V4RiceDecoder::DecodePrefixes(-1, 2, 0, "", &out), DECODED_INTEGER_OVERFLOW_FAILURE);
  EXPECT_EQ(V4RiceDecoder::DecodePrefixes(0xffffffff, 2, 1, std::string("\x06", 1), &out),
            DECODED_INTEGER_OVERFLOW_FAILURE);
}

}  // namespace
}  // namespace talvex_safe_browsing
