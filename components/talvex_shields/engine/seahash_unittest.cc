#include "components/talvex_shields/engine/seahash.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace adblock {
namespace {

// The published example value of the standard hash.
TEST(SeaHashTest, PublishedVector) {
  EXPECT_EQ(seahash("to be or not to be"), 1988685042348123509ULL);
}

// The hash as its definition states it: one word at a time into a rotating
// state of four lanes, a zero-padded little-endian tail, then the length.
uint64_t ReferenceSeaHash(const std::string& bytes, uint64_t a, uint64_t b,
                          uint64_t c, uint64_t d) {
  auto diffuse = [](uint64_t x) {
    x *= 0x6eed0e9da4d94a4fULL;
    x ^= (x >> 32) >> (x >> 60);
    x *= 0x6eed0e9da4d94a4fULL;
    return x;
  };
  for (size_t i = 0; i < bytes.size(); i += 8) {
    uint64_t word = 0;
    for (size_t k = 0; k < 8 && i + k < bytes.size(); ++k) {
      word |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
    }
    const uint64_t next = diffuse(a ^ word);
    a = b;
    b = c;
    c = d;
    d = next;
  }
  return diffuse(a ^ b ^ c ^ d ^ bytes.size());
}

TEST(SeaHashTest, MatchesDefinitionForEveryLengthAndSeed) {
  std::string bytes;
  for (int n = 0; n < 300; ++n) {
    EXPECT_EQ(seahash(bytes), ReferenceSeaHash(bytes, kSeaHashSeedA, kSeaHashSeedB,
                                               kSeaHashSeedC, kSeaHashSeedD))
        << "length " << n;
    EXPECT_EQ(seahash_seeded(bytes.data(), bytes.size(), 1, 2, 3, 4),
              ReferenceSeaHash(bytes, 1, 2, 3, 4))
        << "length " << n;
    bytes.push_back(static_cast<char>((n * 131 + 7) & 0xFF));
  }
}

// A text hashed in place in a padded buffer hashes as the text alone,
// whatever bytes follow it.
TEST(SeaHashTest, PaddedTextsHashAsTheTextAlone) {
  std::string buffer;
  for (int i = 0; i < 64; ++i) buffer.push_back(static_cast<char>(0x80 | (i * 37)));
  for (size_t begin : {size_t{0}, size_t{3}, size_t{7}}) {
    for (size_t n = 0; n <= 24; ++n) {
      const std::string_view text = std::string_view(buffer).substr(begin, n);
      EXPECT_EQ(seahash_padded(text.data(), n), seahash(std::string(text)))
          << begin << "+" << n;
    }
  }
}

TEST(SeaHashTest, PositionAndLengthMatter) {
  EXPECT_NE(seahash("ab"), seahash("ba"));
  EXPECT_NE(seahash(std::string("a\0", 2)), seahash("a"));
  EXPECT_NE(seahash(""), seahash(std::string(1, '\0')));
}

}  // namespace
}  // namespace adblock
