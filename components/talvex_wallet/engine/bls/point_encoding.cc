/*
 * Converts curve points to fixed-length compressed bytes and back. Both directions are templates
 * over the coordinate field, and the public functions only pick the field and size, while the
 * WriteX and ReadX overloads absorb the difference between one field element and a pair. Decoding
 * recomputes y from x, so the curve equation, the y flag and the subgroup test together decide
 * which point, if any, comes back.
 */
#include "components/talvex_wallet/engine/bls/point_encoding.h"

#include <algorithm>

namespace talvex_wallet::bls {

namespace {

constexpr uint8_t kCompressedFlag = 0x80;
constexpr uint8_t kInfinityFlag = 0x40;
constexpr uint8_t kLargerYFlag = 0x20;
constexpr uint8_t kFlagBits = kCompressedFlag | kInfinityFlag | kLargerYFlag;

void WriteX(const Fp& x, std::span<uint8_t> out) {
  x.ToBytes(out.first<Fp::kBytes>());
}

void WriteX(const Fp2& x, std::span<uint8_t> out) {
  x.c1().ToBytes(out.first<Fp::kBytes>());
  x.c0().ToBytes(out.subspan<Fp::kBytes, Fp::kBytes>());
}

// The pointer is never read; it only selects the overload, which a return type alone can't do.
std::optional<Fp> ReadX(std::span<const uint8_t> bytes, Fp*) {
  return Fp::FromBytes(bytes.first<Fp::kBytes>());
}

std::optional<Fp2> ReadX(std::span<const uint8_t> bytes, Fp2*) {
  auto c1 = Fp::FromBytes(bytes.first<Fp::kBytes>());
  auto c0 = Fp::FromBytes(bytes.subspan<Fp::kBytes, Fp::kBytes>());
  if (!c0 || !c1) return std::nullopt;
  return Fp2(*c0, *c1);
}

template <typename Field, size_t N>
std::array<uint8_t, N> Compress(const CurvePoint<Field>& point) {
  std::array<uint8_t, N> out{};
  const auto affine = point.ToAffine();
  if (!affine) {
    out[0] = kCompressedFlag | kInfinityFlag;
    return out;
  }
  WriteX(affine->first, out);
  // The flags fit because p has 381 bits: x leaves the top three of its 384 bits zero.
  out[0] |= kCompressedFlag;
  if (affine->second.IsLexicographicallyLarger()) out[0] |= kLargerYFlag;
  return out;
}

template <typename Field, size_t N>
std::optional<CurvePoint<Field>> Decompress(std::span<const uint8_t> bytes) {
  // Comes before bytes[0] is read, so empty input is refused here.
  if (bytes.size() != N) return std::nullopt;
  const uint8_t flags = bytes[0] & kFlagBits;
  if (!(flags & kCompressedFlag)) return std::nullopt;
  std::array<uint8_t, N> x_bytes;
  std::copy(bytes.begin(), bytes.end(), x_bytes.begin());
  // Without the flags the rest is plain x: 0x97 becomes 0x17.
  x_bytes[0] &= static_cast<uint8_t>(~kFlagBits);
  if (flags & kInfinityFlag) {
    const bool rest_zero =
        std::all_of(x_bytes.begin(), x_bytes.end(), [](uint8_t b) { return b == 0; });
    if (!rest_zero || (flags & kLargerYFlag)) return std::nullopt;
    return CurvePoint<Field>::Identity();
  }
  const std::optional<Field> x = ReadX(x_bytes, static_cast<Field*>(nullptr));
  if (!x) return std::nullopt;
  std::optional<Field> y = (x->Square() * *x + CurvePoint<Field>::B()).Sqrt();
  if (!y) return std::nullopt;
  // Sqrt may give either root, so the flag decides whether y or its negative is kept.
  if (y->IsLexicographicallyLarger() != static_cast<bool>(flags & kLargerYFlag)) {
    *y = -*y;
  }
  auto point = CurvePoint<Field>::FromAffine(*x, *y);
  if (!point || !point->IsInSubgroup()) return std::nullopt;
  return point;
}

}  // namespace

std::array<uint8_t, kG1CompressedSize> CompressG1(const G1Point& point) {
  return Compress<Fp, kG1CompressedSize>(point);
}

std::array<uint8_t, kG2CompressedSize> CompressG2(const G2Point& point) {
  return Compress<Fp2, kG2CompressedSize>(point);
}

std::optional<G1Point> DecompressG1(std::span<const uint8_t> bytes) {
  return Decompress<Fp, kG1CompressedSize>(bytes);
}

std::optional<G2Point> DecompressG2(std::span<const uint8_t> bytes) {
  return Decompress<Fp2, kG2CompressedSize>(bytes);
}

}  // namespace talvex_wallet::bls
