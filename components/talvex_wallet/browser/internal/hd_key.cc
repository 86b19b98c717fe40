/*
 * Builds BIP-32 trees of secp256k1 keys and signs, recovers and decrypts with them. A tree starts
 * from a seed in GenerateFromSeed; DeriveChildFromPath walks a textual path from that master, one
 * DeriveChild call per step. Key bytes enter an object through SetPrivateKey or SetPublicKey,
 * which keep the public key, identifier and fingerprint in step with each other. The curve work
 * shares one process-wide context, whose first use also initialises libsodium. Failures come back
 * as a null pointer, an empty optional or false, not as exceptions.
 */
#include "components/talvex_wallet/browser/internal/hd_key.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <secp256k1.h>
#include <secp256k1_recovery.h>
#include <sodium.h>

#include <charconv>
#include <cstring>

#include "base/logging.h"
#include "components/talvex_wallet/common/hash_utils.h"

namespace talvex_wallet {
namespace {

// BIP-32 fixes this text as the HMAC key for master keys; any other text would give other accounts
// for the same seed. The array holds 13 bytes with its terminator, which GenerateFromSeed leaves
// out, so the HMAC key is 12 bytes.
constexpr char kMasterSecret[] = "Bitcoin seed";
// BIP-32 allows seeds of 128 to 512 bits, both ends included. A BIP-39 seed has 64 bytes and so
// sits at the upper limit.
constexpr size_t kMinSeedSize = 16;
constexpr size_t kMaxSeedSize = 64;

// The process's one libsecp256k1 context: built and blinded once under the
// thread-safe initialisation of a function-local static, only read after.
const secp256k1_context* SharedSecp256k1Context() {
  static const secp256k1_context* context = [] {
    secp256k1_context* ctx = secp256k1_context_create(
        SECP256K1_CONTEXT_SIGN | SECP256K1_CONTEXT_VERIFY);
    CHECK(ctx);
    // Random blinding makes the timing and power use of signing harder to link to the key. The
    // seed is wiped because it would reveal the blinding.
    uint8_t seed[32];
    CHECK_EQ(RAND_bytes(seed, sizeof(seed)), 1);
    CHECK_EQ(secp256k1_context_randomize(ctx, seed), 1);
    SecureZero(seed, sizeof(seed));
    // sodium_init returns 0 the first time, 1 when it was already done and -1 on failure, hence
    // the test for at least 0. It sits here so that one call of this function readies both
    // libraries.
    CHECK_GE(sodium_init(), 0);
    return ctx;
  }();
  return context;
}

// HMAC-SHA512 into wiping storage; none on failure.
std::optional<SecureByteVector> HmacSha512(std::span<const uint8_t> key,
                                           std::span<const uint8_t> data) {
  SecureByteVector out(64);
  unsigned int length = 0;
  if (!HMAC(EVP_sha512(), key.data(), static_cast<int>(key.size()),
            data.data(), data.size(), out.data(), &length) ||
      length != out.size()) {
    return std::nullopt;
  }
  return out;
}

// The size test must come first, because the library reads 32 bytes from the bare pointer. It
// accepts scalars from 1 to n - 1, where n is the group order.
bool IsValidScalar(std::span<const uint8_t> private_key) {
  return private_key.size() == HDKey::kPrivateKeySize &&
         secp256k1_ec_seckey_verify(SharedSecp256k1Context(),
                                    private_key.data()) == 1;
}

// The result is a view into the caller's text, which must outlive it. For " 44' " start is 1 and
// end is 3, so three characters remain; blank text gives an empty view.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const size_t start = text.find_first_not_of(kSpace);
  if (start == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(kSpace);
  return text.substr(start, end - start + 1);
}

// "+"? digits, at most 2^32 - 1.
std::optional<uint32_t> ParseChildNumber(std::string_view text) {
  // std::from_chars accepts no plus sign, so one is removed here. "+44" reads as 44, while "++44"
  // fails the digit check below.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  uint32_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits alone can still overflow: 4294967295 passes, 4294967296 gives an out-of-range error and
  // so no number.
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

HDKey::HDKey() = default;
HDKey::~HDKey() = default;

// static
std::unique_ptr<HDKey> HDKey::GenerateFromSeed(std::span<const uint8_t> seed) {
  // 1.
  if (seed.size() < kMinSeedSize || seed.size() > kMaxSeedSize) {
    LOG(ERROR) << "GenerateFromSeed: Seed size should be 16 to 64 bytes";
    return nullptr;
  }
  // 2.
  const auto hmac = HmacSha512(
      std::span(reinterpret_cast<const uint8_t*>(kMasterSecret),
                sizeof(kMasterSecret) - 1),
      seed);
  if (!hmac) {
    LOG(ERROR) << "GenerateFromSeed: HMAC_SHA512 failed";
    return nullptr;
  }
  // 3. An invalid left half (probability below 2^-127) gives no key rather
  // than a key without a public key.
  auto key = std::make_unique<HDKey>();
  if (!key->SetPrivateKey(std::span(*hmac).first(32))) {
    return nullptr;
  }
  // The 64 HMAC bytes are split in half: bytes 0 to 31 became the private key, bytes 32 to 63 are
  // the chain code that DeriveChild uses as its HMAC key.
  key->chain_code_.assign(hmac->begin() + 32, hmac->end());
  // DeriveChildFromPath accepts a key with exactly this path and no other.
  key->path_ = "m";
  return key;
}

// static
std::unique_ptr<HDKey> HDKey::GenerateFromPrivateKey(
    std::span<const uint8_t> private_key) {
  if (private_key.size() != kPrivateKeySize) {
    return nullptr;
  }
  auto key = std::make_unique<HDKey>();
  if (!key->SetPrivateKey(private_key)) {
    return nullptr;
  }
  // Unlike GenerateFromSeed, this sets neither a chain code nor the path "m": the key is meant to
  // be used by itself, not as the root of a tree.
  return key;
}

// Members are written after the last step that can fail, so a refused key leaves the object as it
// was.
bool HDKey::SetPrivateKey(std::span<const uint8_t> private_key) {
  if (private_key.size() != kPrivateKeySize) {
    LOG(ERROR) << "SetPrivateKey: private key must be 32 bytes";
    return false;
  }
  const secp256k1_context* ctx = SharedSecp256k1Context();
  if (!IsValidScalar(private_key)) {
    LOG(ERROR) << "SetPrivateKey: not a valid secp256k1 private key";
    return false;
  }
  secp256k1_pubkey pubkey;
  if (!secp256k1_ec_pubkey_create(ctx, &pubkey, private_key.data())) {
    LOG(ERROR) << "secp256k1_ec_pubkey_create failed";
    return false;
  }
  std::array<uint8_t, kCompressedPublicKeySize> serialized;
  // Goes in as the buffer's size and comes back as the number of bytes written, 33 for the
  // compressed form.
  size_t length = serialized.size();
  if (!secp256k1_ec_pubkey_serialize(ctx, serialized.data(), &length, &pubkey,
                                     SECP256K1_EC_COMPRESSED)) {
    LOG(ERROR) << "secp256k1_ec_pubkey_serialize failed";
    return false;
  }
  private_key_.assign(private_key.begin(), private_key.end());
  public_key_ = serialized;
  // Must follow the assignment of public_key_, which it hashes.
  UpdateIdentifier();
  return true;
}

// Parsing proves that the 33 bytes name a point on the curve before they are stored. private_key_
// is not touched, so call this on an object without one, as DeriveChild does with a fresh child.
bool HDKey::SetPublicKey(std::span<const uint8_t> public_key) {
  secp256k1_pubkey pubkey;
  if (public_key.size() != kCompressedPublicKeySize ||
      !secp256k1_ec_pubkey_parse(SharedSecp256k1Context(), &pubkey,
                                 public_key.data(), public_key.size())) {
    LOG(ERROR) << "SetPublicKey: not a valid public key";
    return false;
  }
  std::copy(public_key.begin(), public_key.end(), public_key_.begin());
  UpdateIdentifier();
  return true;
}

void HDKey::UpdateIdentifier() {
  const std::vector<uint8_t> id = Hash160(public_key_);
  std::copy(id.begin(), id.end(), identifier_.begin());
  // The first four identifier bytes, big-endian: 34 42 19 3e gives 0x3442193e. Children keep this
  // number as their parent fingerprint.
  fingerprint_ = (uint32_t{identifier_[0]} << 24) |
                 (uint32_t{identifier_[1]} << 16) |
                 (uint32_t{identifier_[2]} << 8) | uint32_t{identifier_[3]};
}

std::vector<uint8_t> HDKey::GetPublicKeyBytes() const {
  return std::vector<uint8_t>(public_key_.begin(), public_key_.end());
}

std::optional<std::vector<uint8_t>> HDKey::GetUncompressedPublicKey() const {
  const secp256k1_context* ctx = SharedSecp256k1Context();
  secp256k1_pubkey pubkey;
  // The stored form holds x and the parity of y. Parsing solves the curve equation for y, so that
  // the 65-byte form (04, x, y) can be written.
  if (!secp256k1_ec_pubkey_parse(ctx, &pubkey, public_key_.data(),
                                 public_key_.size())) {
    LOG(ERROR) << "GetUncompressedPublicKey: secp256k1_ec_pubkey_parse failed";
    return std::nullopt;
  }
  std::vector<uint8_t> out(kUncompressedPublicKeySize);
  size_t length = out.size();
  if (!secp256k1_ec_pubkey_serialize(ctx, out.data(), &length, &pubkey,
                                     SECP256K1_EC_UNCOMPRESSED)) {
    LOG(ERROR)
        << "GetUncompressedPublicKey: secp256k1_ec_pubkey_serialize failed";
    return std::nullopt;
  }
  return out;
}

// With a private key the child gets both halves; with a public key alone it gets just the public
// half, and hardened steps are impossible. For an unhardened index both ways reach the same child
// public key, since adding the tweak to the scalar matches adding tweak * G to the point.
std::unique_ptr<HDKey> HDKey::DeriveChild(uint32_t index) const {
  const bool hardened = index & kHardenedOffset;
  // 1.
  if (hardened && !has_private_key()) {
    LOG(ERROR) << "DeriveChild: hardened child needs a private key";
    return nullptr;
  }
  // 2. 0x00 || private key for hardened steps, the public key otherwise,
  // then the index big-endian.
  SecureByteVector data;
  // Both forms take 33 + 4 = 37 bytes. Reserving them up front means the vector never regrows
  // while it holds the private key.
  data.reserve(37);
  if (hardened) {
    // Pads the private key to the 33 bytes of a public key. Compressed public keys start with 02
    // or 03, so the two kinds of input cannot coincide.
    data.push_back(0x00);
    data.insert(data.end(), private_key_.begin(), private_key_.end());
  } else {
    data.insert(data.end(), public_key_.begin(), public_key_.end());
  }
  // Step 44' has index 0x8000002c and appends 80 00 00 2c. The shift is signed so that the loop
  // can end at -8.
  for (int shift = 24; shift >= 0; shift -= 8) {
    data.push_back(static_cast<uint8_t>(index >> shift));
  }
  // 3.
  const auto hmac = HmacSha512(chain_code_, data);
  if (!hmac) {
    LOG(ERROR) << "DeriveChild: HMAC_SHA512 failed";
    return nullptr;
  }
  // A view into hmac, not a copy, so hmac has to stay alive until the tweak has been added.
  const auto tweak = std::span(*hmac).first(32);
  // 4.
  auto child = std::make_unique<HDKey>();
  child->chain_code_.assign(hmac->begin() + 32, hmac->end());
  const secp256k1_context* ctx = SharedSecp256k1Context();
  if (has_private_key()) {
    // 5. child = parent + IL mod n; fails when IL >= n or the sum is zero.
    SecureByteVector sum = private_key_;
    // The library adds in place, so it works on the copy; the parent's own key must stay
    // unchanged.
    if (!secp256k1_ec_seckey_tweak_add(ctx, sum.data(), tweak.data())) {
      LOG(ERROR) << "DeriveChild: secp256k1_ec_seckey_tweak_add failed";
      return nullptr;
    }
    if (!child->SetPrivateKey(sum)) {
      return nullptr;
    }
  } else {
    // 6. child = parent point + IL * G.
    secp256k1_pubkey pubkey;
    if (!secp256k1_ec_pubkey_parse(ctx, &pubkey, public_key_.data(),
                                   public_key_.size())) {
      LOG(ERROR) << "DeriveChild: secp256k1_ec_pubkey_parse failed";
      return nullptr;
    }
    // Fails when the tweak is n or more, or when the sum is the point at infinity. The caller then
    // gets no child for this index.
    if (!secp256k1_ec_pubkey_tweak_add(ctx, &pubkey, tweak.data())) {
      LOG(ERROR) << "DeriveChild: secp256k1_ec_pubkey_tweak_add failed";
      return nullptr;
    }
    std::array<uint8_t, kCompressedPublicKeySize> serialized;
    size_t length = serialized.size();
    if (!secp256k1_ec_pubkey_serialize(ctx, serialized.data(), &length,
                                       &pubkey, SECP256K1_EC_COMPRESSED)) {
      LOG(ERROR) << "DeriveChild: secp256k1_ec_pubkey_serialize failed";
      return nullptr;
    }
    if (!child->SetPublicKey(serialized)) {
      return nullptr;
    }
  }
  // 7.-8.
  if (!path_.empty()) {
    child->path_ = path_ + "/" + std::to_string(index & ~kHardenedOffset) +
                   (hardened ? "'" : "");
  }
  child->depth_ = static_cast<uint8_t>(depth_ + 1);
  child->parent_fingerprint_ = fingerprint_;
  child->index_ = index;
  return child;
}

// "m/44'/461'/0'/0/0" splits into six pieces and takes five DeriveChild calls. Empty pieces are
// dropped, so "m//0" means "m/0", and "m" alone returns a copy of this key.
std::unique_ptr<HDKey> HDKey::DeriveChildFromPath(std::string_view path) const {
  // 1.-2.
  if (path_ != "m") {
    LOG(ERROR) << "DeriveChildFromPath: must derive only from master key";
    return nullptr;
  }
  if (!has_private_key()) {
    LOG(ERROR) << "DeriveChildFromPath: master key must have private key";
    return nullptr;
  }
  // 3. Trimmed, non-empty pieces.
  std::vector<std::string_view> pieces;
  size_t start = 0;
  // For "m/0" start goes 0, 2, 4 and the loop ends, as 4 is past the size of 3. With a trailing
  // slash start equals the size once, which substr allows and which yields an empty piece.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view piece = Trim(path.substr(start, slash - start));
    if (!piece.empty()) pieces.push_back(piece);
    start = slash + 1;
  }
  if (pieces.empty()) {
    return nullptr;
  }
  // 4.
  if (pieces[0] != "m") {
    LOG(ERROR) << "DeriveChildFromPath: path must start with \"m\"";
    return nullptr;
  }
  // 5. A fresh copy of this master key.
  auto key = std::make_unique<HDKey>();
  if (!key->SetPrivateKey(private_key_)) {
    return nullptr;
  }
  key->chain_code_ = chain_code_;
  // Without it DeriveChild would leave the path of each descendant empty.
  key->path_ = "m";
  // 6.
  for (size_t i = 1; i < pieces.size(); ++i) {
    std::string_view piece = pieces[i];
    bool hardened = false;
    // A lone apostrophe keeps its character and then fails as a number. Just one is removed, so
    // "44''" is refused too.
    if (piece.size() >= 2 && piece.back() == '\'') {
      piece.remove_suffix(1);
      hardened = true;
    }
    const std::optional<uint32_t> number = ParseChildNumber(piece);
    if (!number) {
      LOG(ERROR) << "DeriveChildFromPath: path must contain number or number'";
      return nullptr;
    }
    // Hardened steps can be written with an apostrophe only: 2147483648 is refused. The bound also
    // keeps the addition below within 32 bits, at most 2147483647 + 2147483648 = 4294967295.
    if (*number >= kHardenedOffset) {
      LOG(ERROR) << "DeriveChildFromPath: index must be less than "
                 << kHardenedOffset;
      return nullptr;
    }
    // The new child is complete before the assignment releases the key it came from.
    key = key->DeriveChild(hardened ? *number + kHardenedOffset : *number);
    if (!key) {
      return nullptr;
    }
  }
  return key;
}

// The digest is signed as given, without further hashing. The result is r then s, 32 big-endian
// bytes each. The RFC 6979 nonce comes from key and digest, so the same input gives the same
// signature.
std::optional<std::array<uint8_t, 64>> HDKey::SignCompact(
    std::span<const uint8_t> digest) const {
  if (digest.size() != 32) {
    LOG(ERROR) << "SignCompact: message length should be 32";
    return std::nullopt;
  }
  if (!has_private_key()) {
    LOG(ERROR) << "SignCompact: no private key";
    return std::nullopt;
  }
  const secp256k1_context* ctx = SharedSecp256k1Context();
  secp256k1_ecdsa_signature signature;
  if (!secp256k1_ecdsa_sign(ctx, &signature, digest.data(),
                            private_key_.data(),
                            secp256k1_nonce_function_rfc6979, nullptr)) {
    LOG(ERROR) << "SignCompact: secp256k1_ecdsa_sign failed";
    return std::nullopt;
  }
  std::array<uint8_t, 64> out;
  if (!secp256k1_ecdsa_signature_serialize_compact(ctx, out.data(),
                                                   &signature)) {
    LOG(ERROR) << "SignCompact: secp256k1_ecdsa_signature_serialize_compact "
                  "failed";
    return std::nullopt;
  }
  return out;
}

// Uses the same nonce function as SignCompact, so r and s are the same for the same digest; the
// recovery id, 0 to 3, tells RecoverCompact which of the candidate keys signed.
std::optional<RecoverableSignature> HDKey::SignCompactRecoverable(
    std::span<const uint8_t> digest) const {
  if (digest.size() != 32) {
    LOG(ERROR) << "SignCompact: message length should be 32";
    return std::nullopt;
  }
  if (!has_private_key()) {
    LOG(ERROR) << "SignCompact: no private key";
    return std::nullopt;
  }
  const secp256k1_context* ctx = SharedSecp256k1Context();
  secp256k1_ecdsa_recoverable_signature signature;
  if (!secp256k1_ecdsa_sign_recoverable(ctx, &signature, digest.data(),
                                        private_key_.data(),
                                        secp256k1_nonce_function_rfc6979,
                                        nullptr)) {
    LOG(ERROR) << "SignCompact: secp256k1_ecdsa_sign_recoverable failed";
    return std::nullopt;
  }
  RecoverableSignature out;
  if (!secp256k1_ecdsa_recoverable_signature_serialize_compact(
          ctx, out.compact.data(), &out.recovery_id, &signature)) {
    LOG(ERROR) << "SignCompact: "
                  "secp256k1_ecdsa_recoverable_signature_serialize_compact "
                  "failed";
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<uint8_t>> HDKey::SignDer(
    std::span<const uint8_t> digest) const {
  if (digest.size() != 32 || !has_private_key()) {
    LOG(ERROR) << "SignDer: needs a 32-byte digest and a private key";
    return std::nullopt;
  }
  const secp256k1_context* ctx = SharedSecp256k1Context();
  secp256k1_ecdsa_signature signature;
  // 1.
  if (!secp256k1_ecdsa_sign(ctx, &signature, digest.data(),
                            private_key_.data(),
                            secp256k1_nonce_function_rfc6979, nullptr)) {
    LOG(ERROR) << "SignDer: secp256k1_ecdsa_sign failed";
    return std::nullopt;
  }
  // 2. Grind for r below 2^255: extra entropy is a little-endian counter.
  std::array<uint8_t, 64> compact;
  secp256k1_ecdsa_signature_serialize_compact(ctx, compact.data(), &signature);
  uint32_t counter = 0;
  // DER integers are signed, so an r whose first byte is 0x80 or more needs an extra zero byte.
  // About half of all signatures do, so two attempts are the average. The library already returns
  // s in the lower half of its range, which leaves at most 6 + 32 + 32 = 70 bytes.
  while (compact[0] >= 0x80) {
    ++counter;
    uint8_t extra[32] = {};
    // Counter 1 gives 01 00 00 00 followed by 28 zero bytes. The extra input changes the nonce and
    // thus r, yet the whole search stays repeatable for the same key and digest.
    for (int i = 0; i < 4; ++i) {
      extra[i] = static_cast<uint8_t>(counter >> (8 * i));
    }
    if (!secp256k1_ecdsa_sign(ctx, &signature, digest.data(),
                              private_key_.data(),
                              secp256k1_nonce_function_rfc6979, extra)) {
      LOG(ERROR) << "SignDer: secp256k1_ecdsa_sign failed";
      return std::nullopt;
    }
    secp256k1_ecdsa_signature_serialize_compact(ctx, compact.data(),
                                                &signature);
  }
  // 3.
  std::vector<uint8_t> der(72);
  size_t length = der.size();
  if (!secp256k1_ecdsa_signature_serialize_der(ctx, der.data(), &length,
                                               &signature)) {
    return std::nullopt;
  }
  // The buffer had room for the longest DER form, 6 + 33 + 33 = 72 bytes; length now holds the
  // size really written.
  der.resize(length);
  return der;
}

// static
std::optional<std::vector<uint8_t>> HDKey::RecoverCompact(
    PublicKeyForm form, std::span<const uint8_t> digest,
    std::span<const uint8_t> signature, int recovery_id) {
  // 2.-3.
  if (digest.size() != 32 || signature.size() != 64) {
    LOG(ERROR) << "RecoverCompact: message or signature length is invalid";
    return std::nullopt;
  }
  // Has to come before parsing: libsecp256k1 treats an id outside 0 to 3 as a misuse of its
  // interface, which by default aborts the process instead of returning an error.
  if (recovery_id < 0 || recovery_id > 3) {
    LOG(ERROR) << "RecoverCompact: recovery id must be 0, 1, 2 or 3";
    return std::nullopt;
  }
  // 4.
  const secp256k1_context* ctx = SharedSecp256k1Context();
  secp256k1_ecdsa_recoverable_signature parsed;
  if (!secp256k1_ecdsa_recoverable_signature_parse_compact(
          ctx, &parsed, signature.data(), recovery_id)) {
    LOG(ERROR) << "RecoverCompact: "
                  "secp256k1_ecdsa_recoverable_signature_parse_compact failed";
    return std::nullopt;
  }
  secp256k1_pubkey pubkey;
  // Success does not show who signed: nearly any digest and signature yield some key. The result
  // gains meaning when the caller compares it with an expected key or address.
  if (!secp256k1_ecdsa_recover(ctx, &pubkey, &parsed, digest.data())) {
    LOG(ERROR) << "RecoverCompact: secp256k1_ecdsa_recover failed";
    return std::nullopt;
  }
  // 5.
  const bool compressed = form == PublicKeyForm::kCompressed;
  std::vector<uint8_t> out(compressed ? kCompressedPublicKeySize
                                      : kUncompressedPublicKeySize);
  size_t length = out.size();
  if (!secp256k1_ec_pubkey_serialize(
          ctx, out.data(), &length, &pubkey,
          compressed ? SECP256K1_EC_COMPRESSED : SECP256K1_EC_UNCOMPRESSED)) {
    LOG(ERROR) << "secp256k1_ec_pubkey_serialize failed";
    return std::nullopt;
  }
  return out;
}

// Reads the same 32 secret bytes as an X25519 scalar. Messages encrypted to the returned key are
// the ones DecryptX25519XSalsa20Poly1305 can open. The clamping leaves private_key_ itself
// unchanged.
std::optional<std::array<uint8_t, 32>> HDKey::GetX25519PublicKey() const {
  if (!has_private_key()) {
    LOG(ERROR) << "GetX25519PublicKey: no private key";
    return std::nullopt;
  }
  SharedSecp256k1Context();  // Makes sure libsodium is initialised.
  std::array<uint8_t, 32> out;
  // Clamps the secret as X25519 does.
  if (crypto_scalarmult_curve25519_base(out.data(), private_key_.data()) != 0) {
    LOG(ERROR) << "GetX25519PublicKey: crypto_scalarmult_base failed";
    return std::nullopt;
  }
  return out;
}

// The libsodium calls take bare pointers for nonce and keys, so the size checks at the top are
// what bounds their reads. The one on private_key_ also refuses a key with no private half.
std::optional<std::vector<uint8_t>> HDKey::DecryptX25519XSalsa20Poly1305(
    std::string_view version, std::span<const uint8_t> nonce,
    std::span<const uint8_t> ephemeral_public_key,
    std::span<const uint8_t> ciphertext) const {
  // 1.
  if (version != kX25519Version || nonce.size() != crypto_box_NONCEBYTES ||
      ephemeral_public_key.size() != crypto_box_PUBLICKEYBYTES ||
      private_key_.size() != crypto_box_SECRETKEYBYTES ||
      ciphertext.size() < crypto_box_MACBYTES) {
    return std::nullopt;
  }
  SharedSecp256k1Context();
  // 3. k = HSalsa20(X25519(secret, ephemeral)). libsodium refuses a
  // low-order ephemeral key, whose shared secret would be all zeros.
  SecureByteVector shared(crypto_box_BEFORENMBYTES);
  if (crypto_box_beforenm(shared.data(), ephemeral_public_key.data(),
                          private_key_.data()) != 0) {
    return std::nullopt;
  }
  // 4.-5. The ciphertext is the Poly1305 tag followed by the message.
  // One spare byte so an empty message still has a buffer to write to.
  std::vector<uint8_t> plaintext(ciphertext.size() - crypto_box_MACBYTES + 1);
  // The tag is verified first; with a wrong key, nonce or altered ciphertext the caller gets
  // nothing, not partial text.
  if (crypto_box_open_easy_afternm(plaintext.data(), ciphertext.data(),
                                   ciphertext.size(), nonce.data(),
                                   shared.data()) != 0) {
    return std::nullopt;
  }
  // Removes the spare byte: 21 ciphertext bytes give a buffer of 21 - 16 + 1 = 6, of which 5 are
  // the message.
  plaintext.pop_back();
  return plaintext;
}

}  // namespace talvex_wallet
