// Secret material of a measurement (blinding scalars, layer inputs, shares,
// keys) lives in wiping storage: `SecretBytes` for byte strings, and
// `SecretArray` for fixed sizes. Neither has a stream operator, so a secret
// cannot reach a log by accident.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_SECRET_BYTES_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_SECRET_BYTES_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/memory/wiping_allocator.h"

namespace threshold_aggregation {

using SecretBytes = base::WipingBytes;
using base::ConstantTimeEquals;

inline void WipeBytes(void* data, size_t size) {
  base::WipeMemory(data, size);
}

// A fixed-size secret, wiped on destruction. Copyable because protocol steps
// hand values on; every copy wipes itself.
template <size_t N>
class SecretArray {
 public:
  SecretArray() = default;
  explicit SecretArray(std::span<const uint8_t, N> bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
  }
  SecretArray(const SecretArray&) = default;
  SecretArray& operator=(const SecretArray&) = default;
  ~SecretArray() { WipeBytes(bytes_.data(), N); }

  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }
  static constexpr size_t size() { return N; }
  std::span<uint8_t, N> span() { return bytes_; }
  std::span<const uint8_t, N> span() const { return bytes_; }

 private:
  std::array<uint8_t, N> bytes_{};
};

}  // namespace threshold_aggregation

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_SECRET_BYTES_H_
