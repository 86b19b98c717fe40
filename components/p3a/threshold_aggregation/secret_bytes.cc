/*
 * Hands wiping and comparison to libsodium, so the compiler cannot drop the wipe and timing does
 * not reveal where equal-length inputs differ.
 */
#include "components/p3a/threshold_aggregation/secret_bytes.h"

#include <sodium.h>

namespace threshold_aggregation {

void WipeBytes(void* data, size_t size) {
  sodium_memzero(data, size);
}

bool ConstantTimeEquals(std::span<const uint8_t> a,
                        std::span<const uint8_t> b) {
  if (a.size() != b.size()) {
    return false;
  }
  return a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace threshold_aggregation
