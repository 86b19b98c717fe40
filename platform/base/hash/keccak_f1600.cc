/*
 * Permutes the 25 lanes of the state in place: they are loaded into locals, put through 24 rounds
 * and stored back. Within a round, theta mixes column parities into the lanes, rho and pi rotate
 * and move them into the b locals, chi combines them back into the a locals, and iota adds the
 * round constant. The order of these steps is part of the function, so swapping two of them gives
 * a different permutation.
 */
#include "base/hash/keccak_f1600.h"

namespace base {
namespace {

// One constant for each round, indexed by the loop counter. The other steps treat every round and
// every lane position alike; these values are what makes the rounds differ, so their order
// matters.
constexpr uint64_t kRoundConstants[24] = {
    0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808aULL,
    0x8000000080008000ULL, 0x000000000000808bULL, 0x0000000080000001ULL,
    0x8000000080008081ULL, 0x8000000000008009ULL, 0x000000000000008aULL,
    0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000aULL,
    0x000000008000808bULL, 0x800000000000008bULL, 0x8000000000008089ULL,
    0x8000000000008003ULL, 0x8000000000008002ULL, 0x8000000000000080ULL,
    0x000000000000800aULL, 0x800000008000000aULL, 0x8000000080008081ULL,
    0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL};

// Needs n from 1 to 63: with n = 0 the right shift would be by 64, which is undefined for a 64-bit
// value. Lane a00, whose rotation is zero, is therefore moved without this call.
inline uint64_t RotateLeft(uint64_t x, int n) {
  return (x << n) | (x >> (64 - n));
}

}  // namespace

// Each round is written out lane by lane (lane x + 5y is `a` followed by its
// two-digit index), so the whole state stays in registers: several times
// faster than walking the lanes with index tables.
void KeccakF1600(std::array<uint64_t, 25>& state) {
  uint64_t a00 = state[0];
  uint64_t a01 = state[1];
  uint64_t a02 = state[2];
  uint64_t a03 = state[3];
  uint64_t a04 = state[4];
  uint64_t a05 = state[5];
  uint64_t a06 = state[6];
  uint64_t a07 = state[7];
  uint64_t a08 = state[8];
  uint64_t a09 = state[9];
  uint64_t a10 = state[10];
  uint64_t a11 = state[11];
  uint64_t a12 = state[12];
  uint64_t a13 = state[13];
  uint64_t a14 = state[14];
  uint64_t a15 = state[15];
  uint64_t a16 = state[16];
  uint64_t a17 = state[17];
  uint64_t a18 = state[18];
  uint64_t a19 = state[19];
  uint64_t a20 = state[20];
  uint64_t a21 = state[21];
  uint64_t a22 = state[22];
  uint64_t a23 = state[23];
  uint64_t a24 = state[24];
  for (int round = 0; round < 24; ++round) {
    // Theta.
    const uint64_t c0 = a00 ^ a05 ^ a10 ^ a15 ^ a20;
    const uint64_t c1 = a01 ^ a06 ^ a11 ^ a16 ^ a21;
    const uint64_t c2 = a02 ^ a07 ^ a12 ^ a17 ^ a22;
    const uint64_t c3 = a03 ^ a08 ^ a13 ^ a18 ^ a23;
    const uint64_t c4 = a04 ^ a09 ^ a14 ^ a19 ^ a24;
    // Each d value joins the parity of the column before with that of the column after, rotated by
    // one bit. Column numbers wrap modulo 5, so column 0 takes c4 and c1, and column 4 takes c3
    // and c0.
    const uint64_t d0 = c4 ^ RotateLeft(c1, 1);
    const uint64_t d1 = c0 ^ RotateLeft(c2, 1);
    const uint64_t d2 = c1 ^ RotateLeft(c3, 1);
    const uint64_t d3 = c2 ^ RotateLeft(c4, 1);
    const uint64_t d4 = c3 ^ RotateLeft(c0, 1);
    // Rho and pi: lane (x, y) moves to (y, 2x + 3y).
    const uint64_t b00 = a00 ^ d0;
    // The coordinates are taken modulo 5. Lane a05 is (0, 1) and goes to (1, 3), which is index 1
    // + 5 * 3 = 16; a06 is (1, 1) and goes to (1, 5 mod 5) = (1, 0), index 1.
    const uint64_t b16 = RotateLeft(a05 ^ d0, 36);
    const uint64_t b07 = RotateLeft(a10 ^ d0, 3);
    const uint64_t b23 = RotateLeft(a15 ^ d0, 41);
    const uint64_t b14 = RotateLeft(a20 ^ d0, 18);
    const uint64_t b10 = RotateLeft(a01 ^ d1, 1);
    const uint64_t b01 = RotateLeft(a06 ^ d1, 44);
    const uint64_t b17 = RotateLeft(a11 ^ d1, 10);
    const uint64_t b08 = RotateLeft(a16 ^ d1, 45);
    const uint64_t b24 = RotateLeft(a21 ^ d1, 2);
    const uint64_t b20 = RotateLeft(a02 ^ d2, 62);
    const uint64_t b11 = RotateLeft(a07 ^ d2, 6);
    const uint64_t b02 = RotateLeft(a12 ^ d2, 43);
    const uint64_t b18 = RotateLeft(a17 ^ d2, 15);
    const uint64_t b09 = RotateLeft(a22 ^ d2, 61);
    const uint64_t b05 = RotateLeft(a03 ^ d3, 28);
    const uint64_t b21 = RotateLeft(a08 ^ d3, 55);
    const uint64_t b12 = RotateLeft(a13 ^ d3, 25);
    const uint64_t b03 = RotateLeft(a18 ^ d3, 21);
    const uint64_t b19 = RotateLeft(a23 ^ d3, 56);
    const uint64_t b15 = RotateLeft(a04 ^ d4, 27);
    const uint64_t b06 = RotateLeft(a09 ^ d4, 20);
    const uint64_t b22 = RotateLeft(a14 ^ d4, 39);
    const uint64_t b13 = RotateLeft(a19 ^ d4, 8);
    const uint64_t b04 = RotateLeft(a24 ^ d4, 14);
    // Chi.
    a00 = b00 ^ (~b01 & b02);
    // Chi reads the b locals alone, so the a lanes can be overwritten one after another without
    // spoiling a later input. Rows wrap after five lanes: a03 uses b04 and b00, and a04 uses b00
    // and b01.
    a01 = b01 ^ (~b02 & b03);
    a02 = b02 ^ (~b03 & b04);
    a03 = b03 ^ (~b04 & b00);
    a04 = b04 ^ (~b00 & b01);
    a05 = b05 ^ (~b06 & b07);
    a06 = b06 ^ (~b07 & b08);
    a07 = b07 ^ (~b08 & b09);
    a08 = b08 ^ (~b09 & b05);
    a09 = b09 ^ (~b05 & b06);
    a10 = b10 ^ (~b11 & b12);
    a11 = b11 ^ (~b12 & b13);
    a12 = b12 ^ (~b13 & b14);
    a13 = b13 ^ (~b14 & b10);
    a14 = b14 ^ (~b10 & b11);
    a15 = b15 ^ (~b16 & b17);
    a16 = b16 ^ (~b17 & b18);
    a17 = b17 ^ (~b18 & b19);
    a18 = b18 ^ (~b19 & b15);
    a19 = b19 ^ (~b15 & b16);
    a20 = b20 ^ (~b21 & b22);
    a21 = b21 ^ (~b22 & b23);
    a22 = b22 ^ (~b23 & b24);
    a23 = b23 ^ (~b24 & b20);
    a24 = b24 ^ (~b20 & b21);
    // Iota.
    a00 ^= kRoundConstants[round];
  }
  state[0] = a00;
  state[1] = a01;
  state[2] = a02;
  state[3] = a03;
  state[4] = a04;
  state[5] = a05;
  state[6] = a06;
  state[7] = a07;
  state[8] = a08;
  state[9] = a09;
  state[10] = a10;
  state[11] = a11;
  state[12] = a12;
  state[13] = a13;
  state[14] = a14;
  state[15] = a15;
  state[16] = a16;
  state[17] = a17;
  state[18] = a18;
  state[19] = a19;
  state[20] = a20;
  state[21] = a21;
  state[22] = a22;
  state[23] = a23;
  state[24] = a24;
}

}  // namespace base
