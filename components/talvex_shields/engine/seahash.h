// SeaHash: the engine's 64-bit string hash. Every token, host, entity and
// filter-line key is this hash of the text's UTF-8 bytes, and keys stored in
// serialized engines are compared with keys computed here, so every part of
// the engine hashes through this one function.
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

// The standard hash (default seeds) of the bytes of `text`.
inline uint64_t seahash(std::string_view text) {
  return seahash_seeded(text.data(), text.size(), kSeaHashSeedA, kSeaHashSeedB,
                        kSeaHashSeedC, kSeaHashSeedD);
}

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_SEAHASH_H_
