// Storage for secrets (keys, seeds, shares): memory handed back by
// `WipingAllocator` is overwritten with zeros first, both when a container
// grows into a larger buffer and when it is destroyed, so a secret never
// lingers in freed heap memory. Compare secrets with `ConstantTimeEquals`,
// never with ==, so the time taken does not tell where two secrets differ.
#ifndef BASE_MEMORY_WIPING_ALLOCATOR_H_
#define BASE_MEMORY_WIPING_ALLOCATOR_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace base {

// Overwrites `size` bytes at `data` with zeros in a way the compiler may not
// drop as a dead store. Null or empty is fine.
void WipeMemory(void* data, size_t size);

// True when both spans have the same length and the same bytes. The time
// taken depends on the lengths only, never on the contents.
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
    WipeMemory(p, n * sizeof(T));
    std::allocator<T>().deallocate(p, n);
  }

  template <typename U>
  bool operator==(const WipingAllocator<U>&) const noexcept {
    return true;
  }
};

// A growable byte vector that wipes every buffer it gives back.
using WipingBytes = std::vector<uint8_t, WipingAllocator<uint8_t>>;

}  // namespace base

#endif  // BASE_MEMORY_WIPING_ALLOCATOR_H_
