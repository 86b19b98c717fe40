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

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_TIME_ZONE_H_
