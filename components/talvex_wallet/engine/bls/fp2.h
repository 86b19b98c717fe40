// The quadratic extension Fp2 = Fp[u] / (u^2 + 1) of BLS12-381, the field of
// the G2 coordinates: c0 + c1·u.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_BLS_FP2_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_BLS_FP2_H_

#include <optional>

#include "components/talvex_wallet/engine/bls/fp.h"

namespace talvex_wallet::bls {

class Fp2 {
 public:
  constexpr Fp2() = default;
  Fp2(const Fp& c0, const Fp& c1) : c0_(c0), c1_(c1) {}

  static Fp2 Zero() { return Fp2(); }
  static Fp2 One() { return Fp2(Fp::One(), Fp::Zero()); }

  const Fp& c0() const { return c0_; }
  const Fp& c1() const { return c1_; }

  Fp2 operator+(const Fp2& other) const;
  Fp2 operator-(const Fp2& other) const;
  Fp2 operator*(const Fp2& other) const;
  Fp2 operator-() const;
  Fp2& operator+=(const Fp2& other) { return *this = *this + other; }
  Fp2& operator-=(const Fp2& other) { return *this = *this - other; }
  Fp2& operator*=(const Fp2& other) { return *this = *this * other; }
  Fp2 Square() const;
  // c0 - c1·u: the Frobenius map x -> x^p.
  Fp2 Conjugate() const { return Fp2(c0_, -c1_); }
  Fp2 Double() const { return *this + *this; }

  // The inverse through the norm; zero for zero.
  Fp2 Inverse() const;
  // A square root when one exists. Not constant time: used on public values
  // (hashed messages, decoded points).
  std::optional<Fp2> Sqrt() const;
  // Whether the norm c0^2 + c1^2 is a square in Fp.
  bool IsSquare() const;

  bool IsZero() const { return c0_.IsZero() && c1_.IsZero(); }
  bool operator==(const Fp2& other) const {
    return c0_ == other.c0_ && c1_ == other.c1_;
  }
  // sgn0 of hash to curve: parity of c0, or of c1 when c0 is zero.
  bool Sign() const;
  // Compared by c1 first, then by c0.
  bool IsLexicographicallyLarger() const;

  static Fp2 Select(const Fp2& a, const Fp2& b, bool choose_b) {
    return Fp2(Fp::Select(a.c0_, b.c0_, choose_b),
               Fp::Select(a.c1_, b.c1_, choose_b));
  }

 private:
  Fp c0_;
  Fp c1_;
};

}  // namespace talvex_wallet::bls

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_BLS_FP2_H_
