// The wallet's stateless hashes: Ethereum's Keccak-256, the ENS namehash and
// Bitcoin's HASH160. None can fail; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_HASH_UTILS_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_HASH_UTILS_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet {

enum class KeccakOutput { kHex, kRawBytes };

// Keccak-256 of the text's bytes (nothing is decoded first). kHex gives "0x"
// and 64 lower-case digits; kRawBytes the 32 digest bytes in a string.
std::string KeccakHash(std::string_view text,
                       KeccakOutput output = KeccakOutput::kHex);
// Keccak-256 of bytes, as 32 bytes.
std::vector<uint8_t> KeccakHash(std::span<const uint8_t> bytes);

// The 32-byte node of a dotted name: labels hashed from last to first; empty
// labels dropped; no normalisation (callers normalise first).
std::array<uint8_t, 32> Namehash(std::string_view name);

// RIPEMD-160 of SHA-256 of the bytes (20 bytes).
std::vector<uint8_t> Hash160(std::span<const uint8_t> bytes);

// One-shot SHA-256.
std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_HASH_UTILS_H_
