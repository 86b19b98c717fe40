// The key bridge's ed25519 entry points: SLIP-10 key trees for ed25519
// (master key of a seed, hardened children, derivation paths), keys from a
// 32-byte secret, RFC 8032 signing and verification, and the curve-point
// test of program-derived addresses. Keys and signatures come back in owned
// results that the caller releases (the result pointers release
// themselves); a failed result holds a BridgeError instead of a value.
// Reentrant; keeps no state between calls.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_KEY_BRIDGE_ED25519_BRIDGE_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_KEY_BRIDGE_ED25519_BRIDGE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "components/talvex_wallet/engine/key_bridge/bridge_error.h"

namespace talvex_wallet::key_bridge {

inline constexpr size_t kEd25519SecretSize = 32;
inline constexpr size_t kEd25519ChainCodeSize = 32;
inline constexpr size_t kEd25519PublicKeySize = 32;
inline constexpr size_t kEd25519SignatureSize = 64;
inline constexpr uint32_t kHardenedOffset = 0x80000000u;

enum class ChildKind { kNormal, kHardened };

struct ChildIndex {
  ChildKind kind = ChildKind::kNormal;
  uint32_t number = 0;  // Below 2^31; the hardened offset is not included.
};

// One node of an ed25519 key tree as SLIP-10 defines it. The secret and the
// chain code are wiped when the key goes. Copyable: a derivation along the
// empty path hands back a copy.
class ExtendedEd25519Key {
 public:
  ExtendedEd25519Key(const ExtendedEd25519Key&);
  ExtendedEd25519Key& operator=(const ExtendedEd25519Key&);
  ~ExtendedEd25519Key();

  uint8_t depth() const { return depth_; }
  ChildIndex child_index() const { return child_index_; }
  std::span<const uint8_t, kEd25519SecretSize> secret_key() const {
    return secret_;
  }
  std::span<const uint8_t, kEd25519ChainCodeSize> chain_code() const {
    return chain_code_;
  }
  // The RFC 8032 public key of the secret.
  std::array<uint8_t, kEd25519PublicKeySize> public_key() const;

 private:
  friend class Ed25519KeyFactory;

  ExtendedEd25519Key(uint8_t depth, ChildIndex child_index,
                     std::span<const uint8_t, kEd25519SecretSize> secret,
                     std::span<const uint8_t, kEd25519ChainCodeSize> chain);

  uint8_t depth_ = 0;
  ChildIndex child_index_;
  std::array<uint8_t, kEd25519SecretSize> secret_{};
  std::array<uint8_t, kEd25519ChainCodeSize> chain_code_{};
};

class Ed25519KeyResult;
class Ed25519SignatureResult;
void ReleaseEd25519KeyResult(Ed25519KeyResult* result);
void ReleaseEd25519SignatureResult(Ed25519SignatureResult* result);

struct Ed25519KeyResultReleaser {
  void operator()(Ed25519KeyResult* result) const {
    ReleaseEd25519KeyResult(result);
  }
};
struct Ed25519SignatureResultReleaser {
  void operator()(Ed25519SignatureResult* result) const {
    ReleaseEd25519SignatureResult(result);
  }
};
using Ed25519KeyResultPtr =
    std::unique_ptr<Ed25519KeyResult, Ed25519KeyResultReleaser>;
using Ed25519SignatureResultPtr =
    std::unique_ptr<Ed25519SignatureResult, Ed25519SignatureResultReleaser>;

// A key or the error that stopped it. Created only by the entry points.
class Ed25519KeyResult {
 public:
  Ed25519KeyResult(const Ed25519KeyResult&) = delete;
  Ed25519KeyResult& operator=(const Ed25519KeyResult&) = delete;

  bool ok() const { return key_.has_value(); }
  // The bridge error's text; empty for a successful result.
  std::string error_message() const;
  std::optional<BridgeErrorKind> error_kind() const;
  // Only on a successful result.
  const ExtendedEd25519Key& key() const;

 private:
  friend class Ed25519KeyFactory;
  friend void ReleaseEd25519KeyResult(Ed25519KeyResult* result);

  explicit Ed25519KeyResult(ExtendedEd25519Key key);
  explicit Ed25519KeyResult(BridgeError error);
  ~Ed25519KeyResult();

  std::optional<ExtendedEd25519Key> key_;
  std::optional<BridgeError> error_;
};

// A 64-byte signature (R then S) or the error that stopped it.
class Ed25519SignatureResult {
 public:
  Ed25519SignatureResult(const Ed25519SignatureResult&) = delete;
  Ed25519SignatureResult& operator=(const Ed25519SignatureResult&) = delete;

  bool ok() const { return !error_.has_value(); }
  std::string error_message() const;
  // Only on a successful result.
  const std::array<uint8_t, kEd25519SignatureSize>& signature() const;

 private:
  friend class Ed25519KeyFactory;
  friend void ReleaseEd25519SignatureResult(Ed25519SignatureResult* result);

  explicit Ed25519SignatureResult(
      const std::array<uint8_t, kEd25519SignatureSize>& signature);
  explicit Ed25519SignatureResult(BridgeError error);
  ~Ed25519SignatureResult();

  std::array<uint8_t, kEd25519SignatureSize> signature_{};
  std::optional<BridgeError> error_;
};

// Every entry point returns a non-null result.

// The SLIP-10 master key of a seed of any length: HMAC-SHA512 keyed with
// "ed25519 seed", left half the secret, right half the chain code, depth 0.
[[nodiscard]] Ed25519KeyResultPtr Ed25519KeyFromSeed(
    std::span<const uint8_t> seed);
// Exactly 32 secret bytes: zero chain code, depth 0, normal child index 0.
// Any other length is an ed25519 error.
[[nodiscard]] Ed25519KeyResultPtr Ed25519KeyFromPrivateKey(
    std::span<const uint8_t> private_key);
// The hardened child `index` + 2^31 of `key`. An index of 2^31 or more is
// an index-out-of-range error ("number too large: " and the index); a key
// at depth 255 has no children (derivation error).
[[nodiscard]] Ed25519KeyResultPtr Ed25519KeyDeriveHardenedChild(
    const ExtendedEd25519Key& key, uint32_t index);
// The key reached from `key` along `path`: "m" then "/N'" components, each
// a decimal index below 2^31 with the hardened mark. "m" alone is a copy of
// `key`. A text that does not parse is a path text error; a component
// without the mark is a derivation error (ed25519 trees are hardened only).
[[nodiscard]] Ed25519KeyResultPtr Ed25519KeyDerivePath(
    const ExtendedEd25519Key& key, std::string_view path);
// The deterministic RFC 8032 signature of `message` under the key's secret.
[[nodiscard]] Ed25519SignatureResultPtr Ed25519KeySign(
    const ExtendedEd25519Key& key, std::span<const uint8_t> message);
// True when `signature` is a valid RFC 8032 signature of `message` under
// `public_key`; false for wrong lengths.
[[nodiscard]] bool Ed25519SignatureIsValid(
    std::span<const uint8_t> public_key, std::span<const uint8_t> message,
    std::span<const uint8_t> signature);

// True when the 32 bytes decompress to a point of the ed25519 curve: the
// low 255 bits, taken modulo 2^255 - 19, are a y for which
// (y^2 - 1) / (d y^2 + 1) is a square (zero included). Small-order and
// non-canonical encodings count as points; program-derived addresses
// depend on exactly this test.
[[nodiscard]] bool BytesAreOnEd25519Curve(
    std::span<const uint8_t, 32> bytes);

}  // namespace talvex_wallet::key_bridge

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_KEY_BRIDGE_ED25519_BRIDGE_H_
