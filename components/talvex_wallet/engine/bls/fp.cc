/*
 * Does modular arithmetic on six 64-bit limbs. Carry and borrow chains feed ReduceOnce and SubMod,
 * which bring sums, products and differences back below p by masking instead of branching. Values
 * enter Fp through a Montgomery multiplication by a power of two, stay scaled by 2^384 through the
 * arithmetic, and leave through ToCanonical. Stored limbs must stay fully reduced, because
 * equality and zero tests compare them directly. The derived constants are constexpr, each built
 * from the modulus and the helpers above it.
 */
#include "components/talvex_wallet/engine/bls/fp.h"

namespace talvex_wallet::bls {

namespace {

using u128 = unsigned __int128;

constexpr Limbs kModulus = {0xb9feffffffffaaab, 0x1eabfffeb153ffff,
                            0x6730d2a0f6b0f624, 0x64774b84f38512bf,
                            0x4b1ba7b6434bacd7, 0x1a0111ea397fe69a};

// -p^-1 mod 2^64 by Newton's iteration (each step doubles the good bits).
constexpr uint64_t ComputeInverse() {
  // The modulus is odd, so 1 is already its inverse modulo 2. The correct bits then go 1, 2, 4 and
  // so on to 64 after six steps; the seventh changes nothing.
  uint64_t inv = 1;
  for (int i = 0; i < 7; ++i) inv *= 2 - kModulus[0] * inv;
  return ~inv + 1;
}
constexpr uint64_t kInverse = ComputeInverse();

// a - b with the final borrow (0 or 1).
constexpr uint64_t SubBorrow(const Limbs& a, const Limbs& b, Limbs& out) {
  uint64_t borrow = 0;
#pragma GCC unroll 6
  for (size_t i = 0; i < 6; ++i) {
    // An underflow wraps the 128-bit value, so its upper half becomes all ones and the low bit of
    // that half is the borrow. For limbs 0 - 1 the output is 2^64 - 1 and the borrow 1.
    const u128 d = static_cast<u128>(a[i]) - b[i] - borrow;
    out[i] = static_cast<uint64_t>(d);
    borrow = static_cast<uint64_t>(d >> 64) & 1;
  }
  return borrow;
}

constexpr uint64_t AddCarry(const Limbs& a, const Limbs& b, Limbs& out) {
  uint64_t carry = 0;
#pragma GCC unroll 6
  for (size_t i = 0; i < 6; ++i) {
    const u128 s = static_cast<u128>(a[i]) + b[i] + carry;
    out[i] = static_cast<uint64_t>(s);
    carry = static_cast<uint64_t>(s >> 64);
  }
  return carry;
}

// `b` where the mask is all ones, `a` where it is zero.
constexpr Limbs SelectLimbs(const Limbs& a, const Limbs& b, uint64_t mask) {
  Limbs out{};
#pragma GCC unroll 6
  for (size_t i = 0; i < 6; ++i) out[i] = a[i] ^ (mask & (a[i] ^ b[i]));
  return out;
}

// Brings a value below 2p under p.
constexpr Limbs ReduceOnce(const Limbs& value, uint64_t high_carry) {
  Limbs reduced{};
  const uint64_t borrow = SubBorrow(value, kModulus, reduced);
  // Keep the subtraction unless it borrowed without a carry to absorb it.
  const uint64_t keep_value = borrow & ~high_carry & 1;
  return SelectLimbs(reduced, value, ~keep_value + 1);
}

constexpr Limbs AddMod(const Limbs& a, const Limbs& b) {
  Limbs sum{};
  const uint64_t carry = AddCarry(a, b, sum);
  return ReduceOnce(sum, carry);
}

constexpr Limbs SubMod(const Limbs& a, const Limbs& b) {
  Limbs diff{};
  const uint64_t borrow = SubBorrow(a, b, diff);
  Limbs wrapped{};
  // The addition runs whether or not it is needed, and the mask then picks the result. For 0 - 1,
  // diff is 2^384 - 1, and adding p wraps round to p - 1, so the carry out is dropped on purpose.
  AddCarry(diff, kModulus, wrapped);
  return SelectLimbs(diff, wrapped, ~borrow + 1);
}

// a·b·2^-384 mod p (coarsely integrated operand scanning).
constexpr Limbs MontgomeryMultiply(const Limbs& a, const Limbs& b) {
  // Six limbs of running total plus two for overflow. The result stays below 2p as long as a·b is
  // below p·2^384, so one operand may be any 384-bit value if the other is below p.
  uint64_t t[8] = {};
#pragma GCC unroll 6
  for (size_t i = 0; i < 6; ++i) {
    uint64_t carry = 0;
#pragma GCC unroll 6
    for (size_t j = 0; j < 6; ++j) {
      const u128 v = static_cast<u128>(a[j]) * b[i] + t[j] + carry;
      t[j] = static_cast<uint64_t>(v);
      carry = static_cast<uint64_t>(v >> 64);
    }
    u128 v = static_cast<u128>(t[6]) + carry;
    t[6] = static_cast<uint64_t>(v);
    t[7] = static_cast<uint64_t>(v >> 64);

    // m is chosen so that adding m·p makes the lowest limb zero. That limb can then be dropped,
    // which divides the total by 2^64; six rounds give the factor 2^-384.
    const uint64_t m = t[0] * kInverse;
    v = static_cast<u128>(m) * kModulus[0] + t[0];
    carry = static_cast<uint64_t>(v >> 64);
#pragma GCC unroll 5
    for (size_t j = 1; j < 6; ++j) {
      v = static_cast<u128>(m) * kModulus[j] + t[j] + carry;
      // Writing to j - 1 does the one-limb shift while the product is being added.
      t[j - 1] = static_cast<uint64_t>(v);
      carry = static_cast<uint64_t>(v >> 64);
    }
    v = static_cast<u128>(t[6]) + carry;
    t[5] = static_cast<uint64_t>(v);
    t[6] = t[7] + static_cast<uint64_t>(v >> 64);
  }
  const Limbs result = {t[0], t[1], t[2], t[3], t[4], t[5]};
  return ReduceOnce(result, t[6]);
}

// 2^(bits) mod p by doubling.
constexpr Limbs PowerOfTwo(int bits) {
  Limbs value = {1, 0, 0, 0, 0, 0};
  for (int i = 0; i < bits; ++i) value = AddMod(value, value);
  return value;
}

constexpr Limbs kR = PowerOfTwo(384);
constexpr Limbs kR2 = PowerOfTwo(768);
// 2^768 · 2^768 · 2^-384 = 2^1152 mod p.
constexpr Limbs kR3 = MontgomeryMultiply(kR2, kR2);

constexpr Limbs ShiftRight(Limbs value, int bits) {
  for (int n = 0; n < bits; ++n) {
    for (size_t i = 0; i < 6; ++i) {
      // Limbs are handled from the lowest up, so value[i + 1] still holds its old bits when its
      // lowest bit moves down.
      value[i] = (value[i] >> 1) | (i + 1 < 6 ? value[i + 1] << 63 : 0);
    }
  }
  return value;
}

constexpr Limbs AddSmall(Limbs value, uint64_t small) {
  Limbs s = {small, 0, 0, 0, 0, 0};
  Limbs out{};
  AddCarry(value, s, out);
  return out;
}

constexpr Limbs SubSmall(Limbs value, uint64_t small) {
  Limbs s = {small, 0, 0, 0, 0, 0};
  Limbs out{};
  SubBorrow(value, s, out);
  return out;
}

constexpr Limbs kPMinus2 = SubSmall(kModulus, 2);
// (p + 1) / 4 is exact because p is 3 modulo 4: its lowest hex digit is b, or 11.
constexpr Limbs kSqrtExponent = ShiftRight(AddSmall(kModulus, 1), 2);
constexpr Limbs kHalf = ShiftRight(kModulus, 1);  // (p-1)/2, p odd.

uint64_t IsZeroMask(const Limbs& value) {
  uint64_t acc = 0;
  // For nonzero acc, either acc or its negation has the top bit set, so the shift gives 1 and the
  // mask is 0. For zero the shift gives 0, and 0 - 1 is all ones.
  for (uint64_t limb : value) acc |= limb;
  // All ones when acc is zero.
  return ((acc | (~acc + 1)) >> 63) - 1;
}

Limbs FromBigEndian(std::span<const uint8_t> bytes) {
  Limbs out{};
  const size_t n = bytes.size();
  for (size_t i = 0; i < n; ++i) {
    // The last byte lands at bit 0. Input must be at most 48 bytes to stay inside six limbs;
    // shorter input leaves the upper limbs zero.
    const size_t bit = 8 * (n - 1 - i);
    out[bit / 64] |= static_cast<uint64_t>(bytes[i]) << (bit % 64);
  }
  return out;
}

}  // namespace

Fp Fp::One() { return Fp(kR); }

Fp Fp::FromCanonical(const Limbs& value) {
  // value · 2^768 · 2^-384 leaves value · 2^384, the Montgomery form.
  return Fp(MontgomeryMultiply(value, kR2));
}

Fp Fp::FromUint(uint64_t value) {
  return FromCanonical({value, 0, 0, 0, 0, 0});
}

Fp Fp::FromHex(std::string_view hex) {
  Limbs value{};
  const size_t n = hex.size();
  for (size_t i = 0; i < n && i < 96; ++i) {
    const char c = hex[n - 1 - i];
    // The tests run from 'a' down because ASCII puts lowercase above uppercase above digits: 'b'
    // gives 98 - 97 + 10 = 11. Characters must be hex digits.
    const uint64_t digit = c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0';
    value[i / 16] |= digit << (4 * (i % 16));
  }
  return FromCanonical(value);
}

std::optional<Fp> Fp::FromBytes(std::span<const uint8_t, kBytes> bytes) {
  const Limbs value = FromBigEndian(bytes);
  Limbs ignored{};
  // No borrow means the value is at least p. Rejecting it leaves each field element a single
  // accepted encoding.
  if (!SubBorrow(value, kModulus, ignored)) return std::nullopt;
  return FromCanonical(value);
}

Fp Fp::FromWideBytes(std::span<const uint8_t, 64> bytes) {
  // value = high·2^384 + low with high < 2^128 and low < 2^384.
  const Limbs high = FromBigEndian(bytes.first(16));
  const Limbs low = FromBigEndian(bytes.last(48));
  // The kR3 product is high · 2^768, which is high · 2^384 already in Montgomery form, so both
  // terms can be added directly.
  return Fp(AddMod(MontgomeryMultiply(low, kR2), MontgomeryMultiply(high, kR3)));
}

Limbs Fp::ToCanonical() const {
  return MontgomeryMultiply(limbs_, {1, 0, 0, 0, 0, 0});
}

void Fp::ToBytes(std::span<uint8_t, kBytes> out) const {
  const Limbs value = ToCanonical();
  for (size_t i = 0; i < kBytes; ++i) {
    const size_t bit = 8 * (kBytes - 1 - i);
    out[i] = static_cast<uint8_t>(value[bit / 64] >> (bit % 64));
  }
}

Fp Fp::operator+(const Fp& other) const {
  return Fp(AddMod(limbs_, other.limbs_));
}

Fp Fp::operator-(const Fp& other) const {
  return Fp(SubMod(limbs_, other.limbs_));
}

Fp Fp::operator*(const Fp& other) const {
  return Fp(MontgomeryMultiply(limbs_, other.limbs_));
}

Fp Fp::operator-() const { return Fp(SubMod({}, limbs_)); }

Fp Fp::Pow(const Limbs& exponent) const {
  Fp result = One();
  // Square-and-multiply from the top bit. Leading zero bits only square One; exponent 5 (binary
  // 101) then gives a, a^2 and a^5. A zero exponent returns One for every base.
  for (int i = 383; i >= 0; --i) {
    result = result.Square();
    if ((exponent[i / 64] >> (i % 64)) & 1) result *= *this;
  }
  return result;
}

Fp Fp::Inverse() const { return Pow(kPMinus2); }

std::optional<Fp> Fp::Sqrt() const {
  const Fp root = Pow(kSqrtExponent);
  // For a non-square the candidate squares to -a instead of a, so this check is what detects that
  // no root exists.
  if (!(root.Square() == *this)) return std::nullopt;
  return root;
}

bool Fp::IsSquare() const {
  // Euler's criterion: the power is 1 for nonzero squares, p - 1 for non-squares and 0 for zero.
  const Fp legendre = Pow(kHalf);
  return legendre.IsZero() || legendre == One();
}

bool Fp::IsZero() const { return IsZeroMask(limbs_) != 0; }

bool Fp::operator==(const Fp& other) const {
  Limbs diff{};
  for (size_t i = 0; i < 6; ++i) diff[i] = limbs_[i] ^ other.limbs_[i];
  return IsZeroMask(diff) != 0;
}

// Parity has to be read from the canonical value, since the lowest Montgomery limb belongs to the
// scaled number.
bool Fp::IsOdd() const { return ToCanonical()[0] & 1; }

bool Fp::IsLexicographicallyLarger() const {
  Limbs ignored{};
  return SubBorrow(kHalf, ToCanonical(), ignored) != 0;
}

Fp Fp::Select(const Fp& a, const Fp& b, bool choose_b) {
  const uint64_t mask = ~static_cast<uint64_t>(choose_b) + 1;
  return Fp(SelectLimbs(a.limbs_, b.limbs_, mask));
}

}  // namespace talvex_wallet::bls
