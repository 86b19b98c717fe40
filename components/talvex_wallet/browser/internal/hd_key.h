// One secp256k1 key of a BIP-32 tree: its private key (when it has one), its
// compressed public key, chain code and place in the tree. Derives children,
// signs 32-byte digests (compact with recovery id for Ethereum, low-R DER
// for Bitcoin-family chains), recovers signers, and offers the X25519 key and
// NaCl box opening behind "eth_getEncryptionPublicKey" and "eth_decrypt".
//
// Keys live in memory only and are owned by their keyring; one key is used on
// one sequence at a time. The private key and chain code sit in wiping
// storage. Every failure is logged at error level as the operation's name and
// a reason, never with key material, and returned as an empty result: a
// signature is never handed out zeroed.
//
// Not copyable: a copy would be a second, independently wiped secret that
// the owning keyring does not know about.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_INTERNAL_HD_KEY_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_INTERNAL_HD_KEY_H_

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/expected.h"
#include "components/talvex_wallet/common/secure_byte_vector.h"

namespace talvex_wallet {

// A compact (r, s) signature with the id that recovers its public key.
struct RecoverableSignature {
  std::array<uint8_t, 64> compact{};
  int recovery_id = 0;
};

enum class PublicKeyForm { kCompressed, kUncompressed };

class HDKey;

// Why a version-3 key file was refused.
enum class KeyFileError {
  kEmptyPassword,
  kMalformed,          // not a version-3 file, or a field missing or malformed
  kUnsupportedKdf,     // neither pbkdf2 with HMAC-SHA256 nor scrypt
  kCostTooHigh,        // derivation cost beyond the import's bounds
  kUnsupportedCipher,  // not aes-128-ctr
  kWrongPassword,      // the MAC does not match
  kInvalidKey,         // the opened key is no valid 32-byte secp256k1 key
};
using KeyFileResult = base::expected<std::unique_ptr<HDKey>, KeyFileError>;

class HDKey {
 public:
  static constexpr uint32_t kHardenedOffset = 0x80000000u;
  static constexpr size_t kPrivateKeySize = 32;
  static constexpr size_t kCompressedPublicKeySize = 33;
  static constexpr size_t kUncompressedPublicKeySize = 65;
  static constexpr size_t kChainCodeSize = 32;
  static constexpr char kX25519Version[] = "x25519-xsalsa20-poly1305";

  HDKey();
  HDKey(const HDKey&) = delete;
  HDKey& operator=(const HDKey&) = delete;
  ~HDKey();

  // The BIP-32 master key of a 16- to 64-byte seed; none for another size or
  // when the seed yields an invalid scalar.
  static std::unique_ptr<HDKey> GenerateFromSeed(std::span<const uint8_t> seed);
  // A key of 32 raw bytes with an empty path and a zero chain code; none
  // unless the bytes are a valid secp256k1 scalar (non-zero, below the
  // group order).
  static std::unique_ptr<HDKey> GenerateFromPrivateKey(
      std::span<const uint8_t> private_key);

  // The key inside an encrypted version-3 key file (pbkdf2 with
  // HMAC-SHA256 or scrypt, AES-128-CTR, Keccak-256 MAC), with an empty
  // path, or why the file was refused (each refusal also logged at error
  // level, never with the password or key). The key derivation can take
  // seconds: call it off the UI thread (see hd_key_v3_utc.h). Defined in
  // hd_key_v3_utc.cc.
  static KeyFileResult GenerateFromV3UTC(std::string_view password,
                                         std::string_view json);
  // Keccak-256 of the MAC half of `derived_key` and `ciphertext`, compared
  // in constant time with the 64 lower-case hex digits of `mac`.
  [[nodiscard]] static bool UTCPasswordVerification(
      std::span<const uint8_t> derived_key,
      std::span<const uint8_t> ciphertext, std::string_view mac,
      int32_t dklen);
  // AES-CTR with the first dklen / 2 bytes of `derived_key` and the 16-byte
  // `iv` as the first counter block.
  [[nodiscard]] static bool UTCDecryptPrivateKey(
      std::span<const uint8_t> derived_key,
      std::span<const uint8_t> ciphertext, std::span<const uint8_t> iv,
      SecureByteVector* private_key, int32_t dklen);

  // Replaces the private key and recomputes the public key and identifier.
  // Refuses (and changes nothing) unless the bytes are a valid scalar.
  [[nodiscard]] bool SetPrivateKey(std::span<const uint8_t> private_key);
  // Replaces the public key (33 bytes, compressed) and identifier; refuses
  // bytes that do not parse as a curve point.
  [[nodiscard]] bool SetPublicKey(std::span<const uint8_t> public_key);

  bool has_private_key() const { return !private_key_.empty(); }
  // A wiping copy of the 32-byte private key (empty for a public-only key).
  SecureByteVector GetPrivateKeyBytes() const { return private_key_; }
  // A wiping copy of the chain code. With the public key it reveals every
  // non-hardened child, so it is for extended-key checks in tests only.
  SecureByteVector GetChainCode() const { return chain_code_; }
  std::vector<uint8_t> GetPublicKeyBytes() const;
  // 0x04, X, Y; none when no valid public key is set.
  std::optional<std::vector<uint8_t>> GetUncompressedPublicKey() const;

  // The child at `index` (bit 31 set: hardened). A public-only key cannot
  // derive hardened children. None when the step yields an invalid key.
  std::unique_ptr<HDKey> DeriveChild(uint32_t index) const;
  // The key at a path below this master key ("m/44'/60'/0'/0/3"); pieces are
  // trimmed, empty ones dropped, "'" is the only hardened marker.
  std::unique_ptr<HDKey> DeriveChildFromPath(std::string_view path) const;

  // Deterministic (RFC 6979) signatures of a 32-byte digest, low S.
  std::optional<std::array<uint8_t, 64>> SignCompact(
      std::span<const uint8_t> digest) const;
  std::optional<RecoverableSignature> SignCompactRecoverable(
      std::span<const uint8_t> digest) const;
  // DER with r below 2^255 (at most 70 bytes), ground deterministically.
  std::optional<std::vector<uint8_t>> SignDer(
      std::span<const uint8_t> digest) const;
  // The public key that signed `digest`; none for a bad length, a recovery
  // id outside 0 to 3 or a signature that recovers nothing.
  static std::optional<std::vector<uint8_t>> RecoverCompact(
      PublicKeyForm form, std::span<const uint8_t> digest,
      std::span<const uint8_t> signature, int recovery_id);

  // The X25519 public key of the private key taken as an X25519 secret.
  std::optional<std::array<uint8_t, 32>> GetX25519PublicKey() const;
  // Opens a NaCl box (tag then encrypted message) sent to that key.
  std::optional<std::vector<uint8_t>> DecryptX25519XSalsa20Poly1305(
      std::string_view version, std::span<const uint8_t> nonce,
      std::span<const uint8_t> ephemeral_public_key,
      std::span<const uint8_t> ciphertext) const;

  const std::string& path() const { return path_; }
  uint8_t depth() const { return depth_; }
  uint32_t fingerprint() const { return fingerprint_; }
  uint32_t parent_fingerprint() const { return parent_fingerprint_; }
  uint32_t index() const { return index_; }
  const std::array<uint8_t, 20>& identifier() const { return identifier_; }

 private:
  void UpdateIdentifier();

  std::string path_;
  uint8_t depth_ = 0;
  uint32_t fingerprint_ = 0;
  uint32_t parent_fingerprint_ = 0;
  uint32_t index_ = 0;
  std::array<uint8_t, 20> identifier_{};
  SecureByteVector private_key_;
  std::array<uint8_t, kCompressedPublicKeySize> public_key_{};
  SecureByteVector chain_code_ = SecureByteVector(kChainCodeSize, 0);
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_INTERNAL_HD_KEY_H_
