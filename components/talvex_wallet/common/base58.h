// Base58 (Bitcoin alphabet) and base58check. Pure functions; any thread.
// Both directions are quadratic in the length; inputs are keys, addresses
// and transactions of at most a few kilobytes.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_BASE58_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_BASE58_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet {

// Never fails; each leading zero byte becomes one "1".
std::string EncodeBase58(std::span<const uint8_t> bytes);

// Decodes a base58 text with optional surrounding whitespace into exactly
// its bytes. None for a NUL byte, a character outside the alphabet,
// whitespace inside the text, or more than `max_length` bytes (tested after
// every character).
[[nodiscard]] std::optional<std::vector<uint8_t>> DecodeBase58(std::string_view text,
                                                               int32_t max_length);

// Decodes base58check: on success `out` holds the payload without its four
// checksum bytes (double SHA-256); on failure it is emptied, except for a
// text with a NUL byte, which leaves it as it was.
[[nodiscard]] bool DecodeBase58Check(std::string_view text,
                                     std::vector<uint8_t>* out,
                                     int32_t max_payload_length);

// Base58check text of a payload (payload, then four checksum bytes).
std::string EncodeBase58Check(std::span<const uint8_t> payload);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_BASE58_H_
