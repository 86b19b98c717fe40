// Random numbers from the operating system's cryptographic source. Safe to
// use for keys, tokens and nonces; thread-safe.
#ifndef BASE_RAND_UTIL_H_
#define BASE_RAND_UTIL_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace base {

// Fills |output| with random bytes.
void RandBytes(std::span<uint8_t> output);
void RandBytes(void* output, size_t output_length);
std::vector<uint8_t> RandBytesAsVector(size_t length);
std::string RandBytesAsString(size_t length);

uint64_t RandUint64();
// A uniform integer in [min, max] (min <= max, checked).
int RandInt(int min, int max);
// A uniform integer in [0, range) without modulo bias (range > 0, checked).
uint64_t RandGenerator(uint64_t range);
// A uniform double in [0, 1).
double RandDouble();
float RandFloat();

// Maps 64 random bits to a double in [0, 1).
double BitsToOpenEndedUnitInterval(uint64_t bits);

// A uniform random bit generator for <random> and std::shuffle.
class RandomBitGenerator {
 public:
  using result_type = uint64_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return UINT64_MAX; }
  result_type operator()() const { return RandUint64(); }
};

}  // namespace base

#endif  // BASE_RAND_UTIL_H_
