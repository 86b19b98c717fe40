// Sets the process's local time zone (the TZ variable) for the life of the
// object and restores the previous one afterwards, so tests of local-time
// calendar code are independent of the machine's zone.
//
//   base::test::ScopedTimeZone zone("Europe/Berlin");
//
// Not thread-safe: the zone is process-wide; make it before any thread that
// reads local time runs.
#ifndef BASE_TEST_SCOPED_TIME_ZONE_H_
#define BASE_TEST_SCOPED_TIME_ZONE_H_

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "base/time/time.h"

namespace base::test {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& zone) {
    if (const char* old = std::getenv("TZ")) {
      previous_ = old;
    }
    setenv("TZ", zone.c_str(), 1);
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

// The time of a local calendar date and clock time in the current zone; the
// null time when that local time does not exist.
inline Time LocalTime(int year, int month, int day, int hour = 0, int minute = 0) {
  Time::Exploded exploded = {};
  exploded.year = year;
  exploded.month = month;
  exploded.day_of_month = day;
  exploded.hour = hour;
  exploded.minute = minute;
  Time time;
  return Time::FromLocalExploded(exploded, &time) ? time : Time();
}

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_TIME_ZONE_H_
