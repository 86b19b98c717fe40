/*
 * Implements the base mode of HPKE with X25519, HKDF-SHA256 and AES-128-GCM on OpenSSL's EVP
 * interface. Sender and receiver each combine their private key with the other's public key, hash
 * the result into the same shared secret, and expand that into the key, base nonce and exporter
 * secret of a context. The sender's `enc` has to reach the receiver, and both must use the same
 * `info`, or their contexts will not match. Each context derives its nonces from its own message
 * count, so messages must be opened in the order they were sealed.
 */
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hpke.h"

#include <openssl/evp.h>

#include <memory>

namespace talvex_safe_browsing::hpke {
namespace {

// The output size of SHA-256 in bytes, which is also the block size of the expansion below.
constexpr size_t kHashLength = 32;
constexpr char kVersionLabel[] = "HPKE-v1";

// Writes `value` big-endian, filling from the last byte: 258 in 2 bytes becomes 01 02, and 1 in 12
// bytes becomes eleven zero bytes and 01. The value must fit, because higher bytes are dropped.
std::string I2OSP(uint64_t value, size_t length) {
  std::string out(length, '\0');
  for (size_t i = 0; i < length; ++i) {
    out[length - 1 - i] = static_cast<char>(value & 0xff);
    value >>= 8;
  }
  return out;
}

// Identifies the key exchange alone and is used for the shared secret. The key schedule and
// exports use the longer id below, which also names the KDF and the cipher; swapping the two would
// break agreement with other implementations.
std::string KemSuiteId() {
  return "KEM" + I2OSP(kKemX25519HkdfSha256, 2);
}

std::string HpkeSuiteId() {
  return "HPKE" + I2OSP(kKemX25519HkdfSha256, 2) + I2OSP(kKdfHkdfSha256, 2) +
         I2OSP(kAeadAes128Gcm, 2);
}

// The version, suite and label go in front of the input keying material, so equal inputs under
// different labels give unrelated results. The byte order is fixed by the standard and both sides
// must match it.
std::string LabeledExtract(const std::string& suite_id, std::string_view salt,
                           std::string_view label, std::string_view ikm) {
  std::string labeled = kVersionLabel + suite_id;
  labeled.append(label);
  labeled.append(ikm);
  return HkdfExtract(salt, labeled);
}

std::string LabeledExpand(const std::string& suite_id, std::string_view prk,
                          std::string_view label, std::string_view info, size_t length) {
  // The requested length is part of the hashed input, so a shorter output is not a prefix of a
  // longer one made with the same label. It must fit in two bytes.
  std::string labeled = I2OSP(length, 2) + kVersionLabel + suite_id;
  labeled.append(label);
  labeled.append(info);
  return HkdfExpand(prk, labeled, length);
}

struct PkeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

Pkey PrivateKey(std::string_view raw) {
  // X25519 private and public keys have the same length, so one constant checks both. A wrong
  // length gives null, which callers turn into std::nullopt.
  if (raw.size() != kPublicKeyLength) return nullptr;
  return Pkey(EVP_PKEY_new_raw_private_key(
      EVP_PKEY_X25519, nullptr, reinterpret_cast<const unsigned char*>(raw.data()), raw.size()));
}

Pkey PublicKey(std::string_view raw) {
  if (raw.size() != kPublicKeyLength) return nullptr;
  return Pkey(EVP_PKEY_new_raw_public_key(
      EVP_PKEY_X25519, nullptr, reinterpret_cast<const unsigned char*>(raw.data()), raw.size()));
}

std::optional<std::string> DiffieHellman(std::string_view private_key,
                                         std::string_view public_key) {
  Pkey own = PrivateKey(private_key);
  Pkey peer = PublicKey(public_key);
  if (!own || !peer) return std::nullopt;
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
      EVP_PKEY_CTX_new(own.get(), nullptr), &EVP_PKEY_CTX_free);
  std::string secret(kPublicKeyLength, '\0');
  size_t length = secret.size();
  // The order is required by OpenSSL: initialize, set the peer, derive. `length` passes the buffer
  // size in and returns the number of bytes written.
  if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 ||
      EVP_PKEY_derive_set_peer(ctx.get(), peer.get()) != 1 ||
      EVP_PKEY_derive(ctx.get(), reinterpret_cast<unsigned char*>(secret.data()), &length) != 1 ||
      length != kPublicKeyLength) {
    return std::nullopt;  // A low-order peer key gives no secret.
  }
  return secret;
}

// `kem_context` is the encapsulated key followed by the receiver's public key, which ties the
// secret to this pair of keys and not just to the Diffie-Hellman result.
std::string ExtractAndExpand(std::string_view dh, std::string_view kem_context) {
  const std::string suite = KemSuiteId();
  const std::string prk = LabeledExtract(suite, "", "eae_prk", dh);
  return LabeledExpand(suite, prk, "shared_secret", kem_context, kHashLength);
}

}  // namespace

std::string HkdfExtract(std::string_view salt, std::string_view ikm) {
  std::string key = salt.empty() ? std::string(kHashLength, '\0') : std::string(salt);
  std::string out(kHashLength, '\0');
  size_t length = 0;
  EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(),
            reinterpret_cast<const unsigned char*>(ikm.data()), ikm.size(),
            reinterpret_cast<unsigned char*>(out.data()), out.size(), &length);
  return out;
}

// Chains HMAC blocks, each over the previous block, `info` and a counter, and cuts the result to
// size: 44 bytes take two blocks, 64 bytes, of which the last 20 are dropped.
std::string HkdfExpand(std::string_view prk, std::string_view info, size_t length) {
  std::string out;
  std::string block;
  // The counter starts at 1 and is a single byte, so `length` may be at most 255 * 32 = 8160.
  for (uint8_t counter = 1; out.size() < length; ++counter) {
    // Copies the previous block before the buffer is reset for the next one; in the first round it
    // is empty.
    std::string input = block;
    input.append(info);
    input.push_back(static_cast<char>(counter));
    block.assign(kHashLength, '\0');
    size_t written = 0;
    EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, prk.data(), prk.size(),
              reinterpret_cast<const unsigned char*>(input.data()), input.size(),
              reinterpret_cast<unsigned char*>(block.data()), block.size(), &written);
    out += block;
  }
  out.resize(length);
  return out;
}

namespace {

// Seals or opens one message with AES-128-GCM. The sealed form is the ciphertext followed by its
// tag, so sealing grows the text by the tag length and opening shrinks it by the same amount.
std::optional<std::string> Aead(bool seal, std::string_view key, std::string_view nonce,
                                std::string_view aad, std::string_view input) {
  // The tag check keeps the subtraction below from wrapping around. An input of exactly the tag
  // length is accepted and opens to an empty plaintext.
  if (key.size() != kAeadKeyLength || nonce.size() != kAeadNonceLength ||
      (!seal && input.size() < kAeadTagLength)) {
    return std::nullopt;
  }
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                       &EVP_CIPHER_CTX_free);
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* n = reinterpret_cast<const unsigned char*>(nonce.data());
  const std::string_view body = seal ? input : input.substr(0, input.size() - kAeadTagLength);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, k, n, seal ? 1 : 0) != 1) {
    return std::nullopt;
  }
  int length = 0;
  // A null output buffer marks the data as additional: authenticated but not encrypted. It has to
  // go in before the body.
  if (!aad.empty() &&
      EVP_CipherUpdate(ctx.get(), nullptr, &length,
                       reinterpret_cast<const unsigned char*>(aad.data()),
                       static_cast<int>(aad.size())) != 1) {
    return std::nullopt;
  }
  std::string out(body.size() + (seal ? kAeadTagLength : 0), '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (!body.empty() &&
      EVP_CipherUpdate(ctx.get(), o, &length, reinterpret_cast<const unsigned char*>(body.data()),
                       static_cast<int>(body.size())) != 1) {
    return std::nullopt;
  }
  // The expected tag must be set before the final call, which does the comparison. It is copied
  // because the control call takes a non-const pointer.
  if (!seal) {
    std::string tag(input.substr(input.size() - kAeadTagLength));
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kAeadTagLength, tag.data()) != 1) {
      return std::nullopt;
    }
  }
  int final_length = 0;
  // When opening, `out` already holds decrypted but unverified bytes at this point, so it must not
  // be returned before this call succeeds.
  if (EVP_CipherFinal_ex(ctx.get(), o + body.size(), &final_length) != 1) {
    return std::nullopt;  // A wrong tag.
  }
  // The tag exists only after the final call; it fills the space reserved behind the ciphertext.
  if (seal && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kAeadTagLength,
                                  o + body.size()) != 1) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

// GCM requires that a key and nonce pair be used for one message only. Callers of this function
// must see to that themselves, while a context does it by counting.
std::optional<std::string> AeadSeal(std::string_view key, std::string_view nonce,
                                    std::string_view aad, std::string_view plaintext) {
  return Aead(true, key, nonce, aad, plaintext);
}

std::optional<std::string> AeadOpen(std::string_view key, std::string_view nonce,
                                    std::string_view aad, std::string_view ciphertext) {
  return Aead(false, key, nonce, aad, ciphertext);
}

std::optional<KeyPair> GenerateKeyPair() {
  Pkey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519"));
  if (!key) return std::nullopt;
  KeyPair pair;
  pair.private_key.assign(kPublicKeyLength, '\0');
  pair.public_key.assign(kPublicKeyLength, '\0');
  size_t private_length = kPublicKeyLength;
  size_t public_length = kPublicKeyLength;
  if (EVP_PKEY_get_raw_private_key(
          key.get(), reinterpret_cast<unsigned char*>(pair.private_key.data()), &private_length) != 1 ||
      EVP_PKEY_get_raw_public_key(
          key.get(), reinterpret_cast<unsigned char*>(pair.public_key.data()), &public_length) != 1) {
    return std::nullopt;
  }
  return pair;
}

// Recomputes the public half from the private one. The receiver needs it to rebuild the same
// `kem_context` as the sender.
std::optional<std::string> PublicKeyOf(std::string_view private_key) {
  Pkey key = PrivateKey(private_key);
  if (!key) return std::nullopt;
  std::string out(kPublicKeyLength, '\0');
  size_t length = out.size();
  if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(out.data()),
                                  &length) != 1) {
    return std::nullopt;
  }
  return out;
}

namespace {

// Derives the three secrets of a context from one shared secret. `info` enters through its hash,
// so a difference there changes all three outputs.
void KeySchedule(std::string_view shared_secret, std::string_view info, std::string* key,
                 std::string* base_nonce, std::string* exporter_secret) {
  const std::string suite = HpkeSuiteId();
  const std::string psk_id_hash = LabeledExtract(suite, "", "psk_id_hash", "");
  const std::string info_hash = LabeledExtract(suite, "", "info_hash", info);
  // The leading zero byte is the identifier of the base mode. It is built by count because a
  // string literal would end at it.
  const std::string context = std::string(1, '\0') + psk_id_hash + info_hash;
  // The shared secret goes in as the salt here, not as the keying material.
  const std::string secret = LabeledExtract(suite, shared_secret, "secret", "");
  *key = LabeledExpand(suite, secret, "key", context, kAeadKeyLength);
  *base_nonce = LabeledExpand(suite, secret, "base_nonce", context, kAeadNonceLength);
  *exporter_secret = LabeledExpand(suite, secret, "exp", context, kHashLength);
}

}  // namespace

// static
std::optional<Context> Context::SetupBaseSender(
    std::string_view public_key, std::string_view info, std::string* enc,
    std::optional<std::string_view> ephemeral_private_key) {
  std::optional<KeyPair> ephemeral;
  // A given ephemeral key makes the result reproducible: the same inputs yield the same `enc` and
  // secrets. Otherwise a fresh pair is generated for each context.
  if (ephemeral_private_key) {
    std::optional<std::string> public_part = PublicKeyOf(*ephemeral_private_key);
    if (!public_part) return std::nullopt;
    ephemeral = KeyPair{std::string(*ephemeral_private_key), *public_part};
  } else {
    ephemeral = GenerateKeyPair();
  }
  if (!ephemeral) return std::nullopt;
  std::optional<std::string> dh = DiffieHellman(ephemeral->private_key, public_key);
  if (!dh) return std::nullopt;
  *enc = ephemeral->public_key;
  // Encapsulated key first, receiver's public key second; the receiver below must join them in the
  // same order to reach the same secret.
  const std::string shared = ExtractAndExpand(*dh, *enc + std::string(public_key));
  Context context;
  KeySchedule(shared, info, &context.key_, &context.base_nonce_, &context.exporter_secret_);
  return context;
}

// static
std::optional<Context> Context::SetupBaseReceiver(std::string_view enc,
                                                  std::string_view private_key,
                                                  std::string_view info) {
  std::optional<std::string> own_public = PublicKeyOf(private_key);
  // One check afterwards covers a malformed private key, an `enc` of the wrong length and a failed
  // derivation.
  std::optional<std::string> dh = own_public ? DiffieHellman(private_key, enc) : std::nullopt;
  if (!dh) return std::nullopt;
  const std::string shared = ExtractAndExpand(*dh, std::string(enc) + *own_public);
  Context context;
  KeySchedule(shared, info, &context.key_, &context.base_nonce_, &context.exporter_secret_);
  return context;
}

// XORs the message count into the base nonce, aligned to its end. Count 0 gives the base nonce
// itself, 1 flips the lowest bit of the last byte, and 256 changes the byte before it. The count
// itself is advanced by the callers.
std::string Context::NextNonce() const {
  std::string nonce = base_nonce_;
  const std::string sequence = I2OSP(sequence_, kAeadNonceLength);
  for (size_t i = 0; i < nonce.size(); ++i) {
    nonce[i] = static_cast<char>(nonce[i] ^ sequence[i]);
  }
  return nonce;
}

std::optional<std::string> Context::Seal(std::string_view aad, std::string_view plaintext) {
  std::optional<std::string> sealed = AeadSeal(key_, NextNonce(), aad, plaintext);
  // Moves on only after a success, so the next message gets a nonce that has not sealed anything
  // yet.
  if (sealed) ++sequence_;
  return sealed;
}

std::optional<std::string> Context::Open(std::string_view aad, std::string_view ciphertext) {
  std::optional<std::string> opened = AeadOpen(key_, NextNonce(), aad, ciphertext);
  // A message that fails to open leaves the count alone, so the expected one can still be opened
  // afterwards. A skipped or reordered message fails because its nonce differs.
  if (opened) ++sequence_;
  return opened;
}

// Does not depend on the message count, so both sides can export at any time and get the same
// value for the same context string and length.
std::string Context::Export(std::string_view exporter_context, size_t length) const {
  return LabeledExpand(HpkeSuiteId(), exporter_secret_, "sec", exporter_context, length);
}

}  // namespace talvex_safe_browsing::hpke
