// One ed25519 key of a SLIP-10 key tree, the key behind a Solana account.
// Makes the master key of a seed, derives hardened children (the only kind
// ed25519 trees have) by number or along a path text, builds a key from a
// 32-byte secret, signs messages (pure, deterministic Ed25519) and gives the
// public key and the key pair in raw and base58 form.
//
// The secret and chain code sit in wiping storage. Failures are logged at
// verbose level 0 as a reason, never with key material, and returned as an
// empty result. Not copyable, for the same reason as HDKey.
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

  SecureByteVector GetPrivateKeyBytes() const { return secret_; }
  // For key-tree checks in tests only.
  SecureByteVector GetChainCode() const { return chain_code_; }
  std::vector<uint8_t> GetPublicKeyBytes() const;
  std::string GetPublicKeyBase58() const;
  // Secret then public key, base58: the export form of a Solana key.
  SecureString GetKeypairBase58() const;

  const std::string& path() const { return path_; }
  uint8_t depth() const { return depth_; }

 private:
  HDKeyEd25519();
  static std::unique_ptr<HDKeyEd25519> FromParts(std::span<const uint8_t> i,
                                                 std::string path,
                                                 uint8_t depth);
  std::unique_ptr<HDKeyEd25519> DeriveStep(uint32_t index,
                                           std::string path) const;

  std::string path_;
  uint8_t depth_ = 0;
  SecureByteVector secret_;
  SecureByteVector chain_code_;
};

// True when 32 bytes decompress to a point of the ed25519 curve: the low 255
// bits, taken modulo 2^255 - 19, are a y for which (y^2 - 1) / (d y^2 + 1)
// is a square (zero included). Small-order and non-canonical encodings count
// as points; program-derived addresses depend on exactly this test.
[[nodiscard]] bool IsEd25519CurvePoint(std::span<const uint8_t, 32> bytes);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_INTERNAL_HD_KEY_ED25519_H_
