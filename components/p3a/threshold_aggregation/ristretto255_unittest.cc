/*
 * Checks the group wrapper against published encodings and against its own algebra. Hex helpers
 * turn the tables into fixed-size arrays and results back into text, so a mismatch shows up as
 * readable strings. The table tests pin decoding, the uniform-bytes map and small multiples to
 * known answers. The scalar tests probe the edge of the group order, then compare scalar
 * arithmetic with the same steps done on elements, using random inputs. No test shares state with
 * another.
 */
#include "components/p3a/threshold_aggregation/ristretto255.h"

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "gtest/gtest.h"

namespace threshold_aggregation::ristretto255 {
namespace {

// N is the decoded size, so a string needs 2·N hex digits: 64 for an encoding or scalar, 128 for
// uniform bytes. A malformed string fails the test without stopping it.
template <size_t N>
std::array<uint8_t, N> FromHex(std::string_view hex) {
  // Zeroed first, so the returned array has defined contents even when decoding fails.
  std::array<uint8_t, N> bytes{};
  EXPECT_TRUE(base::HexStringToSpan(hex, bytes)) << hex;
  return bytes;
}

// HexEncode gives upper-case digits while the tables are lower case, and the comparisons are
// between strings.
std::string ToHex(std::span<const uint8_t> bytes) {
  return base::ToLowerASCII(base::HexEncode(bytes));
}

// Scalars are little-endian, so the value goes in byte 0. The result is at most 255, far below ℓ,
// which meets the canonical-scalar precondition of Multiply and MultiplyGenerator.
Scalar SmallScalar(uint8_t value) {
  Scalar scalar{};
  scalar[0] = value;
  return scalar;
}

// RFC 9496, Appendix A.1: the encodings of 0·B to 15·B.
constexpr const char* kMultiplesOfGenerator[] = {
    "0000000000000000000000000000000000000000000000000000000000000000",
    "e2f2ae0a6abc4e71a884a961c500515f58e30b6aa582dd8db6a65945e08d2d76",
    "6a493210f7499cd17fecb510ae0cea23a110e8d5b901f8acadd3095c73a3b919",
    "94741f5d5d52755ece4f23f044ee27d5d1ea1e2bd196b462166b16152a9d0259",
    "da80862773358b466ffadfe0b3293ab3d9fd53c5ea6c955358f568322daf6a57",
    "e882b131016b52c1d3337080187cf768423efccbb517bb495ab812c4160ff44e",
    "f64746d3c92b13050ed8d80236a7f0007c3b3f962f5ba793d19a601ebb1df403",
    "44f53520926ec81fbd5a387845beb7df85a96a24ece18738bdcfa6a7822a176d",
    "903293d8f2287ebe10e2374dc1a53e0bc887e592699f02d077d5263cdd55601c",
    "02622ace8f7303a31cafc63f8fc48fdc16e1c8c8d234b2f0d6685282a9076031",
    "20706fd788b2720a1ed2a5dad4952b01f413bcf0e7564de8cdc816689e2db95f",
    "bce83f8ba5dd2fa572864c24ba1810f9522bc6004afe95877ac73241cafdab42",
    "e4549ee16b9aa03099ca208c67adafcafa4c3f3e4e5303de6026e3ca8ff84460",
    "aa52e000df2e16f55fb1032fc33bc42742dad6bd5a8fc0be0167436c5948501f",
    "46376b80f409b29dc2b5f6f0c52591990896e5716f41477cd30085ab7f10301e",
    "e0c418f7c8d9c4cdd7395b93ea124f3ad99021bb681dfc3302a9d99a2e53e64e",
};

// Reaches each multiple by three routes that must agree: fixed-base multiplication, variable-base
// multiplication and repeated addition.
TEST(Ristretto255Test, MultiplesOfTheGeneratorHaveThePublishedEncodings) {
  // Taken from the table rather than from MultiplyGenerator, so the Multiply and Add routes do not
  // depend on the function checked beside them.
  const Encoding generator = FromHex<32>(kMultiplesOfGenerator[1]);
  Encoding sum{};  // The identity.
  for (uint8_t i = 0; i < std::size(kMultiplesOfGenerator); ++i) {
    SCOPED_TRACE(testing::Message() << i << "·B");
    const std::string expected = kMultiplesOfGenerator[i];
    EXPECT_TRUE(IsValidEncoding(FromHex<32>(expected)));
    EXPECT_EQ(ToHex(MultiplyGenerator(SmallScalar(i))), expected);
    // Row 0 exercises the rare path in Multiply: libsodium reports failure for an identity
    // product, and the wrapper must still return 32 zero bytes because the generator itself
    // decodes.
    EXPECT_EQ(ToHex(*Multiply(SmallScalar(i), generator)), expected);
    // Compared before the addition below, so at step i the sum holds i·B: the identity at 0, B at
    // 1, 2·B at 2.
    EXPECT_EQ(ToHex(sum), expected);
    sum = *Add(sum, generator);
  }
}

// RFC 9496, Appendix A.2: encodings that must not decode, by the flaw each
// one probes.
constexpr struct {
  // Used only to label a failure; the expectations depend on the encoding alone.
  const char* flaw;
  const char* encoding;
} kBadEncodings[] = {
    {"non-canonical field encoding", "00ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"},
    {"non-canonical field encoding", "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"},
    {"non-canonical field encoding", "f3ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"},
    {"non-canonical field encoding", "edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"},
    {"negative field element", "0100000000000000000000000000000000000000000000000000000000000000"},
    {"negative field element", "01ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"},
    {"negative field element", "ed57ffd8c914fb201471d1c3d245ce3c746fcbe63a3679d51b6a516ebebe0e20"},
    {"negative field element", "c34c4e1826e5d403b78e246e88aa051c36ccf0aafebffe137d148a2bf9104562"},
    {"negative field element", "c940e5a4404157cfb1628b108db051a8d439e1a421394ec4ebccb9ec92a8ac78"},
    {"negative field element", "47cfc5497c53dc8e61c91d17fd626ffb1c49e2bca94eed052281b510b1117a24"},
    {"negative field element", "f1c6165d33367351b0da8f6e4511010c68174a03b6581212c71c0e1d026c3c72"},
    {"negative field element", "87260f7a2f12495118360f02c26a470f450dadf34a413d21042b43b9d93e1309"},
    {"non-square x²", "26948d35ca62e643e26a83177332e6b6afeb9d08e4268b650f1f5bbd8d81d371"},
    {"non-square x²", "4eac077a713c57b4f4397629a4145982c661f48044dd3f96427d40b147d9742f"},
    {"non-square x²", "de6a7b00deadc788eb6b6c8d20c0ae96c2f2019078fa604fee5b87d6e989ad7b"},
    {"non-square x²", "bcab477be20861e01e4a0e295284146a510150d9817763caf1a6f4b422d67042"},
    {"non-square x²", "2a292df7e32cababbd9de088d1d1abec9fc0440f637ed2fba145094dc14bea08"},
    {"non-square x²", "f4a9e534fc0d216c44b218fa0c42d99635a0127ee2e53c712f70609649fdff22"},
    {"non-square x²", "8268436f8c4126196cf64b3c7ddbda90746a378625f9813dd9b8457077256731"},
    {"non-square x²", "2810e5cbc2cc4d4eece54f61c6f69758e289aa7ab440b3cbeaa21995c2f4232b"},
    {"negative xy", "3eb858e78f5a7254d8c9731174a94f76755fd3941c0ac93735c07ba14579630e"},
    {"negative xy", "a45fdc55c76448c049a1ab33f17023edfb2be3581e9c7aade8a6125215e04220"},
    {"negative xy", "d483fe813c6ba647ebbfd3ec41adca1c6130c2beeee9d9bf065c8d151c5f396e"},
    {"negative xy", "8a2e1d30050198c65a54483123960ccc38aef6848e1ec8f5f780e8523769ba32"},
    {"negative xy", "32888462f8b486c68ad7dd9610be5192bbeaf3b443951ac1a8118419d9fa097b"},
    {"negative xy", "227142501b9d4355ccba290404bde41575b037693cef1f438c47f8fbf35d1165"},
    {"negative xy", "5c37cc491da847cfeb9281d407efc41e15144c876e0170b499a96a22ed31e01e"},
    {"negative xy", "445425117cb8c90edcbc7c1cc0e74f747f2c1efa5630a967c64f287792a48a4b"},
    {"s = -1, which gives y = 0", "ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"},
};

TEST(Ristretto255Test, PublishedBadEncodingsAreRefusedEverywhere) {
  const Encoding generator = MultiplyGenerator(SmallScalar(1));
  for (const auto& [flaw, hex] : kBadEncodings) {
    SCOPED_TRACE(testing::Message() << flaw << ": " << hex);
    const Encoding bad = FromHex<32>(hex);
    EXPECT_FALSE(IsValidEncoding(bad));
    // Tried in both positions, since a bad operand on either side must give none.
    EXPECT_FALSE(Add(bad, generator));
    EXPECT_FALSE(Add(generator, bad));
    // For a bad element libsodium fails just as it does for an identity product. This expects
    // none, so it catches a Multiply that would answer such input with the all-zero identity.
    EXPECT_FALSE(Multiply(SmallScalar(3), bad));
  }
}

// RFC 9496, Appendix A.3: elements derived from 64 uniform bytes.
constexpr struct {
  // 128 hex digits, read as 64 bytes; the expected element below has 64 digits.
  const char* uniform_bytes;
  const char* element;
} kFromUniformBytes[] = {
    {"5d1be09e3d0c82fc538112490e35701979d99e06ca3e2b5b54bffe8b4dc772c14d98b696a1bbfb5ca32c436cc61c16563790306c79eaca7705668b47dffe5bb6",
     "3066f82a1a747d45120d1740f14358531a8f04bbffe6a819f86dfe50f44a0a46"},
    {"f116b34b8f17ceb56e8732a60d913dd10cce47a6d53bee9204be8b44f6678b270102a56902e2488c46120e9276cfe54638286b9e4b3cdb470b542d46c2068d38",
     "f26e5b6f7d362d2d2a94c5d0e7602cb4773c95a2e5c31a64f133189fa76ed61b"},
    {"8422e1bbdaab52938b81fd602effb6f89110e1e57208ad12d9ad767e2e25510c27140775f9337088b982d83d7fcf0b2fa1edffe51952cbe7365e95c86eaf325c",
     "006ccd2a9e6867e6a2c5cea83d3302cc9de128dd2a9a57dd8ee7b9d7ffe02826"},
    {"ac22415129b61427bf464e17baee8db65940c233b98afce8d17c57beeb7876c2150d15af1cb1fb824bbd14955f2b57d08d388aab431a391cfc33d5bafb5dbbaf",
     "f8f0c87cf237953c5890aec3998169005dae3eca1fbb04548c635953c817f92a"},
    {"165d697a1ef3d5cf3c38565beefcf88c0f282b8e7dbd28544c483432f1cec7675debea8ebb4e5fe7d6f6e5db15f15587ac4d4d4a1de7191e0c1ca6664abcc413",
     "ae81e7dedf20a497e10c304a765c1767a42d6e06029758d2d7e8ef7cc4c41179"},
    {"a836e6c9a9ca9f1e8d486273ad56a78c70cf18f0ce10abb1c7172ddd605d7fd2979854f47ae1ccf204a33102095b4200e5befc0465accc263175485f0e17ea5c",
     "e2705652ff9f5e44d3e841bf1c251cf7dddb77d140870d1ab2ed64f1a9ce8628"},
    {"2cdc11eaeb95daf01189417cdddbf95952993aa9cb9c640eb5058d09702c74622c9965a697a3b345ec24ee56335b556e677b30e6f90ac77d781064f866a3c982",
     "80bd07262511cdde4863f8a7434cef696750681cb9510eea557088f76d9e5065"},
};

TEST(Ristretto255Test, UniformBytesMapToThePublishedElements) {
  for (const auto& [input, element] : kFromUniformBytes) {
    SCOPED_TRACE(input);
    EXPECT_EQ(ToHex(FromUniformBytes(FromHex<64>(input))), element);
  }
}

// Tests both sides of the boundary. For ℓ - 1 the lowest byte gives 0xec - 0xed, which borrows;
// the remaining bytes equal those of ℓ, so the borrow survives to the end and the scalar is
// accepted. For ℓ itself each difference is zero, nothing borrows, and it is refused.
TEST(Ristretto255Test, ScalarsBelowTheGroupOrderAreCanonical) {
  // ℓ - 1, ℓ and 2^256 - 1, little-endian.
  const Scalar order_minus_one = FromHex<32>(
      "ecd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
  const Scalar order = FromHex<32>(
      "edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
  Scalar all_ones;
  all_ones.fill(0xff);
  EXPECT_TRUE(IsCanonicalScalar(SmallScalar(0)));
  EXPECT_TRUE(IsCanonicalScalar(order_minus_one));
  EXPECT_FALSE(IsCanonicalScalar(order));
  EXPECT_FALSE(IsCanonicalScalar(all_ones));

  // ℓ·B is the identity: (ℓ - 1)·B + B.
  const Encoding minus_generator = MultiplyGenerator(order_minus_one);
  // (ℓ - 1)·B is -B, so adding B must give the identity, whose encoding is entry 0 of the table.
  EXPECT_EQ(ToHex(*Add(minus_generator, MultiplyGenerator(SmallScalar(1)))),
            kMultiplesOfGenerator[0]);
}

TEST(Ristretto255Test, ScalarArithmeticAgreesWithTheGroup) {
  // RandomScalar never returns zero, so a has an inverse and the point is not the identity. The
  // values change from run to run; the identities below must hold for whichever are drawn.
  const Scalar a = RandomScalar();
  const Scalar b = RandomScalar();
  const Encoding point = MultiplyGenerator(RandomScalar());
  // (a·b)·P = a·(b·P); (a + b)·P = a·P + b·P; a⁻¹·(a·P) = P.
  EXPECT_EQ(*Multiply(MultiplyScalars(a, b), point),
            *Multiply(a, *Multiply(b, point)));
  // AddScalars reduces modulo ℓ, so the sum is canonical even when a + b as plain integers exceeds
  // ℓ.
  EXPECT_EQ(*Multiply(AddScalars(a, b), point),
            *Add(*Multiply(a, point), *Multiply(b, point)));
  EXPECT_EQ(*Multiply(*Invert(a), *Multiply(a, point)), point);
  // a - a is zero, and zero times the generator must come back as the all-zero identity encoding.
  EXPECT_EQ(MultiplyGenerator(SubtractScalars(a, a)), Encoding{});
  // Zero has no inverse, so the result is none rather than a zero scalar.
  EXPECT_FALSE(Invert(SmallScalar(0)));
  // The 64-byte reduction of ℓ + 5 is 5.
  std::array<uint8_t, 64> wide{};
  const Scalar order = FromHex<32>(
      "edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
  // Fills the low half only; the upper 32 bytes stay zero, so the wide integer equals ℓ.
  std::copy(order.begin(), order.end(), wide.begin());
  // 0xed + 5 is 0xf2, which fits in the byte, so no carry is needed and the integer is exactly ℓ +
  // 5.
  wide[0] += 5;
  EXPECT_EQ(ReduceWide(wide), SmallScalar(5));
}

}  // namespace
}  // namespace threshold_aggregation::ristretto255
