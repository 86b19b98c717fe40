#include "components/talvex_shields/engine/seahash.h"

#include <cstring>

namespace adblock {
namespace {

constexpr uint64_t kPrime = 0x6eed0e9da4d94a4fULL;

// A PCG-style round: the shift is chosen by the high bits of the product, so
// changes in any bit spread over the whole word.
inline uint64_t Diffuse(uint64_t x) {
  x *= kPrime;
  const uint64_t a = x >> 32;
  const uint64_t b = x >> 60;
  x ^= a >> b;
  x *= kPrime;
  return x;
}

inline uint64_t ReadWordLE(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  v = __builtin_bswap64(v);
#endif
  return v;
}

// Reads 1..7 trailing bytes as a little-endian word padded with zeros.
inline uint64_t ReadTailLE(const unsigned char* p, size_t n) {
  uint64_t v = 0;
  if (n >= 4) {
    uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    low = __builtin_bswap32(low);
    high = __builtin_bswap32(high);
#endif
    // The two reads overlap for n < 8; the high one is shifted into place.
    return static_cast<uint64_t>(low) | (static_cast<uint64_t>(high) << (8 * (n - 4)));
  }
  for (size_t i = 0; i < n; ++i) {
    v |= static_cast<uint64_t>(p[i]) << (8 * i);
  }
  return v;
}

}  // namespace

uint64_t seahash_seeded(const void* data, size_t size, uint64_t a, uint64_t b,
                        uint64_t c, uint64_t d) {
  const auto* p = static_cast<const unsigned char*>(data);
  const unsigned char* end = p + size;
  // Four lanes take the words in turn.
  while (end - p >= 32) {
    a = Diffuse(a ^ ReadWordLE(p));
    b = Diffuse(b ^ ReadWordLE(p + 8));
    c = Diffuse(c ^ ReadWordLE(p + 16));
    d = Diffuse(d ^ ReadWordLE(p + 24));
    p += 32;
  }
  // Up to three whole words and one partial word remain; each goes to the
  // next lane in the rotation, which starts again at lane a.
  const size_t rest = static_cast<size_t>(end - p);
  const size_t words = rest / 8;
  const size_t tail = rest % 8;
  if (words >= 1) a = Diffuse(a ^ ReadWordLE(p));
  if (words >= 2) b = Diffuse(b ^ ReadWordLE(p + 8));
  if (words >= 3) c = Diffuse(c ^ ReadWordLE(p + 16));
  if (tail) {
    const uint64_t last = ReadTailLE(p + 8 * words, tail);
    switch (words) {
      case 0: a = Diffuse(a ^ last); break;
      case 1: b = Diffuse(b ^ last); break;
      case 2: c = Diffuse(c ^ last); break;
      default: d = Diffuse(d ^ last); break;
    }
  }
  return Diffuse(a ^ b ^ c ^ d ^ static_cast<uint64_t>(size));
}

}  // namespace adblock
