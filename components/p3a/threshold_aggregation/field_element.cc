/*
 * Implements arithmetic modulo p on three 64-bit limbs. Values enter through FromCanonical,
 * FromMontgomeryForm or FromBytes, which refuse anything not below p, and are held multiplied by R
 * = 2^192 until ToCanonical takes the factor out. Every operation relies on its operands being
 * below p and leaves its result below p, so each element has exactly one stored form, which IsZero
 * and the equality test depend on. The helpers select results with masks instead of branching on
 * limb values.
 */
#include "components/p3a/threshold_aggregation/field_element.h"

#include "components/p3a/threshold_aggregation/secret_bytes.h"

namespace threshold_aggregation {
namespace {

using Limbs = FieldElement::Limbs;
using u128 = unsigned __int128;

constexpr Limbs kModulus = {12451, 0, 1};

// −p⁻¹ mod 2^64, by Newton's iteration on the lowest limb.
constexpr uint64_t NegativeInverseOfModulus() {
  // 1 is the inverse modulo 2 because p is odd. Each round doubles the number of correct low bits,
  // so six rounds reach 64 and the seventh changes nothing.
  uint64_t inverse = 1;
  for (int i = 0; i < 7; ++i) {
    inverse *= 2 - kModulus[0] * inverse;
  }
  return ~inverse + 1;
}
constexpr uint64_t kMontgomeryFactor = NegativeInverseOfModulus();
static_assert(kMontgomeryFactor * kModulus[0] == ~uint64_t{0});

// a − b over three limbs; the borrow out (0 or 1).
constexpr uint64_t SubtractLimbs(const Limbs& a, const Limbs& b, Limbs& out) {
  uint64_t borrow = 0;
  for (size_t i = 0; i < 3; ++i) {
    // A negative result wraps in 128 bits and sets the whole upper half, whose lowest bit is the
    // borrow: 0 − 1 gives a limb of all ones and a borrow of 1.
    const u128 difference = u128{a[i]} - b[i] - borrow;
    out[i] = static_cast<uint64_t>(difference);
    borrow = static_cast<uint64_t>(difference >> 64) & 1;
  }
  return borrow;
}

// `value` (with an extra top bit `carry`) reduced once by p, for values below
// 2p. Constant time.
constexpr Limbs ReduceOnce(const Limbs& value, uint64_t carry) {
  Limbs reduced{};
  const uint64_t borrow = SubtractLimbs(value, kModulus, reduced);
  // Keep the subtraction unless it went below zero without a carry to pay.
  const uint64_t keep_value = borrow & ~carry & 1;
  // All ones keeps the value, zero takes the subtraction; both are computed in either case, so the
  // timing does not show which was chosen.
  const uint64_t mask = 0 - keep_value;
  Limbs out{};
  for (size_t i = 0; i < 3; ++i) {
    out[i] = (value[i] & mask) | (reduced[i] & ~mask);
  }
  return out;
}

// Only a value strictly below p borrows; p itself leaves 0 and is refused.
constexpr bool LessThanModulus(const Limbs& value) {
  Limbs ignored{};
  return SubtractLimbs(value, kModulus, ignored) == 1;
}

// a · b · R⁻¹ mod p for a, b < p (CIOS).
constexpr Limbs MontgomeryMultiply(const Limbs& a, const Limbs& b) {
  // Each round adds a · b[i], then a multiple of p that clears the lowest limb, and shifts down
  // one limb. Three rounds divide by 2^192 in all.
  uint64_t t[5] = {};
  for (size_t i = 0; i < 3; ++i) {
    uint64_t carry = 0;
    for (size_t j = 0; j < 3; ++j) {
      // Cannot overflow: (2^64 − 1)² + 2 · (2^64 − 1) is exactly 2^128 − 1.
      const u128 product = u128{a[j]} * b[i] + t[j] + carry;
      t[j] = static_cast<uint64_t>(product);
      carry = static_cast<uint64_t>(product >> 64);
    }
    u128 sum = u128{t[3]} + carry;
    t[3] = static_cast<uint64_t>(sum);
    t[4] = static_cast<uint64_t>(sum >> 64);

    // Chosen so that t[0] + m · p is 0 modulo 2^64. The low half of the next product is therefore
    // zero, and just its carry is kept.
    const uint64_t m = t[0] * kMontgomeryFactor;
    u128 product = u128{m} * kModulus[0] + t[0];
    carry = static_cast<uint64_t>(product >> 64);
    for (size_t j = 1; j < 3; ++j) {
      product = u128{m} * kModulus[j] + t[j] + carry;
      // Storing at j − 1 is the shift, that is, the division by 2^64.
      t[j - 1] = static_cast<uint64_t>(product);
      carry = static_cast<uint64_t>(product >> 64);
    }
    sum = u128{t[3]} + carry;
    t[2] = static_cast<uint64_t>(sum);
    t[3] = t[4] + static_cast<uint64_t>(sum >> 64);
  }
  // The rounds leave a value below 2p, so one subtraction is enough.
  return ReduceOnce({t[0], t[1], t[2]}, t[3]);
}

constexpr Limbs AddModulo(const Limbs& a, const Limbs& b) {
  Limbs sum{};
  uint64_t carry = 0;
  for (size_t i = 0; i < 3; ++i) {
    const u128 total = u128{a[i]} + b[i] + carry;
    sum[i] = static_cast<uint64_t>(total);
    carry = static_cast<uint64_t>(total >> 64);
  }
  return ReduceOnce(sum, carry);
}

// R mod p and R² mod p, by doubling 1 modulo p.
constexpr Limbs PowerOfTwoModulo(int exponent) {
  Limbs value = {1, 0, 0};
  for (int i = 0; i < exponent; ++i) {
    value = AddModulo(value, value);
  }
  return value;
}
// kR is the stored form of one. Multiplying v by kRSquared gives v · R² · R⁻¹ = v · R, which is
// how canonical values enter the form.
constexpr Limbs kR = PowerOfTwoModulo(192);
constexpr Limbs kRSquared = PowerOfTwoModulo(384);

}  // namespace

FieldElement::~FieldElement() {
  WipeBytes(montgomery_.data(), sizeof(montgomery_));
}

FieldElement FieldElement::One() {
  return FieldElement(kR);
}

std::optional<FieldElement> FieldElement::FromCanonical(const Limbs& value) {
  if (!LessThanModulus(value)) {
    return std::nullopt;
  }
  return FieldElement(MontgomeryMultiply(value, kRSquared));
}

std::optional<FieldElement> FieldElement::FromMontgomeryForm(
    const Limbs& form) {
  if (!LessThanModulus(form)) {
    return std::nullopt;
  }
  return FieldElement(form);
}

std::optional<FieldElement> FieldElement::FromBytes(
    std::span<const uint8_t, kByteSize> bytes) {
  Limbs value{};
  for (size_t i = 0; i < kByteSize; ++i) {
    // Shifts make the result independent of the host's byte order: byte 17 lands in limb 2, bits 8
    // to 15.
    value[i / 8] |= uint64_t{bytes[i]} << (8 * (i % 8));
  }
  return FromCanonical(value);
}

FieldElement::Limbs FieldElement::ToCanonical() const {
  // Multiplying by a plain 1 leaves only the factor R⁻¹, which cancels the R in the stored form.
  return MontgomeryMultiply(montgomery_, {1, 0, 0});
}

std::array<uint8_t, FieldElement::kByteSize> FieldElement::ToBytes() const {
  const Limbs value = ToCanonical();
  std::array<uint8_t, kByteSize> bytes{};
  for (size_t i = 0; i < kByteSize; ++i) {
    bytes[i] = static_cast<uint8_t>(value[i / 8] >> (8 * (i % 8)));
  }
  return bytes;
}

FieldElement FieldElement::operator+(const FieldElement& other) const {
  return FieldElement(AddModulo(montgomery_, other.montgomery_));
}

FieldElement FieldElement::operator-(const FieldElement& other) const {
  // a − b, plus p when that went below zero.
  Limbs difference{};
  const uint64_t borrow =
      SubtractLimbs(montgomery_, other.montgomery_, difference);
  // For stored values 2 and 3 the difference wraps to 2^192 − 1; adding p wraps it back to p − 1,
  // and the last carry is dropped on purpose.
  const uint64_t mask = 0 - borrow;
  uint64_t carry = 0;
  for (size_t i = 0; i < 3; ++i) {
    const u128 total = u128{difference[i]} + (kModulus[i] & mask) + carry;
    difference[i] = static_cast<uint64_t>(total);
    carry = static_cast<uint64_t>(total >> 64);
  }
  return FieldElement(difference);
}

FieldElement FieldElement::operator*(const FieldElement& other) const {
  // (aR)(bR)R⁻¹ = abR, so the product is already in stored form.
  return FieldElement(MontgomeryMultiply(montgomery_, other.montgomery_));
}

FieldElement FieldElement::Inverse() const {
  // p − 2 = 2^128 + 12449; square-and-multiply over its bits, highest first.
  constexpr Limbs kExponent = {12449, 0, 1};
  FieldElement result = One();
  // The branch depends on the constant exponent alone, so every element costs 129 squarings and 6
  // multiplications. Zero stays zero.
  for (int bit = 128; bit >= 0; --bit) {
    result = result * result;
    if ((kExponent[bit / 64] >> (bit % 64)) & 1) {
      result = result * *this;
    }
  }
  return result;
}

bool FieldElement::IsZero() const {
  return (montgomery_[0] | montgomery_[1] | montgomery_[2]) == 0;
}

bool FieldElement::operator==(const FieldElement& other) const {
  uint64_t difference = 0;
  for (size_t i = 0; i < 3; ++i) {
    difference |= montgomery_[i] ^ other.montgomery_[i];
  }
  return difference == 0;
}

}  // namespace threshold_aggregation
