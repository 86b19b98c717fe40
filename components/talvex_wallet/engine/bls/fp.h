// The base field of BLS12-381: integers modulo the 381-bit prime p, kept in
// Montgomery form (a·2^384 mod p) in six 64-bit limbs, least significant
// first. Every operation runs in time independent of the values, so the
// type can carry secret-derived data.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_BLS_FP_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_BLS_FP_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace talvex_wallet::bls {

using Limbs = std::array<uint64_t, 6>;

class Fp {
 public:
  static constexpr size_t kBytes = 48;

  constexpr Fp() = default;

  static Fp Zero() { return Fp(); }
  static Fp One();
  // From a canonical integer below p (plain limbs, not Montgomery form).
  static Fp FromCanonical(const Limbs& value);
  // From a small integer.
  static Fp FromUint(uint64_t value);
  // From big-endian hex digits of a value below p: for the curve's own
  // constants, never for outside input.
  static Fp FromHex(std::string_view hex);
  // From 48 big-endian bytes; none when the value is p or more.
  static std::optional<Fp> FromBytes(std::span<const uint8_t, kBytes> bytes);
  // From 64 big-endian bytes reduced modulo p (hash to field).
  static Fp FromWideBytes(std::span<const uint8_t, 64> bytes);

  // The canonical integer (below p) in plain limbs.
  Limbs ToCanonical() const;
  void ToBytes(std::span<uint8_t, kBytes> out) const;

  Fp operator+(const Fp& other) const;
  Fp operator-(const Fp& other) const;
  Fp operator*(const Fp& other) const;
  Fp operator-() const;
  Fp& operator+=(const Fp& other) { return *this = *this + other; }
  Fp& operator-=(const Fp& other) { return *this = *this - other; }
  Fp& operator*=(const Fp& other) { return *this = *this * other; }
  Fp Square() const { return *this * *this; }
  Fp Double() const { return *this + *this; }

  // a^(p-2): the inverse, zero for zero.
  Fp Inverse() const;
  // A square root when one exists (the one a^((p+1)/4) gives).
  std::optional<Fp> Sqrt() const;
  // Whether a square root exists (zero counts as a square).
  bool IsSquare() const;

  bool IsZero() const;
  bool operator==(const Fp& other) const;
  // Parity of the canonical value (the sign of hash to curve).
  bool IsOdd() const;
  // Whether the canonical value exceeds (p-1)/2, i.e. is the larger of
  // itself and its negation.
  bool IsLexicographicallyLarger() const;

  // `a` when `choose_b` is false, `b` otherwise, without a branch.
  static Fp Select(const Fp& a, const Fp& b, bool choose_b);

  // Raises to a plain exponent (public: the exponent's bits steer the loop).
  Fp Pow(const Limbs& exponent) const;

  const Limbs& montgomery_limbs() const { return limbs_; }

 private:
  explicit constexpr Fp(const Limbs& montgomery) : limbs_(montgomery) {}

  Limbs limbs_{};
};

}  // namespace talvex_wallet::bls

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_BLS_FP_H_
