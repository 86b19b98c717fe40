/*
 * Turns key bridge results into ed25519 key objects. The factories and derivations hand the
 * bridge's result to FromResult, which logs a failure or wraps a success, so the signing, getter
 * and encoding methods can read the key through key() without checking again. The path text is
 * kept beside the result and put together here, not by the bridge. Deriving makes a new object and
 * leaves the parent unchanged.
 */
#include "components/talvex_wallet/browser/internal/hd_key_ed25519.h"

#include <utility>

#include "base/logging.h"
#include "components/talvex_wallet/common/base58.h"

namespace talvex_wallet {

bool IsEd25519CurvePoint(std::span<const uint8_t, 32> bytes) {
  return key_bridge::BytesAreOnEd25519Curve(bytes);
}

HDKeyEd25519::HDKeyEd25519(key_bridge::Ed25519KeyResultPtr result,
                           std::string path)
    : path_(std::move(path)), result_(std::move(result)) {
  // key() reads the result with no check of its own, so a failed result must not get this far;
  // FromResult filters those out before it constructs.
  DCHECK(result_ && result_->ok());
}

HDKeyEd25519::~HDKeyEd25519() = default;

std::unique_ptr<HDKeyEd25519> HDKeyEd25519::FromResult(
    std::string_view operation, key_bridge::Ed25519KeyResultPtr result,
    std::string path) {
  if (!result->ok()) {
    VLOG(0) << operation << ": " << result->error_message();
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<HDKeyEd25519>(
      new HDKeyEd25519(std::move(result), std::move(path)));
}

std::unique_ptr<HDKeyEd25519> HDKeyEd25519::GenerateFromSeed(
    std::span<const uint8_t> seed) {
  return FromResult("GenerateFromSeed", key_bridge::Ed25519KeyFromSeed(seed),
                    "m");
}

std::unique_ptr<HDKeyEd25519> HDKeyEd25519::GenerateFromPrivateKey(
    std::span<const uint8_t> private_key) {
  return FromResult("GenerateFromPrivateKey",
                    key_bridge::Ed25519KeyFromPrivateKey(private_key), "");
}

std::unique_ptr<HDKeyEd25519> HDKeyEd25519::DeriveHardenedChild(
    uint32_t index) const {
  // The number is written without the 2^31 offset: index 44 below "m" gives "m/44'", and index 5
  // below a raw key, whose path is empty, gives "/5'". The text is built before the bridge has
  // judged the index and is dropped if it refuses.
  return FromResult("DeriveHardenedChild",
                    key_bridge::Ed25519KeyDeriveHardenedChild(key(), index),
                    path_ + "/" + std::to_string(index) + "'");
}

std::unique_ptr<HDKeyEd25519> HDKeyEd25519::DeriveChildFromPath(
    std::string_view path) const {
  // Path texts are absolute: they start at the master key.
  if (path_ != "m") {
    // The test is on the stored path text, so a child such as "m/0'" and a raw key with its empty
    // path both end here.
    VLOG(0) << "must derive only from master key";
    return nullptr;
  }
  return FromResult("DeriveChildFromPath",
                    key_bridge::Ed25519KeyDerivePath(key(), path),
                    std::string(path));
}

std::vector<uint8_t> HDKeyEd25519::Sign(
    std::span<const uint8_t> message) const {
  const key_bridge::Ed25519SignatureResultPtr result =
      key_bridge::Ed25519KeySign(key(), message);
  if (!result->ok()) {
    VLOG(0) << "Sign: " << result->error_message();
    return {};
  }
  return std::vector<uint8_t>(result->signature().begin(),
                              result->signature().end());
}

bool HDKeyEd25519::Verify(std::span<const uint8_t> public_key,
                          std::span<const uint8_t> message,
                          std::span<const uint8_t> signature) {
  return key_bridge::Ed25519SignatureIsValid(public_key, message, signature);
}

SecureByteVector HDKeyEd25519::GetPrivateKeyBytes() const {
  return SecureByteVector(key().secret_key().begin(),
                          key().secret_key().end());
}

SecureByteVector HDKeyEd25519::GetChainCode() const {
  return SecureByteVector(key().chain_code().begin(),
                          key().chain_code().end());
}

std::vector<uint8_t> HDKeyEd25519::GetPublicKeyBytes() const {
  const auto public_key = key().public_key();
  return std::vector<uint8_t>(public_key.begin(), public_key.end());
}

uint8_t HDKeyEd25519::depth() const {
  return key().depth();
}

std::string HDKeyEd25519::GetPublicKeyBase58() const {
  return EncodeBase58(GetPublicKeyBytes());
}

SecureString HDKeyEd25519::GetKeypairBase58() const {
  SecureByteVector pair = GetPrivateKeyBytes();
  const std::vector<uint8_t> public_key = GetPublicKeyBytes();
  // Secret and public key make 32 + 32 = 64 bytes, in that order, and are joined inside the wiping
  // vector.
  pair.insert(pair.end(), public_key.begin(), public_key.end());
  std::string text = EncodeBase58(pair);
  SecureString result(text);
  // `text` is an ordinary string that does not wipe itself, so its characters are overwritten by
  // hand. This has to come after `result` is made from it, or the export would hold zeros.
  SecureZero(text.data(), text.size());
  return result;
}

}  // namespace talvex_wallet
