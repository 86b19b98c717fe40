/*
 * Checks that new tokens differ and are not empty, that tokens survive conversion to integers and
 * text, and that malformed text is refused.
 */
#include "base/unguessable_token.h"

#include <sstream>
#include <unordered_set>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(UnguessableTokenTest, CreateGivesDistinctNonEmptyTokens) {
  std::unordered_set<UnguessableToken> seen;
  for (int i = 0; i < 100; ++i) {
    UnguessableToken token = UnguessableToken::Create();
    EXPECT_FALSE(token.is_empty());
    // insert() reports false in `second` for a token already in the set, so this catches a repeat.
    EXPECT_TRUE(seen.insert(token).second);
  }
  EXPECT_TRUE(UnguessableToken().is_empty());
  EXPECT_EQ(UnguessableToken(), UnguessableToken::Null());
}

TEST(UnguessableTokenTest, SerializationRoundTrips) {
  UnguessableToken token = UnguessableToken::Create();
  std::optional<UnguessableToken> back = UnguessableToken::Deserialize(
      token.GetHighForSerialization(), token.GetLowForSerialization());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, token);
  EXPECT_FALSE(UnguessableToken::Deserialize(0, 0).has_value());

  // Fixed halves pin the text form: the high half comes first, and the low half 1 is padded to 16
  // digits. Parsing the lower-case form must give the same token.
  std::optional<UnguessableToken> fixed =
      UnguessableToken::Deserialize(0x0123456789ABCDEFu, 0x1u);
  ASSERT_TRUE(fixed.has_value());
  EXPECT_EQ(fixed->ToString(), "0123456789ABCDEF0000000000000001");
  EXPECT_EQ(UnguessableToken::DeserializeFromString(
                "0123456789abcdef0000000000000001"),
            fixed);
  std::ostringstream out;
  out << *fixed;
  EXPECT_EQ(out.str(), "(0123456789ABCDEF0000000000000001)");
}

TEST(UnguessableTokenTest, MalformedStringsAreRejected) {
  // Besides wrong lengths and a non-hex letter, the list has a sign and a 0x prefix in strings of
  // exactly 32 characters, which the length check alone would let through.
  const char* kBad[] = {
      "",
      "0123456789ABCDEF000000000000000",    // 31 digits
      "0123456789ABCDEF00000000000000011",  // 33 digits
      "0123456789ABCDEG0000000000000001",
      "+123456789ABCDEF0000000000000001",
      "0x23456789ABCDEF0000000000000001",
      "00000000000000000000000000000000",  // Empty token.
  };
  for (const char* input : kBad) {
    EXPECT_FALSE(UnguessableToken::DeserializeFromString(input).has_value())
        << input;
  }
}

}  // namespace
}  // namespace base
