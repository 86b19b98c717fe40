/*
 * Builds, prints, parses and orders expiration keys. An empty domain marks a time key, and the
 * factories, ToString and the header's IsTimeKey all rest on that. Printing and comparing both go
 * through the same microsecond count.
 */
#include "components/permissions/permission_expiration_key.h"

#include <cstdint>

#include "base/strings/string_number_conversions.h"

namespace permissions {
namespace {

int64_t Microseconds(base::Time time) {
  return time.ToDeltaSinceWindowsEpoch().InMicroseconds();
}

}  // namespace

PermissionExpirationKey::PermissionExpirationKey(base::Time time, std::string domain)
    : time_(time), domain_(std::move(domain)) {}

// static
PermissionExpirationKey PermissionExpirationKey::ForTime(base::Time time) {
  return PermissionExpirationKey(time, std::string());
}

// static
PermissionExpirationKey PermissionExpirationKey::ForDomain(std::string domain) {
  // The largest time puts domain keys behind the time keys and leaves the domain to order them
  // among themselves.
  return PermissionExpirationKey(base::Time::Max(), std::move(domain));
}

// static
PermissionExpirationKey PermissionExpirationKey::FromString(const std::string& text) {
  int64_t microseconds = 0;
  // The whole text must be a number that fits 64 bits: "-42" is a time key, "12a" and "0" are
  // domain keys.
  if (base::StringToInt64(text, &microseconds) && microseconds != 0) {
    return ForTime(base::Time::FromDeltaSinceWindowsEpoch(base::Microseconds(microseconds)));
  }
  return ForDomain(text);
}

std::string PermissionExpirationKey::ToString() const {
  return domain_.empty() ? base::NumberToString(Microseconds(time_)) : domain_;
}

std::strong_ordering operator<=>(const PermissionExpirationKey& a,
                                 const PermissionExpirationKey& b) {
  if (auto by_time = Microseconds(a.time_) <=> Microseconds(b.time_); by_time != 0) {
    return by_time;
  }
  return a.domain_.compare(b.domain_) <=> 0;
}

bool operator==(const PermissionExpirationKey& a, const PermissionExpirationKey& b) {
  // Taken from the ordering, so equality and map lookup cannot disagree.
  return (a <=> b) == 0;
}

}  // namespace permissions
