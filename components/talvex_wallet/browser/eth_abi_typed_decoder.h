// Decoding of ABI argument blocks against a list of type names known in
// advance, into display texts: addresses, unsigned numbers, booleans,
// `bytes` and `address[]` get a readable form, every other type the raw
// head word. Used for "eth_call" answers and the arguments of known
// transaction calls. Pure functions; any thread; never log.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_ABI_TYPED_DECODER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_ABI_TYPED_DECODER_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvex_wallet {

// The word at `offset` as a size or a byte value; none when the word is
// not wholly inside `data` or too large.
std::optional<uint64_t> GetAbiWordAsSize(std::span<const uint8_t> data, size_t offset);
std::optional<uint8_t> GetAbiWordAsUint8(std::span<const uint8_t> data, size_t offset);

// (the type names, one value text per type); none when any value fails.
std::optional<std::pair<std::vector<std::string>, std::vector<std::string>>> DecodeTypedParams(
    const std::vector<std::string>& types, std::span<const uint8_t> data);

// The value texts of a call's 0x-hex return data.
std::optional<std::vector<std::string>> DecodeEthCallResponse(
    std::string_view hex, const std::vector<std::string>& types);

// The token addresses of a packed swap path (address, 3-byte fee, address,
// ...), lower-case "0x" hex.
std::optional<std::vector<std::string>> DecodeSwapPath(std::string_view hex);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_ABI_TYPED_DECODER_H_
