/*
 * Computes RIPEMD-160 on top of BlockHasherBase, which it sets to little-endian order. Write
 * passes input to the base, Compress overrides its block hook, and Transform mixes one 64-byte
 * block into the five state words. Finalize pads and then stores the state as the digest, after
 * which Reset must run before another message.
 */
#include "components/talvex_wallet/common/ripemd160_hasher.h"

namespace talvex_wallet {
namespace {

constexpr std::array<uint32_t, 5> kInitialState = {
    0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// Message word order, rotation amounts and constants of the two lines.
constexpr uint8_t kLeftWord[80] = {
    0, 1, 2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15,
    7, 4, 13, 1,  10, 6,  15, 3,  12, 0, 9,  5,  2,  14, 11, 8,
    3, 10, 14, 4, 9,  15, 8,  1,  2,  7, 0,  6,  13, 11, 5,  12,
    1, 9, 11, 10, 0,  8,  12, 4,  13, 3, 7,  15, 14, 5,  6,  2,
    4, 0, 5,  9,  7,  12, 2,  10, 14, 1, 3,  8,  11, 6,  15, 13};
constexpr uint8_t kRightWord[80] = {
    5,  14, 7,  0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3,  12,
    6,  11, 3,  7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1,  2,
    15, 5,  1,  3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4,  13,
    8,  6,  4,  1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14,
    12, 15, 10, 4, 1, 5,  8,  7,  6,  2,  13, 14, 0,  3,  9,  11};
constexpr uint8_t kLeftRotation[80] = {
    11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,
    7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,
    11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,
    11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12,
    9,  15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
constexpr uint8_t kRightRotation[80] = {
    8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,
    9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,
    9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,
    15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8,
    8,  5,  12, 9,  12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};
constexpr uint32_t kLeftConstant[5] = {0x00000000, 0x5A827999, 0x6ED9EBA1,
                                       0x8F1BBCDC, 0xA953FD4E};
constexpr uint32_t kRightConstant[5] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3,
                                        0x7A6D76E9, 0x00000000};

// `n` must be 1 to 31, since a shift by 32 is undefined. The rotation tables hold 5 to 15 and the
// other calls pass 10. Example: 0x80000001 rotated by 10 is 0x600.
inline uint32_t RotateLeft(uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

// The five boolean functions; the right line uses them in reverse order.
inline uint32_t F(int round, uint32_t x, uint32_t y, uint32_t z) {
  switch (round) {
    case 0:
      return x ^ y ^ z;
    case 1:
      // Picks bits of y where x is set and of z elsewhere. Case 3 does the same with z choosing
      // between x and y.
      return (x & y) | (~x & z);
    case 2:
      return (x | ~y) ^ z;
    case 3:
      return (x & z) | (y & ~z);
    default:
      return x ^ (y | ~z);
  }
}

// Runs two separate 80-step lines from the same starting state and folds both into it at the end.
// `state` stays unchanged until then, because the fold needs the old words.
void Transform(uint32_t* state, const uint8_t* block) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) {
    // Little-endian whatever the host: bytes 01 02 03 04 give 0x04030201. Widening before the
    // shift keeps the top byte out of a signed int's sign bit.
    x[i] = uint32_t{block[4 * i]} | (uint32_t{block[4 * i + 1]} << 8) |
           (uint32_t{block[4 * i + 2]} << 16) |
           (uint32_t{block[4 * i + 3]} << 24);
  }
  uint32_t al = state[0], bl = state[1], cl = state[2], dl = state[3],
           el = state[4];
  uint32_t ar = al, br = bl, cr = cl, dr = dl, er = el;
  for (int j = 0; j < 80; ++j) {
    const int round = j / 16;
    // Unsigned sums wrap modulo 2^32, as the algorithm requires. `t` is computed before the words
    // move because it reads all five old values.
    uint32_t t = RotateLeft(al + F(round, bl, cl, dl) + x[kLeftWord[j]] +
                                kLeftConstant[round],
                            kLeftRotation[j]) +
                 el;
    // The order matters: each word is copied on before it is overwritten.
    al = el;
    el = dl;
    dl = RotateLeft(cl, 10);
    cl = bl;
    bl = t;
    // Only the function index runs backwards; the constants go forwards. Step 0 pairs function 4
    // with kRightConstant[0], step 79 function 0 with kRightConstant[4].
    t = RotateLeft(ar + F(4 - round, br, cr, dr) + x[kRightWord[j]] +
                       kRightConstant[round],
                   kRightRotation[j]) +
        er;
    ar = er;
    er = dr;
    dr = RotateLeft(cr, 10);
    cr = br;
    br = t;
  }
  // Each new word adds an old word, a left one and a right one, each taken one place further on.
  // The new word 0 waits in `t` because the old state[0] is still needed for state[4].
  const uint32_t t = state[1] + cl + dr;
  state[1] = state[2] + dl + er;
  state[2] = state[3] + el + ar;
  state[3] = state[4] + al + br;
  state[4] = state[0] + bl + cr;
  state[0] = t;
}

}  // namespace

Ripemd160Hasher::Ripemd160Hasher()
    : BlockHasherBase(ByteOrder::kLittleEndian), state_(kInitialState) {}

Ripemd160Hasher& Ripemd160Hasher::Reset() {
  state_ = kInitialState;
  ClearBuffer();
  return *this;
}

Ripemd160Hasher& Ripemd160Hasher::Write(const uint8_t* data, size_t length) {
  WriteBytes(data, length);
  return *this;
}

// The blocks lie back to back and must be taken in order, since each starts from the state the
// previous one left.
void Ripemd160Hasher::Compress(const uint8_t* blocks, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    Transform(state_.data(), blocks + i * kBlockSize);
  }
}

void Ripemd160Hasher::Finalize(uint8_t out[kOutputSize]) {
  // Padding has to come first, so that the stored words cover the end of the message. Five words
  // of 4 bytes fill the 20-byte output.
  WritePadding();
  StoreWords(state_.data(), state_.size(), out);
}

}  // namespace talvex_wallet
