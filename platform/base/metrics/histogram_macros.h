// Macro forms of the histogram functions. The histogram name must be the
// same at every use of a call site; samples wider than int are clamped.
//
//   UMA_HISTOGRAM_BOOLEAN("Talvex.Shields.Enabled", enabled);
//   UMA_HISTOGRAM_ENUMERATION("Talvex.Shields.Mode", mode);   // kMaxValue
//   UMA_HISTOGRAM_ENUMERATION("Talvex.Count", count, 10);      // [0, 10)
//   SCOPED_UMA_HISTOGRAM_TIMER("Talvex.Load.Time");
#ifndef BASE_METRICS_HISTOGRAM_MACROS_H_
#define BASE_METRICS_HISTOGRAM_MACROS_H_

#include <limits>
#include <string>
#include <type_traits>

#include "base/metrics/histogram_functions.h"
#include "base/time/time.h"

namespace base::internal {

// Any integer as an int, saturated.
template <typename T>
constexpr int SaturatedSample(T value) {
  // Enums need their own branch: is_signed_v is false for them, so they would otherwise reach the
  // unsigned comparison, which does not compile for a scoped enum.
  if constexpr (std::is_enum_v<T>) {
    return static_cast<int>(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? 1 : 0;
  } else if constexpr (std::is_signed_v<T>) {
    // Compared as signed values so that negative samples stay negative. A 64-bit 5000000000
    // becomes 2147483647, and -5000000000 becomes -2147483648.
    if (value > std::numeric_limits<int>::max()) {
      return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
      return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
  } else {
    // The limit is cast to unsigned so that both sides of the comparison are unsigned. An unsigned
    // 3000000000 is cut to 2147483647 here instead of turning negative in the cast below.
    if (value > static_cast<std::make_unsigned_t<int>>(
                    std::numeric_limits<int>::max())) {
      return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
  }
}

// Chosen when the macro gets no boundary. The assertion turns a forgotten boundary on a plain
// integer into a readable compile error.
template <typename T>
void EnumerationMacro(const std::string& name, T sample) {
  static_assert(std::is_enum_v<T>,
                "a two-argument enumeration needs an enum with kMaxValue");
  UmaHistogramEnumeration(name, sample);
}

// Chosen when a boundary is given. Sample and boundary are deduced separately, so an enum sample
// can go with an integer boundary. The boundary is exclusive: with 4, the expected samples are 0
// to 3, and larger ones share the overflow bucket.
template <typename T, typename U>
void EnumerationMacro(const std::string& name, T sample, U boundary) {
  UmaHistogramExactLinear(name, SaturatedSample(sample),
                          SaturatedSample(boundary));
}

// Records the time from construction to destruction.
class ScopedUmaTimer {
 public:
  // Selects which time histogram function the destructor calls, and with it the range and unit of
  // the buckets.
  enum class Kind { kTimes, kLongTimes, kMicrosecondsTimes };
  ScopedUmaTimer(const char* name, Kind kind)
      : name_(name), kind_(kind), start_(TimeTicks::Now()) {}
  // Not copyable, because a copy would record a second sample for the same scope when it is
  // destroyed.
  ScopedUmaTimer(const ScopedUmaTimer&) = delete;
  ScopedUmaTimer& operator=(const ScopedUmaTimer&) = delete;
  ~ScopedUmaTimer() {
    // Read once, before the histogram call, so that the cost of recording is not part of the
    // measured time. Being in the destructor, this also covers early returns and exceptions that
    // unwind the scope.
    TimeDelta elapsed = TimeTicks::Now() - start_;
    switch (kind_) {
      case Kind::kTimes:
        UmaHistogramTimes(name_, elapsed);
        break;
      case Kind::kLongTimes:
        UmaHistogramLongTimes(name_, elapsed);
        break;
      case Kind::kMicrosecondsTimes:
        UmaHistogramMicrosecondsTimes(name_, elapsed);
        break;
    }
  }

 private:
  // Only the pointer is kept, and it is read at destruction, so the string must outlive the timer.
  // A literal does; the c_str() of a temporary does not.
  const char* const name_;
  const Kind kind_;
  const TimeTicks start_;
};

}  // namespace base::internal

// The cast accepts whatever converts to bool, explicitly or not, so a count of 2 is recorded as
// true.
#define UMA_HISTOGRAM_BOOLEAN(name, sample) \
  ::base::UmaHistogramBoolean(name, static_cast<bool>(sample))

// Variadic so that one macro serves both forms: the number of arguments after the name picks the
// EnumerationMacro overload.
#define UMA_HISTOGRAM_ENUMERATION(name, ...) \
  ::base::internal::EnumerationMacro(name, __VA_ARGS__)

// value_max is exclusive: with 10, samples 0 to 9 have exact buckets and 10 or more go to the
// overflow bucket.
#define UMA_HISTOGRAM_EXACT_LINEAR(name, sample, value_max)          \
  ::base::UmaHistogramExactLinear(                                   \
      name, ::base::internal::SaturatedSample(sample),               \
      ::base::internal::SaturatedSample(value_max))

// Expects whole percents. A ratio such as 0.5 would be truncated to 0, so pass 50.
#define UMA_HISTOGRAM_PERCENTAGE(name, percent_as_int) \
  ::base::UmaHistogramPercentage(                      \
      name, ::base::internal::SaturatedSample(percent_as_int))

// Only the sample is clamped to int; min, max and bucket_count are handed on as given. Clamping
// comes first, so a huge count still ends up in the overflow bucket.
#define UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, min, max, bucket_count) \
  ::base::UmaHistogramCustomCounts(                                       \
      name, ::base::internal::SaturatedSample(sample), min, max, bucket_count)

// The COUNTS presets share a minimum of 1 and 50 buckets and differ only in the maximum, so a
// larger preset has coarser buckets. A sample of 0 goes to the underflow bucket.
#define UMA_HISTOGRAM_COUNTS_100(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 100, 50)
#define UMA_HISTOGRAM_COUNTS_1000(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000, 50)
#define UMA_HISTOGRAM_COUNTS_10000(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 10000, 50)
#define UMA_HISTOGRAM_COUNTS_100000(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 100000, 50)
#define UMA_HISTOGRAM_COUNTS_1M(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000000, 50)
#define UMA_HISTOGRAM_COUNTS_10M(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 10000000, 50)

// The time macros pass the sample through without SaturatedSample(), since it is a TimeDelta and
// not a plain number.
#define UMA_HISTOGRAM_TIMES(name, sample) ::base::UmaHistogramTimes(name, sample)
#define UMA_HISTOGRAM_MEDIUM_TIMES(name, sample) \
  ::base::UmaHistogramMediumTimes(name, sample)
#define UMA_HISTOGRAM_LONG_TIMES(name, sample) \
  ::base::UmaHistogramLongTimes(name, sample)
#define UMA_HISTOGRAM_LONG_TIMES_100(name, sample) \
  ::base::UmaHistogramLongTimes100(name, sample)
// The sample comes before the limits, all three being time values; swapping them would still
// compile.
#define UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, min, max, bucket_count) \
  ::base::UmaHistogramCustomTimes(name, sample, min, max, bucket_count)
#define UMA_HISTOGRAM_CUSTOM_MICROSECONDS_TIMES(name, sample, min, max, \
                                                bucket_count)           \
  ::base::UmaHistogramCustomMicrosecondsTimes(name, sample, min, max,   \
                                              bucket_count)

// The memory macros do no unit conversion: 2048 is passed on as 2048, so the caller must already
// have divided bytes down to the unit in the macro's name.
#define UMA_HISTOGRAM_MEMORY_KB(name, sample) \
  ::base::UmaHistogramMemoryKB(name, ::base::internal::SaturatedSample(sample))
#define UMA_HISTOGRAM_MEMORY_MB(name, sample) \
  ::base::UmaHistogramMemoryMB(name, ::base::internal::SaturatedSample(sample))
#define UMA_HISTOGRAM_MEMORY_LARGE_MB(name, sample) \
  ::base::UmaHistogramMemoryLargeMB(                \
      name, ::base::internal::SaturatedSample(sample))

// Values beyond the int range collapse into one bucket at the limit, so a wide hash has to be
// reduced to 32 bits first if its values are to stay distinct.
#define UMA_HISTOGRAM_SPARSE(name, sample) \
  ::base::UmaHistogramSparse(name, ::base::internal::SaturatedSample(sample))

#define TALVEX_HISTOGRAM_CONCAT_INNER(a, b) a##b
#define TALVEX_HISTOGRAM_CONCAT(a, b) TALVEX_HISTOGRAM_CONCAT_INNER(a, b)

// Expands to a variable declaration, so the time runs to the end of the enclosing block. Timers in
// one block need separate lines, or their names clash.
#define SCOPED_UMA_HISTOGRAM_TIMER(name)                              \
  ::base::internal::ScopedUmaTimer TALVEX_HISTOGRAM_CONCAT(           \
      scoped_uma_timer_, __LINE__)(                                   \
      name, ::base::internal::ScopedUmaTimer::Kind::kTimes)
#define SCOPED_UMA_HISTOGRAM_LONG_TIMER(name)                         \
  ::base::internal::ScopedUmaTimer TALVEX_HISTOGRAM_CONCAT(           \
      scoped_uma_timer_, __LINE__)(                                   \
      name, ::base::internal::ScopedUmaTimer::Kind::kLongTimes)
#define SCOPED_UMA_HISTOGRAM_TIMER_MICROS(name)                       \
  ::base::internal::ScopedUmaTimer TALVEX_HISTOGRAM_CONCAT(           \
      scoped_uma_timer_, __LINE__)(                                   \
      name, ::base::internal::ScopedUmaTimer::Kind::kMicrosecondsTimes)

// Histograms kept only in this process: recorded the same way.
#define LOCAL_HISTOGRAM_BOOLEAN(name, sample) UMA_HISTOGRAM_BOOLEAN(name, sample)
// The LOCAL forms expand to the UMA ones, so the same name used with both feeds a single
// histogram.
#define LOCAL_HISTOGRAM_ENUMERATION(name, ...) \
  UMA_HISTOGRAM_ENUMERATION(name, __VA_ARGS__)
#define LOCAL_HISTOGRAM_EXACT_LINEAR(name, sample, value_max) \
  UMA_HISTOGRAM_EXACT_LINEAR(name, sample, value_max)
#define LOCAL_HISTOGRAM_COUNTS_100(name, sample) \
  UMA_HISTOGRAM_COUNTS_100(name, sample)
#define LOCAL_HISTOGRAM_COUNTS_10000(name, sample) \
  UMA_HISTOGRAM_COUNTS_10000(name, sample)
// The number is spelled out here, but the layout is that of COUNTS_1M: 1 to 1000000 in 50 buckets.
#define LOCAL_HISTOGRAM_COUNTS_1000000(name, sample) \
  UMA_HISTOGRAM_COUNTS_1M(name, sample)
#define LOCAL_HISTOGRAM_CUSTOM_COUNTS(name, sample, min, max, bucket_count) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, min, max, bucket_count)
#define LOCAL_HISTOGRAM_TIMES(name, sample) UMA_HISTOGRAM_TIMES(name, sample)
#define LOCAL_HISTOGRAM_CUSTOM_TIMES(name, sample, min, max, bucket_count) \
  UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, min, max, bucket_count)

#endif  // BASE_METRICS_HISTOGRAM_MACROS_H_
