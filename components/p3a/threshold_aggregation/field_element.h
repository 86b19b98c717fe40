// Elements of the prime field with p = 2^128 + 12451 elements, the field of
// the threshold shares. Kept in Montgomery form with radix R = 2^192 over
// three 64-bit limbs; arithmetic runs in constant time.
//
// The byte form is the canonical value (below p) as three 8-byte
// little-endian words, lowest first: 24 bytes whose third word is 0 or 1.
// Pure values; any thread.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_FIELD_ELEMENT_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_FIELD_ELEMENT_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace threshold_aggregation {

class FieldElement {
 public:
  static constexpr size_t kByteSize = 24;
  using Limbs = std::array<uint64_t, 3>;  // Lowest limb first.

  // Zero.
  FieldElement() = default;
  FieldElement(const FieldElement&) = default;
  FieldElement& operator=(const FieldElement&) = default;
  ~FieldElement();  // Wipes: field elements carry shares and coefficients.

  static FieldElement One();
  // The element of canonical value `value`; none when value >= p.
  static std::optional<FieldElement> FromCanonical(const Limbs& value);
  // The element whose Montgomery form is `form`, that is form · R⁻¹; none
  // when form >= p.
  static std::optional<FieldElement> FromMontgomeryForm(const Limbs& form);
  // Reads the byte form; none for a value of p or more.
  static std::optional<FieldElement> FromBytes(
      std::span<const uint8_t, kByteSize> bytes);

  Limbs ToCanonical() const;
  std::array<uint8_t, kByteSize> ToBytes() const;

  FieldElement operator+(const FieldElement& other) const;
  FieldElement operator-(const FieldElement& other) const;
  FieldElement operator*(const FieldElement& other) const;
  // a⁻¹ = a^(p−2); zero for zero.
  FieldElement Inverse() const;
  bool IsZero() const;

  // Constant time.
  bool operator==(const FieldElement& other) const;

 private:
  explicit FieldElement(const Limbs& montgomery) : montgomery_(montgomery) {}

  Limbs montgomery_{};
};

}  // namespace threshold_aggregation

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_FIELD_ELEMENT_H_
