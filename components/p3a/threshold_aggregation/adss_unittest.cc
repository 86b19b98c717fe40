/*
 * Checks secret sharing end to end: shares made from fixed inputs are combined again, altered so
 * that recovery must refuse them, or taken through the byte form and back. Shares made separately
 * from equal inputs belong to one sharing and differ in their random x. The failure cases start
 * from such shares and break one property at a time.
 */
#include "components/p3a/threshold_aggregation/adss.h"

#include <vector>

#include "gtest/gtest.h"

namespace threshold_aggregation {
namespace {

// A salt of 0 keeps the randomness bytes at 0x5a and a salt of 1 turns them into 0x5b, which gives
// another sharing of the same secret. The 32-byte lengths make the byte form kShareSize long.
SharingInput Input(uint32_t threshold, uint8_t secret_byte, uint8_t salt = 0) {
  SharingInput input;
  input.threshold = threshold;
  input.secret.assign(32, secret_byte);
  input.randomness.assign(32, static_cast<uint8_t>(0x5a ^ salt));
  return input;
}

std::vector<SecretShare> Shares(uint32_t threshold, size_t count,
                                uint8_t secret_byte) {
  std::vector<SecretShare> shares;
  for (size_t i = 0; i < count; ++i) {
    shares.push_back(share_secret(Input(threshold, secret_byte)));
  }
  return shares;
}

TEST(AdssTest, ThresholdManySharesRecoverTheSecretAndFewerDoNot) {
  for (uint32_t threshold : {1u, 2u, 3u, 7u, 50u}) {
    SCOPED_TRACE(threshold);
    std::vector<SecretShare> shares = Shares(threshold, threshold, 0x11);
    std::optional<RecoveredSharing> recovered = recover_secret(shares);
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->secret, SecretBytes(32, 0x11));
    EXPECT_EQ(recovered->randomness, SecretBytes(32, 0x5a));
    // For a threshold of 1 the shorter set would be empty, a case checked separately below.
    if (threshold > 1) {
      EXPECT_FALSE(recover_secret(
          std::span<const SecretShare>(shares).first(threshold - 1)));
    }
  }
}

TEST(AdssTest, SharesOfOneSharingAgreeOnEverythingButThePoint) {
  const std::vector<SecretShare> shares = Shares(3, 2, 0x22);
  EXPECT_EQ(shares[0].threshold, 3u);
  EXPECT_EQ(shares[0].commitment, shares[1].commitment);
  EXPECT_EQ(shares[0].encrypted_secret, shares[1].encrypted_secret);
  EXPECT_EQ(shares[0].encrypted_randomness, shares[1].encrypted_randomness);
  EXPECT_NE(shares[0].encrypted_secret, SecretBytes(32, 0x22));
  EXPECT_FALSE(shares[0].x == shares[1].x);
  EXPECT_FALSE(shares[0].y == shares[1].y);
}

// With threshold 1 no coefficients are drawn, so y is s0 whatever x is.
TEST(AdssTest, ThresholdOneSharesTheSameValueAtEveryPoint) {
  const std::vector<SecretShare> shares = Shares(1, 2, 0x33);
  EXPECT_FALSE(shares[0].x == shares[1].x);
  EXPECT_TRUE(shares[0].y == shares[1].y);
  // The value is J followed by zeros: below 2^128.
  EXPECT_EQ(shares[0].y.ToCanonical()[2], 0u);
}

TEST(AdssTest, SharesThatDoNotBelongTogetherRecoverNothing) {
  auto mixed = [] {
    std::vector<SecretShare> shares = Shares(3, 2, 0x44);
    shares.push_back(share_secret(Input(3, 0x45)));
    return shares;
  };
  auto other_randomness = [] {
    std::vector<SecretShare> shares = Shares(3, 2, 0x44);
    shares.push_back(share_secret(Input(3, 0x44, /*salt=*/1)));
    return shares;
  };
  // The other fields still agree, so interpolation runs and yields a wrong s0; the checks on the
  // recovered key and commitment have to catch it.
  auto moved_point = [] {
    std::vector<SecretShare> shares = Shares(3, 3, 0x44);
    shares[1].y = shares[1].y + FieldElement::One();
    return shares;
  };
  // The copied point still lies on the polynomial; recovery stops at the zero difference between
  // the two x values, which it could not invert.
  auto repeated_x = [] {
    std::vector<SecretShare> shares = Shares(3, 3, 0x44);
    shares[2].x = shares[0].x;
    shares[2].y = shares[0].y;
    return shares;
  };
  auto changed_commitment = [] {
    std::vector<SecretShare> shares = Shares(3, 3, 0x44);
    // Changing a single share would already fail the comparison between shares. With all changed
    // alike, recovery gets as far as recomputing the commitment.
    for (SecretShare& share : shares) {
      share.commitment[5] ^= 1;
    }
    return shares;
  };
  const struct {
    const char* name;
    // The unary plus in the table turns each lambda into this pointer type, which works only while
    // the lambdas capture nothing.
    std::vector<SecretShare> (*make)();
  } kCases[] = {
      {"a share of another secret", +mixed},
      {"a share of other randomness", +other_randomness},
      {"a point off the polynomial", +moved_point},
      {"two shares of one x", +repeated_x},
      {"a commitment that does not open", +changed_commitment},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(recover_secret(c.make()));
  }
  EXPECT_FALSE(recover_secret({}));
}

TEST(AdssTest, ByteFormHasFixedFieldsAndReadsBack) {
  SecretShare share = share_secret(Input(50, 0x66));
  const std::array<uint8_t, 24> x = share.x.ToBytes();
  const std::array<uint8_t, 24> y = share.y.ToBytes();
  const SecretBytes encrypted_secret = share.encrypted_secret;
  const std::array<uint8_t, 64> commitment = share.commitment;

  const std::vector<uint8_t> form = write_share(std::move(share));
  ASSERT_EQ(form.size(), kShareSize);
  const std::vector<uint8_t> head(form.begin(), form.begin() + 8);
  EXPECT_EQ(head, (std::vector<uint8_t>{50, 0, 0, 0, 48, 0, 0, 0}));
  // Offsets follow from the field sizes: x at 8, y at 32, secret length at 56 and bytes at 60,
  // randomness length at 92 and bytes at 96, commitment at 128, end at 192.
  EXPECT_TRUE(std::equal(x.begin(), x.end(), form.begin() + 8));
  EXPECT_TRUE(std::equal(y.begin(), y.end(), form.begin() + 32));
  EXPECT_EQ(form[56], 32);
  EXPECT_TRUE(std::equal(encrypted_secret.begin(), encrypted_secret.end(),
                         form.begin() + 60));
  EXPECT_EQ(form[92], 32);
  EXPECT_TRUE(std::equal(commitment.begin(), commitment.end(),
                         form.begin() + 128));

  std::optional<SecretShare> read = read_share(form);
  ASSERT_TRUE(read);
  EXPECT_EQ(write_share(std::move(*read)), form);

  std::vector<uint8_t> cut(form.begin(), form.end() - 1);
  std::vector<uint8_t> longer = form;
  longer.push_back(0);
  std::vector<uint8_t> x_too_high = form;
  // The modulus is 2^128 + 12451, so the third word of a canonical element is at most 1.
  x_too_high[8 + 16] = 2;  // The third word of x.
  std::vector<uint8_t> long_length = form;
  // Claims 255 bytes of encrypted secret where 192 − 60 = 132 bytes are left.
  long_length[56] = 0xff;
  for (const auto& bad : {cut, longer, x_too_high, long_length}) {
    EXPECT_FALSE(read_share(bad));
  }
}

}  // namespace
}  // namespace threshold_aggregation
