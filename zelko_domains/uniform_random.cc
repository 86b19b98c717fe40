#include "zelko_domains/uniform_random.h"

#include <bit>
#include <cmath>

#include "base/rand_util.h"

namespace zelko_domains {

namespace {

// Leading zero words beyond this many are so unlikely that the result is 0.
constexpr int kMaxZeroWords = 17;

uint64_t SystemWord(void*) {
  return base::RandUint64();
}

}  // namespace

double UniformRandomDoubleFrom(uint64_t (*next_word)(void*), void* context) {
  // The exponent comes from the position of the first set bit in an
  // unbounded stream of random bits; the significand from a fresh word.
  int exponent = 0;
  uint64_t word = next_word(context);
  int drawn = 1;
  while (word == 0 && drawn < kMaxZeroWords) {
    exponent -= 64;
    word = next_word(context);
    ++drawn;
  }
  if (word == 0) {
    return 0.0;
  }
  exponent -= std::countl_zero(word);

  // Setting the top bit puts the significand in [0.5, 1]; the bottom bit
  // breaks ties in the rounding to 53 bits so that it is unbiased.
  uint64_t significand_bits = next_word(context);
  significand_bits |= (uint64_t{1} << 63) | uint64_t{1};
  const double significand =
      static_cast<double>(significand_bits) * 0x1.0p-64;
  return std::ldexp(significand, exponent);
}

double UniformRandomDouble() {
  return UniformRandomDoubleFrom(&SystemWord, nullptr);
}

}  // namespace zelko_domains
