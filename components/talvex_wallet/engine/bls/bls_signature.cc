/*
 * Turns a raw 32-byte key into a compressed public key or signature. Both paths load the bytes
 * into a SecretScalar, which range-checks them, and then run the secret-scalar ladder on its
 * limbs: over the G1 generator for a public key, over the message hashed to G2 for a signature.
 * The scalar wipes its limbs when it leaves scope, on failure paths too.
 */
#include "components/talvex_wallet/engine/bls/bls_signature.h"

#include <openssl/crypto.h>

#include "components/talvex_wallet/engine/bls/curve_point.h"
#include "components/talvex_wallet/engine/bls/hash_to_curve.h"
#include "components/talvex_wallet/engine/bls/point_encoding.h"

namespace talvex_wallet {

namespace {

// A private scalar that wipes itself.
class SecretScalar {
 public:
  SecretScalar() = default;
  SecretScalar(const SecretScalar&) = delete;
  SecretScalar& operator=(const SecretScalar&) = delete;
  // A plain memset just before destruction could be optimised away; OPENSSL_cleanse is not.
  ~SecretScalar() { OPENSSL_cleanse(limbs_.data(), sizeof(limbs_)); }

  // Reads 32 little-endian bytes; false (and nothing kept) unless below r.
  [[nodiscard]] bool Read(std::span<const uint8_t> bytes) {
    if (bytes.size() != kBlsPrivateKeySize) return false;
    for (size_t i = 0; i < kBlsPrivateKeySize; ++i) {
      // OR-ing relies on limbs_ still being zero, so an object takes one successful Read at most.
      limbs_[i / 8] |= static_cast<uint64_t>(bytes[i]) << (8 * (i % 8));
    }
    // k - r borrows exactly when k < r.
    uint64_t borrow = 0;
    for (size_t i = 0; i < 4; ++i) {
      // A negative difference wraps and sets the high 64 bits, whose lowest bit becomes the
      // borrow. k = 0 borrows out of every limb and is accepted; k = r leaves 0 in each and is
      // refused.
      const unsigned __int128 d =
          static_cast<unsigned __int128>(limbs_[i]) - bls::kGroupOrder[i] - borrow;
      borrow = static_cast<uint64_t>(d >> 64) & 1;
    }
    if (!borrow) {
      OPENSSL_cleanse(limbs_.data(), sizeof(limbs_));
      return false;
    }
    return true;
  }

  const bls::Scalar& limbs() const { return limbs_; }

 private:
  bls::Scalar limbs_{};
};

}  // namespace

std::array<uint8_t, kBlsPublicKeySize> BlsPrivateKeyToPublicKey(
    std::span<const uint8_t> private_key) {
  SecretScalar k;
  if (!k.Read(private_key)) return {};
  return bls::CompressG1(bls::G1Point::Generator().MultiplySecret(k.limbs()));
}

std::optional<std::array<uint8_t, kBlsSignatureSize>> BlsSign(
    std::span<const uint8_t> private_key, std::span<const uint8_t> message) {
  return BlsSignWithTag(private_key, message, kBlsSignatureDst);
}

std::optional<std::array<uint8_t, kBlsSignatureSize>> BlsSignWithTag(
    std::span<const uint8_t> private_key, std::span<const uint8_t> message,
    std::string_view domain_separation_tag) {
  SecretScalar k;
  if (!k.Read(private_key)) return std::nullopt;
  const auto hashed = bls::HashToG2(message, domain_separation_tag);
  if (!hashed) return std::nullopt;
  return bls::CompressG2(hashed->MultiplySecret(k.limbs()));
}

}  // namespace talvex_wallet
