#include "base/debug/alias.h"

#include <cstring>

namespace base::debug {

// Out of line and opaque to the optimiser, so the variable is kept.
__attribute__((noinline)) void Alias(const void* var) {
  asm volatile("" : : "r"(var) : "memory");
}

void CopyCStringForAlias(char* dest, const char* src, size_t dest_size) {
  if (dest_size == 0) return;
  size_t length = src ? strnlen(src, dest_size - 1) : 0;
  if (length) memcpy(dest, src, length);
  dest[length] = '\0';
}

}  // namespace base::debug
