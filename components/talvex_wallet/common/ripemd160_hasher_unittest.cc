/*
 * Checks the hasher against published digests, against OpenSSL and against itself when input
 * arrives in pieces. The Digest helper hashes a message with a single Write and serves as the
 * reference for the piecewise test.
 */
#include "components/talvex_wallet/common/ripemd160_hasher.h"

#include <openssl/evp.h>

#include <string>

#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

std::string Digest(const std::string& message) {
  uint8_t out[20];
  // The temporary hasher lives until the end of the full expression, so chaining on the reference
  // that Write returns is valid.
  Ripemd160Hasher()
      .Write(reinterpret_cast<const uint8_t*>(message.data()), message.size())
      .Finalize(out);
  return HexEncodeLower(out);
}

// The test vectors of the RIPEMD-160 publication.
TEST(Ripemd160HasherTest, PublishedVectors) {
  struct {
    std::string message;
    const char* digest;
  } vectors[] = {
      {"", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
      {"a", "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe"},
      {"abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
      {"message digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
      {"abcdefghijklmnopqrstuvwxyz",
       "f71c27109c692c1b56bbdceb5b9d2865b3708dbc"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "12a053384a9c0c88e405a06c27dcf49ada62eb2b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "b0e20b6e3116640286ed3a87a5713079b21f5189"},
      {std::string(1000000, 'a'), "52783243c1697bdbe16d37f97f68f08325dc1528"},
  };
  for (const auto& v : vectors) {
    // The message is cut to 30 characters in a failure report, as one vector is a million bytes
    // long.
    EXPECT_EQ(Digest(v.message), v.digest) << v.message.substr(0, 30);
  }
}

// Every length across three blocks against OpenSSL's RIPEMD-160, where the
// OpenSSL build offers it.
TEST(Ripemd160HasherTest, MatchesOpenSslForEveryLengthUpTo200) {
  // A fetch gives null when no loaded provider has the algorithm, so the test is skipped instead
  // of failing. The fetched object belongs to the caller and is freed at the end.
  EVP_MD* md = EVP_MD_fetch(nullptr, "RIPEMD160", nullptr);
  if (!md) {
    GTEST_SKIP() << "OpenSSL offers no RIPEMD-160 here";
  }
  std::string message;
  for (size_t length = 0; length <= 200; ++length) {
    uint8_t expected[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    ASSERT_EQ(EVP_Digest(message.data(), message.size(), expected, &size, md,
                         nullptr),
              1);
    ASSERT_EQ(size, 20u);
    EXPECT_EQ(Digest(message),
              HexEncodeLower(std::span<const uint8_t>(expected, 20)))
        << length;
    // Grows the message only after the comparison, so length 0 is covered too. The varying byte
    // values make misplaced input show up in the digest.
    message.push_back(static_cast<char>(length * 17 + 3));
  }
  EVP_MD_free(md);
}

TEST(Ripemd160HasherTest, PiecewiseWritesAndResetMatchOneWrite) {
  std::string message;
  for (int i = 0; i < 1000; ++i) message.push_back(static_cast<char>(i * 13));
  const auto* data = reinterpret_cast<const uint8_t*>(message.data());
  // The sizes lie on and around the 64-byte block, plus the whole message in one go.
  for (size_t piece : {1u, 63u, 64u, 65u, 1000u}) {
    Ripemd160Hasher hasher;
    const uint8_t junk[] = {7};
    uint8_t out[20];
    // Finishing another hash first leaves a used state behind, so a matching digest below shows
    // that Reset restores the start.
    hasher.Write(junk, 1).Finalize(out);
    hasher.Reset();
    for (size_t pos = 0; pos < message.size(); pos += piece) {
      // The last piece may be shorter: with 63-byte pieces the 16th write has 55 bytes.
      hasher.Write(data + pos, std::min(piece, message.size() - pos));
    }
    hasher.Finalize(out);
    EXPECT_EQ(HexEncodeLower(out), Digest(message)) << piece;
  }
  // Padding needs one marker byte and an 8-byte length. 55 + 1 + 8 fills a block exactly, while 56
  // bytes spill into a second one.
  for (size_t length : {55u, 56u, 63u, 64u}) {
    const std::string m(length, 'q');
    Ripemd160Hasher hasher;
    for (char c : m) {
      const auto byte = static_cast<uint8_t>(c);
      hasher.Write(&byte, 1);
    }
    uint8_t out[20];
    hasher.Finalize(out);
    EXPECT_EQ(HexEncodeLower(out), Digest(m)) << length;
  }
}

}  // namespace
}  // namespace talvex_wallet
