/*
 * Implements 256-bit unsigned arithmetic on four 64-bit limbs, lowest first. Addition,
 * multiplication and division pass carries or remainders between limbs through a 128-bit
 * intermediate, and whatever leaves the top limb is dropped, which gives the wrap modulo 2^256.
 * FromBigEndian builds on the left shift and addition, ToDecimalString on repeated DivideBySmall.
 */
#include "components/talvex_wallet/common/uint256.h"

#include <algorithm>

namespace talvex_wallet {

std::optional<Uint256> Uint256::FromBigEndian(std::span<const uint8_t> bytes) {
  if (bytes.size() > 32) {
    return std::nullopt;
  }
  Uint256 v;
  for (uint8_t byte : bytes) {
    // 01 02 03 grows as 1, 0x102, 0x10203; an empty span gives zero.
    v = (v << 8) + Uint256(byte);
  }
  return v;
}

std::array<uint8_t, 32> Uint256::ToBigEndian() const {
  std::array<uint8_t, 32> out{};
  for (int i = 0; i < 32; ++i) {
    out[31 - i] = static_cast<uint8_t>(limbs_[i / 8] >> (8 * (i % 8)));
  }
  return out;
}

std::string Uint256::ToDecimalString() const {
  if (IsZero()) {
    return "0";
  }
  std::string digits;
  Uint256 rest = *this;
  while (!rest.IsZero()) {
    // 30 yields 0 and then 3, so the digits come out lowest first and need the reversal below.
    digits.push_back(static_cast<char>('0' + rest.DivideBySmall(10)));
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

int Uint256::BitLength() const {
  for (int i = 3; i >= 0; --i) {
    // __builtin_clzll is undefined for 0, so empty limbs are passed over. For 2^64, limb 1 holds 1
    // with 63 leading zeros, giving 64 + 1 = 65.
    if (limbs_[i]) {
      return i * 64 + (64 - __builtin_clzll(limbs_[i]));
    }
  }
  return 0;
}

Uint256 operator+(const Uint256& a, const Uint256& b) {
  Uint256 r;
  unsigned __int128 carry = 0;
  for (int i = 0; i < 4; ++i) {
    carry += static_cast<unsigned __int128>(a.limbs_[i]) + b.limbs_[i];
    r.limbs_[i] = static_cast<uint64_t>(carry);
    carry >>= 64;
  }
  return r;
}

Uint256 operator-(const Uint256& a, const Uint256& b) {
  Uint256 r;
  uint64_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    const uint64_t ai = a.limbs_[i];
    const uint64_t bi = b.limbs_[i];
    const uint64_t d = ai - bi - borrow;
    // With equal limbs a pending borrow is passed on: 0 - 1 borrows through all four limbs and
    // ends as Max().
    borrow = (ai < bi || (ai == bi && borrow)) ? 1 : 0;
    r.limbs_[i] = d;
  }
  return r;
}

Uint256 operator*(const Uint256& a, const Uint256& b) {
  Uint256 r;
  for (int i = 0; i < 4; ++i) {
    unsigned __int128 carry = 0;
    for (int j = 0; i + j < 4; ++j) {
      // This cannot overflow: (2^64 - 1)^2 plus two values of at most 2^64 - 1 is at most 2^128 -
      // 1.
      carry += static_cast<unsigned __int128>(a.limbs_[i]) * b.limbs_[j] +
               r.limbs_[i + j];
      r.limbs_[i + j] = static_cast<uint64_t>(carry);
      carry >>= 64;
    }
  }
  return r;
}

Uint256 Uint256::operator<<(unsigned shift) const {
  Uint256 r;
  if (shift >= 256) {
    return r;
  }
  const unsigned limb_shift = shift / 64;
  const unsigned bit_shift = shift % 64;
  for (int i = 3; i >= static_cast<int>(limb_shift); --i) {
    uint64_t v = limbs_[i - limb_shift] << bit_shift;
    // Shifting a 64-bit value by 64 is undefined, so whole-limb shifts skip this merge. A shift of
    // 100 moves one limb and 36 bits, and the lower neighbour supplies its top 36 bits.
    if (bit_shift && i - static_cast<int>(limb_shift) - 1 >= 0) {
      v |= limbs_[i - limb_shift - 1] >> (64 - bit_shift);
    }
    r.limbs_[i] = v;
  }
  return r;
}

Uint256 Uint256::operator>>(unsigned shift) const {
  Uint256 r;
  if (shift >= 256) {
    return r;
  }
  const unsigned limb_shift = shift / 64;
  const unsigned bit_shift = shift % 64;
  for (unsigned i = 0; i + limb_shift < 4; ++i) {
    uint64_t v = limbs_[i + limb_shift] >> bit_shift;
    // The mirror image of the left shift: for 68, each limb takes its low bits from the next
    // higher limb, moved up by 60.
    if (bit_shift && i + limb_shift + 1 < 4) {
      v |= limbs_[i + limb_shift + 1] << (64 - bit_shift);
    }
    r.limbs_[i] = v;
  }
  return r;
}

uint32_t Uint256::DivideBySmall(uint32_t divisor) {
  unsigned __int128 remainder = 0;
  for (int i = 3; i >= 0; --i) {
    // The remainder stays below the 32-bit divisor, so each quotient fits in 64 bits and the final
    // cast loses nothing.
    const unsigned __int128 cur = (remainder << 64) | limbs_[i];
    limbs_[i] = static_cast<uint64_t>(cur / divisor);
    remainder = cur % divisor;
  }
  return static_cast<uint32_t>(remainder);
}

}  // namespace talvex_wallet
