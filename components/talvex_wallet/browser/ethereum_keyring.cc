/*
 * Resolves account address text to a key and uses that key to sign, decrypt or export, and
 * recovers the signer of a personal message without needing an account. The account operations
 * begin with GetHDKeyFromAddress and return an empty or false result when it finds no key. Signing
 * and recovery share GetMessageHash, so both hash the same bytes. Account addresses and recovered
 * addresses are both formatted by AddressOfUncompressedKey, so a recovered signer can be compared
 * with an account's text directly. The two overrides at the end supply the address format and the
 * child derivation for the inherited account handling.
 */
#include "components/talvex_wallet/browser/ethereum_keyring.h"

#include "base/logging.h"
#include "components/talvex_wallet/browser/eth_transaction.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "base/base64.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/keccak.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {
namespace {

// The key must not be empty, since subspan(1) would then be out of range. RecoverAddress checks
// for 65 bytes before it calls this.
std::string AddressOfUncompressedKey(std::span<const uint8_t> key) {
  // Drop the 0x04 prefix; the address is the tail of Keccak-256(X || Y).
  return EthAddress::FromPublicKey(key.subspan(1)).ToChecksumAddress();
}

}  // namespace

EthereumKeyring::EthereumKeyring(std::span<const uint8_t> seed)
    : Secp256k1HDKeyring(seed, zelko_wallet::mojom::KeyringId::kDefault) {}

EthereumKeyring::~EthereumKeyring() = default;

// static
std::array<uint8_t, 32> EthereumKeyring::GetMessageHash(
    std::span<const uint8_t> message) {
  // The literal is split after \x19 because a hex escape swallows the hex digits that follow it,
  // and the E of "Ethereum" is one. The length is the decimal count of bytes: the 12 bytes of
  // "hello wallet" make the prefix end in "12".
  const std::string prefix =
      "\x19"
      "Ethereum Signed Message:\n" +
      std::to_string(message.size());
  return Keccak256()
      .Update(std::span(reinterpret_cast<const uint8_t*>(prefix.data()),
                        prefix.size()))
      .Update(message)
      .Finalize();
}

// static
std::optional<std::string> EthereumKeyring::RecoverAddress(
    std::span<const uint8_t> message, std::span<const uint8_t> signature) {
  // 1.-2.
  if (signature.size() != 65) {
    return std::nullopt;
  }
  // The recovery byte follows the 64 bytes of r and s. It is tested before 27 is subtracted,
  // because 26 would otherwise become the recovery id -1.
  const uint8_t v = signature[64];
  if (v < 27) {
    VLOG(1) << "v should be >= 27";
    return std::nullopt;
  }
  // 3.-4. Recovery ids are 0 to 3, so v is 27 to 30.
  const auto digest = GetMessageHash(message);
  // A v above 30 gets past the check above and depends on the recovery failing: 37 asks for id 10,
  // which ends in the refusal below.
  const auto key = HDKey::RecoverCompact(
      PublicKeyForm::kUncompressed, digest, signature.first(64), v - 27);
  // 5.-6.
  if (!key || key->size() != 65 || (*key)[0] != 0x04) {
    VLOG(1) << "First byte of public key should be 4";
    return std::nullopt;
  }
  // 7.
  return AddressOfUncompressedKey(*key);
}

std::optional<std::vector<uint8_t>> EthereumKeyring::SignMessage(
    std::string_view address, std::span<const uint8_t> message,
    const Uint256& chain_id, EthMessageKind kind) {
  // 1.
  HDKey* key = GetHDKeyFromAddress(address);
  if (!key) {
    return std::nullopt;
  }
  // 2.-3.
  std::array<uint8_t, 32> digest;
  if (kind == EthMessageKind::kEip712Digest) {
    if (message.size() != digest.size()) {
      return std::nullopt;
    }
    // The size check above is what keeps this copy inside the 32-byte array.
    std::copy(message.begin(), message.end(), digest.begin());
  } else {
    digest = GetMessageHash(message);
  }
  // 4. A failed signature is an error, never zeros with a v byte.
  const auto signature = key->SignCompactRecoverable(digest);
  if (!signature) {
    return std::nullopt;
  }
  // 5. v from the low 64 bits of the chain id, wrapping at eight bits.
  const uint64_t recovery = static_cast<uint64_t>(signature->recovery_id);
  // Chain id 1 with recovery id 0 gives 0 + 2 + 35 = 37, and recovery id 1 gives 38. Chain id 137
  // gives 309, which is stored as 309 - 256 = 53.
  const uint64_t v = chain_id.IsZero()
                         ? recovery + 27
                         : recovery + 2 * chain_id.Low64() + 35;
  // 6.
  std::vector<uint8_t> out(signature->compact.begin(),
                           signature->compact.end());
  out.push_back(static_cast<uint8_t>(v));
  return out;
}

bool EthereumKeyring::SignTransaction(std::string_view address,
                                      EthTransaction* tx,
                                      const Uint256& chain_id) {
  // 1.
  HDKey* key = GetHDKeyFromAddress(address);
  if (!key || !tx) {
    return false;
  }
  // 2.
  const auto digest = tx->GetMessageToSign(chain_id);
  if (!digest) {
    return false;
  }
  // 3.-4.
  const auto signature = key->SignCompactRecoverable(*digest);
  if (!signature) {
    return false;
  }
  // This is the step that hands the signature to the transaction, so the returns above leave it
  // without a new one.
  return tx->ProcessSignature(signature->compact, signature->recovery_id,
                              chain_id);
}

std::optional<std::string> EthereumKeyring::GetEncryptionPublicKey(
    std::string_view address) {
  HDKey* key = GetHDKeyFromAddress(address);
  if (!key) {
    return std::nullopt;
  }
  const auto public_key = key->GetX25519PublicKey();
  if (!public_key) {
    return std::nullopt;
  }
  // The 32 key bytes become 44 characters, the last one a '=' of padding.
  return base::Base64Encode(*public_key);
}

std::optional<std::vector<uint8_t>> EthereumKeyring::DecryptCipher(
    std::string_view version, std::span<const uint8_t> nonce,
    std::span<const uint8_t> ephemeral_public_key,
    std::span<const uint8_t> ciphertext, std::string_view address) {
  HDKey* key = GetHDKeyFromAddress(address);
  if (!key) {
    return std::nullopt;
  }
  // Version and lengths are not checked here; the arguments reach the key as they came.
  return key->DecryptX25519XSalsa20Poly1305(version, nonce,
                                            ephemeral_public_key, ciphertext);
}

SecureString EthereumKeyring::EncodePrivateKeyForExport(
    std::string_view address) {
  HDKey* key = GetHDKeyFromAddress(address);
  if (!key) {
    return SecureString();
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  const SecureByteVector private_key = key->GetPrivateKeyBytes();
  SecureString hex;
  // Two digits per byte are reserved up front, so the appends below fit without the text having to
  // grow.
  hex.Reserve(private_key.size() * 2);
  for (uint8_t byte : private_key) {
    // The high half of the byte comes first: 0x4a gives '4' and then 'a'. The pair has no
    // terminating zero, so its length is passed explicitly.
    const char pair[2] = {kDigits[byte >> 4], kDigits[byte & 0x0f]};
    hex.Append(std::string_view(pair, 2));
  }
  return hex;
}

// An empty string means that the key could not supply an uncompressed public key.
std::string EthereumKeyring::GetAddressInternal(const HDKey& key) const {
  const auto uncompressed = key.GetUncompressedPublicKey();
  if (!uncompressed) {
    return std::string();
  }
  return AddressOfUncompressedKey(*uncompressed);
}

// Indexes from the hardened offset upwards are refused, so an account is a non-hardened child of
// the root. Without a root, as after an empty seed, there is nothing to derive from and the result
// is null.
std::unique_ptr<HDKey> EthereumKeyring::DeriveAccount(uint32_t index) const {
  if (!root() || index >= HDKey::kHardenedOffset) {
    return nullptr;
  }
  return root()->DeriveChild(index);
}

}  // namespace talvex_wallet
