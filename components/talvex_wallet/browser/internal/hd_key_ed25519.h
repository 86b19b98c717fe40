// One ed25519 key of a SLIP-10 key tree, the key behind a Solana account.
// Makes the master key of a seed, derives hardened children (the only kind
// ed25519 trees have) by number or along a path text, builds a key from a
// 32-byte secret, signs messages (pure, deterministic Ed25519) and gives the
// public key and the key pair in raw and base58 form.
//
// The arithmetic is the key bridge's (engine/key_bridge): this class holds
// the bridge's key result, which wipes the secret and chain code, and keeps
// the path text. Failures are logged at verbose level 0 with the bridge's
// error text, never with key material, and returned as an empty result. Not
// copyable, for the same reason as HDKey.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_INTERNAL_HD_KEY_ED25519_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_INTERNAL_HD_KEY_ED25519_H_

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_wallet/common/secure_byte_vector.h"
#include "components/talvex_wallet/engine/key_bridge/ed25519_bridge.h"

namespace talvex_wallet {

class HDKeyEd25519 {
 public:
  static constexpr size_t kSecretSize = 32;
  static constexpr size_t kPublicKeySize = 32;
  static constexpr size_t kSignatureSize = 64;
  static constexpr uint32_t kHardenedOffset = 0x80000000u;

  HDKeyEd25519(const HDKeyEd25519&) = delete;
  HDKeyEd25519& operator=(const HDKeyEd25519&) = delete;
  ~HDKeyEd25519();

  // The master key of a seed of any length; path "m".
  static std::unique_ptr<HDKeyEd25519> GenerateFromSeed(
      std::span<const uint8_t> seed);
  // A key of exactly 32 secret bytes, zero chain code, empty path.
  static std::unique_ptr<HDKeyEd25519> GenerateFromPrivateKey(
      std::span<const uint8_t> private_key);

  // The hardened child `index` + 2^31; none for an index of 2^31 or more.
  std::unique_ptr<HDKeyEd25519> DeriveHardenedChild(uint32_t index) const;
  // The key along "m/44'/501'/0'" and the like, from a master key only;
  // every step must be hardened ("'"). The new key keeps `path` verbatim.
  std::unique_ptr<HDKeyEd25519> DeriveChildFromPath(
      std::string_view path) const;

  // The 64-byte signature (R then S) of `message`; empty on failure.
  std::vector<uint8_t> Sign(std::span<const uint8_t> message) const;
  // True when `signature` is a valid signature of `message` by `public_key`.
  static bool Verify(std::span<const uint8_t> public_key,
                     std::span<const uint8_t> message,
                     std::span<const uint8_t> signature);

  SecureByteVector GetPrivateKeyBytes() const;
  // For key-tree checks in tests only.
  SecureByteVector GetChainCode() const;
  std::vector<uint8_t> GetPublicKeyBytes() const;
  std::string GetPublicKeyBase58() const;
  // Secret then public key, base58: the export form of a Solana key.
  SecureString GetKeypairBase58() const;

  const std::string& path() const { return path_; }
  uint8_t depth() const;

 private:
  // `result` must hold a key.
  HDKeyEd25519(key_bridge::Ed25519KeyResultPtr result, std::string path);
  // The key of a successful result; none, logged, for a failed one.
  static std::unique_ptr<HDKeyEd25519> FromResult(
      std::string_view operation, key_bridge::Ed25519KeyResultPtr result,
      std::string path);
  const key_bridge::ExtendedEd25519Key& key() const { return result_->key(); }

  std::string path_;
  key_bridge::Ed25519KeyResultPtr result_;
};

// True when 32 bytes decompress to a point of the ed25519 curve; see
// key_bridge::BytesAreOnEd25519Curve for which encodings count.
[[nodiscard]] bool IsEd25519CurvePoint(std::span<const uint8_t, 32> bytes);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_INTERNAL_HD_KEY_ED25519_H_
