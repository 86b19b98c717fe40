// The Ristretto255 prime-order group (RFC 9496) over libsodium: elements as
// their 32-byte encodings, scalars as 32-byte little-endian integers modulo
// the group order ℓ = 2^252 + 27742317777372353535851937790883648493.
//
// Every function that takes an encoding decodes it first and gives none when
// it is not the canonical encoding of an element. The identity is a valid
// element (encoded as 32 zero bytes) and may be the result of any operation.
// Pure; any thread.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_RISTRETTO255_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_RISTRETTO255_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "components/p3a/threshold_aggregation/secret_bytes.h"

namespace threshold_aggregation::ristretto255 {

inline constexpr size_t kEncodingSize = 32;
inline constexpr size_t kScalarSize = 32;
inline constexpr size_t kUniformBytesSize = 64;

using Encoding = std::array<uint8_t, kEncodingSize>;
using Scalar = std::array<uint8_t, kScalarSize>;

// True when `encoding` decodes to an element.
[[nodiscard]] bool IsValidEncoding(std::span<const uint8_t, kEncodingSize> encoding);
// The encoding in `bytes`; none unless they are 32 bytes that decode.
[[nodiscard]] std::optional<Encoding> EncodingFromBytes(
    std::span<const uint8_t> bytes);

// The element derived from 64 uniform bytes (the one-way map: each half
// through the Elligator map, the two results added).
Encoding FromUniformBytes(std::span<const uint8_t, kUniformBytesSize> bytes);

// a + b; none when either does not decode.
[[nodiscard]] std::optional<Encoding> Add(std::span<const uint8_t, kEncodingSize> a,
                                          std::span<const uint8_t, kEncodingSize> b);

// scalar · element; none when the element does not decode. The scalar must
// be canonical.
[[nodiscard]] std::optional<Encoding> Multiply(
    std::span<const uint8_t, kScalarSize> scalar,
    std::span<const uint8_t, kEncodingSize> element);

// scalar · G for the group's generator G. The scalar must be canonical.
Encoding MultiplyGenerator(std::span<const uint8_t, kScalarSize> scalar);

// True when `scalar` is below ℓ.
[[nodiscard]] bool IsCanonicalScalar(std::span<const uint8_t, kScalarSize> scalar);

// The 64-byte little-endian integer modulo ℓ.
Scalar ReduceWide(std::span<const uint8_t, kUniformBytesSize> wide);
// A uniform non-zero scalar from the operating system's random source
// (64 random bytes reduced; zero is drawn again).
Scalar RandomScalar();
// s⁻¹; none for zero.
[[nodiscard]] std::optional<Scalar> Invert(std::span<const uint8_t, kScalarSize> s);
Scalar MultiplyScalars(std::span<const uint8_t, kScalarSize> a,
                       std::span<const uint8_t, kScalarSize> b);
Scalar AddScalars(std::span<const uint8_t, kScalarSize> a,
                  std::span<const uint8_t, kScalarSize> b);
Scalar SubtractScalars(std::span<const uint8_t, kScalarSize> a,
                       std::span<const uint8_t, kScalarSize> b);

}  // namespace threshold_aggregation::ristretto255

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_RISTRETTO255_H_
