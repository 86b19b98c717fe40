// Calendar facts that statistics reports and the usage ping carry, all in
// local time.
#ifndef COMPONENTS_P3A_REPORT_DATES_H_
#define COMPONENTS_P3A_REPORT_DATES_H_

#include <cstdint>
#include <string_view>

#include "base/time/time.h"

namespace p3a {

// The ISO 8601 week number of `time` (1 to 53); 0 when it cannot be told.
int IsoWeekOfYear(base::Time time);

// The same time of day on the Monday on or before `time` (a Sunday goes back
// six days).
base::Time MostRecentMonday(base::Time time);

// Local midnight of a "year-month-day" text (white space around the parts
// allowed); the null time for a date that does not exist.
base::Time DateFromYmd(std::string_view ymd);

// Bits of the periods that differ between `a` and `b`: 1 the day, 2 the ISO
// week (or the year), 4 the month (or the year).
uint8_t UsagePeriodBits(base::Time a, base::Time b);

}  // namespace p3a

#endif  // COMPONENTS_P3A_REPORT_DATES_H_
