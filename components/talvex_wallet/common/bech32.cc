/*
 * Adapts the wallet's bech32 calls to the key_bridge codec, which does the checksum and bit work.
 * Encoding translates the wallet enum to the codec's variant; decoding translates it back and
 * turns a missing result into a default Bech32DecodeResult. No state is kept between calls.
 */
#include "components/talvex_wallet/common/bech32.h"

#include "base/logging.h"
#include "components/talvex_wallet/engine/key_bridge/bech32_codec.h"

namespace talvex_wallet {
namespace {

constexpr size_t kMaxLength = 90;

// Maps every value but kBech32m to kBech32, kInvalid included, which is why Bech32Encode asserts
// on its argument first.
key_bridge::Bech32Variant ToVariant(Bech32Encoding encoding) {
  return encoding == Bech32Encoding::kBech32m
             ? key_bridge::Bech32Variant::kBech32m
             : key_bridge::Bech32Variant::kBech32;
}

}  // namespace

std::string Bech32Encode(Bech32Encoding encoding, std::string_view hrp,
                         std::span<const uint8_t> values) {
  DCHECK(encoding != Bech32Encoding::kInvalid);
  return key_bridge::EncodeBech32Values(ToVariant(encoding), hrp, values);
}

Bech32DecodeResult Bech32Decode(std::string_view text) {
  return Bech32Decode(text, kMaxLength);
}

Bech32DecodeResult Bech32Decode(std::string_view text, size_t max_length) {
  key_bridge::Bech32ValuesOrCause decoded =
      key_bridge::DecodeBech32Values(text, max_length);
  // The default result is kInvalid with an empty hrp and data.
  if (!decoded.values) return {};
  return {decoded.values->variant == key_bridge::Bech32Variant::kBech32m
              ? Bech32Encoding::kBech32m
              : Bech32Encoding::kBech32,
          std::move(decoded.values->hrp), std::move(decoded.values->values)};
}

std::optional<std::vector<uint8_t>> ConvertBits(std::span<const uint8_t> in,
                                                int from_bits, int to_bits,
                                                bool pad) {
  return key_bridge::RegroupBits(
      in, from_bits, to_bits,
      pad ? key_bridge::BitPadding::kPad : key_bridge::BitPadding::kNoPad);
}

}  // namespace talvex_wallet
