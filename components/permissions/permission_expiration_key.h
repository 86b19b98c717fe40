// When a group of recorded permission decisions expires: at a moment (a
// time key) or when a registrable domain's last page is gone (a domain
// key, whose time is the largest time value). Keys sort by time, then by
// domain, so every time key comes before every domain key.
//
// Text form: the domain, or for a time key the time as a signed decimal
// count of microseconds since 1601-01-01 UTC. Read back, a non-zero number
// is a time key and anything else (the digit zero alone too) a domain key.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_EXPIRATION_KEY_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_EXPIRATION_KEY_H_

#include <compare>
#include <string>

#include "base/time/time.h"

namespace permissions {

class PermissionExpirationKey {
 public:
  static PermissionExpirationKey ForTime(base::Time time);
  static PermissionExpirationKey ForDomain(std::string domain);
  static PermissionExpirationKey FromString(const std::string& text);

  base::Time time() const { return time_; }
  const std::string& domain() const { return domain_; }
  bool IsTimeKey() const { return domain_.empty(); }
  std::string ToString() const;

  friend std::strong_ordering operator<=>(const PermissionExpirationKey& a,
                                          const PermissionExpirationKey& b);
  friend bool operator==(const PermissionExpirationKey& a, const PermissionExpirationKey& b);

 private:
  PermissionExpirationKey(base::Time time, std::string domain);

  base::Time time_;
  std::string domain_;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_EXPIRATION_KEY_H_
