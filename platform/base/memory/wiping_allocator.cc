#include "base/memory/wiping_allocator.h"

#include <string.h>

namespace base {

void WipeMemory(void* data, size_t size) {
  if (data && size) {
    explicit_bzero(data, size);
  }
}

bool ConstantTimeEquals(std::span<const uint8_t> a,
                        std::span<const uint8_t> b) {
  if (a.size() != b.size()) {
    return false;
  }
  // Or-ing every difference takes the same time wherever they differ; the
  // volatile read keeps the compiler from ending the loop early.
  volatile uint8_t difference = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    difference = difference | (a[i] ^ b[i]);
  }
  return difference == 0;
}

}  // namespace base
