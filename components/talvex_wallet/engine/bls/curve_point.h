// Points of the two BLS12-381 groups' curves in projective coordinates
// (X : Y : Z), x = X/Z and y = Y/Z: E(Fp): y^2 = x^3 + 4 for G1 and
// E'(Fp2): y^2 = x^3 + 4(1 + u) for G2. Addition and doubling use complete
// formulas (no exceptional cases: neither curve has a point of order two), so
// the secret-scalar ladder runs the same steps whatever the scalar is.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_BLS_CURVE_POINT_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_BLS_CURVE_POINT_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "components/talvex_wallet/engine/bls/fp.h"
#include "components/talvex_wallet/engine/bls/fp2.h"

namespace talvex_wallet::bls {

// A scalar of up to 256 bits, least significant limb first.
using Scalar = std::array<uint64_t, 4>;

template <typename Field>
class CurvePoint {
 public:
  // The identity (0 : 1 : 0).
  CurvePoint() : x_(Field::Zero()), y_(Field::One()), z_(Field::Zero()) {}

  static CurvePoint Identity() { return CurvePoint(); }
  // The standard generator of the prime-order group.
  static CurvePoint Generator();
  // The affine point (x, y); none when it is not on the curve.
  static std::optional<CurvePoint> FromAffine(const Field& x, const Field& y);
  // The curve constant b.
  static Field B();

  bool IsIdentity() const { return z_.IsZero(); }
  bool IsOnCurve() const;
  // Whether r·P is the identity (P in the prime-order group).
  bool IsInSubgroup() const;

  CurvePoint operator+(const CurvePoint& other) const;
  CurvePoint operator-() const { return CurvePoint(x_, -y_, z_); }
  CurvePoint Double() const;
  bool operator==(const CurvePoint& other) const;

  // k·P for a secret k: a fixed 256 doubling-and-addition steps with
  // branch-free selection.
  CurvePoint MultiplySecret(const Scalar& k) const;
  // k·P for a public k given as big-endian bytes (any length).
  CurvePoint MultiplyPublic(std::span<const uint8_t> k) const;

  // G2 only: the endomorphism psi (untwist, Frobenius, twist), which acts on
  // G2 as multiplication by p.
  CurvePoint Psi() const;

  // Affine (x, y); none for the identity.
  std::optional<std::pair<Field, Field>> ToAffine() const;

 private:
  CurvePoint(const Field& x, const Field& y, const Field& z)
      : x_(x), y_(y), z_(z) {}
  static CurvePoint Select(const CurvePoint& a, const CurvePoint& b,
                           bool choose_b);

  Field x_;
  Field y_;
  Field z_;
};

using G1Point = CurvePoint<Fp>;
using G2Point = CurvePoint<Fp2>;

// The group order r, little-endian limbs.
inline constexpr Scalar kGroupOrder = {0xffffffff00000001, 0x53bda402fffe5bfe,
                                       0x3339d80809a1d805, 0x73eda753299d7d48};

}  // namespace talvex_wallet::bls

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_BLS_CURVE_POINT_H_
