// AES-GCM-SIV (RFC 8452): nonce-misuse-resistant authenticated encryption
// with 128- or 256-bit keys, a 96-bit nonce and a 128-bit tag. Built from
// OpenSSL's AES block function and the POLYVAL hash below; the library has
// no AES-GCM-SIV of its own.
//
// Pure functions over their inputs, safe on any thread. Key bytes and
// derived per-nonce keys are wiped before their buffers are released; an
// opening that fails to authenticate hands back no plaintext at all.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_AES_GCM_SIV_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_AES_GCM_SIV_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "components/talvex_wallet/common/secure_byte_vector.h"

namespace talvex_wallet {

inline constexpr size_t kAesGcmSivNonceSize = 12;
inline constexpr size_t kAesGcmSivTagSize = 16;
// Plaintext and additional data are each limited to 2^36 bytes.
inline constexpr uint64_t kAesGcmSivMaxInputSize = uint64_t{1} << 36;

// POLYVAL of RFC 8452 section 3: the hash of whole 16-byte blocks under the
// 16-byte key `h`. None when `blocks` is not a multiple of 16 bytes.
[[nodiscard]] std::optional<std::array<uint8_t, 16>> Polyval(
    std::span<const uint8_t, 16> h,
    std::span<const uint8_t> blocks);

// Seals `plaintext` and authenticates `aad` with `key` (16 or 32 bytes)
// under `nonce` (12 bytes). Returns the ciphertext followed by the 16-byte
// tag. None for another key or nonce size, or an input above the limit.
[[nodiscard]] std::optional<std::vector<uint8_t>> AesGcmSivSeal(
    std::span<const uint8_t> key,
    std::span<const uint8_t> nonce,
    std::span<const uint8_t> plaintext,
    std::span<const uint8_t> aad = {});

// Opens what AesGcmSivSeal produced. None for another key or nonce size,
// a sealed text shorter than the tag, or a tag that does not verify (wrong
// key, nonce, additional data or damaged bytes). Empty plaintext is a value.
[[nodiscard]] std::optional<SecureByteVector> AesGcmSivOpen(
    std::span<const uint8_t> key,
    std::span<const uint8_t> nonce,
    std::span<const uint8_t> sealed,
    std::span<const uint8_t> aad = {});

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_AES_GCM_SIV_H_
