/*
 * Checks the SHA-256 hasher against published digests, against OpenSSL, and against itself with
 * the same input cut into different pieces. Digest hashes a whole message in one Write and is the
 * reference for the piecewise tests, so trust in it rests on the fixed vectors and the OpenSSL
 * comparison.
 */
#include "components/talvex_wallet/common/sha256_hasher.h"

#include <openssl/sha.h>

#include <string>

#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

std::string Digest(const std::string& message) {
  uint8_t out[32];
  // The temporary hasher lives until the end of the full expression, so the reference that Write
  // returns is still valid when Finalize runs.
  Sha256Hasher()
      .Write(reinterpret_cast<const uint8_t*>(message.data()), message.size())
      .Finalize(out);
  return HexEncodeLower(out);
}

// FIPS 180-4 example messages.
TEST(Sha256HasherTest, PublishedVectors) {
  struct {
    std::string message;
    const char* digest;
  } vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // The 56-byte message leaves too little room in its first block for the padding, and the
  // million-byte one is exactly 15625 blocks, so its last block is padding only.
  for (const auto& v : vectors) {
    EXPECT_EQ(Digest(v.message), v.digest) << v.message.size();
  }
}

TEST(Sha256HasherTest, PiecewiseWritesMatchOneWrite) {
  std::string message;
  for (int i = 0; i < 1000; ++i) message.push_back(static_cast<char>(i * 7));
  const auto* data = reinterpret_cast<const uint8_t*>(message.data());
  const std::string whole = Digest(message);
  // 1 and 63 leave partly filled blocks between writes, 64 stays aligned, 65 crosses a block edge
  // on each full piece, and 1000 is the whole message at once.
  for (size_t piece : {1u, 63u, 64u, 65u, 1000u}) {
    Sha256Hasher hasher;
    for (size_t pos = 0; pos < message.size(); pos += piece) {
      hasher.Write(data + pos, std::min(piece, message.size() - pos));
    }
    uint8_t out[32];
    hasher.Finalize(out);
    EXPECT_EQ(HexEncodeLower(out), whole) << piece;
  }
  // 63 bytes, then one.
  Sha256Hasher hasher;
  uint8_t out[32];
  hasher.Write(data, 63).Write(data + 63, 1).Finalize(out);
  EXPECT_EQ(HexEncodeLower(out), Digest(message.substr(0, 64)));
}

// Padding adds at least one marker byte and an 8-byte length: 55 bytes fill 64 exactly, while 56
// spill into a second block. 119 and 120 repeat this at 128.
TEST(Sha256HasherTest, PaddingBoundaries) {
  // Lengths whose padding needs one or two final blocks; the reference is a
  // byte-at-a-time write, which takes a different buffering path.
  for (size_t length : {55u, 56u, 63u, 64u, 119u, 120u}) {
    const std::string message(length, 'x');
    Sha256Hasher hasher;
    for (char c : message) {
      const auto byte = static_cast<uint8_t>(c);
      hasher.Write(&byte, 1);
    }
    uint8_t out[32];
    hasher.Finalize(out);
    EXPECT_EQ(HexEncodeLower(out), Digest(message)) << length;
  }
  EXPECT_EQ(Digest(std::string(56, 'a')),
            "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
}

// Every length across three blocks against OpenSSL's SHA-256.
TEST(Sha256HasherTest, MatchesOpenSslForEveryLengthUpTo200) {
  std::string message;
  for (size_t length = 0; length <= 200; ++length) {
    uint8_t expected[32];
    SHA256(reinterpret_cast<const uint8_t*>(message.data()), message.size(),
           expected);
    EXPECT_EQ(Digest(message), HexEncodeLower(expected)) << length;
    message.push_back(static_cast<char>(length * 31 + 5));
  }
}

TEST(Sha256HasherTest, ResetStartsOver) {
  Sha256Hasher hasher;
  uint8_t out[32];
  const uint8_t junk[] = {1, 2, 3};
  hasher.Write(junk, 3).Finalize(out);
  const uint8_t abc[] = {'a', 'b', 'c'};
  // Finalize has used up the state, so this matches only if Reset restores the starting values and
  // forgets the earlier bytes.
  hasher.Reset().Write(abc, 3).Finalize(out);
  EXPECT_EQ(HexEncodeLower(out), Digest("abc"));
}

}  // namespace
}  // namespace talvex_wallet
