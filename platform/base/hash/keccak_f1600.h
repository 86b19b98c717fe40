// The Keccak-f[1600] permutation (24 rounds) over a state of 25 lanes; lane
// i holds state bytes 8i to 8i+7, little-endian. The sponges built on it
// (Keccak-256, STROBE) load and read bytes in that order. Pure; any thread.
#ifndef BASE_HASH_KECCAK_F1600_H_
#define BASE_HASH_KECCAK_F1600_H_

#include <array>
#include <cstdint>

namespace base {

void KeccakF1600(std::array<uint64_t, 25>& state);

}  // namespace base

#endif  // BASE_HASH_KECCAK_F1600_H_
