/*
 * Draws odd table seeds from a generator seeded once per thread.
 */
#include "components/talvex_shields/engine/key_table.h"

#include <random>

namespace adblock {

uint64_t NewKeyTableSeed() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator() | 1;
}

}  // namespace adblock
