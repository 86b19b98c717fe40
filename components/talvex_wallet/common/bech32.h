// Bech32 (BIP-173) and bech32m (BIP-350) texts over 5-bit values. The
// regrouping of bytes into 5-bit values and the witness rules belong to the
// address code. Pure functions; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_BECH32_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_BECH32_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet {

enum class Bech32Encoding {
  kInvalid = 0,
  kBech32 = 1,
  kBech32m = 2,
};

struct Bech32DecodeResult {
  Bech32Encoding encoding = Bech32Encoding::kInvalid;
  std::string hrp;              // Lower case.
  std::vector<uint8_t> data;    // 5-bit values, without the checksum.
};

// The human-readable part must be lower case and every value below 32;
// `encoding` is kBech32 or kBech32m.
std::string Bech32Encode(Bech32Encoding encoding, std::string_view hrp,
                         std::span<const uint8_t> values);

// Checks a text of at most 90 characters; kInvalid with an empty part and
// data on any failure.
Bech32DecodeResult Bech32Decode(std::string_view text);
// The same for texts up to `max_length` characters (unified addresses are
// longer than 90).
Bech32DecodeResult Bech32Decode(std::string_view text, size_t max_length);

// Regroups bits between widths (8 to 5 with padding for encoding; 5 to 8
// without, refusing leftover bits, for decoding).
std::optional<std::vector<uint8_t>> ConvertBits(std::span<const uint8_t> in,
                                                int from_bits, int to_bits,
                                                bool pad);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_BECH32_H_
