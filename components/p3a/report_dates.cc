/*
 * Works out week numbers, Mondays and dates through the local time zone, so the same instant can
 * give different answers on machines in different zones. UsagePeriodBits builds on IsoWeekOfYear,
 * and DateFromYmd reads its parts with LeadingNumber. Failures come back as 0 or the null time,
 * which callers must tell from real values.
 */
#include "components/p3a/report_dates.h"

#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace p3a {
namespace {

// Whole seconds since the Unix epoch, rounded down; the null time is 0.
int64_t UnixSeconds(base::Time time) {
  // A null base::Time lies in 1601, so without this case it would give a large negative number.
  if (time.is_null()) {
    return 0;
  }
  if (time.is_max()) {
    return std::numeric_limits<int64_t>::max();
  }
  if (time.is_min()) {
    return std::numeric_limits<int64_t>::min();
  }
  // Floors before InSeconds(), which cuts toward zero: -1.5 s gives -2, not -1.
  return (time - base::Time::UnixEpoch()).FloorToMultiple(base::Seconds(1)).InSeconds();
}

// The leading decimal digits of `text` (after an optional sign); 0 when
// there are none.
int LeadingNumber(std::string_view text) {
  size_t end = 0;
  if (end < text.size() && (text[end] == '-' || text[end] == '+')) {
    ++end;
  }
  // Stops at the first other character, so "3x" gives 3. Ten digits can still overflow an int; the
  // conversion then fails and gives 0.
  while (end < text.size() && base::IsAsciiDigit(text[end]) && end < 10) {
    ++end;
  }
  int value = 0;
  return base::StringToInt(text.substr(0, end), &value) ? value : 0;
}

}  // namespace

int IsoWeekOfYear(base::Time time) {
  const time_t seconds = static_cast<time_t>(UnixSeconds(time));
  struct tm local = {};
  if (!localtime_r(&seconds, &local)) {
    return 0;
  }
  char buffer[24] = {};
  // %V counts weeks from Monday and gives a week to the year that holds its Thursday, so 31
  // December 2024 is in week 1.
  if (strftime(buffer, sizeof(buffer), "%V", &local) == 0) {
    return 0;
  }
  int week = 0;
  return base::StringToInt(buffer, &week) ? week : 0;
}

base::Time MostRecentMonday(base::Time time) {
  base::Time::Exploded exploded;
  time.LocalExplode(&exploded);
  const int days = exploded.day_of_week == 0 ? 6 : exploded.day_of_week - 1;
  return base::Time::FromMillisecondsSinceUnixEpoch(time.InMillisecondsFSinceUnixEpoch() -
                                                    days * 86400000.0);
}

base::Time DateFromYmd(std::string_view ymd) {
  std::vector<std::string> parts = base::SplitString(
      ymd, "-", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  // Parts after the third are ignored.
  if (parts.size() < 3) {
    return base::Time();
  }
  base::Time::Exploded exploded = {};
  exploded.year = LeadingNumber(parts[0]);
  exploded.month = LeadingNumber(parts[1]);
  exploded.day_of_month = LeadingNumber(parts[2]);
  base::Time result;
  if (!exploded.HasValidValues() || !base::Time::FromLocalExploded(exploded, &result)) {
    return base::Time();
  }
  // mktime() rolls 30 February over into March: such a date does not exist.
  base::Time::Exploded check;
  result.LocalExplode(&check);
  if (check.year != exploded.year || check.month != exploded.month ||
      check.day_of_month != exploded.day_of_month) {
    return base::Time();
  }
  return result;
}

uint8_t UsagePeriodBits(base::Time a, base::Time b) {
  base::Time::Exploded ea;
  base::Time::Exploded eb;
  a.LocalExplode(&ea);
  b.LocalExplode(&eb);
  uint8_t bits = 0;
  if (ea.year != eb.year || ea.month != eb.month || ea.day_of_month != eb.day_of_month) {
    bits |= 1;
  }
  // The year test is needed because week numbers repeat: week 10 of two different years would
  // otherwise count as the same week.
  if (ea.year != eb.year || IsoWeekOfYear(a) != IsoWeekOfYear(b)) {
    bits |= 2;
  }
  if (ea.year != eb.year || ea.month != eb.month) {
    bits |= 4;
  }
  return bits;
}

}  // namespace p3a
