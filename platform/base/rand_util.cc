/*
 * Draws every value from getrandom through one RandBytes loop and reshapes those bytes into
 * strings, integers, ranges and fractions. No state is kept between calls.
 */
#include "base/rand_util.h"

#include <errno.h>
#include <sys/random.h>

#include <cmath>
#include <limits>

#include "base/logging.h"

namespace base {

void RandBytes(void* output, size_t output_length) {
  auto* out = static_cast<uint8_t*>(output);
  // getrandom may return fewer bytes than asked, so the loop moves on by what it got. A zero
  // length makes no call.
  while (output_length > 0) {
    ssize_t got = getrandom(out, output_length, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Without the system source there is no safe fallback.
      CHECK(false) << "getrandom failed: " << errno;
    }
    out += got;
    output_length -= static_cast<size_t>(got);
  }
}

void RandBytes(std::span<uint8_t> output) {
  RandBytes(output.data(), output.size());
}

std::vector<uint8_t> RandBytesAsVector(size_t length) {
  std::vector<uint8_t> result(length);
  RandBytes(result);
  return result;
}

std::string RandBytesAsString(size_t length) {
  std::string result(length, '\0');
  RandBytes(result.data(), result.size());
  return result;
}

uint64_t RandUint64() {
  uint64_t value;
  RandBytes(&value, sizeof(value));
  return value;
}

uint64_t RandGenerator(uint64_t range) {
  CHECK_GT(range, 0u);
  // Rejects the top values that would make some results more likely:
  // accepts only values below the largest multiple of |range| that fits.
  const uint64_t remainder =
      (std::numeric_limits<uint64_t>::max() % range + 1) % range;
  // The remainder is 2^64 mod range, found without needing 2^64 itself. For a range of 10 it is 6,
  // so the top six values are drawn again.
  uint64_t value = RandUint64();
  // Zero means the range divides 2^64 evenly. The limit would then wrap to 0 and the loop would
  // never accept a value.
  if (remainder != 0) {
    const uint64_t limit = 0 - remainder;  // 2^64 - remainder
    while (value >= limit) value = RandUint64();
  }
  return value % range;
}

int RandInt(int min, int max) {
  CHECK_LE(min, max);
  // Widening first avoids int overflow: -3 to 3 gives 7, and the full int range gives 2^32.
  uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max) -
                                         static_cast<int64_t>(min)) +
                   1;
  int64_t result = static_cast<int64_t>(min) +
                   static_cast<int64_t>(RandGenerator(range));
  return static_cast<int>(result);
}

double BitsToOpenEndedUnitInterval(uint64_t bits) {
  // The top 53 bits fill the mantissa exactly.
  static constexpr int kBits = std::numeric_limits<double>::digits;
  // Keeps the low 53 bits, so the largest result is (2^53 - 1) / 2^53, just under 1.
  uint64_t random_bits = bits & ((uint64_t{1} << kBits) - 1);
  return std::ldexp(static_cast<double>(random_bits), -kBits);
}

double RandDouble() { return BitsToOpenEndedUnitInterval(RandUint64()); }

float RandFloat() {
  static constexpr int kBits = std::numeric_limits<float>::digits;
  // 24 bits convert to float exactly; more could round up to 1.0.
  uint64_t random_bits = RandUint64() & ((uint64_t{1} << kBits) - 1);
  return std::ldexp(static_cast<float>(random_bits), -kBits);
}

}  // namespace base
