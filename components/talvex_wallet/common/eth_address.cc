/*
 * Builds Ethereum addresses from public keys, hex text or raw bytes and prints them in plain or
 * checksummed form. The factories report failure by returning the empty address, so callers test
 * IsEmpty() before using a result. GetChecksumAddress chains parsing, the chain id and printing
 * for callers that hold only text.
 */
#include "components/talvex_wallet/common/eth_address.h"

#include "base/logging.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {

EthAddress EthAddress::FromPublicKey(std::span<const uint8_t> public_key) {
  if (public_key.size() != 64) {
    VLOG(1) << "FromPublicKey: public key size should be 64 bytes";
    return EthAddress();
  }
  // The address is the last 20 of the 32 digest bytes, hence the skip of 12.
  const std::vector<uint8_t> digest = KeccakHash(public_key);
  return EthAddress(std::vector<uint8_t>(digest.begin() + 12, digest.end()));
}

bool EthAddress::IsValidAddress(std::string_view text) {
  if (!IsValidHexString(text)) {
    VLOG(1) << "IsValidAddress: input is not a valid hex representation";
    return false;
  }
  // 42 is "0x" plus 40 digits. Letter case is not compared with the checksum, so a wrongly cased
  // address still passes.
  if (text.size() != 42) {
    VLOG(1) << "IsValidAddress: input should be 20 bytes long";
    return false;
  }
  return true;
}

EthAddress EthAddress::FromHex(std::string_view text) {
  if (!IsValidAddress(text)) {
    return EthAddress();
  }
  std::optional<std::vector<uint8_t>> bytes = PrefixedHexStringToBytesOpt(text);
  if (!bytes) {
    VLOG(1) << "FromHex: PrefixedHexStringToBytes failed";
    return EthAddress();
  }
  return EthAddress(std::move(*bytes));
}

EthAddress EthAddress::FromBytes(std::span<const uint8_t> bytes) {
  if (bytes.size() != 20) {
    return EthAddress();
  }
  return EthAddress(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::string EthAddress::ToHex() const {
  // The qualification is needed because the member ToHex hides the free function here.
  return talvex_wallet::ToHex(bytes_);
}

std::string EthAddress::ToChecksumAddress(const Uint256& chain_id) const {
  // 1.
  std::string result = "0x";
  // 2. EIP-1191 puts the chain id in front for the two chains that use it.
  std::string hash_input;
  if (chain_id == Uint256(30) || chain_id == Uint256(31)) {
    hash_input = chain_id.ToDecimalString() + "0x";
  }
  // 3.-4.
  const std::string lower = HexEncodeLower(bytes_);
  hash_input += lower;
  // The hash covers the lower-case digits as text, not the 20 bytes; for chain 30 the input starts
  // with "300x".
  const std::string digest = KeccakHash(hash_input);
  // 5. A letter is upper case where the digest's digit is 8 or more.
  for (size_t i = 0; i < lower.size(); ++i) {
    const char c = lower[i];
    // Skips the "0x" of the digest text. At most 40 of its 64 digits are used.
    const char d = digest[2 + i];
    const int nibble = d <= '9' ? d - '0' : d - 'a' + 10;
    // An 'a' over digest digit 'c' (12) becomes 97 - 32 = 65, 'A'; decimal digits stay as they
    // are.
    result.push_back(c >= 'a' && nibble >= 8 ? static_cast<char>(c - 32) : c);
  }
  return result;
}

std::optional<std::string> GetChecksumAddress(std::string_view address,
                                              std::string_view chain_id) {
  // Decided before the chain id is parsed, so an empty address succeeds even with a malformed
  // chain id.
  if (address.empty()) {
    return std::string();
  }
  const EthAddress parsed = EthAddress::FromHex(address);
  if (parsed.IsEmpty()) {
    return std::nullopt;
  }
  std::optional<Uint256> chain = HexValueToUint256(chain_id);
  if (!chain) {
    return std::nullopt;
  }
  return parsed.ToChecksumAddress(*chain);
}

}  // namespace talvex_wallet
