// "0x" hexadecimal text forms of bytes and 256-bit numbers, as JSON-RPC
// nodes, dapps and the wallet's stores exchange them. Pure functions; any
// thread. Failures are a false result or an empty optional, never a log.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_HEX_UTILS_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_HEX_UTILS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_wallet/common/uint256.h"

namespace talvex_wallet {

// "0x" and two lower-case digits per byte; "0x0" for no bytes.
std::string ToHex(std::string_view bytes);
std::string ToHex(std::span<const uint8_t> bytes);

// Two lower-case digits per byte, no prefix; empty for no bytes.
std::string HexEncodeLower(std::span<const uint8_t> bytes);

// True for "0x" followed by zero or more hex digits of either case.
[[nodiscard]] bool IsValidHexString(std::string_view text);

// Left-pads the digits of a valid prefixed hex text with zeros to one
// 64-digit ABI word. Texts of 64 or more digits are copied unchanged.
[[nodiscard]] bool PadHexEncodedParameter(std::string_view text,
                                          std::string* out);

// The first text followed by the digits of the second. Both must be valid;
// `out` is untouched on failure.
[[nodiscard]] bool ConcatHexStrings(std::string_view first,
                                    std::string_view second, std::string* out);
// The first text followed by the digits of every further one. An invalid
// first text leaves `out` untouched; a later invalid one empties it.
[[nodiscard]] bool ConcatHexStrings(const std::vector<std::string>& texts,
                                    std::string* out);

// Parses "0x" hex digits (leading zeros allowed) into a 256-bit number;
// none for an invalid text or a value of 2^256 or more.
[[nodiscard]] std::optional<Uint256> HexValueToUint256(std::string_view text);

// "0x" and lower-case digits without leading zeros; "0x0" for zero.
std::string Uint256ValueToHex(const Uint256& value);

// Decodes a prefixed hex text; an odd digit count reads as if led by a zero
// and "0x" alone gives no bytes. None unless the text is "0x" followed by
// hex digits.
[[nodiscard]] std::optional<std::vector<uint8_t>> PrefixedHexStringToBytesOpt(
    std::string_view text);

// Plain hex (no prefix, even digit count, either case) to bytes.
std::optional<std::vector<uint8_t>> HexStringToBytes(std::string_view text);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_HEX_UTILS_H_
