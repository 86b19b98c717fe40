// Zcash address forms: transparent addresses of public keys, their decoding
// and pay-to-public-key-hash scripts, and the transparent receiver inside a
// unified address (bech32m over an F4Jumble-scrambled receiver list).
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_ZCASH_UTILS_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_ZCASH_UTILS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet {

struct DecodedZCashTransparentAddress {
  std::vector<uint8_t> pubkey_hash;  // 20 bytes.
  bool testnet = false;
};

struct UnifiedAddressReceiver {
  uint32_t typecode = 0;
  std::vector<uint8_t> data;
};

inline constexpr size_t kF4JumbleMinLength = 48;
inline constexpr size_t kF4JumbleMaxLength = 4194368;

std::string PubkeyToTransparentAddress(std::span<const uint8_t> public_key,
                                       bool testnet);
std::optional<DecodedZCashTransparentAddress> DecodeZCashTransparentAddress(
    std::string_view address);
// The 25-byte script; empty when the address does not decode or belongs to
// the other network.
std::vector<uint8_t> ZCashAddressToScriptPubkey(std::string_view address,
                                                bool testnet);

// By prefix only ("u1", "utest1"; case-sensitive), either network.
bool IsUnifiedAddress(std::string_view address);
// The transparent (typecode 0) receiver of a unified address as a t-address.
std::optional<std::string> ExtractTransparentPart(
    std::string_view unified_address, bool testnet);

std::optional<std::vector<UnifiedAddressReceiver>>
ParseUnifiedAddressReceivers(std::span<const uint8_t> data);
std::optional<std::vector<uint8_t>> F4Jumble(std::span<const uint8_t> message);
std::optional<std::vector<uint8_t>> F4JumbleInverse(
    std::span<const uint8_t> message);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_ZCASH_UTILS_H_
