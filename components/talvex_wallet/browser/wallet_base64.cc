/*
 * Wraps libsodium's base64 coder in both directions with the same padded variant, so
 * Base64DecodeStrict reads back whatever Base64Encode writes.
 */
#include "components/talvex_wallet/browser/wallet_base64.h"

#include <sodium.h>

namespace talvex_wallet {

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out(
      sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL),
      '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // Three bytes make 4 characters, but the buffer length counts 5.
  out.resize(out.size() - 1);  // The terminating NUL.
  return out;
}

std::optional<std::vector<uint8_t>> Base64DecodeStrict(std::string_view text) {
  // Standard alphabet with "=" fill, no whitespace, no trailing bytes.
  std::vector<uint8_t> out(text.size() / 4 * 3 + 3);
  size_t length = 0;
  const char* end = nullptr;
  // With `end` given, libsodium may stop at a foreign character and still report success, so
  // comparing `end` with the end of `text` is what rejects leftovers.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(),
                        nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

}  // namespace talvex_wallet
