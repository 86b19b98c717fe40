// A 20-byte Ethereum account address, or the empty address that every
// parser gives on failure. A value type; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_ETH_ADDRESS_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_ETH_ADDRESS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_wallet/common/uint256.h"

namespace talvex_wallet {

class EthAddress {
 public:
  EthAddress() = default;
  EthAddress(const EthAddress&) = default;
  EthAddress& operator=(const EthAddress&) = default;

  // The address of an uncompressed secp256k1 public key given as 64 bytes
  // (X then Y, without the 0x04 prefix); empty for any other length.
  static EthAddress FromPublicKey(std::span<const uint8_t> public_key);
  // "0x" and 40 hex digits of either case; empty otherwise.
  static EthAddress FromHex(std::string_view text);
  // 20 raw bytes; empty otherwise.
  static EthAddress FromBytes(std::span<const uint8_t> bytes);
  static bool IsValidAddress(std::string_view text);

  // "0x" and lower-case digits; "0x0" for the empty address.
  std::string ToHex() const;
  // EIP-55 mixed case; the chain ids 30 and 31 use the EIP-1191 variant.
  std::string ToChecksumAddress(const Uint256& chain_id = Uint256()) const;

  bool IsEmpty() const { return bytes_.empty(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  friend bool operator==(const EthAddress&, const EthAddress&) = default;

 private:
  explicit EthAddress(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::vector<uint8_t> bytes_;
};

// The checksum text of an address text for a chain id text ("0x" hex): an
// empty text for an empty address text; nothing for an invalid address or
// chain id.
std::optional<std::string> GetChecksumAddress(std::string_view address,
                                              std::string_view chain_id);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_ETH_ADDRESS_H_
