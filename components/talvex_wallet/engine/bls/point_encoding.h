// The compressed encodings of BLS12-381 points: the affine x coordinate in
// big-endian bytes (48 for G1; 96 for G2, c1 before c0) with three flags in
// the top bits of the first byte: 0x80 compressed (always set), 0x40 the
// point at infinity (all other bits zero), 0x20 y is the larger of the two
// roots that go with x.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_BLS_POINT_ENCODING_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_BLS_POINT_ENCODING_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "components/talvex_wallet/engine/bls/curve_point.h"

namespace talvex_wallet::bls {

inline constexpr size_t kG1CompressedSize = 48;
inline constexpr size_t kG2CompressedSize = 96;

std::array<uint8_t, kG1CompressedSize> CompressG1(const G1Point& point);
std::array<uint8_t, kG2CompressedSize> CompressG2(const G2Point& point);

// The point of an encoding; none for a wrong length, missing compression
// flag, stray bits beside the infinity flag, a coordinate of p or more, an x
// with no point, or a point outside the prime-order group.
std::optional<G1Point> DecompressG1(std::span<const uint8_t> bytes);
std::optional<G2Point> DecompressG2(std::span<const uint8_t> bytes);

}  // namespace talvex_wallet::bls

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_BLS_POINT_ENCODING_H_
