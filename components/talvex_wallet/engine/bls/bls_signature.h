// BLS signatures over BLS12-381 with public keys in G1 and signatures in G2
// (the minimal-public-key variant) and the basic scheme's tag
// "BLS_SIG_BLS12381G2_XMD:SHA-256_SSWU_RO_NUL_". Private keys are 32
// little-endian bytes k with k < r (zero included), never reduced.
// Stateless; safe on any thread. Key bytes are never logged.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_BLS_BLS_SIGNATURE_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_BLS_BLS_SIGNATURE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace talvex_wallet {

inline constexpr size_t kBlsPrivateKeySize = 32;
inline constexpr size_t kBlsPublicKeySize = 48;
inline constexpr size_t kBlsSignatureSize = 96;
inline constexpr char kBlsSignatureDst[] =
    "BLS_SIG_BLS12381G2_XMD:SHA-256_SSWU_RO_NUL_";

// The compressed public key k·G1; 48 zero bytes (never a valid encoding:
// the compression flag is always set) when the span is not 32 bytes or
// k ≥ r. The zero key gives the point at infinity, 0xc0 then 47 zeros.
std::array<uint8_t, kBlsPublicKeySize> BlsPrivateKeyToPublicKey(
    std::span<const uint8_t> private_key);

// The compressed signature k·H(message); none for a key that
// BlsPrivateKeyToPublicKey refuses.
[[nodiscard]] std::optional<std::array<uint8_t, kBlsSignatureSize>> BlsSign(
    std::span<const uint8_t> private_key, std::span<const uint8_t> message);

// The same with another scheme's tag (the proof-of-possession scheme signs
// with "..._POP_"); Filecoin messages always use kBlsSignatureDst.
[[nodiscard]] std::optional<std::array<uint8_t, kBlsSignatureSize>> BlsSignWithTag(
    std::span<const uint8_t> private_key, std::span<const uint8_t> message,
    std::string_view domain_separation_tag);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_BLS_BLS_SIGNATURE_H_
