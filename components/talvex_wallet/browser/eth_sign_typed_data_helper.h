// EIP-712 typed-data hashing for the page providers' "eth_signTypedData_v3"
// and "eth_signTypedData_v4": encodeType, typeHash, encodeData, hashStruct
// and the final digest, over the page's "types" dictionary. Version 3 leaves
// members the data lacks out of the encoding and refuses arrays; version 4
// writes a zero word for a missing member and hashes one-dimensional arrays.
//
// One helper serves one request and keeps no other state; any thread. Every
// operation fails with an empty optional, never by a crash (an array under
// version 3 is the one failure that is logged). The
// depth of nesting is bounded by the JSON reader that made the data (200).
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_SIGN_TYPED_DATA_HELPER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_SIGN_TYPED_DATA_HELPER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/uint256.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

class EthSignTypedDataHelper {
 public:
  enum class Version { kV3 = 0, kV4 = 1 };

  // The bytes (a 32-byte hash, or the whole encoding) and the members of
  // the data that the type declares, copied unchanged.
  using StructResult = std::pair<std::vector<uint8_t>, base::Value::Dict>;

  static std::unique_ptr<EthSignTypedDataHelper> Create(base::Value::Dict types, Version version);
  EthSignTypedDataHelper(const EthSignTypedDataHelper&) = delete;
  EthSignTypedDataHelper& operator=(const EthSignTypedDataHelper&) = delete;
  ~EthSignTypedDataHelper();

  // Keccak-256 of the encodeType text of `type_name` (the primary struct,
  // then every struct it reaches in ascending name order).
  std::vector<uint8_t> TypeHash(std::string_view type_name) const;
  // One 32-byte word for a member of type `type` holding `value`.
  std::optional<std::vector<uint8_t>> EncodeField(std::string_view type,
                                                  const base::Value& value) const;
  std::optional<StructResult> EncodeData(std::string_view type_name,
                                         const base::Value::Dict& data) const;
  std::optional<StructResult> HashStruct(std::string_view type_name,
                                         const base::Value::Dict& data) const;
  // HashStruct of "EIP712Domain"; fails when the types do not declare it.
  std::optional<StructResult> HashDomain(const base::Value::Dict& domain) const;
  std::optional<StructResult> HashPrimaryType(std::string_view primary_type,
                                              const base::Value::Dict& message) const;

  // Keccak-256 of 0x19 0x01, the domain hash and the primary hash; none
  // when either is empty.
  static std::optional<std::vector<uint8_t>> TypedDataDigest(
      const std::vector<uint8_t>& domain_hash, const std::vector<uint8_t>& primary_hash);

  // The type hash of the CoW Protocol's "Order" struct, as 64 upper-case
  // hex digits: typed data of that type is a swap order.
  static std::string CowSwapOrderTypeHash();
  // The order's view for the approval screen; none unless the message holds
  // all ten order members as texts (partiallyFillable a boolean).
  static zelko_wallet::mojom::EthSignTypedDataMetaPtr MakeCowSwapOrderMeta(
      const base::Value::Dict& message);

 private:
  EthSignTypedDataHelper(base::Value::Dict types, Version version);

  std::string EncodeType(std::string_view type_name) const;

  base::Value::Dict types_;
  Version version_;
};

// Decimal texts of 256-bit numbers. IsDecimalText: digits after at most one
// leading minus sign (no plus, no spaces, not empty).
bool IsDecimalText(std::string_view text);
// One or more digits; none when the value passes 2^256-1.
std::optional<Uint256> DecimalTextToUint256(std::string_view text);
// The two's-complement pattern of a signed decimal text within
// [-2^255, 2^255-1]; a minus sign alone reads as 0.
std::optional<Uint256> DecimalTextToInt256(std::string_view text);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_SIGN_TYPED_DATA_HELPER_H_
