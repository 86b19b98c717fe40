/*
 * Checks both Base64 directions against known pairs, then gives the decoder malformed input that
 * strict mode must refuse and spaced, unpadded or broken input under the forgiving policy.
 */
#include "base/base64.h"

#include "gtest/gtest.h"

namespace base {
namespace {

// RFC 4648 section 10.
TEST(Base64Test, Rfc4648Vectors) {
  const std::pair<const char*, const char*> kVectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : kVectors) {
    EXPECT_EQ(Base64Encode(std::string_view(plain)), encoded);
    std::string decoded;
    ASSERT_TRUE(Base64Decode(encoded, &decoded));
    EXPECT_EQ(decoded, plain);
  }
  // These bytes split into 62, 63, 60 and 0, so both '+' and '/' appear, and the zero byte checks
  // that data is not cut at a NUL.
  const uint8_t bytes[] = {0xFB, 0xFF, 0x00};
  EXPECT_EQ(Base64Encode(std::span<const uint8_t>(bytes)), "+/8A");
  EXPECT_EQ(Base64Decode("+/8A"), std::vector<uint8_t>(bytes, bytes + 3));
}

TEST(Base64Test, StrictDecodingRejectsMalformedInput) {
  const char* kMalformed[] = {
      "Zg",      // Missing padding.
      "Zg=",     // Short padding.
      "Zm9v\n",  // White space.
      " Zm9v",   //
      "Zm9v!A==",
      "Z===",    // Too much padding.
      "====",
      "Zg==Zg==",  // Padding in the middle.
      "Zm9=v",
      "Zm-_",    // URL-safe alphabet.
  };
  for (const char* input : kMalformed) {
    SCOPED_TRACE(input);
    // The initial text shows that a refused call clears the string rather than leaving it alone.
    std::string decoded = "untouched";
    EXPECT_FALSE(Base64Decode(input, &decoded));
    EXPECT_TRUE(decoded.empty());
    EXPECT_FALSE(Base64Decode(input).has_value());
  }
}

TEST(Base64Test, ForgivingDecodingAllowsWhitespaceAndMissingPadding) {
  std::string decoded;
  EXPECT_TRUE(Base64Decode(" Zm9v\nYg ", &decoded,
                           Base64DecodePolicy::kForgiving));
  EXPECT_EQ(decoded, "foob");
  EXPECT_TRUE(Base64Decode("Zm9vYg==", &decoded,
                           Base64DecodePolicy::kForgiving));
  EXPECT_EQ(decoded, "foob");
  // Five characters leave a lone one after the full group. "Zg=" is not a multiple of four long,
  // so its '=' is not stripped and fails as a character outside the alphabet.
  EXPECT_FALSE(Base64Decode("Zm9vY", &decoded, Base64DecodePolicy::kForgiving));
  EXPECT_FALSE(Base64Decode("Zg=", &decoded, Base64DecodePolicy::kForgiving));
  EXPECT_FALSE(Base64Decode("Z!==", &decoded, Base64DecodePolicy::kForgiving));
}

}  // namespace
}  // namespace base
