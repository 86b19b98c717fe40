/*
 * Builds Fp2 arithmetic from Fp operations on the two coefficients, using u^2 = -1. Inversion and
 * the square test go through the norm c0^2 + c1^2, which reduces them to a single base-field
 * question.
 */
#include "components/talvex_wallet/engine/bls/fp2.h"

namespace talvex_wallet::bls {

Fp2 Fp2::operator+(const Fp2& other) const {
  return Fp2(c0_ + other.c0_, c1_ + other.c1_);
}

Fp2 Fp2::operator-(const Fp2& other) const {
  return Fp2(c0_ - other.c0_, c1_ - other.c1_);
}

Fp2 Fp2::operator*(const Fp2& other) const {
  // Karatsuba: three base multiplications.
  const Fp a = c0_ * other.c0_;
  const Fp b = c1_ * other.c1_;
  const Fp cross = (c0_ + c1_) * (other.c0_ + other.c1_);
  // u^2 = -1 turns c1·d1 into a subtraction, and cross minus both products leaves c0·d1 + c1·d0.
  return Fp2(a - b, cross - a - b);
}

Fp2 Fp2::operator-() const { return Fp2(-c0_, -c1_); }

Fp2 Fp2::Square() const {
  // (c0 + c1)(c0 - c1) + 2·c0·c1·u.
  return Fp2((c0_ + c1_) * (c0_ - c1_), (c0_ * c1_).Double());
}

Fp2 Fp2::Inverse() const {
  const Fp norm_inverse = (c0_.Square() + c1_.Square()).Inverse();
  return Fp2(c0_ * norm_inverse, -(c1_ * norm_inverse));
}

bool Fp2::IsSquare() const { return (c0_.Square() + c1_.Square()).IsSquare(); }

std::optional<Fp2> Fp2::Sqrt() const {
  std::optional<Fp2> root;
  if (c1_.IsZero()) {
    // A base-field value: its own root, or u times the root of its negation.
    if (auto r = c0_.Sqrt()) {
      root = Fp2(*r, Fp::Zero());
    } else if (auto n = (-c0_).Sqrt()) {
      root = Fp2(Fp::Zero(), *n);
    }
  } else if (auto alpha = (c0_.Square() + c1_.Square()).Sqrt()) {
    // x0^2 = (c0 ± alpha) / 2 and x1 = c1 / (2·x0).
    const Fp half = Fp::FromUint(2).Inverse();
    std::optional<Fp> x0 = ((c0_ + *alpha) * half).Sqrt();
    // The two candidates multiply to -c1^2/4, a non-square in Fp, so exactly one of them has a
    // root. Neither is zero because c1 is nonzero here, so the division by 2·x0 is defined.
    if (!x0) x0 = ((c0_ - *alpha) * half).Sqrt();
    if (x0) root = Fp2(*x0, c1_ * x0->Double().Inverse());
  }
  if (!root || !(root->Square() == *this)) return std::nullopt;
  return root;
}

bool Fp2::Sign() const {
  // c1 counts only when c0 is zero: 2 + u has sign false although c1 is odd.
  return c0_.IsOdd() || (c0_.IsZero() && c1_.IsOdd());
}

bool Fp2::IsLexicographicallyLarger() const {
  if (!c1_.IsZero()) return c1_.IsLexicographicallyLarger();
  return c0_.IsLexicographicallyLarger();
}

}  // namespace talvex_wallet::bls
