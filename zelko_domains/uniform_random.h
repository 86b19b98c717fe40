// A uniformly distributed random double in [0, 1] with full precision: every
// representable double in the interval can come out, not only multiples of
// 2^-53.
#ifndef ZELKO_DOMAINS_UNIFORM_RANDOM_H_
#define ZELKO_DOMAINS_UNIFORM_RANDOM_H_

#include <cstdint>


namespace zelko_domains {

// Draws from the operating system's cryptographic source.
double UniformRandomDouble();

// The same draw from |next_word|, a source of 64-bit words (for tests).
double UniformRandomDoubleFrom(uint64_t (*next_word)(void*), void* context);

}  // namespace zelko_domains

#endif  // ZELKO_DOMAINS_UNIFORM_RANDOM_H_
