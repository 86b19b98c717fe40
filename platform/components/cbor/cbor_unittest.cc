/*
 * Checks the CBOR reader and writer against each other and against fixed bytes written as hex.
 * Accepted inputs must be written back byte for byte, refused ones must give the expected error
 * code, and the nesting limit is tried on both sides.
 */
#include "components/cbor/reader.h"
#include "components/cbor/writer.h"

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "gtest/gtest.h"

namespace cbor {
namespace {

std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(base::HexStringToBytes(hex, &bytes)) << hex;
  return bytes;
}

// Examples of RFC 8949, Appendix A: each reads and writes back to itself.
TEST(CborTest, PublishedExamplesRoundTrip) {
  const char* examples[] = {
      "00", "01", "17", "1818", "1903e8", "1a000f4240", "1b000000e8d4a51000",
      "20", "29", "3903e7", "f4", "f5", "f6", "f7", "40", "4401020304", "60", "6161",
      "6449455446", "62c3bc", "63e6b0b4", "80", "83010203", "8301820203820405",
      "a0", "a201020304", "a26161016162820203", "826161a161626163",
  };
  for (const char* hex : examples) {
    SCOPED_TRACE(hex);
    Reader::DecoderError error;
    std::optional<Value> value = Reader::Read(FromHex(hex), &error);
    ASSERT_TRUE(value) << Reader::ErrorCodeToString(error);
    std::optional<std::vector<uint8_t>> written = Writer::Write(*value);
    ASSERT_TRUE(written);
    // Comparing bytes, not values, also pins the writer to the encoding used in the examples, such
    // as 1818 for 24.
    EXPECT_EQ(FromHex(hex), *written);
  }
  std::optional<Value> map = Reader::Read(FromHex("a26161016162820203"));
  ASSERT_TRUE(map && map->is_map());
  EXPECT_EQ(1, map->GetMap().at(Value("a")).GetInteger());
  // Head 0x39 is major type 1 with a two-byte argument: 0x03e7 is 999, and -1 - 999 = -1000.
  EXPECT_EQ(-1000, Reader::Read(FromHex("3903e7"))->GetInteger());
}

TEST(CborTest, RefusalsNameTheirError) {
  // Each input isolates one refusal. The array head 9b with a huge length, for instance, ends as
  // incomplete data because its first element is missing, and a201020103 gives key 1 twice.
  struct Case {
    const char* hex;
    Reader::DecoderError error;
  } cases[] = {
      {"", Reader::DecoderError::INCOMPLETE_CBOR_DATA},
      {"18", Reader::DecoderError::INCOMPLETE_CBOR_DATA},
      {"4401", Reader::DecoderError::INCOMPLETE_CBOR_DATA},
      {"9bffffffffffffffff", Reader::DecoderError::INCOMPLETE_CBOR_DATA},
      {"0000", Reader::DecoderError::EXTRANEOUS_DATA},
      {"5f4101ff", Reader::DecoderError::UNKNOWN_ADDITIONAL_INFO},
      {"1c", Reader::DecoderError::UNKNOWN_ADDITIONAL_INFO},
      {"62c328", Reader::DecoderError::INVALID_UTF8},
      {"f93c00", Reader::DecoderError::UNSUPPORTED_FLOATING_POINT_VALUE},
      {"fb3ff199999999999a", Reader::DecoderError::UNSUPPORTED_FLOATING_POINT_VALUE},
      {"f0", Reader::DecoderError::UNSUPPORTED_SIMPLE_VALUE},
      {"c11a514b67b0", Reader::DecoderError::UNSUPPORTED_MAJOR_TYPE},
      {"a201020103", Reader::DecoderError::DUPLICATE_KEY},
      {"a1800102", Reader::DecoderError::INCORRECT_MAP_KEY_TYPE},
      {"1bffffffffffffffff", Reader::DecoderError::OUT_OF_RANGE_INTEGER_VALUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    // Starts as no error, so a refusal that failed to set a code would show up below.
    Reader::DecoderError error = Reader::DecoderError::CBOR_NO_ERROR;
    EXPECT_FALSE(Reader::Read(FromHex(c.hex), &error));
    EXPECT_EQ(c.error, error) << Reader::ErrorCodeToString(error);
  }
}

TEST(CborTest, NestingIsLimitedBothWays) {
  // 0x81 is an array of one element, so this is 20 arrays around the integer 0, which sits at
  // depth 20.
  std::vector<uint8_t> deep(20, 0x81);
  deep.push_back(0x00);
  Reader::DecoderError error;
  EXPECT_FALSE(Reader::Read(deep, &error));
  EXPECT_EQ(Reader::DecoderError::TOO_MUCH_NESTING, error);
  Reader::Config loose;
  loose.max_nesting_level = 32;
  std::optional<Value> value = Reader::Read(deep, &error, loose);
  ASSERT_TRUE(value);
  // The writer has its own limit: the value read under 32 is refused at 16 and written at 32.
  EXPECT_FALSE(Writer::Write(*value, 16));
  EXPECT_TRUE(Writer::Write(*value, 32));
}

}  // namespace
}  // namespace cbor
