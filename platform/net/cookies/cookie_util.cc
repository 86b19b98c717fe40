/*
 * Turns the date text of a cookie into a point in UTC time, or into none. The text is cut into
 * tokens at delimiters, then each token is offered in turn to the parts still missing: time, day,
 * month, year. A token that fits none of them, such as a weekday or "GMT", is dropped. Ranges are
 * checked once the tokens are used up, and the final conversion refuses days that the month lacks.
 */
#include "net/cookies/cookie_util.h"

#include <string>
#include <vector>

#include "base/strings/string_util.h"

namespace net::cookie_util {
namespace {

// %x09 / %x20-2F / %x3B-40 / %x5B-60 / %x7B-7E
bool IsDelimiter(unsigned char c) {
  // The colon (0x3A) lies in none of these ranges, so "10:18:14" stays one token for ParseTime.
  // Bytes from 0x80 up do not split either.
  return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// 1*`max` digits at the start of `token`, followed by anything when
// `trailing_ok`; the value, or -1.
int LeadingNumber(std::string_view token, size_t min, size_t max, size_t* used) {
  size_t n = 0;
  int value = 0;
  while (n < token.size() && n < max && IsDigit(token[n])) {
    value = value * 10 + (token[n] - '0');
    ++n;
  }
  // A digit still following means the run is longer than `max`: "2021" with a `max` of 2 gives -1,
  // not 20, which keeps a year from being taken as the day.
  if (n < min || (n < token.size() && IsDigit(token[n]))) {
    return -1;
  }
  *used = n;
  return value;
}

// hms-time = time-field ":" time-field ":" time-field ( non-digit *OCTET )
bool ParseTime(std::string_view token, int* h, int* m, int* s) {
  int parts[3];
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    size_t used = 0;
    parts[i] = LeadingNumber(token.substr(pos), 1, 2, &used);
    if (parts[i] < 0) return false;
    pos += used;
    if (i < 2) {
      if (pos >= token.size() || token[pos] != ':') return false;
      ++pos;
    }
  }
  *h = parts[0];
  *m = parts[1];
  *s = parts[2];
  return true;
}

int MonthOf(std::string_view token) {
  static constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                            "jul", "aug", "sep", "oct", "nov", "dec"};
  if (token.size() < 3) return -1;
  const std::string prefix = base::ToLowerASCII(token.substr(0, 3));
  for (int i = 0; i < 12; ++i) {
    if (prefix == kMonths[i]) return i + 1;
  }
  return -1;
}

}  // namespace

std::optional<base::Time> ParseCookieExpirationTime(std::string_view date) {
  // 1. Split into tokens at delimiters.
  std::vector<std::string_view> tokens;
  size_t start = 0;
  // Runs one step past the end so that the last token is stored too; the size test comes first and
  // keeps date[i] in bounds.
  for (size_t i = 0; i <= date.size(); ++i) {
    if (i == date.size() || IsDelimiter(static_cast<unsigned char>(date[i]))) {
      if (i > start) tokens.push_back(date.substr(start, i - start));
      start = i + 1;
    }
  }
  bool found_time = false, found_day = false, found_month = false, found_year = false;
  int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
  // 2. The first token of each kind wins.
  for (std::string_view token : tokens) {
    size_t used = 0;
    // Time has to be tried before the day: LeadingNumber accepts a non-digit after its digits, so
    // "10:18:14" would also pass as day 10.
    if (!found_time && ParseTime(token, &hour, &minute, &second)) {
      found_time = true;
      continue;
    }
    if (!found_day) {
      const int value = LeadingNumber(token, 1, 2, &used);
      if (value >= 0) {
        found_day = true;
        day = value;
        continue;
      }
    }
    if (!found_month) {
      const int value = MonthOf(token);
      if (value > 0) {
        found_month = true;
        month = value;
        continue;
      }
    }
    if (!found_year) {
      // In "09-Jun-21" the day is already found when "21" arrives, so that token falls through to
      // here and later becomes 2021.
      const int value = LeadingNumber(token, 2, 4, &used);
      if (value >= 0) {
        found_year = true;
        year = value;
        continue;
      }
    }
  }
  // 3.-4. Two-digit years.
  if (found_year && year >= 70 && year <= 99) year += 1900;
  if (found_year && year >= 0 && year <= 69) year += 2000;
  // 5. Everything present and in range; years before 1601 are refused (the
  // platform's time cannot hold them).
  if (!found_time || !found_day || !found_month || !found_year || day < 1 || day > 31 ||
      year < 1601 || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  base::Time::Exploded exploded{};
  exploded.year = year;
  exploded.month = month;
  exploded.day_of_month = day;
  exploded.hour = hour;
  exploded.minute = minute;
  exploded.second = second;
  base::Time time;
  if (!base::Time::FromUTCExploded(exploded, &time)) {
    return std::nullopt;  // A day the month does not have.
  }
  return time;
}

}  // namespace net::cookie_util
