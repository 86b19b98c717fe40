// Helpers of the cookie code: the date format of "Expires" attributes.
#ifndef NET_COOKIES_COOKIE_UTIL_H_
#define NET_COOKIES_COOKIE_UTIL_H_

#include <optional>
#include <string_view>

#include "base/time/time.h"

namespace net::cookie_util {

// The cookie-date algorithm of RFC 6265 section 5.1.1: the first time, day
// of month, month and year tokens found between delimiters, two-digit
// years mapped to 1970-2069. None when a part is missing or out of range
// (years before 1601 included).
std::optional<base::Time> ParseCookieExpirationTime(std::string_view date);

}  // namespace net::cookie_util

#endif  // NET_COOKIES_COOKIE_UTIL_H_
