// Storage for secret material of a measurement (blinding scalars, layer
// inputs, shares, keys): every buffer is overwritten with zeros before it is
// given back, when a container grows and when it is destroyed. No stream
// operator, so a secret cannot reach a log by accident.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_SECRET_BYTES_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_SECRET_BYTES_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace threshold_aggregation {

// Overwrites `size` bytes at `data` with zeros; the compiler may not drop it.
void WipeBytes(void* data, size_t size);

// True when both spans have the same length and bytes; the time taken
// depends on the lengths only.
[[nodiscard]] bool ConstantTimeEquals(std::span<const uint8_t> a,
                                      std::span<const uint8_t> b);

template <typename T>
class WipingAllocator {
 public:
  using value_type = T;

  WipingAllocator() noexcept = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U>&) noexcept {}

  T* allocate(size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, size_t n) noexcept {
    if (p) {
      WipeBytes(p, n * sizeof(T));
    }
    std::allocator<T>().deallocate(p, n);
  }

  template <typename U>
  bool operator==(const WipingAllocator<U>&) const noexcept {
    return true;
  }
};

using SecretBytes = std::vector<uint8_t, WipingAllocator<uint8_t>>;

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
