#include "base/hash/keccak_f1600.h"

namespace base {
namespace {

constexpr uint64_t kRoundConstants[24] = {
    0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808aULL,
    0x8000000080008000ULL, 0x000000000000808bULL, 0x0000000080000001ULL,
    0x8000000080008081ULL, 0x8000000000008009ULL, 0x000000000000008aULL,
    0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000aULL,
    0x000000008000808bULL, 0x800000000000008bULL, 0x8000000000008089ULL,
    0x8000000000008003ULL, 0x8000000000008002ULL, 0x8000000000000080ULL,
    0x000000000000800aULL, 0x800000008000000aULL, 0x8000000080008081ULL,
    0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL};

// Rotation offsets and the lane permutation of the rho and pi steps, walked
// along the pi cycle starting at lane 1.
constexpr int kRotations[24] = {1,  3,  6,  10, 15, 21, 28, 36,
                                45, 55, 2,  14, 27, 41, 56, 8,
                                25, 43, 62, 18, 39, 61, 20, 44};
constexpr int kPiLanes[24] = {10, 7,  11, 17, 18, 3, 5,  16, 8,  21, 24, 4,
                              15, 23, 19, 13, 12, 2, 20, 14, 22, 9,  6,  1};

inline uint64_t RotateLeft(uint64_t x, int n) {
  return (x << n) | (x >> (64 - n));
}

}  // namespace

void KeccakF1600(std::array<uint64_t, 25>& state) {
  uint64_t* a = state.data();
  for (int round = 0; round < 24; ++round) {
    // Theta.
    const uint64_t c0 = a[0] ^ a[5] ^ a[10] ^ a[15] ^ a[20];
    const uint64_t c1 = a[1] ^ a[6] ^ a[11] ^ a[16] ^ a[21];
    const uint64_t c2 = a[2] ^ a[7] ^ a[12] ^ a[17] ^ a[22];
    const uint64_t c3 = a[3] ^ a[8] ^ a[13] ^ a[18] ^ a[23];
    const uint64_t c4 = a[4] ^ a[9] ^ a[14] ^ a[19] ^ a[24];
    const uint64_t d[5] = {
        c4 ^ RotateLeft(c1, 1), c0 ^ RotateLeft(c2, 1), c1 ^ RotateLeft(c3, 1),
        c2 ^ RotateLeft(c4, 1), c3 ^ RotateLeft(c0, 1)};
    for (int y = 0; y < 25; y += 5) {
      a[y] ^= d[0];
      a[y + 1] ^= d[1];
      a[y + 2] ^= d[2];
      a[y + 3] ^= d[3];
      a[y + 4] ^= d[4];
    }
    // Rho and pi.
    uint64_t current = a[1];
    for (int i = 0; i < 24; ++i) {
      const int lane = kPiLanes[i];
      const uint64_t next = a[lane];
      a[lane] = RotateLeft(current, kRotations[i]);
      current = next;
    }
    // Chi.
    for (int y = 0; y < 25; y += 5) {
      const uint64_t r0 = a[y], r1 = a[y + 1], r2 = a[y + 2], r3 = a[y + 3],
                     r4 = a[y + 4];
      a[y] = r0 ^ (~r1 & r2);
      a[y + 1] = r1 ^ (~r2 & r3);
      a[y + 2] = r2 ^ (~r3 & r4);
      a[y + 3] = r3 ^ (~r4 & r0);
      a[y + 4] = r4 ^ (~r0 & r1);
    }
    // Iota.
    a[0] ^= kRoundConstants[round];
  }
}

}  // namespace base
