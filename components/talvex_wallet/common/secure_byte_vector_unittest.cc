/*
 * Checks the constant-time comparison on raw byte spans and on SecureString, then the append and
 * move behaviour of SecureString.
 */
#include "components/talvex_wallet/common/secure_byte_vector.h"

#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

TEST(SecureByteVectorTest, ConstantTimeEqualsComparesLengthAndBytes) {
  const uint8_t a[] = {1, 2, 3};
  const uint8_t b[] = {1, 2, 3};
  const uint8_t c[] = {1, 2, 4};
  EXPECT_TRUE(ConstantTimeEquals(a, b));
  EXPECT_FALSE(ConstantTimeEquals(a, c));
  // The two bytes of the shorter span match the start of b, so only the length can tell them
  // apart.
  EXPECT_FALSE(ConstantTimeEquals(std::span(a).first(2), b));
  EXPECT_TRUE(ConstantTimeEquals(std::span<const uint8_t>(),
                                 std::span<const uint8_t>()));
  EXPECT_TRUE(ConstantTimeEquals(SecureString("same"), SecureString("same")));
  EXPECT_FALSE(ConstantTimeEquals(SecureString("same"), SecureString("Same")));
}

TEST(SecureByteVectorTest, SecureStringAppendsAndMoves) {
  SecureString text("abandon");
  text.Append(" about");
  EXPECT_EQ(text.view(), "abandon about");
  SecureString moved(std::move(text));
  EXPECT_EQ(moved.view(), "abandon about");
  // A moved-from SecureString must end up empty, so the source no longer exposes the secret.
  EXPECT_TRUE(text.empty());  // NOLINT(bugprone-use-after-move)
}

}  // namespace
}  // namespace talvex_wallet
