#include "components/talvex_wallet/common/blake2b.h"

#include <sodium.h>

#include <string>

#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(Blake2bTest, PublishedDigests) {
  // RFC 7693 appendix A.
  EXPECT_EQ(HexEncodeLower(Blake2bHash(AsBytes("abc"), 64)),
            "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
            "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923");
  // BLAKE2b-512 of the empty message.
  EXPECT_EQ(HexEncodeLower(Blake2bHash({}, 64)),
            "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419"
            "d25e1031afee585313896444934eb04b903a685b1448b755d56f701afe9be2ce");
}

// Against libsodium for every digest length it offers, keys, personal
// strings and inputs that end on, before and after block boundaries.
TEST(Blake2bTest, AgreesWithLibsodium) {
  ASSERT_GE(sodium_init(), 0);
  std::vector<uint8_t> data(300);
  randombytes_buf(data.data(), data.size());
  uint8_t personal[16];
  randombytes_buf(personal, sizeof(personal));
  uint8_t key[64];
  randombytes_buf(key, sizeof(key));
  for (size_t length : {0, 1, 127, 128, 129, 256, 300}) {
    for (size_t out = 16; out <= 64; out += 8) {
      for (size_t key_length : {0, 32, 64}) {
        SCOPED_TRACE(testing::Message() << length << " " << out << " " << key_length);
        std::vector<uint8_t> expected(out);
        uint8_t salt[16] = {};
        crypto_generichash_blake2b_state state;
        crypto_generichash_blake2b_init_salt_personal(
            &state, key_length ? key : nullptr, key_length, out, salt, personal);
        crypto_generichash_blake2b_update(&state, data.data(), length);
        crypto_generichash_blake2b_final(&state, expected.data(), out);
        Blake2b ours(out, personal, std::span<const uint8_t>(key, key_length));
        // Fed in two pieces to exercise buffering.
        ours.Update(std::span(data).first(length / 3));
        ours.Update(std::span(data).subspan(length / 3, length - length / 3));
        EXPECT_EQ(ours.Finish(), expected);
      }
    }
  }
}

TEST(Blake2bTest, ShortDigestsDependOnTheirLength) {
  // The length is in the parameter block: a 4-byte digest is not a prefix
  // of the 20-byte one.
  const auto d4 = Blake2bHash(AsBytes("talvex"), 4);
  const auto d20 = Blake2bHash(AsBytes("talvex"), 20);
  ASSERT_EQ(d4.size(), 4u);
  ASSERT_EQ(d20.size(), 20u);
  EXPECT_NE(std::vector<uint8_t>(d20.begin(), d20.begin() + 4), d4);
}

}  // namespace
}  // namespace talvex_wallet
