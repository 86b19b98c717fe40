// A Filecoin account address: secp256k1 (protocol 1), BLS (3) or delegated
// (4, the Filecoin form of an Ethereum address), on the main ("f") or test
// ("t") network. Parses, validates and prints address texts and builds
// addresses from keys, bytes and Ethereum addresses. An address without
// payload is the empty address every factory returns on failure.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_FIL_ADDRESS_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_FIL_ADDRESS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet {

enum class FilAddressProtocol : int32_t {
  kSecp256k1 = 1,
  kBls = 3,
  kDelegated = 4,
};

class FilAddress {
 public:
  FilAddress();
  // The empty address unless the network is "f" or "t" and the payload has
  // the protocol's length (20 bytes; 48 for BLS).
  FilAddress(std::span<const uint8_t> payload, FilAddressProtocol protocol,
             std::string_view network);
  FilAddress(const FilAddress&);
  FilAddress& operator=(const FilAddress&);
  ~FilAddress();

  // Parses a text without checking its checksum.
  static FilAddress FromAddress(std::string_view text);
  // True for a text that prints back exactly (checksum, lower case).
  static bool IsValidAddress(std::string_view text);
  // A protocol byte followed by the payload.
  static FilAddress FromBytes(std::string_view network,
                              std::span<const uint8_t> bytes);
  // Protocol 1 only: BLAKE2b-160 of the (uncompressed) key.
  static FilAddress FromUncompressedPublicKey(
      std::span<const uint8_t> public_key, FilAddressProtocol protocol,
      std::string_view network);
  static FilAddress FromFEVMAddress(bool is_mainnet,
                                    std::string_view eth_address);

  std::string EncodeAsString() const;

  FilAddressProtocol protocol() const { return protocol_; }
  const std::string& network() const { return network_; }
  const std::vector<uint8_t>& payload() const { return payload_; }
  bool IsEmpty() const { return payload_.empty(); }

  bool operator==(const FilAddress&) const = default;

 private:
  FilAddressProtocol protocol_ = FilAddressProtocol::kSecp256k1;
  std::string network_ = "t";
  std::vector<uint8_t> payload_;
};

// Unkeyed BLAKE2b of `length` (1 to 64) bytes; none for another length.
std::optional<std::vector<uint8_t>> BlakeHash(std::span<const uint8_t> payload,
                                              size_t length);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_FIL_ADDRESS_H_
