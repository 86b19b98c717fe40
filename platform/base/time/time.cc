/*
 * Implements the parts of the time types that need the system: reading clocks, converting to and
 * from Unix and calendar forms, and parsing and printing dates. Now() calls through a replaceable
 * function pointer, which ScopedTimeClockOverrides swaps for its lifetime. Calendar conversions in
 * both directions go through one helper each, with a flag for local time or UTC, and midnight,
 * printing and parsing build on them. Values are held as microseconds since 1601, so each Unix
 * conversion shifts by the epoch offset, and the null and infinite values get their own branches
 * where the target form needs them.
 */
#include "base/time/time.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>

#include "base/logging.h"
#include "base/time/time_override.h"

namespace base {
namespace {

// Time::Now() and TimeTicks::Now() call through these two pointers, which are never null: an
// override object ignores null arguments and restores the real functions when it ends.
std::atomic<subtle::TimeNowFunction> g_time_now{&subtle::TimeNowIgnoringOverride};
std::atomic<subtle::TimeTicksNowFunction> g_time_ticks_now{
    &subtle::TimeTicksNowIgnoringOverride};
// True while an override object exists; it keeps a second one from replacing the pointers of the
// first.
std::atomic<bool> g_overrides_active{false};

// Division rounding toward negative infinity, where C++ truncates toward zero. FloorDiv(-7, 2):
// the quotient is -3 with remainder -1 and the signs differ, so the result is -4.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) {
    --q;
  }
  return q;
}

// Splits `time` into seconds since the Unix epoch and milliseconds.
void SplitUnix(Time time, int64_t* seconds, int* millisecond) {
  int64_t us = time.ToDeltaSinceWindowsEpoch().InMicroseconds() - Time::kTimeTToMicrosecondsOffset;
  *seconds = FloorDiv(us, kMicrosecondsPerSecond);
  // Never negative, thanks to the floored seconds. One microsecond before 1970 gives us = -1,
  // seconds = -1 and rem_us = 999999, so the millisecond is 999 of the previous second.
  int64_t rem_us = us - *seconds * kMicrosecondsPerSecond;
  *millisecond = static_cast<int>(rem_us / kMicrosecondsPerMillisecond);
}

void FillExploded(const struct tm& tm, int millisecond, Time::Exploded* exploded) {
  exploded->year = tm.tm_year + 1900;
  exploded->month = tm.tm_mon + 1;
  exploded->day_of_week = tm.tm_wday;
  exploded->day_of_month = tm.tm_mday;
  exploded->hour = tm.tm_hour;
  exploded->minute = tm.tm_min;
  exploded->second = tm.tm_sec;
  exploded->millisecond = millisecond;
}

void Explode(Time time, bool is_local, Time::Exploded* exploded) {
  int64_t seconds = 0;
  int millisecond = 0;
  SplitUnix(time, &seconds, &millisecond);
  time_t tt = static_cast<time_t>(seconds);
  struct tm tm = {};
  // The _r functions fill the local `tm` rather than a shared static buffer, so threads do not
  // overwrite each other. They return null when the year cannot be represented.
  bool ok = is_local ? localtime_r(&tt, &tm) != nullptr : gmtime_r(&tt, &tm) != nullptr;
  // The zeroed result has month 0, which HasValidValues() refuses, so converting it back also
  // fails.
  if (!ok) {
    *exploded = Time::Exploded{};
    return;
  }
  FillExploded(tm, millisecond, exploded);
}

bool FromExploded(bool is_local, const Time::Exploded& exploded, Time* time) {
  *time = Time();
  // The output is already null here, so each early return below leaves the caller with a null
  // time.
  if (!exploded.HasValidValues()) {
    return false;
  }
  struct tm tm = {};
  // struct tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2.
  tm.tm_year = exploded.year - 1900;
  tm.tm_mon = exploded.month - 1;
  tm.tm_mday = exploded.day_of_month;
  tm.tm_hour = exploded.hour;
  tm.tm_min = exploded.minute;
  tm.tm_sec = exploded.second;
  // Asks mktime to work out for itself whether daylight saving applies at that local time.
  tm.tm_isdst = -1;
  // Both calls also normalize `tm` in place, which is what the comparison below relies on:
  // February 30, 2024 comes back as March 1 and no longer matches the input.
  time_t seconds = is_local ? mktime(&tm) : timegm(&tm);
  // Reject dates the calendar does not have (such as February 30), which
  // the conversion would silently roll over.
  if (tm.tm_year != exploded.year - 1900 || tm.tm_mon != exploded.month - 1 ||
      tm.tm_mday != exploded.day_of_month || tm.tm_hour != exploded.hour ||
      tm.tm_min != exploded.minute || tm.tm_sec != exploded.second) {
    return false;
  }
  int64_t us = 0;
  // The scaling and both additions are checked one by one, since a distant year can fit in time_t
  // and still overflow as microseconds.
  if (__builtin_mul_overflow(static_cast<int64_t>(seconds), kMicrosecondsPerSecond, &us) ||
      __builtin_add_overflow(us, Time::kTimeTToMicrosecondsOffset, &us) ||
      __builtin_add_overflow(us, exploded.millisecond * kMicrosecondsPerMillisecond, &us)) {
    return false;
  }
  *time = Time::FromDeltaSinceWindowsEpoch(Microseconds(us));
  return true;
}

}  // namespace

namespace subtle {

Time TimeNowIgnoringOverride() {
  timespec ts = {};
  clock_gettime(CLOCK_REALTIME, &ts);
  return Time::FromTimeSpec(ts);
}

TimeTicks TimeTicksNowIgnoringOverride() {
  timespec ts = {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The monotonic reading is used as it is, without an epoch offset, so ticks relate only to other
  // ticks and not to a date.
  return TimeTicks() + TimeDelta::FromTimeSpec(ts);
}

ScopedTimeClockOverrides::ScopedTimeClockOverrides(TimeNowFunction time_override,
                                                   TimeTicksNowFunction time_ticks_override) {
  // exchange() tests and sets the flag in one step, so of two competing constructors one is
  // certain to hit the CHECK.
  CHECK(!g_overrides_active.exchange(true)) << "only one set of clock overrides at a time";
  // A null function leaves that clock real, so either clock can be overridden alone.
  if (time_override) {
    g_time_now = time_override;
  }
  if (time_ticks_override) {
    g_time_ticks_now = time_ticks_override;
  }
}

ScopedTimeClockOverrides::~ScopedTimeClockOverrides() {
  g_time_now = &TimeNowIgnoringOverride;
  g_time_ticks_now = &TimeTicksNowIgnoringOverride;
  // Cleared last, so a new override cannot be installed until both pointers have been restored.
  g_overrides_active = false;
}

bool ScopedTimeClockOverrides::overrides_active() {
  return g_overrides_active;
}

}  // namespace subtle

// TimeDelta -----------------------------------------------------------------

TimeDelta TimeDelta::FromTimeSpec(const timespec& ts) {
  // Nanoseconds below a whole microsecond are cut off: tv_nsec = 1999 contributes 1 microsecond.
  return Seconds(static_cast<int64_t>(ts.tv_sec)) + Nanoseconds(static_cast<int64_t>(ts.tv_nsec));
}

timespec TimeDelta::ToTimeSpec() const {
  int64_t us = delta_;
  if (is_max()) {
    return timespec{std::numeric_limits<time_t>::max(), kNanosecondsPerSecond - 1};
  }
  // Floored so that tv_nsec stays within 0 to 999999999 for negative deltas too: -1 microsecond
  // becomes tv_sec = -1, tv_nsec = 999999000.
  int64_t seconds = FloorDiv(us, kMicrosecondsPerSecond);
  int64_t rem = us - seconds * kMicrosecondsPerSecond;
  return timespec{static_cast<time_t>(seconds), static_cast<long>(rem * kNanosecondsPerMicrosecond)};
}

std::ostream& operator<<(std::ostream& os, TimeDelta time_delta) {
  return os << time_delta.InSecondsF() << " s";
}

// Time ----------------------------------------------------------------------

Time Time::Now() {
  // Relaxed order suffices for reading the pointer itself, but it does not make other data written
  // by the overriding thread visible.
  return g_time_now.load(std::memory_order_relaxed)();
}

Time Time::NowFromSystemTime() {
  return subtle::TimeNowIgnoringOverride();
}

Time Time::FromTimeSpec(const timespec& ts) {
  return UnixEpoch() + TimeDelta::FromTimeSpec(ts);
}

Time Time::FromTimeT(time_t tt) {
  // Zero means "unset" here, so the Unix epoch does not survive a round trip: ToTimeT() gives 0
  // for it, and 0 comes back as the null time.
  if (tt == 0) {
    return Time();
  }
  if (tt == std::numeric_limits<time_t>::max()) {
    return Max();
  }
  return UnixEpoch() + Seconds(static_cast<int64_t>(tt));
}

time_t Time::ToTimeT() const {
  if (is_null()) {
    return 0;
  }
  if (is_max()) {
    return std::numeric_limits<time_t>::max();
  }
  if (is_min()) {
    return std::numeric_limits<time_t>::min();
  }
  // Truncates toward zero, so half a second before 1970 gives 0, not -1.
  return static_cast<time_t>((*this - UnixEpoch()).InSeconds());
}

Time Time::FromSecondsSinceUnixEpoch(double dt) {
  // NaN is treated as unset, like zero.
  if (dt == 0 || std::isnan(dt)) {
    return Time();
  }
  return UnixEpoch() + TimeDelta::FromSecondsD(dt);
}

double Time::InSecondsFSinceUnixEpoch() const {
  if (is_null()) {
    return 0;
  }
  if (is_max()) {
    return std::numeric_limits<double>::infinity();
  }
  if (is_min()) {
    return -std::numeric_limits<double>::infinity();
  }
  return (*this - UnixEpoch()).InSecondsF();
}

Time Time::FromMillisecondsSinceUnixEpoch(double ms_since_epoch) {
  // No test for zero or NaN: SaturatedFromDouble turns NaN into 0, so both give the Unix epoch.
  return UnixEpoch() + TimeDelta::FromMillisecondsD(ms_since_epoch);
}

double Time::InMillisecondsFSinceUnixEpoch() const {
  // The null time and the Unix epoch both give 0 here; use the IgnoringNull form to tell them
  // apart.
  if (is_null()) {
    return 0;
  }
  return InMillisecondsFSinceUnixEpochIgnoringNull();
}

double Time::InMillisecondsFSinceUnixEpochIgnoringNull() const {
  if (is_max()) {
    return std::numeric_limits<double>::infinity();
  }
  if (is_min()) {
    return -std::numeric_limits<double>::infinity();
  }
  // The null time falls through to here and yields -11644473600000, the distance from 1970 back to
  // 1601.
  return (*this - UnixEpoch()).InMillisecondsF();
}

int64_t Time::InMillisecondsSinceUnixEpoch() const {
  if (is_null()) {
    return 0;
  }
  if (is_inf()) {
    return is_max() ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return (*this - UnixEpoch()).InMilliseconds();
}

bool Time::Exploded::HasValidValues() const {
  return month >= 1 && month <= 12 && day_of_week >= 0 && day_of_week <= 6 &&
         day_of_month >= 1 && day_of_month <= 31 && hour >= 0 && hour <= 23 && minute >= 0 &&
         minute <= 59 && second >= 0 && second <= 60 && millisecond >= 0 &&
         millisecond <= 999;
}

void Time::UTCExplode(Exploded* exploded) const {
  Explode(*this, /*is_local=*/false, exploded);
}

void Time::LocalExplode(Exploded* exploded) const {
  Explode(*this, /*is_local=*/true, exploded);
}

bool Time::FromUTCExploded(const Exploded& exploded, Time* time) {
  return FromExploded(/*is_local=*/false, exploded, time);
}

bool Time::FromLocalExploded(const Exploded& exploded, Time* time) {
  return FromExploded(/*is_local=*/true, exploded, time);
}

Time Time::UTCMidnight() const {
  Exploded exploded;
  UTCExplode(&exploded);
  exploded.hour = exploded.minute = exploded.second = exploded.millisecond = 0;
  Time result;
  // If the time could not be exploded, the zeroed fields are refused here and the result is the
  // null time.
  return FromUTCExploded(exploded, &result) ? result : Time();
}

Time Time::LocalMidnight() const {
  Exploded exploded;
  LocalExplode(&exploded);
  exploded.hour = exploded.minute = exploded.second = exploded.millisecond = 0;
  Time result;
  // Fails when 00:00 does not exist: mktime moves the hour, and the comparison in FromExploded()
  // notices.
  if (FromLocalExploded(exploded, &result)) {
    return result;
  }
  // The clocks jumped over midnight (a daylight-saving change there): the
  // day starts at 01:00.
  exploded.hour = 1;
  return FromLocalExploded(exploded, &result) ? result : Time();
}

std::ostream& operator<<(std::ostream& os, Time time) {
  if (time.is_null()) {
    return os << "null time";
  }
  if (time.is_inf()) {
    return os << (time.is_max() ? "max time" : "min time");
  }
  Time::Exploded exploded;
  time.UTCExplode(&exploded);
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d.%03d UTC", exploded.year,
                exploded.month, exploded.day_of_month, exploded.hour, exploded.minute,
                exploded.second, exploded.millisecond);
  return os << buffer;
}

// TimeTicks -----------------------------------------------------------------

TimeTicks TimeTicks::Now() {
  return g_time_ticks_now.load(std::memory_order_relaxed)();
}

TimeTicks TimeTicks::SnappedToNextTick(TimeTicks tick_phase, TimeDelta tick_interval) const {
  // The next tick at or after `this` on the grid tick_phase + k * interval.
  TimeDelta interval_offset = (tick_phase - *this) % tick_interval;
  if (interval_offset.is_negative()) {
    interval_offset += tick_interval;
  }
  return *this + interval_offset;
}

std::ostream& operator<<(std::ostream& os, TimeTicks time_ticks) {
  return os << time_ticks.since_origin().InMicroseconds() << " bogo-microseconds";
}

}  // namespace base

namespace base {
namespace {

// A cursor over a date text.
class DateScanner {
 public:
  // Holds only a view, so the text must outlive the scanner. `pos_` never passes the end, and
  // Take, Number and Word leave it unmoved when they fail.
  explicit DateScanner(std::string_view text) : text_(text) {}

  bool done() const { return pos_ == text_.size(); }
  // The '\0' at the end lets callers test for a character without checking done() first.
  char peek() const { return done() ? '\0' : text_[pos_]; }
  bool Take(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  // Exactly `digits` decimal digits.
  bool Number(size_t digits, int* value) {
    if (text_.size() - pos_ < digits) return false;
    int result = 0;
    for (size_t i = 0; i < digits; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return false;
      result = result * 10 + (c - '0');
    }
    pos_ += digits;
    *value = result;
    return true;
  }
  // One or more digits; the first three count as milliseconds.
  bool Fraction(int* milliseconds) {
    size_t count = 0;
    int result = 0;
    while (peek() >= '0' && peek() <= '9') {
      // Later digits are consumed but dropped, so ".1239" gives 123.
      if (count < 3) result = result * 10 + (peek() - '0');
      ++count;
      ++pos_;
    }
    if (count == 0) return false;
    // Pads short fractions: ".5" reads as 5 and becomes 500.
    for (size_t i = count; i < 3; ++i) result *= 10;
    *milliseconds = result;
    return true;
  }
  bool Word(std::string_view word) {
    // substr() shortens the piece at the end of the text, so a partial word simply compares
    // unequal.
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  void SkipSpaces() {
    while (peek() == ' ') ++pos_;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Applies `offset_minutes` east of UTC (none: local time) to `exploded`.
bool FinishDate(const Time::Exploded& exploded, std::optional<int> offset_minutes, Time* time) {
  // A missing offset and an offset of 0 differ: the first reads the fields as local time, the
  // second as UTC.
  if (!offset_minutes) return Time::FromLocalExploded(exploded, time);
  if (!Time::FromUTCExploded(exploded, time)) return false;
  *time = *time - Minutes(*offset_minutes);
  return true;
}

bool ParseIsoDate(std::string_view text, Time* time) {
  DateScanner in(text);
  // Zeroed so that fields absent from the text count as midnight, and so that day_of_week passes
  // the range check.
  Time::Exploded exploded = {};
  if (!in.Number(4, &exploded.year) || !in.Take('-') || !in.Number(2, &exploded.month) ||
      !in.Take('-') || !in.Number(2, &exploded.day_of_month)) {
    return false;
  }
  std::optional<int> offset;
  if (!in.done()) {
    if (!in.Take('T') && !in.Take(' ')) return false;
    if (!in.Number(2, &exploded.hour) || !in.Take(':') || !in.Number(2, &exploded.minute)) {
      return false;
    }
    if (in.Take(':') && !in.Number(2, &exploded.second)) return false;
    if (in.Take('.') && !in.Fraction(&exploded.millisecond)) return false;
    if (in.Take('Z')) {
      offset = 0;
    } else if (in.peek() == '+' || in.peek() == '-') {
      // Evaluates to the sign and consumes it in the same step.
      const int sign = in.Take('+') ? 1 : (in.Take('-'), -1);
      int hours = 0;
      int minutes = 0;
      if (!in.Number(2, &hours)) return false;
      in.Take(':');
      if (!in.Number(2, &minutes)) return false;
      // Minutes east of UTC, which FinishDate() subtracts: "+05:30" gives 330 and "-0800" gives
      // -480, moving the time 8 hours later. The colon is optional.
      offset = sign * (hours * 60 + minutes);
    }
  }
  // Requires the whole text to be used, so trailing characters make the parse fail.
  return in.done() && FinishDate(exploded, offset, time);
}

bool ParseHttpDate(std::string_view text, Time* time) {
  static constexpr std::string_view kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  DateScanner in(text);
  bool day_found = false;
  for (std::string_view day : kDays) {
    // The day name must be one of the seven but is not compared with the date.
    if (in.Word(day)) {
      day_found = true;
      break;
    }
  }
  if (!day_found || !in.Take(',')) return false;
  in.SkipSpaces();
  Time::Exploded exploded = {};
  if (!in.Number(2, &exploded.day_of_month)) return false;
  in.SkipSpaces();
  // Month 0 doubles as "not found yet" and ends the loop at the first match.
  for (size_t i = 0; i < 12 && exploded.month == 0; ++i) {
    if (in.Word(kMonths[i])) exploded.month = static_cast<int>(i) + 1;
  }
  if (exploded.month == 0) return false;
  in.SkipSpaces();
  if (!in.Number(4, &exploded.year)) return false;
  in.SkipSpaces();
  if (!in.Number(2, &exploded.hour) || !in.Take(':') || !in.Number(2, &exploded.minute) ||
      !in.Take(':') || !in.Number(2, &exploded.second)) {
    return false;
  }
  in.SkipSpaces();
  std::optional<int> offset;
  if (in.Word("GMT") || in.Word("UTC")) offset = 0;
  return in.done() && FinishDate(exploded, offset, time);
}

}  // namespace

// static
bool Time::FromString(std::string_view text, Time* time) {
  *time = Time();
  // The HTTP parser starts again from the first character with its own scanner, so nothing
  // consumed by the ISO attempt is lost.
  if (ParseIsoDate(text, time) || ParseHttpDate(text, time)) return true;
  *time = Time();
  return false;
}

}  // namespace base
