// Hybrid public-key encryption, base mode, with the one suite the OHTTP
// gateway speaks: DHKEM(X25519, HKDF-SHA256), HKDF-SHA256 and AES-128-GCM.
// Senders and receivers make a context from the receiver's key and the
// shared info; the context seals or opens messages in order and exports
// secrets for the answer's keys.
//
// Value types; no state is shared.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_HPKE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_HPKE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvex_safe_browsing::hpke {

inline constexpr uint16_t kKemX25519HkdfSha256 = 0x0020;
inline constexpr uint16_t kKdfHkdfSha256 = 0x0001;
inline constexpr uint16_t kAeadAes128Gcm = 0x0001;
inline constexpr size_t kPublicKeyLength = 32;
inline constexpr size_t kAeadKeyLength = 16;
inline constexpr size_t kAeadNonceLength = 12;
inline constexpr size_t kAeadTagLength = 16;

// HKDF-SHA256.
std::string HkdfExtract(std::string_view salt, std::string_view ikm);
std::string HkdfExpand(std::string_view prk, std::string_view info, size_t length);
// AES-128-GCM with the tag after the ciphertext; none on a bad key, nonce
// or tag.
std::optional<std::string> AeadSeal(std::string_view key, std::string_view nonce,
                                    std::string_view aad, std::string_view plaintext);
std::optional<std::string> AeadOpen(std::string_view key, std::string_view nonce,
                                    std::string_view aad, std::string_view ciphertext);

struct KeyPair {
  std::string private_key;
  std::string public_key;
};
// A fresh X25519 key pair; none when the system cannot make one.
std::optional<KeyPair> GenerateKeyPair();
// The public key of a raw private key; none for a malformed key.
std::optional<std::string> PublicKeyOf(std::string_view private_key);

class Context {
 public:
  // The sender's context for `public_key`; `enc` is what the receiver needs.
  // `ephemeral_private_key` is for tests that need a fixed one.
  static std::optional<Context> SetupBaseSender(
      std::string_view public_key, std::string_view info, std::string* enc,
      std::optional<std::string_view> ephemeral_private_key = std::nullopt);
  static std::optional<Context> SetupBaseReceiver(std::string_view enc,
                                                  std::string_view private_key,
                                                  std::string_view info);

  std::optional<std::string> Seal(std::string_view aad, std::string_view plaintext);
  std::optional<std::string> Open(std::string_view aad, std::string_view ciphertext);
  std::string Export(std::string_view exporter_context, size_t length) const;

 private:
  Context() = default;
  std::string NextNonce() const;

  std::string key_;
  std::string base_nonce_;
  std::string exporter_secret_;
  uint64_t sequence_ = 0;
};

}  // namespace talvex_safe_browsing::hpke

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_HPKE_H_
