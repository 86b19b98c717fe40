#include "components/p3a/threshold_aggregation/ristretto255.h"

#include <sodium.h>

#include <algorithm>

#include "base/logging.h"

namespace threshold_aggregation::ristretto255 {
namespace {

static_assert(crypto_core_ristretto255_BYTES == kEncodingSize);
static_assert(crypto_core_ristretto255_SCALARBYTES == kScalarSize);
static_assert(crypto_core_ristretto255_HASHBYTES == kUniformBytesSize);
static_assert(crypto_core_ristretto255_NONREDUCEDSCALARBYTES ==
              kUniformBytesSize);

// ℓ, little-endian.
constexpr uint8_t kGroupOrder[kScalarSize] = {
    0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
    0xa2, 0xde, 0xf9, 0xde, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};

void EnsureSodium() {
  // sodium_init() picks the fastest code paths and opens the random source.
  // It is idempotent but takes a lock, so it runs once per process.
  static const bool initialized = sodium_init() >= 0;
  CHECK(initialized);
}

bool IsZero(std::span<const uint8_t> bytes) {
  return sodium_is_zero(bytes.data(), bytes.size()) == 1;
}

}  // namespace

bool IsValidEncoding(std::span<const uint8_t, kEncodingSize> encoding) {
  EnsureSodium();
  return crypto_core_ristretto255_is_valid_point(encoding.data()) == 1;
}

std::optional<Encoding> EncodingFromBytes(std::span<const uint8_t> bytes) {
  if (bytes.size() != kEncodingSize) {
    return std::nullopt;
  }
  Encoding encoding;
  std::copy(bytes.begin(), bytes.end(), encoding.begin());
  if (!IsValidEncoding(encoding)) {
    return std::nullopt;
  }
  return encoding;
}

Encoding FromUniformBytes(std::span<const uint8_t, kUniformBytesSize> bytes) {
  EnsureSodium();
  Encoding out;
  CHECK_EQ(crypto_core_ristretto255_from_hash(out.data(), bytes.data()), 0);
  return out;
}

std::optional<Encoding> Add(std::span<const uint8_t, kEncodingSize> a,
                            std::span<const uint8_t, kEncodingSize> b) {
  EnsureSodium();
  Encoding out;
  if (crypto_core_ristretto255_add(out.data(), a.data(), b.data()) != 0) {
    return std::nullopt;
  }
  return out;
}

std::optional<Encoding> Multiply(std::span<const uint8_t, kScalarSize> scalar,
                                 std::span<const uint8_t, kEncodingSize> element) {
  DCHECK(IsCanonicalScalar(scalar));
  EnsureSodium();
  Encoding out;
  if (crypto_scalarmult_ristretto255(out.data(), scalar.data(),
                                     element.data()) == 0) {
    return out;
  }
  // libsodium refuses both an element that does not decode and a product
  // that is the identity; only the first is an error. (Decoding only on
  // this rare path keeps the common one at a single decode.)
  if (!IsValidEncoding(element)) {
    return std::nullopt;
  }
  out.fill(0);
  return out;
}

Encoding MultiplyGenerator(std::span<const uint8_t, kScalarSize> scalar) {
  DCHECK(IsCanonicalScalar(scalar));
  EnsureSodium();
  Encoding out;
  if (crypto_scalarmult_ristretto255_base(out.data(), scalar.data()) != 0) {
    out.fill(0);  // Zero times the generator.
  }
  return out;
}

bool IsCanonicalScalar(std::span<const uint8_t, kScalarSize> scalar) {
  // Subtract ℓ from the least significant byte up, in constant time: the
  // final borrow is set exactly when scalar < ℓ.
  unsigned borrow = 0;
  for (size_t i = 0; i < kScalarSize; ++i) {
    borrow = (static_cast<unsigned>(scalar[i]) - kGroupOrder[i] - borrow) >> 8 &
             1;
  }
  return borrow == 1;
}

Scalar ReduceWide(std::span<const uint8_t, kUniformBytesSize> wide) {
  EnsureSodium();
  Scalar out;
  crypto_core_ristretto255_scalar_reduce(out.data(), wide.data());
  return out;
}

Scalar RandomScalar() {
  EnsureSodium();
  Scalar out;
  do {
    SecretArray<kUniformBytesSize> wide;
    randombytes_buf(wide.data(), wide.size());
    crypto_core_ristretto255_scalar_reduce(out.data(), wide.data());
  } while (IsZero(out));
  return out;
}

std::optional<Scalar> Invert(std::span<const uint8_t, kScalarSize> s) {
  EnsureSodium();
  if (IsZero(s)) {
    return std::nullopt;
  }
  Scalar out;
  if (crypto_core_ristretto255_scalar_invert(out.data(), s.data()) != 0) {
    return std::nullopt;
  }
  return out;
}

Scalar MultiplyScalars(std::span<const uint8_t, kScalarSize> a,
                       std::span<const uint8_t, kScalarSize> b) {
  EnsureSodium();
  Scalar out;
  crypto_core_ristretto255_scalar_mul(out.data(), a.data(), b.data());
  return out;
}

Scalar AddScalars(std::span<const uint8_t, kScalarSize> a,
                  std::span<const uint8_t, kScalarSize> b) {
  EnsureSodium();
  Scalar out;
  crypto_core_ristretto255_scalar_add(out.data(), a.data(), b.data());
  return out;
}

Scalar SubtractScalars(std::span<const uint8_t, kScalarSize> a,
                       std::span<const uint8_t, kScalarSize> b) {
  EnsureSodium();
  Scalar out;
  crypto_core_ristretto255_scalar_sub(out.data(), a.data(), b.data());
  return out;
}

}  // namespace threshold_aggregation::ristretto255
