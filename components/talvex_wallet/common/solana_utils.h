// Small pieces of the wallet's Solana support: the compact-u16 length
// prefix of the wire format, decimal-text numbers in dictionaries, the
// request option texts, key pairs written as byte lists ("[1,2,3]") and the
// signature status record of a submitted transaction. Pure; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_SOLANA_UTILS_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_SOLANA_UTILS_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/values.h"

namespace talvex_wallet {

void EncodeCompactU16(uint16_t value, std::vector<uint8_t>* out);
// The value at `position` and its length in bytes; shortest forms only.
std::optional<std::pair<uint16_t, size_t>> DecodeCompactU16At(
    std::span<const uint8_t> bytes, size_t position);
// The length-prefixed run at `*cursor`, advancing the cursor past it.
std::optional<std::vector<uint8_t>> DecodeCompactU16(
    std::span<const uint8_t> bytes, size_t* cursor);

std::optional<uint8_t> ReadStringEncodedUint8(const base::Value::Dict& dict,
                                              std::string_view key);
// The member as a decimal text of an unsigned 64-bit number; none when it
// is missing, not text or not such a number.
std::optional<uint64_t> ReadStringEncodedUint64(const base::Value::Dict& dict,
                                                std::string_view key);

// A base58 text of exactly 32 bytes (a key, program id or blockhash).
std::optional<std::array<uint8_t, 32>> DecodeBase58PublicKey(std::string_view text);

bool IsValidCommitmentString(std::string_view commitment);
bool IsValidEncodingString(std::string_view encoding);

// "[1, 2, 3]" into exactly `expected_length` bytes. Without brackets the
// output is left as it was; any other failure empties it.
[[nodiscard]] bool ParseByteArrayText(std::string_view text,
                                      std::vector<uint8_t>* out,
                                      size_t expected_length);

struct SolanaTxSignatureStatus {
  uint64_t slot = 0;
  uint64_t confirmations = 0;
  std::string err;
  std::string confirmation_status;

  base::Value::Dict ToValue() const;
  static std::optional<SolanaTxSignatureStatus> FromValue(
      const base::Value::Dict& value);

  bool operator==(const SolanaTxSignatureStatus&) const = default;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_SOLANA_UTILS_H_
