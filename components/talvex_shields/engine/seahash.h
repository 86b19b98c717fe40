// SeaHash: the engine's 64-bit string hash. Every host, domain, entity,
// filter-line and cosmetic key is this hash of the text's UTF-8 bytes, and
// keys stored in serialized engines are compared with keys computed here, so
// those parts of the engine hash through this one function. (URL tokens are
// keyed by token_hash(); the serialized form's token keys are SeaHash values
// and are converted when read and written.)
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_SEAHASH_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_SEAHASH_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace adblock {

// The four lane seeds of the standard (unseeded) hash.
inline constexpr uint64_t kSeaHashSeedA = 0x16f11fe89b0d677cULL;
inline constexpr uint64_t kSeaHashSeedB = 0xb480a793d8e6c86cULL;
inline constexpr uint64_t kSeaHashSeedC = 0x6fe2e5aaf078ebc9ULL;
inline constexpr uint64_t kSeaHashSeedD = 0x14f994a4c5259381ULL;

// Hashes `size` bytes at `data` with explicit lane seeds.
uint64_t seahash_seeded(const void* data, size_t size, uint64_t a, uint64_t b,
                        uint64_t c, uint64_t d);

namespace seahash_internal {

inline uint64_t Diffuse(uint64_t x) {
  x *= 0x6eed0e9da4d94a4fULL;
  x ^= (x >> 32) >> (x >> 60);
  x *= 0x6eed0e9da4d94a4fULL;
  return x;
}

// 1..8 bytes as a little-endian word padded with zeros.
inline uint64_t ReadShort(const unsigned char* p, size_t n) {
  if (n >= 4) {
    uint32_t low, high;
    __builtin_memcpy(&low, p, 4);
    __builtin_memcpy(&high, p + n - 4, 4);
    return static_cast<uint64_t>(low) | (static_cast<uint64_t>(high) << (8 * (n - 4)));
  }
  uint64_t v = p[0];
  if (n > 1) v |= static_cast<uint64_t>(p[1]) << 8;
  if (n > 2) v |= static_cast<uint64_t>(p[2]) << 16;
  return v;
}

}  // namespace seahash_internal

// The standard hash (default seeds) of the bytes of `text`. Host labels and
// domain suffixes are often short, so texts of up to eight bytes are hashed
// inline: one word into lane a, then the finish.
inline uint64_t seahash(std::string_view text) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  const size_t n = text.size();
  if (n >= 1 && n <= 8) {
    using namespace seahash_internal;
    const uint64_t a = Diffuse(kSeaHashSeedA ^
                               ReadShort(reinterpret_cast<const unsigned char*>(text.data()), n));
    return Diffuse(a ^ kSeaHashSeedB ^ kSeaHashSeedC ^ kSeaHashSeedD ^ n);
  }
#endif
  return seahash_seeded(text.data(), text.size(), kSeaHashSeedA, kSeaHashSeedB,
                        kSeaHashSeedC, kSeaHashSeedD);
}

// seahash() of the `size` bytes at `data`, where the eight bytes from
// `data` on may all be read (a padded buffer): a text of up to eight bytes
// is one load, with the bytes past its end masked off.
inline uint64_t seahash_padded(const char* data, size_t size) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (size >= 1 && size <= 8) {
    using namespace seahash_internal;
    uint64_t word;
    __builtin_memcpy(&word, data, 8);
    word &= ~0ull >> (64 - 8 * size);
    const uint64_t a = Diffuse(kSeaHashSeedA ^ word);
    return Diffuse(a ^ kSeaHashSeedB ^ kSeaHashSeedC ^ kSeaHashSeedD ^ size);
  }
#endif
  return seahash(std::string_view(data, size));
}

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_SEAHASH_H_
