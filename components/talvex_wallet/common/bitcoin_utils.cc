/*
 * Turns address text into a type, network and payload, and a public key into address text.
 * DecodeBitcoinAddress looks at the first two characters and hands the whole text to one decoder,
 * with no second try in the other. The legacy decoder reads type and network from a version byte;
 * the segwit decoder takes the network from the prefix and the type from witness version and
 * program length.
 */
#include "components/talvex_wallet/common/bitcoin_utils.h"

#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/bech32.h"
#include "components/talvex_wallet/common/hash_utils.h"

namespace talvex_wallet {

namespace {

constexpr uint8_t kMainP2PKH = 0x00;
constexpr uint8_t kMainP2SH = 0x05;
constexpr uint8_t kTestP2PKH = 0x6f;
constexpr uint8_t kTestP2SH = 0xc4;

// Setting bit 0x20 lowers ASCII letters, so BC and bc both match. This only picks the decoder;
// DecodeSegwit compares the full prefix.
bool StartsWithSegwitPart(std::string_view text) {
  if (text.size() < 2) return false;
  const char a = static_cast<char>(text[0] | 0x20);
  const char b = static_cast<char>(text[1] | 0x20);
  return (a == 'b' && b == 'c') || (a == 't' && b == 'b');
}

std::optional<DecodedBitcoinAddress> DecodeLegacy(std::string_view text) {
  std::vector<uint8_t> payload;
  // One version byte plus a 20-byte hash makes 21.
  if (!DecodeBase58Check(text, &payload, 21) || payload.size() != 21) {
    return std::nullopt;
  }
  DecodedBitcoinAddress result;
  switch (payload[0]) {
    case kMainP2PKH:
      result.address_type = BitcoinAddressType::kP2PKH;
      break;
    case kMainP2SH:
      result.address_type = BitcoinAddressType::kP2SH;
      break;
    case kTestP2PKH:
      result.address_type = BitcoinAddressType::kP2PKH;
      result.testnet = true;
      break;
    case kTestP2SH:
      result.address_type = BitcoinAddressType::kP2SH;
      result.testnet = true;
      break;
    default:
      return std::nullopt;
  }
  result.payload.assign(payload.begin() + 1, payload.end());
  return result;
}

std::optional<DecodedBitcoinAddress> DecodeSegwit(std::string_view text) {
  Bech32DecodeResult decoded = Bech32Decode(text);
  if (decoded.encoding == Bech32Encoding::kInvalid) return std::nullopt;
  DecodedBitcoinAddress result;
  if (decoded.hrp == "tb") {
    result.testnet = true;
  } else if (decoded.hrp != "bc") {
    return std::nullopt;
  }
  if (decoded.data.empty()) return std::nullopt;
  const uint8_t version = decoded.data[0];
  // The version is a 5-bit value of its own, so only the groups after it are regrouped into bytes:
  // 32 groups give a 20-byte program, 52 give 32 bytes with 4 bits left over.
  auto program = ConvertBits(std::span(decoded.data).subspan(1), 5, 8, false);
  if (!program) return std::nullopt;
  // Version 0 must carry the bech32 checksum and later versions bech32m, so a valid string with
  // the wrong pairing is refused.
  const Bech32Encoding expected =
      version == 0 ? Bech32Encoding::kBech32 : Bech32Encoding::kBech32m;
  if (decoded.encoding != expected) return std::nullopt;
  if (version == 0 && program->size() == 20) {
    result.address_type = BitcoinAddressType::kP2WPKH;
  } else if (version == 0 && program->size() == 32) {
    result.address_type = BitcoinAddressType::kP2WSH;
  } else if (version == 1 && program->size() == 32) {
    result.address_type = BitcoinAddressType::kP2TR;
  } else {
    return std::nullopt;
  }
  result.payload = std::move(*program);
  return result;
}

}  // namespace

std::optional<DecodedBitcoinAddress> DecodeBitcoinAddress(
    std::string_view address) {
  return StartsWithSegwitPart(address) ? DecodeSegwit(address)
                                       : DecodeLegacy(address);
}

std::string PubkeyToSegwitAddress(std::span<const uint8_t> public_key,
                                  bool testnet) {
  const std::vector<uint8_t> hash = Hash160(public_key);
  // The witness version goes in as a ready 5-bit value, ahead of the regrouped hash.
  std::vector<uint8_t> values = {0};
  const auto program = ConvertBits(hash, 8, 5, true);
  values.insert(values.end(), program->begin(), program->end());
  return Bech32Encode(Bech32Encoding::kBech32, testnet ? "tb" : "bc", values);
}

std::string Base58EncodeWithCheck(std::span<const uint8_t> bytes) {
  return EncodeBase58Check(bytes);
}

bool Base58Decode(std::string_view text, std::vector<uint8_t>* out,
                  int32_t length, bool strict) {
  out->clear();
  std::optional<std::vector<uint8_t>> decoded = DecodeBase58(text, length);
  if (!decoded) return false;
  *out = std::move(*decoded);
  // A shorter result fails only under strict, and its bytes then remain in out; text that does not
  // decode leaves out empty.
  return !strict || out->size() == static_cast<size_t>(length);
}

}  // namespace talvex_wallet
