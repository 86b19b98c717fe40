/*
 * Turns a Filecoin message given as JSON into its CBOR bytes, hashes those into a content
 * identifier and signs that identifier. EncodeMessage does the reading and checking: it resolves
 * the nine fields, converts addresses and amounts to bytes and writes them in the fixed order.
 * FilecoinMessageCid and then SignFilecoinMessage build on its output, and the sender's protocol
 * byte, handed back beside the encoding, selects the signature scheme. Refusals travel up as an
 * empty optional and leave SignFilecoinMessage as an empty string. No state is kept between calls.
 */
#include "components/talvex_wallet/browser/filecoin_message_signer.h"

#include <array>
#include <map>

#include "base/base64.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/common/blake2b.h"
#include "components/talvex_wallet/engine/bls/bls_signature.h"
#include "components/talvex_wallet/engine/json_document.h"

namespace talvex_wallet {

namespace {

// Leaves 127 bytes for the magnitude.
constexpr size_t kMaxAmountBytes = 128;  // Sign byte included.
constexpr size_t kMaxSubAddressBytes = 54;
constexpr uint8_t kSecp256k1Protocol = 1;
constexpr uint8_t kBlsProtocol = 3;

// The order is part of the input format: in the array form, element i is read as kFields[i]. It is
// not the order in which the fields are encoded.
constexpr std::array<const char*, 9> kFields = {
    "From", "To", "Nonce", "Value", "Method",
    "Params", "GasLimit", "GasFeeCap", "GasPremium"};

// Whether one of the nine message fields stands more than once among the
// top-level keys. Other keys are skipped, repeated or not.
bool RepeatsMessageField(const std::vector<std::string>& repeated_keys) {
  for (const std::string& key : repeated_keys) {
    for (const char* field : kFields) {
      if (key == field) return true;
    }
  }
  return false;
}

// Writes a CBOR item head: the major type in the top three bits, and the value in the low five if
// it is below 24. Larger values put 24, 25, 26 or 27 there and follow in 1, 2, 4 or 8 bytes. Major
// 0 with 1000 gives 19 03 e8.
void CborHead(uint8_t major, uint64_t value, std::vector<uint8_t>* out) {
  const uint8_t type = static_cast<uint8_t>(major << 5);
  if (value < 24) {
    out->push_back(type | static_cast<uint8_t>(value));
    return;
  }
  // Takes the shortest size that fits. The identifier is a hash of these bytes, so a longer form
  // of the same number would change it.
  int size = value <= 0xff ? 1 : value <= 0xffff ? 2 : value <= 0xffffffffull ? 4 : 8;
  out->push_back(type | static_cast<uint8_t>(size == 1   ? 24
                                              : size == 2 ? 25
                                              : size == 4 ? 26
                                                          : 27));
  // Most significant byte first, as CBOR requires.
  for (int i = size - 1; i >= 0; --i) {
    out->push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// Major type 2 is a byte string; an empty span gives the single byte 0x40.
void CborBytes(std::span<const uint8_t> bytes, std::vector<uint8_t>* out) {
  CborHead(2, bytes.size(), out);
  out->insert(out->end(), bytes.begin(), bytes.end());
}

void Leb128(uint64_t value, std::vector<uint8_t>* out) {
  // Low seven bits first, with the top bit set while more follow: 300 gives ac 02. The test stands
  // at the end so that zero still writes one byte.
  do {
    uint8_t byte = value & 0x7f;
    value >>= 7;
    if (value) byte |= 0x80;
    out->push_back(byte);
  } while (value);
}

// Accepts lower-case letters and 2 to 7 only; upper case and '=' padding are refused. Empty text
// decodes to no bytes.
std::optional<std::vector<uint8_t>> Base32Decode(std::string_view text) {
  std::vector<uint8_t> out;
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    int value;
    if (c >= 'a' && c <= 'z') {
      value = c - 'a';
    } else if (c >= '2' && c <= '7') {
      value = c - '2' + 26;
    } else {
      return std::nullopt;
    }
    // Old bits leave through the top of the 32-bit buffer, which does no harm: at most 12 low bits
    // are still needed at this point.
    buffer = (buffer << 5) | static_cast<uint32_t>(value);
    bits += 5;
    // 39 characters carry 195 bits, which give 24 bytes and leave 3 spare bits. Five or more left
    // over would mean a final character that added nothing.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(buffer >> bits));
    }
  }
  // Spare bits must be zero, or the text is not the canonical form.
  if (bits >= 5 || (buffer & ((1u << bits) - 1))) return std::nullopt;
  return out;
}

std::optional<uint64_t> Decimal64(std::string_view digits, size_t max_digits) {
  if (digits.empty() || digits.size() > max_digits) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t next = value * 10 + static_cast<uint64_t>(c - '0');
    if ((next - static_cast<uint64_t>(c - '0')) / 10 != value) {
      return std::nullopt;
    }
    value = next;
  }
  return value;
}

// The address bytes of a text of any protocol on the given network.
std::optional<std::vector<uint8_t>> AddressBytes(std::string_view text,
                                                 char network) {
  // The network letter is not part of the encoded address or its checksum, so this comparison is
  // what keeps a testnet address out of a mainnet message.
  if (text.size() < 3 || text.size() > 138 || text[0] != network) {
    return std::nullopt;
  }
  const char protocol = text[1];
  std::string_view rest = text.substr(2);
  // Computed before the protocol is known to be valid; the default case below drops any character
  // other than '0' to '4'.
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(protocol - '0')};
  std::vector<uint8_t> checked;
  std::string_view encoded;
  switch (protocol) {
    // An ID address is just its number and has no checksum, so it returns early: "f01000" gives 00
    // e8 07.
    case '0': {
      auto id = Decimal64(rest, 20);
      if (!id) return std::nullopt;
      Leb128(*id, &bytes);
      return bytes;
    }
    case '1':
    case '2':
    case '3':
      encoded = rest;
      break;
    case '4': {
      // The namespace is decimal, so the first 'f' must be the separator; later ones belong to the
      // base32 text. With no digits before it, Decimal64 refuses the address.
      const size_t f = rest.find('f');
      if (f == std::string_view::npos) return std::nullopt;
      auto name_space = Decimal64(rest.substr(0, f), 20);
      if (!name_space) return std::nullopt;
      Leb128(*name_space, &bytes);
      encoded = rest.substr(f + 1);
      break;
    }
    default:
      return std::nullopt;
  }
  auto decoded = Base32Decode(encoded);
  // The last four bytes are the checksum, and this test keeps the subtraction below from wrapping.
  if (!decoded || decoded->size() < 4) return std::nullopt;
  const size_t payload_size = decoded->size() - 4;
  if ((protocol == '1' || protocol == '2') && payload_size != 20) {
    return std::nullopt;
  }
  if (protocol == '3' && payload_size != 48) return std::nullopt;
  if (protocol == '4' && payload_size > kMaxSubAddressBytes) {
    return std::nullopt;
  }
  // The checksum covers the protocol byte, the namespace if there is one, and the payload, so all
  // must be in `bytes` before it is hashed.
  bytes.insert(bytes.end(), decoded->begin(), decoded->end() - 4);
  const std::vector<uint8_t> checksum = Blake2bHash(bytes, 4);
  if (!std::equal(checksum.begin(), checksum.end(), decoded->end() - 4)) {
    return std::nullopt;
  }
  return bytes;
}

// Sign byte and big-endian magnitude of a decimal text; none for zero.
std::optional<std::vector<uint8_t>> AmountBytes(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Each digit multiplies the number by ten and adds itself. "256" goes from 02 to 19 (25), then
  // 25 * 10 + 6 = 256 leaves 00 and carries 01, so the result is 00 01 00 with the sign byte in
  // front.
  std::vector<uint8_t> magnitude;  // Little-endian while building.
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    uint32_t carry = static_cast<uint32_t>(c - '0');
    for (uint8_t& byte : magnitude) {
      const uint32_t v = byte * 10u + carry;
      byte = static_cast<uint8_t>(v);
      carry = v >> 8;
    }
    // Leading zeros add no byte, so "007" and "7" encode alike.
    if (carry) magnitude.push_back(static_cast<uint8_t>(carry));
    if (magnitude.size() + 1 > kMaxAmountBytes) return std::nullopt;
  }
  std::vector<uint8_t> out;
  // Zero is a present but empty vector, not a refusal, and becomes the CBOR byte 0x40. "-0" ends
  // here too.
  if (magnitude.empty()) return out;
  out.push_back(negative ? 1 : 0);
  out.insert(out.end(), magnitude.rbegin(), magnitude.rend());
  return out;
}

// Reads and encodes a message; `from_protocol` receives the sender's
// protocol byte.
std::optional<std::vector<uint8_t>> EncodeMessage(bool is_mainnet,
                                                  std::string_view message_json,
                                                  uint8_t* from_protocol) {
  std::vector<std::string> repeated_keys;
  const std::optional<json::Node> root = json::Parse(message_json, &repeated_keys);
  if (!root) return std::nullopt;
  // The document model keeps the last of repeated keys; a message that
  // names a field twice is ambiguous and refused.
  if (RepeatsMessageField(repeated_keys)) {
    return std::nullopt;
  }
  // The pointers refer into `root`, which has to outlive the map.
  std::map<std::string, const json::Node*> fields;
  if (root->kind == json::Node::Kind::kObject) {
    for (const char* name : kFields) {
      auto it = root->object.find(name);
      // In the object form every field must be present; keys outside the nine are ignored.
      if (it == root->object.end()) return std::nullopt;
      fields[name] = &it->second;
    }
  } else if (root->kind == json::Node::Kind::kArray &&
             root->array.size() == kFields.size()) {
    for (size_t i = 0; i < kFields.size(); ++i) {
      fields[kFields[i]] = &root->array[i];
    }
  } else {
    return std::nullopt;
  }
  auto text = [&](const char* name) -> const std::string* {
    // All nine names were entered above, so operator[] finds an existing entry and does not insert
    // a null pointer.
    const json::Node* node = fields[name];
    return node->kind == json::Node::Kind::kString ? &node->string : nullptr;
  };
  auto number = [&](const char* name) -> std::optional<uint64_t> {
    const json::Node* node = fields[name];
    // A number must be a JSON number: a Nonce written as a quoted string is refused.
    if (node->kind != json::Node::Kind::kUint) return std::nullopt;
    return node->uint_value;
  };
  const char network = is_mainnet ? 'f' : 't';
  const std::string* from = text("From");
  const std::string* to = text("To");
  const std::string* value = text("Value");
  const std::string* params = text("Params");
  const std::string* fee_cap = text("GasFeeCap");
  const std::string* premium = text("GasPremium");
  const auto nonce = number("Nonce");
  const auto method = number("Method");
  const auto gas_limit = number("GasLimit");
  if (!from || !to || !value || !params || !fee_cap || !premium || !nonce ||
      !method || !gas_limit) {
    return std::nullopt;
  }
  auto from_bytes = AddressBytes(*from, network);
  auto to_bytes = AddressBytes(*to, network);
  auto value_bytes = AmountBytes(*value);
  auto fee_cap_bytes = AmountBytes(*fee_cap);
  auto premium_bytes = AmountBytes(*premium);
  std::vector<uint8_t> param_bytes;
  // Empty Params are valid and end up as a zero-length byte string.
  if (!params->empty()) {
    auto decoded = base::Base64Decode(*params);
    if (!decoded) return std::nullopt;
    param_bytes = std::move(*decoded);
  }
  if (!from_bytes || !to_bytes || !value_bytes || !fee_cap_bytes ||
      !premium_bytes) {
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  // Head of a ten-element array, 0x8a: the version and the nine fields. To comes before From, and
  // Method follows the gas fields; any other order would yield a different identifier and so a
  // signature for another message.
  CborHead(4, 10, &out);
  CborHead(0, 0, &out);  // Version.
  CborBytes(*to_bytes, &out);
  CborBytes(*from_bytes, &out);
  CborHead(0, *nonce, &out);
  CborBytes(*value_bytes, &out);
  CborHead(0, *gas_limit, &out);
  CborBytes(*fee_cap_bytes, &out);
  CborBytes(*premium_bytes, &out);
  CborHead(0, *method, &out);
  CborBytes(param_bytes, &out);
  *from_protocol = (*from_bytes)[0];
  return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeFilecoinMessage(
    bool is_mainnet, std::string_view message_json) {
  uint8_t from_protocol = 0;
  return EncodeMessage(is_mainnet, message_json, &from_protocol);
}

std::vector<uint8_t> FilecoinMessageCid(std::span<const uint8_t> encoded) {
  // Identifier version 1, CBOR content (0x71), then the BLAKE2b-256 hash code as a varint (a0 e4
  // 02) and the digest length 0x20, which must match the 32 bytes requested below. The result has
  // 38 bytes.
  std::vector<uint8_t> cid = {0x01, 0x71, 0xa0, 0xe4, 0x02, 0x20};
  const std::vector<uint8_t> digest = Blake2bHash(encoded, 32);
  cid.insert(cid.end(), digest.begin(), digest.end());
  return cid;
}

std::string SignFilecoinMessage(bool is_mainnet, std::string_view message_json,
                                std::span<const uint8_t> private_key) {
  // first() requires at least that many elements, so the length is tested before it. A longer
  // buffer is accepted and the bytes beyond kPrivateKeySize are ignored.
  if (private_key.size() < HDKey::kPrivateKeySize) return std::string();
  const std::span<const uint8_t> key = private_key.first(HDKey::kPrivateKeySize);
  uint8_t from_protocol = 0;
  const auto encoded =
      EncodeMessage(is_mainnet, message_json, &from_protocol);
  if (!encoded) return std::string();
  const std::vector<uint8_t> cid = FilecoinMessageCid(*encoded);
  std::vector<uint8_t> bytes;
  if (from_protocol == kSecp256k1Protocol) {
    auto hd_key = HDKey::GenerateFromPrivateKey(key);
    if (!hd_key) return std::string();
    const auto signature =
        hd_key->SignCompactRecoverable(Blake2bHash(cid, 32));
    if (!signature) return std::string();
    bytes.assign(signature->compact.begin(), signature->compact.end());
    bytes.push_back(static_cast<uint8_t>(signature->recovery_id));
  } else if (from_protocol == kBlsProtocol) {
    // The BLS scheme signs the identifier bytes themselves.
    const auto signature = BlsSign(key, cid);
    if (!signature) return std::string();
    bytes.assign(signature->begin(), signature->end());
  } else {
    // Senders of protocol 0, 2 or 4 can be encoded, but their address does not name a signature
    // scheme.
    return std::string();
  }
  return base::Base64Encode(bytes);
}

}  // namespace talvex_wallet
