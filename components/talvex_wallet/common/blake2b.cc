/*
 * Hashes input in 128-byte blocks held in block_. The constructor folds the parameters into h_ and
 * queues a padded key as the first block, Update compresses a full block once more input follows,
 * and Finish compresses the final one with the last flag set. The byte counter must be raised
 * before each Compress, which mixes it in. Finish changes the state it reads, so an object gives
 * one digest and takes no input afterwards.
 */
#include "components/talvex_wallet/common/blake2b.h"

#include <algorithm>
#include <cstring>

#include "base/logging.h"
#include "components/talvex_wallet/common/secure_byte_vector.h"

namespace talvex_wallet {

namespace {

constexpr uint64_t kIv[8] = {
    0x6a09e667f3bcc908ull, 0xbb67ae8584caa73bull, 0x3c6ef372fe94f82bull,
    0xa54ff53a5f1d36f1ull, 0x510e527fade682d1ull, 0x9b05688c2b3e6c1full,
    0x1f83d9abfb41bd6bull, 0x5be0cd19137e2179ull};

// Message word order for each of the 12 rounds; the last two rows repeat the first two.
constexpr uint8_t kSigma[12][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4},
    {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13},
    {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11},
    {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5},
    {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3}};

// Assembles little-endian on any host: bytes 01 02 and six zeros give 0x0201.
uint64_t Load64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// n must be 1 to 63, as a shift by 64 is undefined.
uint64_t Rotr(uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

}  // namespace

Blake2b::Blake2b(size_t digest_length, std::span<const uint8_t> personal,
                 std::span<const uint8_t> key)
    : digest_length_(digest_length) {
  CHECK(digest_length >= 1 && digest_length <= kMaxDigestLength);
  CHECK(key.size() <= 64);
  CHECK(personal.empty() || personal.size() == kPersonalLength);
  // Parameter block: digest length, key length, fanout 1, depth 1, the rest
  // zero except the personalisation in bytes 48 to 63.
  std::array<uint8_t, 64> parameters{};
  parameters[0] = static_cast<uint8_t>(digest_length);
  parameters[1] = static_cast<uint8_t>(key.size());
  parameters[2] = 1;
  parameters[3] = 1;
  if (!personal.empty()) {
    std::memcpy(parameters.data() + 48, personal.data(), kPersonalLength);
  }
  for (int i = 0; i < 8; ++i) {
    // For an unkeyed 32-byte digest the first parameter word is 0x01010020, so digest and key
    // length alter the state before any input.
    h_[i] = kIv[i] ^ Load64(parameters.data() + 8 * i);
  }
  if (!key.empty()) {
    // The key fills a whole block and counts as 128 bytes of input. With no message after it, it
    // is itself the last block.
    std::array<uint8_t, 128> padded{};
    std::memcpy(padded.data(), key.data(), key.size());
    Update(padded);
    SecureZero(padded.data(), padded.size());
  }
}

Blake2b::~Blake2b() {
  SecureZero(block_.data(), block_.size());
  SecureZero(h_.data(), sizeof(h_));
}

void Blake2b::Compress(bool last) {
  uint64_t m[16];
  for (int i = 0; i < 16; ++i) m[i] = Load64(block_.data() + 8 * i);
  uint64_t v[16];
  for (int i = 0; i < 8; ++i) {
    v[i] = h_[i];
    v[i + 8] = kIv[i];
  }
  // The counter covers input up to the end of this block, excluding zero padding.
  v[12] ^= counter_low_;
  v[13] ^= counter_high_;
  if (last) v[14] = ~v[14];
  auto g = [&](int a, int b, int c, int d, uint64_t x, uint64_t y) {
    v[a] = v[a] + v[b] + x;
    v[d] = Rotr(v[d] ^ v[a], 32);
    v[c] = v[c] + v[d];
    v[b] = Rotr(v[b] ^ v[c], 24);
    v[a] = v[a] + v[b] + y;
    v[d] = Rotr(v[d] ^ v[a], 16);
    v[c] = v[c] + v[d];
    v[b] = Rotr(v[b] ^ v[c], 63);
  };
  // Each round mixes the four columns of the 4 by 4 state, then its four diagonals.
  for (const auto& s : kSigma) {
    g(0, 4, 8, 12, m[s[0]], m[s[1]]);
    g(1, 5, 9, 13, m[s[2]], m[s[3]]);
    g(2, 6, 10, 14, m[s[4]], m[s[5]]);
    g(3, 7, 11, 15, m[s[6]], m[s[7]]);
    g(0, 5, 10, 15, m[s[8]], m[s[9]]);
    g(1, 6, 11, 12, m[s[10]], m[s[11]]);
    g(2, 7, 8, 13, m[s[12]], m[s[13]]);
    g(3, 4, 9, 14, m[s[14]], m[s[15]]);
  }
  for (int i = 0; i < 8; ++i) h_[i] ^= v[i] ^ v[i + 8];
  SecureZero(m, sizeof(m));
  SecureZero(v, sizeof(v));
}

void Blake2b::Update(std::span<const uint8_t> data) {
  while (!data.empty()) {
    // The last block is compressed in Finish, so a full block waits until
    // more data arrives.
    if (block_used_ == block_.size()) {
      counter_low_ += block_.size();
      // An unsigned sum smaller than what was added has wrapped, so carry into the high word.
      if (counter_low_ < block_.size()) ++counter_high_;
      Compress(false);
      block_used_ = 0;
    }
    const size_t take = std::min(data.size(), block_.size() - block_used_);
    std::memcpy(block_.data() + block_used_, data.data(), take);
    block_used_ += take;
    data = data.subspan(take);
  }
}

std::vector<uint8_t> Blake2b::Finish() {
  counter_low_ += block_used_;
  if (counter_low_ < block_used_) ++counter_high_;
  // Bytes of an earlier block may still lie behind the new ones and must not reach the hash.
  // Unkeyed empty input compresses a block of zeros with a count of 0.
  std::memset(block_.data() + block_used_, 0, block_.size() - block_used_);
  Compress(true);
  std::vector<uint8_t> out(digest_length_);
  for (size_t i = 0; i < digest_length_; ++i) {
    // Words come out low byte first: byte 9 is bits 8 to 15 of h_[1].
    out[i] = static_cast<uint8_t>(h_[i / 8] >> (8 * (i % 8)));
  }
  return out;
}

std::vector<uint8_t> Blake2bHash(std::span<const uint8_t> data,
                                 size_t digest_length,
                                 std::span<const uint8_t> personal) {
  Blake2b hasher(digest_length, personal);
  hasher.Update(data);
  return hasher.Finish();
}

}  // namespace talvex_wallet
