/*
 * Checks each stage of hashing to G2 against fixed answers and algebraic identities. Published
 * vectors pin the byte expansion and the full hash, and both tables choose their input by an index
 * into Message. The remaining tests cover what vectors miss: length and tag limits, the fast
 * cofactor clearing against a plain scalar multiplication, and the input for which the map's
 * denominator is zero. A failure in the expansion vectors will normally show in the point vectors
 * too, so look at the expansion first.
 */
#include "components/talvex_wallet/engine/bls/hash_to_curve.h"

#include <string>

#include "components/talvex_wallet/engine/bls/point_encoding.h"
#include "components/talvex_wallet/engine/bls/test_hex.h"
#include "gtest/gtest.h"

namespace talvex_wallet::bls {
namespace {

using test::AsBytes;
using test::Hex;

// The published messages of the hash-to-curve test vectors.
std::string Message(int which) {
  switch (which) {
    case 0: return "";
    case 1: return "abc";
    case 2: return "abcdef0123456789";
    // 5 + 128 = 133 bytes, more than two 64-byte SHA-256 blocks, so the message crosses block
    // boundaries inside the hash.
    case 3: return "q128_" + std::string(128, 'q');
    // Index 4 lands here, as would any index outside the table: 5 + 512 = 517 bytes.
    default: return "a512_" + std::string(512, 'a');
  }
}

// expand_message_xmd with SHA-256, DST "QUUX-V01-CS02-with-expander-SHA256-128".
TEST(BlsHashToCurveTest, ExpandMessageXmdVectors) {
  // Each message is expanded to 0x20 = 32 bytes and to 0x80 = 128 bytes. The first needs a single
  // output block; the second needs four, and so also tests the chaining from one block to the
  // next.
  const struct {
    int message;
    size_t length;
    const char* uniform_bytes;
  } kVectors[] = {
      {0, 0x20, "68a985b87eb6b46952128911f2a4412bbc302a9d759667f87f7a21d803f07235"},
      {1, 0x20, "d8ccab23b5985ccea865c6c97b6e5b8350e794e603b4b97902f53a8a0d605615"},
      {2, 0x20, "eff31487c770a893cfb36f912fbfcbff40d5661771ca4b2cb4eafe524333f5c1"},
      {3, 0x20, "b23a1d2b4d97b2ef7785562a7e8bac7eed54ed6e97e29aa51bfe3f12ddad1ff9"},
      {4, 0x20, "4623227bcc01293b8c130bf771da8c298dede7383243dc0993d2d94823958c4c"},
      {0, 0x80,
       "af84c27ccfd45d41914fdff5df25293e221afc53d8ad2ac06d5e3e29485dadbee0d12158"
       "7713a3e0dd4d5e69e93eb7cd4f5df4cd103e188cf60cb02edc3edf18eda8576c412b18ff"
       "b658e3dd6ec849469b979d444cf7b26911a08e63cf31f9dcc541708d3491184472c2c29b"
       "b749d4286b004ceb5ee6b9a7fa5b646c993f0ced"},
      {1, 0x80,
       "abba86a6129e366fc877aab32fc4ffc70120d8996c88aee2fe4b32d6c7b6437a647e6c31"
       "63d40b76a73cf6a5674ef1d890f95b664ee0afa5359a5c4e07985635bbecbac65d747d3d"
       "2da7ec2b8221b17b0ca9dc8a1ac1c07ea6a1e60583e2cb00058e77b7b72a298425cd1b94"
       "1ad4ec65e8afc50303a22c0f99b0509b4c895f40"},
      {2, 0x80,
       "ef904a29bffc4cf9ee82832451c946ac3c8f8058ae97d8d629831a74c6572bd9ebd0df63"
       "5cd1f208e2038e760c4994984ce73f0d55ea9f22af83ba4734569d4bc95e18350f740c07"
       "eef653cbb9f87910d833751825f0ebefa1abe5420bb52be14cf489b37fe1a72f7de2d10b"
       "e453b2c9d9eb20c7e3f6edc5a60629178d9478df"},
      {3, 0x80,
       "80be107d0884f0d881bb460322f0443d38bd222db8bd0b0a5312a6fedb49c1bbd88fd75d"
       "8b9a09486c60123dfa1d73c1cc3169761b17476d3c6b7cbbd727acd0e2c942f4dd96ae3d"
       "a5de368d26b32286e32de7e5a8cb2949f866a0b80c58116b29fa7fabb3ea7d520ee603e0"
       "c25bcaf0b9a5e92ec6a1fe4e0391d1cdbce8c68a"},
      {4, 0x80,
       "546aff5444b5b79aa6148bd81728704c32decb73a3ba76e9e75885cad9def1d06d6792f8"
       "a7d12794e90efed817d96920d728896a4510864370c207f99bd4a608ea121700ef01ed87"
       "9745ee3e4ceef777eda6d9e5e38b90c86ea6fb0b36504ba4a45d22e86f6db5dd43d98a29"
       "4bebb9125d5b794e9d2a81181066eb954966a487"},
  };
  for (const auto& v : kVectors) {
    // Adds the message index and the length to any failure inside the loop, which otherwise would
    // not tell the rows apart.
    SCOPED_TRACE(testing::Message() << v.message << " " << v.length);
    const std::string message = Message(v.message);
    const auto out = ExpandMessageXmd(AsBytes(message),
                                      "QUUX-V01-CS02-with-expander-SHA256-128",
                                      v.length);
    // ASSERT leaves the test on failure, so the dereference below never touches an empty optional.
    // The rows after a failing one are then not run.
    ASSERT_TRUE(out);
    EXPECT_EQ(Hex(*out), v.uniform_bytes);
  }
}

TEST(BlsHashToCurveTest, ExpandMessageXmdLimits) {
  // The tag's size is hashed as a single byte, so 255 is the last size accepted and 256 the first
  // refused. The empty message used here is valid input.
  EXPECT_FALSE(ExpandMessageXmd({}, std::string(256, 'd'), 32));
  EXPECT_TRUE(ExpandMessageXmd({}, std::string(255, 'd'), 32));
  // 255 · 32 + 1 = 8161 bytes would need a 256th block, which the one-byte block index cannot
  // number. One byte less fills exactly 255 blocks and has to succeed in full.
  EXPECT_FALSE(ExpandMessageXmd({}, "dst", 255 * 32 + 1));
  EXPECT_EQ(ExpandMessageXmd({}, "dst", 255 * 32)->size(), 255u * 32);
  EXPECT_FALSE(ExpandMessageXmd({}, "dst", 0));
  // A shorter output is not a prefix of a longer one: the length is hashed.
  const auto a = ExpandMessageXmd({}, "dst", 32);
  const auto b = ExpandMessageXmd({}, "dst", 64);
  // 32 bytes print as 64 hex digits, so the substring is the first block of the longer output.
  EXPECT_NE(Hex(*a), Hex(*b).substr(0, 64));
  // The tag limit has to surface from the full hash as an empty result, passed up through
  // HashToFieldFp2.
  EXPECT_FALSE(HashToG2({}, std::string(256, 'd')));
}

// BLS12381G2_XMD:SHA-256_SSWU_RO_ with DST
// "QUUX-V01-CS02-with-BLS12381G2_XMD:SHA-256_SSWU_RO_": P = (x0 + x1·u, y0 + y1·u).
TEST(BlsHashToCurveTest, G2Vectors) {
  // Each row gives the affine coordinates as 96 hex digits, the canonical big-endian value and not
  // the Montgomery limbs.
  const struct {
    int message;
    const char* x0;
    const char* x1;
    const char* y0;
    const char* y1;
  } kVectors[] = {
      {0,
       "0141ebfbdca40eb85b87142e130ab689c673cf60f1a3e98d69335266f30d9b8d4ac44c1038e9dcdd5393faf5c41fb78a",
       "05cb8437535e20ecffaef7752baddf98034139c38452458baeefab379ba13dff5bf5dd71b72418717047f5b0f37da03d",
       "0503921d7f6a12805e72940b963c0cf3471c7b2a524950ca195d11062ee75ec076daf2d4bc358c4b190c0c98064fdd92",
       "12424ac32561493f3fe3c260708a12b7c620e7be00099a974e259ddc7d1f6395c3c811cdd19f1e8dbf3e9ecfdcbab8d6"},
      {1,
       "02c2d18e033b960562aae3cab37a27ce00d80ccd5ba4b7fe0e7a210245129dbec7780ccc7954725f4168aff2787776e6",
       "139cddbccdc5e91b9623efd38c49f81a6f83f175e80b06fc374de9eb4b41dfe4ca3a230ed250fbe3a2acf73a41177fd8",
       "1787327b68159716a37440985269cf584bcb1e621d3a7202be6ea05c4cfe244aeb197642555a0645fb87bf7466b2ba48",
       "00aa65dae3c8d732d10ecd2c50f8a1baf3001578f71c694e03866e9f3d49ac1e1ce70dd94a733534f106d4cec0eddd16"},
      {2,
       "121982811d2491fde9ba7ed31ef9ca474f0e1501297f68c298e9f4c0028add35aea8bb83d53c08cfc007c1e005723cd0",
       "190d119345b94fbd15497bcba94ecf7db2cbfd1e1fe7da034d26cbba169fb3968288b3fafb265f9ebd380512a71c3f2c",
       "05571a0f8d3c08d094576981f4a3b8eda0a8e771fcdcc8ecceaf1356a6acf17574518acb506e435b639353c2e14827c8",
       "0bb5e7572275c567462d91807de765611490205a941a5a6af3b1691bfe596c31225d3aabdf15faff860cb4ef17c7c3be"},
      {3,
       "19a84dd7248a1066f737cc34502ee5555bd3c19f2ecdb3c7d9e24dc65d4e25e50d83f0f77105e955d78f4762d33c17da",
       "0934aba516a52d8ae479939a91998299c76d39cc0c035cd18813bec433f587e2d7a4fef038260eef0cef4d02aae3eb91",
       "14f81cd421617428bc3b9fe25afbb751d934a00493524bc4e065635b0555084dd54679df1536101b2c979c0152d09192",
       "09bcccfa036b4847c9950780733633f13619994394c23ff0b32fa6b795844f4a0673e20282d07bc69641cee04f5e5662"},
      {4,
       "01a6ba2f9a11fa5598b2d8ace0fbe0a0eacb65deceb476fbbcb64fd24557c2f4b18ecfc5663e54ae16a84f5ab7f62534",
       "11fca2ff525572795a801eed17eb12785887c7b63fb77a42be46ce4a34131d71f7a73e95fee3f812aea3de78b4d01569",
       "0b6798718c8aed24bc19cb27f866f1c9effcdbf92397ad6448b5c9db90d2b9da6cbabf48adc1adf59a1a28344e79d57e",
       "03a47f8e6d1763ba0cad63d6114c0accbef65707825a511b251a660a9b3994249ae4e63fac38b23da0c398689ee2ab52"},
  };
  for (const auto& v : kVectors) {
    SCOPED_TRACE(v.message);
    const std::string message = Message(v.message);
    const auto point = HashToG2(
        AsBytes(message), "QUUX-V01-CS02-with-BLS12381G2_XMD:SHA-256_SSWU_RO_");
    ASSERT_TRUE(point);
    // Tests subgroup membership separately from the coordinates, so a failure here points at
    // cofactor clearing.
    EXPECT_TRUE(point->IsInSubgroup());
    const auto affine = point->ToAffine();
    ASSERT_TRUE(affine);
    // ToBytes leaves Montgomery form and writes 48 bytes with leading zeros kept, which gives the
    // 96 digits of the table, such as those starting with 0141.
    auto hex = [](const Fp& f) {
      std::array<uint8_t, 48> bytes;
      f.ToBytes(bytes);
      return Hex(bytes);
    };
    // first is x and second is y; within each, c0 is the part without u and c1 the coefficient of
    // u.
    EXPECT_EQ(hex(affine->first.c0()), v.x0);
    EXPECT_EQ(hex(affine->first.c1()), v.x1);
    EXPECT_EQ(hex(affine->second.c0()), v.y0);
    EXPECT_EQ(hex(affine->second.c1()), v.y1);
  }
}

// Compares the psi-based shortcut with the direct multiplication it replaces. Only equality on
// points that have not been cleared yet shows that the two agree beyond G2.
TEST(BlsHashToCurveTest, CofactorClearingIsMultiplicationByHeff) {
  // h_eff of the suite, big-endian.
  const std::vector<uint8_t> h_eff = test::Bytes(
      "0bc69f08f2ee75b3584c6a0ea91b352888e2a8e9145ad7689986ff031508ffe1329c2f17"
      "8731db956d82bf015d1212b02ec0ec69d7477c1ae954cbc06689f6a359894c0adebbf6b4"
      "e8020005aaa95551");
  // The two mapped points come straight from the curve map, before any clearing. The generator
  // covers a point already in G2, and the identity covers the degenerate case of the additions.
  for (const G2Point& point :
       {MapToCurveG2(Fp2::One()), MapToCurveG2(Fp2(Fp::FromUint(5), Fp::FromUint(9))),
        G2Point::Generator(), G2Point::Identity()}) {
    EXPECT_EQ(ClearCofactorG2(point), point.MultiplyPublic(h_eff));
  }
  // On G2, psi is multiplication by p.
  const G2Point g = G2Point::Generator();
  // The field modulus as big-endian bytes, the same number that fp.cc stores as limbs with the
  // least significant first.
  const std::vector<uint8_t> p = test::Bytes(
      "1a0111ea397fe69a4b1ba7b6434bacd764774b84f38512bf6730d2a0f6b0f6241eabfffe"
      "b153ffffb9feffffffffaaab");
  // Checks Psi on its own. ClearCofactorG2 applies it three times, so an error in it would also
  // break the comparison above, and this line helps tell the two causes apart.
  EXPECT_EQ(g.Psi(), g.MultiplyPublic(p));
}

TEST(BlsHashToCurveTest, MapHandlesExceptionalInputs) {
  // u = 0 takes the branch where the SWU denominator vanishes; the mapped
  // point still lies on E'.
  const G2Point zero = MapToCurveG2(Fp2::Zero());
  EXPECT_TRUE(zero.IsOnCurve());
  // The map falls back to the identity when it finds no usable point. Excluding that shows that u
  // = 0 produced a real point.
  EXPECT_FALSE(zero.IsIdentity());
  EXPECT_TRUE(ClearCofactorG2(zero).IsInSubgroup());
  // u = 1 takes the regular branch: with Z = -(2 + u) the denominator Z^2 + Z is (3 + 4u) - (2 +
  // u) = 1 + 3u, which is not zero. Negating the input leaves its square and therefore x
  // unchanged, but 1 is odd while p - 1 is even, so the sign match picks the opposite y.
  const G2Point one = MapToCurveG2(Fp2::One());
  EXPECT_TRUE(one.IsOnCurve());
  // The map is odd in u: -u flips y.
  EXPECT_EQ(MapToCurveG2(-Fp2::One()), -one);
}

}  // namespace
}  // namespace talvex_wallet::bls
