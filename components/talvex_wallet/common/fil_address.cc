/*
 * Converts Filecoin addresses between text, raw bytes, keys and Ethereum addresses. The factories
 * end in the checking constructor, which leaves the object empty unless network, protocol and
 * payload length agree. Text is network letter, protocol digit, "10f" for delegated addresses,
 * then base32 of payload and checksum. The checksum is not stored: parsing drops it and printing
 * computes it again, which is how IsValidAddress verifies a text.
 */
#include "components/talvex_wallet/common/fil_address.h"

#include "base/logging.h"
#include "components/talvex_wallet/common/blake2b.h"
#include "components/talvex_wallet/common/eth_address.h"

namespace talvex_wallet {

namespace {

// The position is the 5-bit value: letters are 0 to 25 and '2' to '7' are 26 to 31, matching
// Base32Decode.
constexpr char kBase32Alphabet[] = "abcdefghijklmnopqrstuvwxyz234567";
// Enters the checksum as a byte, while address texts spell it as the "10" in "10f".
constexpr uint8_t kEthereumNamespace = 10;
constexpr size_t kChecksumSize = 4;

// Writes no '=' padding. A 20-byte payload and 4 checksum bytes are 192 bits: 38 full digits and 2
// bits left over, so 39 digits.
std::string Base32Lower(std::span<const uint8_t> bytes) {
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  for (uint8_t b : bytes) {
    buffer = (buffer << 8) | b;
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      // Bits already written stay in the buffer above the pending ones; the mask hides them until
      // they shift out.
      out.push_back(kBase32Alphabet[(buffer >> bits) & 31]);
    }
  }
  // Left-aligns the leftover bits and fills with zeros, so 2 remaining bits move up by 3.
  if (bits > 0) out.push_back(kBase32Alphabet[(buffer << (5 - bits)) & 31]);
  return out;
}

// Upper- or lower-case RFC 4648 base32, stopping at "="; none for any other
// character.
std::optional<std::vector<uint8_t>> Base32Decode(std::string_view text) {
  std::vector<uint8_t> out;
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    int value;
    if (c >= 'a' && c <= 'z') {
      value = c - 'a';
    } else if (c >= 'A' && c <= 'Z') {
      value = c - 'A';
    } else if (c >= '2' && c <= '7') {
      value = c - '2' + 26;
    } else {
      return std::nullopt;
    }
    buffer = (buffer << 5) | static_cast<uint32_t>(value);
    bits += 5;
    // One test is enough: at most 7 bits are pending before 5 are added, so no more than one byte
    // is ready.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(buffer >> bits));
    }
  }
  // Leftover bits are dropped without a look: 39 digits hold 195 bits, giving 24 bytes and 3
  // ignored bits.
  return out;
}

size_t PayloadSize(FilAddressProtocol protocol) {
  switch (protocol) {
    case FilAddressProtocol::kSecp256k1:
    case FilAddressProtocol::kDelegated:
      return 20;
    case FilAddressProtocol::kBls:
      return 48;
  }
  // Reached for a value cast from outside the enumerators; the constructor treats 0 as a refusal.
  return 0;
}

// Hashes the protocol byte, the namespace byte for delegated addresses, then the payload. The
// network is not included, so the "f" and "t" forms of an address share a checksum.
std::optional<std::vector<uint8_t>> Checksum(FilAddressProtocol protocol,
                                             std::span<const uint8_t> payload) {
  std::vector<uint8_t> input = {static_cast<uint8_t>(protocol)};
  if (protocol == FilAddressProtocol::kDelegated) {
    input.push_back(kEthereumNamespace);
  }
  input.insert(input.end(), payload.begin(), payload.end());
  return BlakeHash(input, kChecksumSize);
}

}  // namespace

std::optional<std::vector<uint8_t>> BlakeHash(std::span<const uint8_t> payload,
                                              size_t length) {
  // The digest length is itself an input to BLAKE2b, so a 4-byte result is not the start of a
  // 20-byte one.
  if (length < 1 || length > Blake2b::kMaxDigestLength) {
    VLOG(0) << "BlakeHash: blake2b_init failed";
    return std::nullopt;
  }
  return Blake2bHash(payload, length);
}

FilAddress::FilAddress() = default;
FilAddress::FilAddress(const FilAddress&) = default;
FilAddress& FilAddress::operator=(const FilAddress&) = default;
FilAddress::~FilAddress() = default;

FilAddress::FilAddress(std::span<const uint8_t> payload,
                       FilAddressProtocol protocol, std::string_view network) {
  // Returning early keeps the member defaults, so every refused address equals a
  // default-constructed one.
  if (network != "f" && network != "t") return;
  const size_t size = PayloadSize(protocol);
  if (size == 0 || payload.size() != size) return;
  protocol_ = protocol;
  network_ = std::string(network);
  payload_.assign(payload.begin(), payload.end());
}

FilAddress FilAddress::FromAddress(std::string_view text) {
  // 41 is 2 + 39 digits, 44 is 5 + 39 for delegated, and 86 is 2 + 84 for BLS. Checking first also
  // keeps the indexing and substr calls below in range.
  if (text.size() != 41 && text.size() != 44 && text.size() != 86) return {};
  FilAddressProtocol protocol;
  switch (text[1]) {
    case '1':
      protocol = FilAddressProtocol::kSecp256k1;
      break;
    case '3':
      protocol = FilAddressProtocol::kBls;
      break;
    case '4':
      protocol = FilAddressProtocol::kDelegated;
      break;
    default:
      return {};
  }
  if (text[0] != 'f' && text[0] != 't') return {};
  const std::string_view network = text.substr(0, 1);
  std::string_view encoded = text.substr(2);
  if (protocol == FilAddressProtocol::kDelegated) {
    if (text.substr(2, 3) != "10f") return {};
    encoded = text.substr(5);
  }
  const std::optional<std::vector<uint8_t>> decoded = Base32Decode(encoded);
  // An early '=' can leave very few bytes; without this check the subtraction below would wrap.
  if (!decoded || decoded->size() < kChecksumSize) return {};
  // The constructor catches a length that does not suit the protocol: 41 characters with "f3"
  // leave 20 payload bytes, not 48.
  return FilAddress(std::span(*decoded).first(decoded->size() - kChecksumSize),
                    protocol, network);
}

bool FilAddress::IsValidAddress(std::string_view text) {
  // A failed parse prints as empty text, which would otherwise match an empty input.
  if (text.empty()) return false;
  // Printing again exposes a wrong checksum, upper-case digits and nonzero leftover bits, all of
  // which FromAddress accepts.
  return FromAddress(text).EncodeAsString() == text;
}

FilAddress FilAddress::FromBytes(std::string_view network,
                                 std::span<const uint8_t> bytes) {
  if ((network != "f" && network != "t") || bytes.empty()) return {};
  const uint8_t protocol = bytes[0];
  if (protocol != 1 && protocol != 3 && protocol != 4) {
    // Only the known protocols have address texts.
    return {};
  }
  // The remaining bytes must be exactly the payload, so the input is 21 bytes, or 49 for BLS; a
  // delegated input carries no namespace byte.
  return FilAddress(bytes.subspan(1), static_cast<FilAddressProtocol>(protocol),
                    network);
}

FilAddress FilAddress::FromUncompressedPublicKey(
    std::span<const uint8_t> public_key, FilAddressProtocol protocol,
    std::string_view network) {
  if (protocol != FilAddressProtocol::kSecp256k1 || public_key.empty()) {
    return {};
  }
  // The key's length is not checked, so a compressed key also yields an address, but a different
  // one.
  const auto payload = BlakeHash(public_key, 20);
  if (!payload) return {};
  return FilAddress(*payload, protocol, network);
}

FilAddress FilAddress::FromFEVMAddress(bool is_mainnet,
                                       std::string_view eth_address) {
  if (!EthAddress::IsValidAddress(eth_address)) return {};
  const EthAddress address = EthAddress::FromHex(eth_address);
  if (address.bytes().size() != 20) return {};
  const auto checksum =
      Checksum(FilAddressProtocol::kDelegated, address.bytes());
  if (!checksum) return {};
  std::vector<uint8_t> body = address.bytes();
  body.insert(body.end(), checksum->begin(), checksum->end());
  // Goes through the text form: 5 prefix characters and 39 digits make the 44 that FromAddress
  // expects for a delegated address.
  return FromAddress(std::string(is_mainnet ? "f410f" : "t410f") +
                     Base32Lower(body));
}

std::string FilAddress::EncodeAsString() const {
  if (IsEmpty()) return std::string();
  const auto checksum = Checksum(protocol_, payload_);
  if (!checksum) return std::string();
  std::vector<uint8_t> body = payload_;
  body.insert(body.end(), checksum->begin(), checksum->end());
  // The constructor admits protocols 1, 3 and 4, so this adds a single digit.
  std::string text = network_ + std::to_string(static_cast<int>(protocol_));
  if (protocol_ == FilAddressProtocol::kDelegated) text += "10f";
  return text + Base32Lower(body);
}

}  // namespace talvex_wallet
