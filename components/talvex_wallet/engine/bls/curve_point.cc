/*
 * Implements projective curve arithmetic once as a template and instantiates it for Fp and Fp2;
 * only the curve constant, the generators and Psi are written per field. Affine coordinates enter
 * through FromAffine, which checks the curve equation, and both multiplications are built from
 * Double and operator+. Inversion is put off until ToAffine, as the steps before it work on (X : Y
 * : Z) directly. Membership in the prime-order group is a separate question, answered by
 * IsInSubgroup.
 */
#include "components/talvex_wallet/engine/bls/curve_point.h"

namespace talvex_wallet::bls {

namespace {

// The formulas below use b only as 3b: 12 for Fp and 12(1 + u) for Fp2.
template <typename Field>
Field TripleB() {
  const Field b = CurvePoint<Field>::B();
  return b + b + b;
}

}  // namespace

template <>
Fp CurvePoint<Fp>::B() {
  return Fp::FromUint(4);
}

template <>
Fp2 CurvePoint<Fp2>::B() {
  return Fp2(Fp::FromUint(4), Fp::FromUint(4));
}

template <>
CurvePoint<Fp> CurvePoint<Fp>::Generator() {
  static const CurvePoint generator(
      Fp::FromHex("17f1d3a73197d7942695638c4fa9ac0fc3688c4f9774b905a14e3a3f171b"
                  "ac586c55e83ff97a1aeffb3af00adb22c6bb"),
      Fp::FromHex("08b3f481e3aaa0f1a09e30ed741d8ae4fcf5e095d5d00af600db18cb2c04"
                  "b3edd03cc744a2888ae40caa232946c5e7e1"),
      Fp::One());
  return generator;
}

template <>
CurvePoint<Fp2> CurvePoint<Fp2>::Generator() {
  // Each Fp2 takes c0 before c1; swapping the halves would name a different element.
  static const CurvePoint generator(
      Fp2(Fp::FromHex("024aa2b2f08f0a91260805272dc51051c6e47ad4fa403b02b4510b64"
                      "7ae3d1770bac0326a805bbefd48056c8c121bdb8"),
          Fp::FromHex("13e02b6052719f607dacd3a088274f65596bd0d09920b61ab5da61bb"
                      "dc7f5049334cf11213945d57e5ac7d055d042b7e")),
      Fp2(Fp::FromHex("0ce5d527727d6e118cc9cdc6da2e351aadfd9baa8cbdd3a76d429a69"
                      "5160d12c923ac9cc3baca289e193548608b82801"),
          Fp::FromHex("0606c4a02ea734cc32acd2b02bc28b99cb3e287e85a763af267492ab"
                      "572e99ab3f370d275cec1da1aaa9075ff05f79be")),
      Fp2::One());
  return generator;
}

// Conjugation alone moves the point to a curve with constant 4(1 - u); the two factors bring it
// back to 4(1 + u). The identity stays the identity, since z remains 0.
template <>
CurvePoint<Fp2> CurvePoint<Fp2>::Psi() const {
  // (conj(x)·(1 + u)^-((p-1)/3), conj(y)·(1 + u)^-((p-1)/2)); Z is
  // conjugated alongside so that the projective ratios carry over.
  static const Fp2 kX(
      Fp::Zero(),
      Fp::FromHex("1a0111ea397fe699ec02408663d4de85aa0d857d89759ad4897d29650f"
                  "b85f9b409427eb4f49fffd8bfd00000000aaad"));
  static const Fp2 kY(
      Fp::FromHex("135203e60180a68ee2e9c448d77a2cd91c3dedd930b1cf60ef396489f6"
                  "1eb45e304466cf3e67fa0af1ee7b04121bdea2"),
      Fp::FromHex("06af0e0437ff400b6831e36d6bd17ffe48395dabc2d3435e77f76e1700"
                  "9241c5ee67992f72ec05f4c81084fbede3cc09"));
  return CurvePoint(x_.Conjugate() * kX, y_.Conjugate() * kY, z_.Conjugate());
}

template <typename Field>
std::optional<CurvePoint<Field>> CurvePoint<Field>::FromAffine(const Field& x,
                                                               const Field& y) {
  CurvePoint point(x, y, Field::One());
  // This settles only that the point is on the curve; it may still lie outside the prime-order
  // group.
  if (!point.IsOnCurve()) return std::nullopt;
  return point;
}

template <typename Field>
bool CurvePoint<Field>::IsOnCurve() const {
  // Y^2·Z = X^3 + b·Z^3; the identity (0 : 1 : 0) satisfies it too.
  if (IsIdentity()) return x_.IsZero() && !y_.IsZero();
  const Field z2 = z_.Square();
  return y_.Square() * z_ == x_.Square() * x_ + B() * z2 * z_;
}

template <typename Field>
bool CurvePoint<Field>::IsInSubgroup() const {
  std::array<uint8_t, 32> order{};
  for (size_t i = 0; i < 32; ++i) {
    // MultiplyPublic reads big-endian bytes, so the lowest byte of r, 0x01, goes to order[31] and
    // the highest, 0x73, to order[0].
    order[31 - i] = static_cast<uint8_t>(kGroupOrder[i / 8] >> (8 * (i % 8)));
  }
  return MultiplyPublic(order).IsIdentity();
}

template <typename Field>
CurvePoint<Field> CurvePoint<Field>::operator+(const CurvePoint& other) const {
  // Complete addition for a = 0 (Renes, Costello and Batina, algorithm 7).
  const Field b3 = TripleB<Field>();
  const Field& x1 = x_;
  const Field& y1 = y_;
  const Field& z1 = z_;
  const Field& x2 = other.x_;
  const Field& y2 = other.y_;
  const Field& z2 = other.z_;
  Field t0 = x1 * x2;
  Field t1 = y1 * y2;
  Field t2 = z1 * z2;
  Field t3 = (x1 + y1) * (x2 + y2);
  // Yields x1·y2 + x2·y1 from one multiplication, once t0 and t1 are subtracted. t4 and y3 get the
  // y, z and x, z cross terms in the same way.
  Field t4 = t0 + t1;
  t3 = t3 - t4;
  t4 = (y1 + z1) * (y2 + z2);
  Field x3 = t1 + t2;
  t4 = t4 - x3;
  x3 = (x1 + z1) * (x2 + z2);
  Field y3 = t0 + t2;
  y3 = x3 - y3;
  x3 = t0 + t0;
  t0 = x3 + t0;
  t2 = b3 * t2;
  Field z3 = t1 + t2;
  t1 = t1 - t2;
  y3 = b3 * y3;
  // Temporaries are reused from here on, so the order matters: y3 is read before it is multiplied
  // by t0, and t1 before it is multiplied by z3.
  x3 = t4 * y3;
  t2 = t3 * t1;
  x3 = t2 - x3;
  y3 = y3 * t0;
  t1 = t1 * z3;
  y3 = t1 + y3;
  t0 = t0 * t3;
  z3 = z3 * t4;
  z3 = z3 + t0;
  // Adding the identity to P gives (x·y : y^2 : y·z), which is P scaled by y, and y is never 0
  // without a point of order two. P + (-P) gives X = Z = 0.
  return CurvePoint(x3, y3, z3);
}

template <typename Field>
CurvePoint<Field> CurvePoint<Field>::Double() const {
  // Complete doubling for a = 0 (Renes, Costello and Batina, algorithm 9).
  const Field b3 = TripleB<Field>();
  Field t0 = y_.Square();
  Field z3 = t0 + t0;
  z3 = z3 + z3;
  z3 = z3 + z3;
  Field t1 = y_ * z_;
  Field t2 = z_.Square();
  t2 = b3 * t2;
  Field x3 = t2 * z3;
  Field y3 = t0 + t2;
  z3 = t1 * z3;
  t1 = t2 + t2;
  // t2 becomes 9b·Z^2 here, so this must come after x3 and y3 have used it as 3b·Z^2.
  t2 = t1 + t2;
  t0 = t0 - t2;
  y3 = t0 * y3;
  y3 = x3 + y3;
  t1 = x_ * y_;
  x3 = t0 * t1;
  x3 = x3 + x3;
  return CurvePoint(x3, y3, z3);
}

template <typename Field>
bool CurvePoint<Field>::operator==(const CurvePoint& other) const {
  // Cross-multiplying compares the ratios without an inversion, so (x : y : 1) equals (2x : 2y :
  // 2). The identity differs from an affine point in the y test: 1·1 against y·0.
  return x_ * other.z_ == other.x_ * z_ && y_ * other.z_ == other.y_ * z_;
}

template <typename Field>
CurvePoint<Field> CurvePoint<Field>::Select(const CurvePoint& a,
                                            const CurvePoint& b,
                                            bool choose_b) {
  return CurvePoint(Field::Select(a.x_, b.x_, choose_b),
                    Field::Select(a.y_, b.y_, choose_b),
                    Field::Select(a.z_, b.z_, choose_b));
}

template <typename Field>
CurvePoint<Field> CurvePoint<Field>::MultiplySecret(const Scalar& k) const {
  CurvePoint result;
  // After step i, result is (k >> i)·P. For k = 5 the leading zero bits keep the identity, then
  // the bits 1, 0, 1 give P, 2P and 5P.
  for (int i = 255; i >= 0; --i) {
    result = result.Double();
    // Computed even when the bit is 0 and the sum is dropped; skipping it would let the running
    // time reveal k.
    const CurvePoint sum = result + *this;
    const bool bit = (k[i / 64] >> (i % 64)) & 1;
    result = Select(result, sum, bit);
  }
  return result;
}

template <typename Field>
CurvePoint<Field> CurvePoint<Field>::MultiplyPublic(
    std::span<const uint8_t> k) const {
  // Starting from the identity makes an empty k give the identity.
  CurvePoint result;
  for (uint8_t byte : k) {
    for (int bit = 7; bit >= 0; --bit) {
      result = result.Double();
      // The branch makes the running time depend on k, so a secret scalar must use MultiplySecret
      // instead.
      if ((byte >> bit) & 1) result = result + *this;
    }
  }
  return result;
}

template <typename Field>
std::optional<std::pair<Field, Field>> CurvePoint<Field>::ToAffine() const {
  // Zero inverts to zero, so without this check the identity would come out as (0, 0), which is
  // not on the curve.
  if (IsIdentity()) return std::nullopt;
  const Field z_inverse = z_.Inverse();
  return std::make_pair(x_ * z_inverse, y_ * z_inverse);
}

// The template members are defined here and not in the header, so other files link against these
// two instantiations. They must follow the specialisations above.
template class CurvePoint<Fp>;
template class CurvePoint<Fp2>;

}  // namespace talvex_wallet::bls
