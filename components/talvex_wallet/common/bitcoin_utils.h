// Bitcoin address forms: decoding of every address a user may send to
// (legacy base58check, segwit version 0, taproot) and the native segwit
// address of a public key; plus two base58 helpers the other chains share.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_BITCOIN_UTILS_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_BITCOIN_UTILS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet {

// The numbers are stable: transaction code keeps them.
enum class BitcoinAddressType : int32_t {
  kP2PKH = 0,
  kP2SH = 1,
  kP2WSH = 2,
  kP2WPKH = 3,
  kP2TR = 4,
};

struct DecodedBitcoinAddress {
  BitcoinAddressType address_type = BitcoinAddressType::kP2PKH;
  std::vector<uint8_t> payload;  // Hash or witness program.
  bool testnet = false;
};

std::optional<DecodedBitcoinAddress> DecodeBitcoinAddress(
    std::string_view address);

// P2WPKH (bech32, witness version 0) of HASH160 of `public_key`.
std::string PubkeyToSegwitAddress(std::span<const uint8_t> public_key,
                                  bool testnet);

std::string Base58EncodeWithCheck(std::span<const uint8_t> bytes);

// Clears `out`, then decodes at most `length` bytes; with `strict` exactly
// `length` bytes must come out.
[[nodiscard]] bool Base58Decode(std::string_view text,
                                std::vector<uint8_t>* out, int32_t length,
                                bool strict);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_BITCOIN_UTILS_H_
