/*
 * Derives SLIP-10 ed25519 keys, signs and verifies with libsodium, and turns refused input into
 * error results. Entry points check what they are given and then build results through
 * Ed25519KeyFactory, the class that the key and result types befriend for their private
 * constructors. The master key and the hardened step share one pattern: a 64-byte HMAC-SHA512
 * output whose left half becomes the secret and whose right half becomes the chain code. A path is
 * parsed in full first, then walked step by step, with each step reading the key held by the
 * previous result.
 */
#include "components/talvex_wallet/engine/key_bridge/ed25519_bridge.h"

#include <sodium.h>

#include <charconv>
#include <utility>
#include <vector>

#include "base/logging.h"

namespace talvex_wallet::key_bridge {

namespace {

// The array ends in a NUL that is not part of the HMAC key, so its user passes sizeof minus 1, 12
// bytes.
constexpr char kMasterKeySalt[] = "ed25519 seed";

// libsodium must be set up before its first use; failing that is no input
// error but a broken process.
void EnsureSodium() {
  // A local static is initialised once even when threads race here. sodium_init returns 0 at first
  // and 1 when already set up, so only a negative value is a failure.
  static const bool ready = sodium_init() >= 0;
  CHECK(ready);
}

// HMAC-SHA512 of `data` keyed with `key`; wiped by the caller.
std::array<uint8_t, 64> HmacSha512(std::span<const uint8_t> key,
                                   std::span<const uint8_t> data) {
  EnsureSodium();
  crypto_auth_hmacsha512_state state;
  std::array<uint8_t, 64> out{};
  // The init, update and final calls take a key of any length; libsodium's one-shot call wants
  // exactly 32 bytes, and the master salt has 12.
  crypto_auth_hmacsha512_init(&state, key.data(), key.size());
  crypto_auth_hmacsha512_update(&state, data.data(), data.size());
  crypto_auth_hmacsha512_final(&state, out.data());
  sodium_memzero(&state, sizeof(state));
  return out;
}

// Wipes a buffer holding key material when it goes out of scope.
template <size_t N>
class WipedBytes {
 public:
  explicit WipedBytes(const std::array<uint8_t, N>& bytes) : bytes_(bytes) {}
  // A plain memset on a dying object may be optimised away; sodium_memzero is not.
  ~WipedBytes() { sodium_memzero(bytes_.data(), bytes_.size()); }
  WipedBytes(const WipedBytes&) = delete;
  WipedBytes& operator=(const WipedBytes&) = delete;
  // Both halves are views into bytes_, so they must be copied before this object goes out of
  // scope.
  std::span<const uint8_t, 32> left() const {
    return std::span<const uint8_t, N>(bytes_).template first<32>();
  }
  std::span<const uint8_t, 32> right() const {
    return std::span<const uint8_t, N>(bytes_).template subspan<32, 32>();
  }
  std::array<uint8_t, N>& bytes() { return bytes_; }

 private:
  std::array<uint8_t, N> bytes_;
};

// One parsed component of a derivation path.
struct PathComponent {
  uint32_t number = 0;
  bool hardened = false;
};

// "m" then "/" components, each decimal digits below 2^31 with an optional
// apostrophe. The cause of a failure, or the components.
struct ParsedPath {
  std::vector<PathComponent> components;
  std::string cause;  // Empty on success.
};

// Each pass strips the slash, cuts at the next one, takes off one apostrophe and converts the
// digits. "m/44'/501" gives 44 hardened and 501 not hardened; the missing mark is no error here
// but stops Ed25519KeyDerivePath. "m" alone skips the loop and succeeds with no components.
ParsedPath ParsePath(std::string_view path) {
  if (path.empty() || path[0] != 'm') {
    return {{}, "could not parse derivation path: must begin with \"m\""};
  }
  std::string_view rest = path.substr(1);
  ParsedPath parsed;
  while (!rest.empty()) {
    // Later passes start at a slash by construction, so this can fail only right after the "m", as
    // in "m0'".
    if (rest[0] != '/') {
      return {{}, "could not parse derivation path: expected \"/\""};
    }
    rest.remove_prefix(1);
    const size_t end = rest.find('/');
    std::string_view text = rest.substr(0, end);
    // The slash stays in `rest`, so a trailing one, as in "m/44'/", causes one more pass, which
    // fails on an empty component.
    rest = end == std::string_view::npos ? std::string_view()
                                         : rest.substr(end);
    PathComponent component;
    // One apostrophe is removed at most: "1''" leaves "1'", which the digit test refuses.
    if (!text.empty() && text.back() == '\'') {
      component.hardened = true;
      text.remove_suffix(1);
    }
    const bool digits_only =
        !text.empty() &&
        text.find_first_not_of("0123456789") == std::string_view::npos;
    // 64 bits hold 2147483648 whole, so the range test below can refuse it; a number too long even
    // for that fails in from_chars.
    uint64_t number = 0;
    auto [ptr, error] =
        std::from_chars(text.data(), text.data() + text.size(), number);
    if (!digits_only || error != std::errc() ||
        ptr != text.data() + text.size()) {
      return {{}, "could not parse child index: \"" + std::string(text) +
                      "\" is no decimal number"};
    }
    if (number >= kHardenedOffset) {
      return {{}, "could not parse child index: number too large: " +
                      std::string(text)};
    }
    component.number = static_cast<uint32_t>(number);
    parsed.components.push_back(component);
  }
  return parsed;
}

}  // namespace

// Builds keys and results; the only place that may.
class Ed25519KeyFactory {
 public:
  // The key's constructor copies both spans, so callers may pass views of buffers that are wiped
  // right afterwards.
  static Ed25519KeyResultPtr Key(uint8_t depth, ChildIndex index,
                                 std::span<const uint8_t, 32> secret,
                                 std::span<const uint8_t, 32> chain_code) {
    // std::make_unique could not reach the private constructor or supply the custom releaser.
    return Ed25519KeyResultPtr(new Ed25519KeyResult(
        ExtendedEd25519Key(depth, index, secret, chain_code)));
  }
  static Ed25519KeyResultPtr Copy(const ExtendedEd25519Key& key) {
    return Ed25519KeyResultPtr(new Ed25519KeyResult(key));
  }
  static Ed25519KeyResultPtr KeyError(BridgeErrorKind kind,
                                      std::string cause) {
    return Ed25519KeyResultPtr(
        new Ed25519KeyResult(BridgeError(kind, std::move(cause))));
  }
  static Ed25519SignatureResultPtr Signature(
      const std::array<uint8_t, kEd25519SignatureSize>& signature) {
    return Ed25519SignatureResultPtr(new Ed25519SignatureResult(signature));
  }
  static Ed25519SignatureResultPtr SignatureError(std::string cause) {
    return Ed25519SignatureResultPtr(new Ed25519SignatureResult(
        BridgeError(BridgeErrorKind::kEd25519, std::move(cause))));
  }
  // SLIP-10's hardened step: HMAC-SHA512 keyed with the chain code over
  // 0x00, the secret and the index with the hardened bit, big-endian.
  static Ed25519KeyResultPtr HardenedChild(const ExtendedEd25519Key& key,
                                           uint32_t number) {
    // The depth is a uint8_t: 255 + 1 would wrap to 0 and look like a master key. Single steps and
    // paths both come through here.
    if (key.depth() == 255) {
      return KeyError(BridgeErrorKind::kDerivation,
                      "depth overflow: a key at depth 255 has no children");
    }
    // Callers keep `number` below 2^31, so the sum cannot overflow: 44 becomes 0x8000002c.
    const uint32_t child = number + kHardenedOffset;
    // 37 bytes: the zeroed byte 0 is the prefix, bytes 1 to 32 take the secret and bytes 33 to 36
    // the index.
    std::array<uint8_t, 1 + kEd25519SecretSize + 4> data{};
    std::copy(key.secret_key().begin(), key.secret_key().end(),
              data.begin() + 1);
    // Shifts of 24, 16, 8 and 0 write 0x8000002c as 80 00 00 2c.
    for (int i = 0; i < 4; ++i) {
      data[1 + kEd25519SecretSize + i] =
          static_cast<uint8_t>(child >> (24 - 8 * i));
    }
    WipedBytes<64> i(HmacSha512(key.chain_code(), data));
    sodium_memzero(data.data(), data.size());
    // The left half is the child's secret as it stands; SLIP-10 adds no parent secret for ed25519.
    // The stored number leaves the offset out.
    return Key(static_cast<uint8_t>(key.depth() + 1),
               {ChildKind::kHardened, number}, i.left(), i.right());
  }
};

ExtendedEd25519Key::ExtendedEd25519Key(
    uint8_t depth, ChildIndex child_index,
    std::span<const uint8_t, kEd25519SecretSize> secret,
    std::span<const uint8_t, kEd25519ChainCodeSize> chain)
    : depth_(depth), child_index_(child_index) {
  std::copy(secret.begin(), secret.end(), secret_.begin());
  std::copy(chain.begin(), chain.end(), chain_code_.begin());
}
// Declaring the copy operations suppresses the implicit moves, so std::move on a key still copies,
// and each copy wipes its own bytes.
ExtendedEd25519Key::ExtendedEd25519Key(const ExtendedEd25519Key&) = default;
ExtendedEd25519Key& ExtendedEd25519Key::operator=(
    const ExtendedEd25519Key&) = default;
ExtendedEd25519Key::~ExtendedEd25519Key() {
  sodium_memzero(secret_.data(), secret_.size());
  sodium_memzero(chain_code_.data(), chain_code_.size());
}

std::array<uint8_t, kEd25519PublicKeySize> ExtendedEd25519Key::public_key()
    const {
  EnsureSodium();
  std::array<uint8_t, kEd25519PublicKeySize> public_key{};
  // libsodium's 64-byte secret key starts with the seed itself, hence the wipe below.
  std::array<uint8_t, crypto_sign_SECRETKEYBYTES> expanded{};
  // Deriving the public key of a 32-byte seed cannot fail.
  CHECK_EQ(crypto_sign_seed_keypair(public_key.data(), expanded.data(),
                                    secret_.data()),
           0);
  sodium_memzero(expanded.data(), expanded.size());
  return public_key;
}

Ed25519KeyResult::Ed25519KeyResult(ExtendedEd25519Key key)
    : key_(std::move(key)) {}
Ed25519KeyResult::Ed25519KeyResult(BridgeError error)
    : error_(std::move(error)) {}
Ed25519KeyResult::~Ed25519KeyResult() = default;

std::string Ed25519KeyResult::error_message() const {
  return error_ ? error_->ToString() : std::string();
}

std::optional<BridgeErrorKind> Ed25519KeyResult::error_kind() const {
  if (!error_) return std::nullopt;
  return error_->kind();
}

const ExtendedEd25519Key& Ed25519KeyResult::key() const {
  // Stops the process rather than dereference an empty optional.
  CHECK(ok());
  return *key_;
}

Ed25519SignatureResult::Ed25519SignatureResult(
    const std::array<uint8_t, kEd25519SignatureSize>& signature)
    : signature_(signature) {}
Ed25519SignatureResult::Ed25519SignatureResult(BridgeError error)
    : error_(std::move(error)) {}
Ed25519SignatureResult::~Ed25519SignatureResult() = default;

std::string Ed25519SignatureResult::error_message() const {
  return error_ ? error_->ToString() : std::string();
}

const std::array<uint8_t, kEd25519SignatureSize>&
Ed25519SignatureResult::signature() const {
  // The array exists in a failed result too; without this check, 64 zero bytes would pass for a
  // signature.
  CHECK(ok());
  return signature_;
}

// The result's destructor is private, so a unique_ptr with the default deleter would not compile;
// the releaser calls this friend instead.
void ReleaseEd25519KeyResult(Ed25519KeyResult* result) {
  delete result;
}

void ReleaseEd25519SignatureResult(Ed25519SignatureResult* result) {
  delete result;
}

Ed25519KeyResultPtr Ed25519KeyFromSeed(std::span<const uint8_t> seed) {
  WipedBytes<64> i(HmacSha512(
      std::span(reinterpret_cast<const uint8_t*>(kMasterKeySalt),
                sizeof(kMasterKeySalt) - 1),
      seed));
  // The empty braces give the default child index, normal and 0, as a master key is nobody's
  // child.
  return Ed25519KeyFactory::Key(0, {}, i.left(), i.right());
}

Ed25519KeyResultPtr Ed25519KeyFromPrivateKey(
    std::span<const uint8_t> private_key) {
  // This test must come first: converting to the fixed 32-byte span below is undefined for any
  // other length.
  if (private_key.size() != kEd25519SecretSize) {
    return Ed25519KeyFactory::KeyError(
        BridgeErrorKind::kEd25519,
        "invalid SecretKey length: expected 32 bytes, got " +
            std::to_string(private_key.size()));
  }
  const std::array<uint8_t, kEd25519ChainCodeSize> zero_chain_code{};
  return Ed25519KeyFactory::Key(
      0, {}, std::span<const uint8_t, kEd25519SecretSize>(private_key),
      zero_chain_code);
}

Ed25519KeyResultPtr Ed25519KeyDeriveHardenedChild(
    const ExtendedEd25519Key& key, uint32_t index) {
  // Without this, adding the offset would wrap: 0x80000000 + 0x80000000 is 0 in 32 bits, an index
  // without the hardened bit.
  if (index >= kHardenedOffset) {
    return Ed25519KeyFactory::KeyError(
        BridgeErrorKind::kIndexOutOfRange,
        "number too large: " + std::to_string(index));
  }
  return Ed25519KeyFactory::HardenedChild(key, index);
}

Ed25519KeyResultPtr Ed25519KeyDerivePath(const ExtendedEd25519Key& key,
                                         std::string_view path) {
  // 1. Parse.
  ParsedPath parsed = ParsePath(path);
  // Success is told by the empty cause, not by the components, which are empty for "m" as well.
  if (!parsed.cause.empty()) {
    return Ed25519KeyFactory::KeyError(BridgeErrorKind::kPathText,
                                       std::move(parsed.cause));
  }
  // 2. No components: a copy.
  Ed25519KeyResultPtr current = Ed25519KeyFactory::Copy(key);
  // 3. One hardened step per component.
  for (const PathComponent& component : parsed.components) {
    // The whole text has parsed by now, so a malformed later component is reported before a
    // missing mark. For "m/44'/501" the step for 44 is taken and its result dropped.
    if (!component.hardened) {
      return Ed25519KeyFactory::KeyError(
          BridgeErrorKind::kDerivation,
          "expected hardened child index: " +
              std::to_string(component.number));
    }
    // The new result is complete before the assignment releases the old one, so the key reference
    // stays valid during the call.
    current = Ed25519KeyFactory::HardenedChild(current->key(),
                                               component.number);
    // Going on would call key() on a failed result, which ends the process.
    if (!current->ok()) return current;
  }
  return current;
}

Ed25519SignatureResultPtr Ed25519KeySign(const ExtendedEd25519Key& key,
                                         std::span<const uint8_t> message) {
  EnsureSodium();
  std::array<uint8_t, crypto_sign_SECRETKEYBYTES> expanded{};
  std::array<uint8_t, kEd25519PublicKeySize> public_key{};
  std::array<uint8_t, kEd25519SignatureSize> signature{};
  // Signing needs the 64-byte form, rebuilt from the secret on each call; if that fails, signing
  // is skipped.
  const bool signed_ok =
      crypto_sign_seed_keypair(public_key.data(), expanded.data(),
                               key.secret_key().data()) == 0 &&
      crypto_sign_detached(signature.data(), nullptr, message.data(),
                           message.size(), expanded.data()) == 0;
  // Wiped ahead of the branch, so success and failure both pass through it.
  sodium_memzero(expanded.data(), expanded.size());
  if (!signed_ok) {
    return Ed25519KeyFactory::SignatureError("signature error");
  }
  return Ed25519KeyFactory::Signature(signature);
}

bool Ed25519SignatureIsValid(std::span<const uint8_t> public_key,
                             std::span<const uint8_t> message,
                             std::span<const uint8_t> signature) {
  // libsodium gets bare pointers here and reads 32 and 64 bytes through them, so shorter input
  // must be turned away first.
  if (public_key.size() != kEd25519PublicKeySize ||
      signature.size() != kEd25519SignatureSize) {
    return false;
  }
  EnsureSodium();
  return crypto_sign_verify_detached(signature.data(), message.data(),
                                     message.size(), public_key.data()) == 0;
}

}  // namespace talvex_wallet::key_bridge
