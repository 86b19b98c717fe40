// Standard base64 (RFC 4648 alphabet, "=" fill) of the wallet's stored byte
// strings. Pure; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_BASE64_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_BASE64_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet {

std::string Base64Encode(std::span<const uint8_t> bytes);
// Refuses whitespace, other alphabets, missing fill and trailing bytes.
std::optional<std::vector<uint8_t>> Base64DecodeStrict(std::string_view text);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_BASE64_H_
