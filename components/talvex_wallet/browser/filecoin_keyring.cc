/*
 * Keeps BLS accounts in a map beside the secp256k1 accounts of the base class and presents both
 * kinds as one keyring. Signing and export look in the BLS map first and then ask
 * GetHDKeyFromAddress; removal and listing ask the base class first. Key text comes in through
 * DecodeImportPayload, which yields only bytes and a protocol number, and the import methods judge
 * those bytes afterwards. EncodePrivateKeyForExport writes the same text form, so an exported
 * account can be decoded again.
 */
#include "components/talvex_wallet/browser/filecoin_keyring.h"

#include "base/base64.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/values.h"
#include "components/talvex_wallet/browser/fil_transaction.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/common/fil_address.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "components/talvex_wallet/engine/bls/bls_signature.h"

namespace talvex_wallet {

namespace {

constexpr size_t kMaxJsonDepth = 200;

// Stays in SecureString from input to result because the text holds a private key. A '{' (0x7b)
// becomes "7b".
SecureString HexOf(const SecureString& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  SecureString hex;
  hex.Reserve(text.size() * 2);
  for (char c : text.view()) {
    // char may be signed; without the cast a byte above 0x7f would give a negative index into
    // kDigits.
    const auto byte = static_cast<uint8_t>(c);
    const char pair[2] = {kDigits[byte >> 4], kDigits[byte & 15]};
    hex.Append(std::string_view(pair, 2));
  }
  return hex;
}

}  // namespace

// Only the keyring id is reduced to two cases; network_ keeps the text as given, and that text
// goes to the address encoder.
FilecoinKeyring::FilecoinKeyring(std::span<const uint8_t> seed,
                                 std::string_view network)
    : Secp256k1HDKeyring(seed,
                         network == "f"
                             ? zelko_wallet::mojom::KeyringId::kFilecoin
                             : zelko_wallet::mojom::KeyringId::kFilecoinTestnet),
      network_(network) {}

FilecoinKeyring::~FilecoinKeyring() = default;

// static
bool FilecoinKeyring::DecodeImportPayload(std::string_view payload_hex,
                                          SecureByteVector* private_key,
                                          int32_t* protocol) {
  // Two digits make one byte, so an odd length cannot be decoded. The outputs are written only
  // after the last check, so a false return leaves them as they were.
  if (!private_key || !protocol || payload_hex.empty() ||
      payload_hex.size() % 2 != 0) {
    return false;
  }
  SecureString json;
  json.Reserve(payload_hex.size() / 2);
  for (size_t i = 0; i < payload_hex.size(); i += 2) {
    auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const int high = digit(payload_hex[i]);
    const int low = digit(payload_hex[i + 1]);
    if (high < 0 || low < 0) return false;
    // "7b" gives 7 * 16 + 11 = 123, the character '{'.
    const char byte = static_cast<char>(high * 16 + low);
    json.Append(std::string_view(&byte, 1));
  }
  std::optional<base::Value> value =
      base::JSONReader::Read(json.view(), base::JSON_PARSE_RFC, kMaxJsonDepth);
  if (!value || !value->is_dict()) {
    // The message is fixed text on purpose: the payload may contain a private key and must not
    // reach the log.
    VLOG(1) << "Invalid payload, could not parse JSON";
    return false;
  }
  const base::Value::Dict& dict = value->GetDict();
  const std::string* type = dict.FindString("Type");
  // The match is exact and case-sensitive, so "BLS" is refused.
  if (!type || (*type != "secp256k1" && *type != "bls")) return false;
  const std::string* key = dict.FindString("PrivateKey");
  if (!key || key->empty()) return false;
  std::optional<std::vector<uint8_t>> decoded = base::Base64Decode(*key);
  if (!decoded) return false;
  private_key->assign(decoded->begin(), decoded->end());
  // `decoded` is an ordinary vector that does not wipe itself, so the key bytes are cleared once
  // they have been copied out.
  SecureZero(decoded->data(), decoded->size());
  *protocol = *type == "secp256k1" ? 1 : 3;
  return true;
}

ImportAccountResult FilecoinKeyring::ImportFilecoinBLSAccount(
    std::span<const uint8_t> private_key) {
  if (private_key.size() != kBlsPrivateKeySize) {
    return base::unexpected(ImportAccountError::kInvalidKey);
  }
  const std::array<uint8_t, kBlsPublicKeySize> public_key =
      BlsPrivateKeyToPublicKey(private_key);
  // All zero is the refusal: a real encoding always has the top bit set.
  // The zero key is refused too: its public key is the point at infinity,
  // for which every message has the same, publicly known signature.
  std::array<uint8_t, kBlsPublicKeySize> infinity{};
  // The top two bits mark a compressed encoding and the point at infinity; the coordinate bits
  // stay zero.
  infinity[0] = 0xc0;
  if (public_key == std::array<uint8_t, kBlsPublicKeySize>{} ||
      public_key == infinity) {
    return base::unexpected(ImportAccountError::kInvalidKey);
  }
  const std::string address =
      FilAddress(public_key, FilAddressProtocol::kBls, network_)
          .EncodeAsString();
  if (address.empty()) {
    return base::unexpected(ImportAccountError::kInvalidKey);
  }
  // The address is derived from the public key, so the same private key leads to the same map
  // entry on this network.
  if (bls_accounts_.contains(address)) {
    return base::unexpected(ImportAccountError::kDuplicate);
  }
  bls_accounts_.emplace(address, SecureByteVector(private_key.begin(),
                                                  private_key.end()));
  return address;
}

bool FilecoinKeyring::RemoveImportedAccount(std::string_view address) {
  if (Secp256k1HDKeyring::RemoveImportedAccount(address)) return true;
  auto it = bls_accounts_.find(address);
  if (it == bls_accounts_.end()) return false;
  // Erases by iterator because the map's transparent comparator covers find() with a string_view,
  // while erase() by key would need a std::string.
  bls_accounts_.erase(it);
  return true;
}

std::vector<std::string> FilecoinKeyring::GetImportedAccounts() const {
  std::vector<std::string> accounts =
      Secp256k1HDKeyring::GetImportedAccounts();
  for (const auto& [address, key] : bls_accounts_) accounts.push_back(address);
  return accounts;
}

std::optional<std::string> FilecoinKeyring::SignTransaction(
    std::string_view address, const FilTransaction* tx) {
  if (!tx) return std::nullopt;
  const FilAddress from = FilAddress::FromAddress(address);
  if (from.IsEmpty()) return std::nullopt;
  if (auto it = bls_accounts_.find(address); it != bls_accounts_.end()) {
    return tx->GetSignedTransaction(from, it->second);
  }
  // Finds imported secp256k1 accounts as well as HD ones, so this one path serves both.
  HDKey* key = GetHDKeyFromAddress(address);
  if (!key) return std::nullopt;
  return tx->GetSignedTransaction(from, key->GetPrivateKeyBytes());
}

SecureString FilecoinKeyring::EncodePrivateKeyForExport(
    std::string_view address) {
  SecureByteVector private_key;
  if (auto it = bls_accounts_.find(address); it != bls_accounts_.end()) {
    private_key = it->second;
  } else if (HDKey* key = GetHDKeyFromAddress(address)) {
    private_key = key->GetPrivateKeyBytes();
  } else {
    return SecureString();
  }
  // The type follows the address's protocol digit.
  const char* type = nullptr;
  // Character 0 is the network letter and character 1 the protocol digit, as in "t1...". The two
  // names must stay spelled as DecodeImportPayload expects them.
  if (address.size() >= 2 && address[1] == '1') type = "secp256k1";
  if (address.size() >= 2 && address[1] == '3') type = "bls";
  if (!type) return SecureString();
  std::string base64 = base::Base64Encode(private_key);
  // Joined by hand, which fixes the key order and spacing; the base64 alphabet has no character
  // that JSON would need to escape.
  SecureString json("{\"Type\":\"");
  json.Append(type);
  json.Append("\",\"PrivateKey\":\"");
  json.Append(base64);
  json.Append("\"}");
  // Unlike `json`, this is a plain std::string, so it is cleared by hand.
  SecureZero(base64.data(), base64.size());
  return HexOf(json);
}

std::string FilecoinKeyring::GetAddressInternal(const HDKey& key) const {
  const auto public_key = key.GetUncompressedPublicKey();
  if (!public_key) return std::string();
  return FilAddress::FromUncompressedPublicKey(
             *public_key, FilAddressProtocol::kSecp256k1, network_)
      .EncodeAsString();
}

std::unique_ptr<HDKey> FilecoinKeyring::DeriveAccount(uint32_t index) const {
  // Indexes from kHardenedOffset upwards would select hardened children; accounts here are the
  // plain children of the root, such as .../0/0 for index 0.
  if (!root() || index >= HDKey::kHardenedOffset) return nullptr;
  return root()->DeriveChild(index);
}

}  // namespace talvex_wallet
