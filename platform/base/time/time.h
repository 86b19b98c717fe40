// Time values.
//
//   TimeDelta  a signed duration in microseconds (base::Seconds(5), ...)
//   Time       wall-clock time: microseconds since 1601-01-01 00:00 UTC (the
//              "Windows epoch"), which is what stored times use
//   TimeTicks  a monotonic clock for measuring intervals and scheduling
//
// Arithmetic saturates: adding to TimeDelta::Max() stays at Max(), and values
// that overflow clamp to +/- infinity instead of wrapping. Now() of Time and
// TimeTicks can be overridden (see time_override.h); the mock-time task
// environment does so.
#ifndef BASE_TIME_TIME_H_
#define BASE_TIME_TIME_H_

#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <limits>
#include <string_view>

namespace base {

class TimeDelta;

namespace time_internal {

// Addition overflows only when both operands have the same sign, so the sign of `b` alone tells
// which limit was crossed.
constexpr int64_t SaturatedAdd(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_add_overflow(a, b, &result)) {
    return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  return result;
}

// Here the sign of `b` works the other way: subtracting a negative number can only overflow
// upward, a positive one only downward.
constexpr int64_t SaturatedSub(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_sub_overflow(a, b, &result)) {
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return result;
}

// Operands of different signs overflow downward, equal signs upward. A zero operand cannot
// overflow, so it needs no case.
constexpr int64_t SaturatedMul(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_mul_overflow(a, b, &result)) {
    return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min()
                                : std::numeric_limits<int64_t>::max();
  }
  return result;
}

// Converting an out-of-range double to an integer is undefined behavior, so NaN and both ends are
// handled before the cast. The cast drops the fraction, toward zero.
constexpr int64_t SaturatedFromDouble(double value) {
  if (value != value) {  // NaN
    return 0;
  }
  // The bound is 2^63, one above the largest int64_t, which a double cannot represent exactly;
  // hence >= rather than >.
  if (value >= 9.2233720368547758e18) {
    return std::numeric_limits<int64_t>::max();
  }
  if (value <= -9.2233720368547758e18) {
    return std::numeric_limits<int64_t>::min();
  }
  return static_cast<int64_t>(value);
}

}  // namespace time_internal

class Time;
class TimeTicks;

// The factors are int64_t so that products are computed in 64 bits; a day is already 86400000000
// microseconds, too many for 32 bits.
inline constexpr int64_t kMillisecondsPerSecond = 1000;
inline constexpr int64_t kMicrosecondsPerMillisecond = 1000;
inline constexpr int64_t kMicrosecondsPerSecond = 1000000;
inline constexpr int64_t kMicrosecondsPerMinute = kMicrosecondsPerSecond * 60;
inline constexpr int64_t kMicrosecondsPerHour = kMicrosecondsPerMinute * 60;
inline constexpr int64_t kMicrosecondsPerDay = kMicrosecondsPerHour * 24;
inline constexpr int64_t kMicrosecondsPerWeek = kMicrosecondsPerDay * 7;
inline constexpr int64_t kNanosecondsPerMicrosecond = 1000;
inline constexpr int64_t kNanosecondsPerSecond = 1000000000;
inline constexpr int64_t kSecondsPerMinute = 60;
inline constexpr int64_t kSecondsPerHour = 3600;
inline constexpr int64_t kSecondsPerDay = 86400;

// Wraps one signed count of microseconds. The two extreme int64_t values stand for plus and minus
// infinity, and the arithmetic and conversions below keep them apart from ordinary durations where
// that matters.
class TimeDelta {
 public:
  constexpr TimeDelta() = default;

  // Takes the raw stored value without scaling; ToInternalValue() is its inverse.
  static constexpr TimeDelta FromInternalValue(int64_t delta) { return TimeDelta(delta); }
  static constexpr TimeDelta FromMicroseconds(int64_t us) { return TimeDelta(us); }
  // The D forms take fractions: FromMillisecondsD(2.5) is 2500 microseconds. Values beyond the
  // range become infinite, and NaN becomes zero.
  static constexpr TimeDelta FromMicrosecondsD(double us) {
    return TimeDelta(time_internal::SaturatedFromDouble(us));
  }
  static constexpr TimeDelta FromMillisecondsD(double ms) {
    return FromMicrosecondsD(ms * kMicrosecondsPerMillisecond);
  }
  static constexpr TimeDelta FromSecondsD(double secs) {
    return FromMicrosecondsD(secs * kMicrosecondsPerSecond);
  }
  static TimeDelta FromTimeSpec(const timespec& ts);

  static constexpr TimeDelta Max() { return TimeDelta(std::numeric_limits<int64_t>::max()); }
  static constexpr TimeDelta Min() { return TimeDelta(std::numeric_limits<int64_t>::min()); }
  // The largest duration that is not infinite, one microsecond below Max(); FiniteMin() mirrors it
  // above Min().
  static constexpr TimeDelta FiniteMax() {
    return TimeDelta(std::numeric_limits<int64_t>::max() - 1);
  }
  static constexpr TimeDelta FiniteMin() {
    return TimeDelta(std::numeric_limits<int64_t>::min() + 1);
  }

  constexpr int64_t ToInternalValue() const { return delta_; }
  // The smallest int64_t has no positive counterpart, so negating it would overflow; it maps to
  // Max() instead.
  constexpr TimeDelta magnitude() const {
    return delta_ == std::numeric_limits<int64_t>::min() ? Max()
                                                         : TimeDelta(delta_ < 0 ? -delta_ : delta_);
  }

  constexpr bool is_zero() const { return delta_ == 0; }
  constexpr bool is_positive() const { return delta_ > 0; }
  constexpr bool is_negative() const { return delta_ < 0; }
  constexpr bool is_max() const { return *this == Max(); }
  constexpr bool is_min() const { return *this == Min(); }
  constexpr bool is_inf() const { return is_min() || is_max(); }

  timespec ToTimeSpec() const;

  // Conversions truncate toward zero unless the name says otherwise; infinite
  // values convert to the largest or smallest value of the result type.
  constexpr int InDays() const {
    return is_max() ? std::numeric_limits<int>::max()
                    : static_cast<int>(delta_ / kMicrosecondsPerDay);
  }
  // Differs from InDays() for negative durations: -1 microsecond is 0 days there and -1 day here,
  // so moments just before a day boundary count to the earlier day.
  constexpr int InDaysFloored() const {
    if (is_inf()) {
      return is_max() ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    int64_t days = delta_ / kMicrosecondsPerDay;
    // Division has already truncated toward zero, so a negative remainder means the quotient is
    // one too high.
    if (delta_ % kMicrosecondsPerDay < 0) {
      --days;
    }
    return static_cast<int>(days);
  }
  constexpr int InHours() const {
    return is_max() ? std::numeric_limits<int>::max()
                    : static_cast<int>(delta_ / kMicrosecondsPerHour);
  }
  constexpr int InMinutes() const {
    return is_max() ? std::numeric_limits<int>::max()
                    : static_cast<int>(delta_ / kMicrosecondsPerMinute);
  }
  constexpr double InSecondsF() const {
    return is_inf() ? (is_max() ? std::numeric_limits<double>::infinity()
                                : -std::numeric_limits<double>::infinity())
                    : static_cast<double>(delta_) / kMicrosecondsPerSecond;
  }
  constexpr int64_t InSeconds() const {
    // An infinite delta already holds the int64_t limit, which is passed on undivided so that the
    // caller can still recognize it.
    return is_inf() ? delta_ : delta_ / kMicrosecondsPerSecond;
  }
  constexpr double InMillisecondsF() const {
    return is_inf() ? (is_max() ? std::numeric_limits<double>::infinity()
                                : -std::numeric_limits<double>::infinity())
                    : static_cast<double>(delta_) / kMicrosecondsPerMillisecond;
  }
  constexpr int64_t InMilliseconds() const {
    return is_inf() ? delta_ : delta_ / kMicrosecondsPerMillisecond;
  }
  constexpr int64_t InMillisecondsRoundedUp() const {
    if (is_inf()) {
      return delta_;
    }
    int64_t result = delta_ / kMicrosecondsPerMillisecond;
    // Only a positive remainder needs a step up: 1001 microseconds gives 2, while -1001 truncates
    // to -1, which is already the higher neighbor.
    if (delta_ % kMicrosecondsPerMillisecond > 0) {
      ++result;
    }
    return result;
  }
  constexpr int64_t InMicroseconds() const { return delta_; }
  constexpr double InMicrosecondsF() const { return static_cast<double>(delta_); }
  // The range is 1000 times smaller than in microseconds, so durations beyond about 292 years
  // saturate.
  constexpr int64_t InNanoseconds() const {
    return time_internal::SaturatedMul(delta_, kNanosecondsPerMicrosecond);
  }

  // Infinity is sticky: adding a finite delta leaves it unchanged. Two finite deltas whose sum
  // overflows land on a limit and so become infinite themselves.
  constexpr TimeDelta operator+(TimeDelta other) const {
    if (is_inf() || other.is_inf()) {
      return InfiniteSum(other);
    }
    return TimeDelta(time_internal::SaturatedAdd(delta_, other.delta_));
  }
  // Defined through + and negation, so the rules for infinities carry over: Max() - Max() is Max()
  // + Min(), which gives Max() and not zero.
  constexpr TimeDelta operator-(TimeDelta other) const { return *this + (-other); }
  // The infinities swap explicitly: plain negation would overflow for Min() and turn Max() into
  // FiniteMin(), a finite value.
  constexpr TimeDelta operator-() const {
    return is_min() ? Max() : is_max() ? Min() : TimeDelta(-delta_);
  }
  constexpr TimeDelta& operator+=(TimeDelta other) { return *this = *this + other; }
  constexpr TimeDelta& operator-=(TimeDelta other) { return *this = *this - other; }

  template <typename T>
  constexpr TimeDelta operator*(T a) const {
    // Integer factors stay in 64-bit arithmetic, because a double holds only 53 bits exactly and
    // would round large deltas.
    if constexpr (std::numeric_limits<T>::is_integer) {
      return TimeDelta(time_internal::SaturatedMul(delta_, static_cast<int64_t>(a)));
    } else {
      return TimeDelta(time_internal::SaturatedFromDouble(static_cast<double>(delta_) * a));
    }
  }
  template <typename T>
  constexpr TimeDelta operator/(T a) const {
    if constexpr (std::numeric_limits<T>::is_integer) {
      // Integer division by zero gives an infinity with the sign of the delta instead of trapping;
      // a zero delta gives Max().
      if (a == 0) {
        return delta_ < 0 ? Min() : Max();
      }
      return TimeDelta(delta_ / static_cast<int64_t>(a));
    } else {
      // Here a zero divisor gives an IEEE infinity or NaN, which the conversion turns into Max(),
      // Min() or zero.
      return TimeDelta(time_internal::SaturatedFromDouble(static_cast<double>(delta_) / a));
    }
  }
  template <typename T>
  constexpr TimeDelta& operator*=(T a) {
    return *this = *this * a;
  }
  template <typename T>
  constexpr TimeDelta& operator/=(T a) {
    return *this = *this / a;
  }

  // The ratio as a double: Seconds(1) / Milliseconds(400) is 2.5, where IntDiv() gives 2.
  constexpr double operator/(TimeDelta a) const {
    return static_cast<double>(delta_) / static_cast<double>(a.delta_);
  }
  // `a` must not be zero, here and in operator%, since both divide integers directly.
  constexpr int64_t IntDiv(TimeDelta a) const { return delta_ / a.delta_; }
  // The remainder has the sign of the left operand: -7 % 5 microseconds is -2. Callers that want a
  // position within an interval must correct for that, as FloorToMultiple() does.
  constexpr TimeDelta operator%(TimeDelta a) const { return TimeDelta(delta_ % a.delta_); }
  constexpr TimeDelta& operator%=(TimeDelta other) { return *this = *this % other; }

  constexpr bool operator==(TimeDelta other) const { return delta_ == other.delta_; }
  constexpr bool operator!=(TimeDelta other) const { return delta_ != other.delta_; }
  constexpr bool operator<(TimeDelta other) const { return delta_ < other.delta_; }
  constexpr bool operator<=(TimeDelta other) const { return delta_ <= other.delta_; }
  constexpr bool operator>(TimeDelta other) const { return delta_ > other.delta_; }
  constexpr bool operator>=(TimeDelta other) const { return delta_ >= other.delta_; }

  // Rounds toward negative infinity / positive infinity / nearest to a
  // multiple of `interval`.
  constexpr TimeDelta FloorToMultiple(TimeDelta interval) const {
    // An infinite value has no multiple to round to, and a zero interval would divide by zero;
    // both return the value unchanged.
    if (is_inf() || interval.is_zero()) {
      return *this;
    }
    TimeDelta remainder = *this % interval;
    // For -7 and an interval of 5 the remainder is -2, corrected to 3, and -7 - 3 gives -10. Using
    // the magnitude makes the sign of the interval irrelevant.
    if (remainder.is_negative()) {
      remainder += interval.magnitude();
    }
    return *this - remainder;
  }
  constexpr TimeDelta CeilToMultiple(TimeDelta interval) const {
    if (is_inf() || interval.is_zero()) {
      return *this;
    }
    TimeDelta floor = FloorToMultiple(interval);
    // An exact multiple stays where it is; otherwise the result is one step above the floor: 7
    // with interval 5 gives 10, and -7 gives -5.
    return floor == *this ? floor : floor + interval.magnitude();
  }

 private:
  friend class Time;
  friend class TimeTicks;

  // Private, so that callers have to name a unit through a factory function.
  constexpr explicit TimeDelta(int64_t delta_us) : delta_(delta_us) {}

  constexpr TimeDelta InfiniteSum(TimeDelta other) const {
    // Max + Min has no meaningful value; it is treated as Max (the first).
    if (is_inf()) {
      return *this;
    }
    // Reached only when `other` is the infinite one, because operator+ calls this when at least
    // one side is.
    return other;
  }

  int64_t delta_ = 0;
};

// Lets the number stand first, as in 2 * Seconds(5).
template <typename T>
constexpr TimeDelta operator*(T a, TimeDelta td) {
  return td * a;
}

std::ostream& operator<<(std::ostream& os, TimeDelta time_delta);

// Durations from numbers, e.g. base::Seconds(30), base::Milliseconds(2.5).
template <typename T>
constexpr TimeDelta Days(T n) {
  // Shared by the unit functions: integers use a saturating 64-bit multiplication, so an oversized
  // count becomes infinite instead of wrapping, and floating-point values go through double to
  // keep fractions until the final truncation.
  if constexpr (std::numeric_limits<T>::is_integer) {
    return TimeDelta::FromMicroseconds(
        time_internal::SaturatedMul(static_cast<int64_t>(n), kMicrosecondsPerDay));
  } else {
    return TimeDelta::FromMicrosecondsD(static_cast<double>(n) * kMicrosecondsPerDay);
  }
}
template <typename T>
constexpr TimeDelta Hours(T n) {
  if constexpr (std::numeric_limits<T>::is_integer) {
    return TimeDelta::FromMicroseconds(
        time_internal::SaturatedMul(static_cast<int64_t>(n), kMicrosecondsPerHour));
  } else {
    return TimeDelta::FromMicrosecondsD(static_cast<double>(n) * kMicrosecondsPerHour);
  }
}
template <typename T>
constexpr TimeDelta Minutes(T n) {
  if constexpr (std::numeric_limits<T>::is_integer) {
    return TimeDelta::FromMicroseconds(
        time_internal::SaturatedMul(static_cast<int64_t>(n), kMicrosecondsPerMinute));
  } else {
    return TimeDelta::FromMicrosecondsD(static_cast<double>(n) * kMicrosecondsPerMinute);
  }
}
template <typename T>
constexpr TimeDelta Seconds(T n) {
  if constexpr (std::numeric_limits<T>::is_integer) {
    return TimeDelta::FromMicroseconds(
        time_internal::SaturatedMul(static_cast<int64_t>(n), kMicrosecondsPerSecond));
  } else {
    return TimeDelta::FromMicrosecondsD(static_cast<double>(n) * kMicrosecondsPerSecond);
  }
}
template <typename T>
constexpr TimeDelta Milliseconds(T n) {
  if constexpr (std::numeric_limits<T>::is_integer) {
    return TimeDelta::FromMicroseconds(
        time_internal::SaturatedMul(static_cast<int64_t>(n), kMicrosecondsPerMillisecond));
  } else {
    return TimeDelta::FromMicrosecondsD(static_cast<double>(n) * kMicrosecondsPerMillisecond);
  }
}
template <typename T>
constexpr TimeDelta Microseconds(T n) {
  if constexpr (std::numeric_limits<T>::is_integer) {
    return TimeDelta::FromMicroseconds(static_cast<int64_t>(n));
  } else {
    return TimeDelta::FromMicrosecondsD(static_cast<double>(n));
  }
}
template <typename T>
constexpr TimeDelta Nanoseconds(T n) {
  if constexpr (std::numeric_limits<T>::is_integer) {
    // Division cannot overflow, so nothing saturates here; it truncates toward zero, making
    // Nanoseconds(1999) one microsecond and Nanoseconds(999) zero.
    return TimeDelta::FromMicroseconds(static_cast<int64_t>(n) / kNanosecondsPerMicrosecond);
  } else {
    return TimeDelta::FromMicrosecondsD(static_cast<double>(n) / kNanosecondsPerMicrosecond);
  }
}

namespace time_internal {

// The shared arithmetic of Time and TimeTicks: a point in microseconds.
template <class TimeClass>
class TimeBase {
 public:
  // The origin doubles as "not set", so a default-constructed value is null and compares below
  // each point after the origin.
  constexpr bool is_null() const { return us_ == 0; }
  constexpr bool is_max() const { return us_ == std::numeric_limits<int64_t>::max(); }
  constexpr bool is_min() const { return us_ == std::numeric_limits<int64_t>::min(); }
  constexpr bool is_inf() const { return is_min() || is_max(); }

  static constexpr TimeClass Max() { return TimeClass(std::numeric_limits<int64_t>::max()); }
  static constexpr TimeClass Min() { return TimeClass(std::numeric_limits<int64_t>::min()); }

  constexpr int64_t ToInternalValue() const { return us_; }
  static constexpr TimeClass FromInternalValue(int64_t us) { return TimeClass(us); }

  constexpr TimeDelta since_origin() const { return TimeDelta::FromMicroseconds(us_); }

  // Takes TimeClass rather than TimeBase, so a Time cannot be subtracted from a TimeTicks.
  constexpr TimeDelta operator-(TimeClass other) const {
    // With an infinity on either side the rules of TimeDelta apply: Max() minus a finite time is
    // Max(), and a finite time minus Max() is Min().
    if (is_inf() || other.is_inf()) {
      return TimeDelta::FromMicroseconds(us_) - TimeDelta::FromMicroseconds(other.us_);
    }
    return TimeDelta::FromMicroseconds(SaturatedSub(us_, other.us_));
  }
  constexpr TimeClass operator+(TimeDelta delta) const {
    // Goes through TimeDelta to inherit its saturation: Max() stays Max(), and a finite sum that
    // overflows becomes infinite.
    return TimeClass((TimeDelta::FromMicroseconds(us_) + delta).ToInternalValue());
  }
  constexpr TimeClass operator-(TimeDelta delta) const {
    return TimeClass((TimeDelta::FromMicroseconds(us_) - delta).ToInternalValue());
  }
  constexpr TimeClass& operator+=(TimeDelta delta) {
    // The assignment copies only the base part, which holds all the state. The cast is valid
    // because the object really is a TimeClass.
    return static_cast<TimeClass&>(*this = (*this + delta));
  }
  constexpr TimeClass& operator-=(TimeDelta delta) {
    return static_cast<TimeClass&>(*this = (*this - delta));
  }

  constexpr bool operator==(const TimeBase& other) const { return us_ == other.us_; }
  constexpr bool operator!=(const TimeBase& other) const { return us_ != other.us_; }
  constexpr bool operator<(const TimeBase& other) const { return us_ < other.us_; }
  constexpr bool operator<=(const TimeBase& other) const { return us_ <= other.us_; }
  constexpr bool operator>(const TimeBase& other) const { return us_ > other.us_; }
  constexpr bool operator>=(const TimeBase& other) const { return us_ >= other.us_; }

 protected:
  constexpr explicit TimeBase(int64_t us) : us_(us) {}

  // Microseconds since the origin of the derived class: 1601 for Time, the zero of its clock for
  // TimeTicks.
  int64_t us_;
};

}  // namespace time_internal

class Time : public time_internal::TimeBase<Time> {
 public:
  // Microseconds between 1601-01-01 and 1970-01-01.
  static constexpr int64_t kTimeTToMicrosecondsOffset = INT64_C(11644473600000000);

  // Broken-down calendar time. day_of_week is 0 for Sunday; month is 1-12.
  struct Exploded {
    // The fields have no default values, so start from `= {}` when filling in only some of them.
    int year;
    int month;
    int day_of_week;
    int day_of_month;
    int hour;
    int minute;
    int second;
    int millisecond;

    // True when every field is in range (the date itself is not checked).
    bool HasValidValues() const;
  };

  constexpr Time() : TimeBase(0) {}

  static Time Now();
  // The system clock, ignoring any override.
  static Time NowFromSystemTime();

  // Not the null time: it lies kTimeTToMicrosecondsOffset above the origin, and is_null() is false
  // for it.
  static constexpr Time UnixEpoch() { return Time(kTimeTToMicrosecondsOffset); }

  // Copies the raw count, so an infinite delta becomes the matching infinite time.
  static constexpr Time FromDeltaSinceWindowsEpoch(TimeDelta delta) {
    return Time(delta.InMicroseconds());
  }
  constexpr TimeDelta ToDeltaSinceWindowsEpoch() const {
    return TimeDelta::FromMicroseconds(us_);
  }

  static Time FromTimeT(time_t tt);
  time_t ToTimeT() const;

  // Seconds since the Unix epoch; 0 maps to the null Time, as callers that
  // store "0 = unset" expect.
  static Time FromSecondsSinceUnixEpoch(double dt);
  // Gives 0 for the null time and plus or minus infinity for Max() and Min().
  double InSecondsFSinceUnixEpoch() const;
  static Time FromDoubleT(double dt) { return FromSecondsSinceUnixEpoch(dt); }
  double ToDoubleT() const { return InSecondsFSinceUnixEpoch(); }

  // Milliseconds since the Unix epoch (script time); unlike the seconds form,
  // 0 maps to the epoch itself.
  static Time FromMillisecondsSinceUnixEpoch(double ms_since_epoch);
  double InMillisecondsFSinceUnixEpoch() const;
  // Treats the null time as the real moment in 1601, so the result is a large negative number
  // instead of 0.
  double InMillisecondsFSinceUnixEpochIgnoringNull() const;
  static Time FromJsTime(double ms_since_epoch) {
    return FromMillisecondsSinceUnixEpoch(ms_since_epoch);
  }
  double ToJsTime() const { return InMillisecondsFSinceUnixEpoch(); }
  double ToJsTimeIgnoringNull() const { return InMillisecondsFSinceUnixEpochIgnoringNull(); }
  // Truncates to whole milliseconds; the infinities map to the int64_t limits.
  int64_t InMillisecondsSinceUnixEpoch() const;
  int64_t ToJavaTime() const { return InMillisecondsSinceUnixEpoch(); }
  static Time FromTimeSpec(const timespec& ts);

  // Calendar conversions. The From* forms fail (false, null time) when the
  // fields are out of range.
  void UTCExplode(Exploded* exploded) const;
  void LocalExplode(Exploded* exploded) const;
  // day_of_week has to be within 0 to 6 but is otherwise ignored; it need not match the date.
  // Dates that do not exist, such as February 30, fail too.
  [[nodiscard]] static bool FromUTCExploded(const Exploded& exploded, Time* time);
  [[nodiscard]] static bool FromLocalExploded(const Exploded& exploded, Time* time);

  // Reads a date text: ISO 8601 ("2024-03-04T05:06:07Z", with an optional
  // fraction of a second and a "Z" or "+hh:mm" zone; a space may stand for
  // the "T"; a date alone is midnight) or the HTTP form ("Mon, 04 Mar 2024
  // 05:06:07 GMT"). A text without a zone is local time. False (and the
  // null time) for anything else.
  [[nodiscard]] static bool FromString(std::string_view text, Time* time);

  // Null when the calendar conversion fails, so test the result for extreme times.
  Time UTCMidnight() const;
  // The start of the local day: 01:00 on a day whose 00:00 does not exist.
  Time LocalMidnight() const;

 private:
  // TimeBase builds its results through the private constructor below and needs this access.
  friend class time_internal::TimeBase<Time>;
  constexpr explicit Time(int64_t us) : TimeBase(us) {}
};

std::ostream& operator<<(std::ostream& os, Time time);

// A separate type from Time even though the representation is the same, so that readings of the
// two clocks cannot be subtracted from each other.
class TimeTicks : public time_internal::TimeBase<TimeTicks> {
 public:
  constexpr TimeTicks() : TimeBase(0) {}

  static TimeTicks Now();
  static constexpr TimeTicks UnixEpoch() { return TimeTicks(0); }
  static constexpr bool IsHighResolution() { return true; }
  static constexpr bool IsConsistentAcrossProcesses() { return true; }

  // Returns this value itself when it already lies on the grid. The phase may be before or after
  // it, and the interval must not be zero.
  TimeTicks SnappedToNextTick(TimeTicks tick_phase, TimeDelta tick_interval) const;

 private:
  friend class time_internal::TimeBase<TimeTicks>;
  constexpr explicit TimeTicks(int64_t us) : TimeBase(us) {}
};

std::ostream& operator<<(std::ostream& os, TimeTicks time_ticks);

}  // namespace base

#endif  // BASE_TIME_TIME_H_
