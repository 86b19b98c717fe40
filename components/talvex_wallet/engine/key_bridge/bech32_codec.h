// Bech32 (BIP-173) and bech32m (BIP-350) texts over 5-bit values, and the
// regrouping of bits between widths. The one codec of the wallet: the
// bridge's decoding entry point and the wallet's address code both use it.
// Failures come back with the cause's message. Pure functions; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_KEY_BRIDGE_BECH32_CODEC_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_KEY_BRIDGE_BECH32_CODEC_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet::key_bridge {

// The checksum variant; the numbers are the ones callers are told.
enum class Bech32Variant : uint8_t { kBech32 = 0, kBech32m = 1 };

inline constexpr size_t kNoLengthLimit = std::numeric_limits<size_t>::max();

struct Bech32Values {
  Bech32Variant variant = Bech32Variant::kBech32;
  std::string hrp;              // Lower case.
  std::vector<uint8_t> values;  // 5-bit values, checksum removed.
};

// Either the decoded values or the cause of the failure.
struct Bech32ValuesOrCause {
  std::optional<Bech32Values> values;
  std::string cause;  // Empty on success.
};

// `hrp` must be lower case and every value below 32.
std::string EncodeBech32Values(Bech32Variant variant, std::string_view hrp,
                               std::span<const uint8_t> values);

// Decodes a text of at most `max_length` characters with either checksum.
// Causes: "invalid character (code=N)", "mixed-case strings not allowed",
// "missing human-readable separator, \"1\"", "invalid length",
// "invalid checksum".
[[nodiscard]] Bech32ValuesOrCause DecodeBech32Values(
    std::string_view text, size_t max_length = kNoLengthLimit);

enum class BitPadding { kPad, kNoPad };

// Regroups `in` from `from_bits`-wide values into `to_bits`-wide ones. With
// kNoPad, leftover bits that are `from_bits` or more or not all zero fail;
// so does any input value wider than `from_bits`.
[[nodiscard]] std::optional<std::vector<uint8_t>> RegroupBits(
    std::span<const uint8_t> in, int from_bits, int to_bits,
    BitPadding padding);

}  // namespace talvex_wallet::key_bridge

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_KEY_BRIDGE_BECH32_CODEC_H_
