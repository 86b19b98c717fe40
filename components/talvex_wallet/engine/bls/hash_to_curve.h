// Hashing byte strings to G2 of BLS12-381 with the suite
// BLS12381G2_XMD:SHA-256_SSWU_RO_ (random oracle): expand_message_xmd with
// SHA-256, two Fp2 elements, the simplified SWU map onto a curve 3-isogenous
// to E', the isogeny back to E', and cofactor clearing by h_eff.
// Messages are public: none of this needs to run in constant time.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_BLS_HASH_TO_CURVE_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_BLS_HASH_TO_CURVE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "components/talvex_wallet/engine/bls/curve_point.h"

namespace talvex_wallet::bls {

// `length` uniform bytes from `message` and the domain tag `dst`; none when
// the tag is longer than 255 bytes or the length above 255 SHA-256 blocks.
std::optional<std::vector<uint8_t>> ExpandMessageXmd(
    std::span<const uint8_t> message, std::string_view dst, size_t length);

// The two field elements hash_to_field gives (64 bytes each coordinate).
std::optional<std::array<Fp2, 2>> HashToFieldFp2(
    std::span<const uint8_t> message, std::string_view dst);

// One element to a point of E' (not yet in G2): SWU, then the isogeny.
G2Point MapToCurveG2(const Fp2& u);

// Multiplication by h_eff: any point of E' into G2.
G2Point ClearCofactorG2(const G2Point& point);

// The full hash to G2; none only for a tag over 255 bytes.
std::optional<G2Point> HashToG2(std::span<const uint8_t> message,
                                std::string_view dst);

}  // namespace talvex_wallet::bls

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_BLS_HASH_TO_CURVE_H_
