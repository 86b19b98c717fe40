// One cookie as a cookie store keeps it: RFC 6265 section 5.3 applied to a
// parsed Set-Cookie line and the URL it came from (domain and host-only
// flag, path, expiry, the Secure/HttpOnly/SameSite/Partitioned attributes,
// the "__Secure-" and "__Host-" name prefixes), and the section 5.4 test of
// whether it goes with a request.
//
// Value type.
#ifndef NET_COOKIES_CANONICAL_COOKIE_H_
#define NET_COOKIES_CANONICAL_COOKIE_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/time/time.h"
#include "net/cookies/parsed_cookie.h"
#include "url/gurl.h"

namespace net {

// The top-level site a partitioned cookie belongs to ("https://example.com").
using CookiePartitionKey = std::string;

// The top-level site of `url` as a partition key: scheme and registrable
// domain (the host when it has none).
CookiePartitionKey CookiePartitionKeyForURL(const GURL& url);

// What a request is, for the SameSite rules.
struct CookieOptions {
  // The request's site is the site of its top-level frame (or a top-level
  // navigation's own).
  bool same_site = true;
  // A top-level navigation with a safe method (Lax cookies go with it).
  bool top_level_safe_navigation = false;
  bool include_http_only = true;
};

class CanonicalCookie {
 public:
  // Cookies expire at most this long after they are set.
  static constexpr base::TimeDelta kMaxExpiry = base::Days(400);

  // None (with the reason in `refusal` when given) when `line` does not
  // parse, its Domain is not one `url` may set (another site, a public
  // suffix other than the host itself, an IP address), it is Secure or
  // prefixed and `url` is not secure, a "__Host-" cookie has a Domain or a
  // path other than "/", or a Partitioned cookie is not Secure. A cookie
  // with `partition_key` set is partitioned when the line says so.
  static std::optional<CanonicalCookie> Create(const GURL& url, std::string_view line,
                                               base::Time creation_time,
                                               const std::optional<CookiePartitionKey>& partition_key,
                                               std::string* refusal = nullptr);

  const std::string& Name() const { return name_; }
  const std::string& Value() const { return value_; }
  // The host (host-only cookies) or the domain without a leading dot.
  const std::string& Domain() const { return domain_; }
  bool IsHostOnly() const { return host_only_; }
  const std::string& Path() const { return path_; }
  base::Time CreationDate() const { return creation_; }
  // Null for a session cookie.
  base::Time ExpiryDate() const { return expiry_; }
  base::Time LastAccessDate() const { return last_access_; }
  void SetLastAccessDate(base::Time time) { last_access_ = time; }
  bool IsSecure() const { return secure_; }
  bool IsHttpOnly() const { return http_only_; }
  CookieSameSite SameSite() const { return same_site_; }
  const std::optional<CookiePartitionKey>& PartitionKey() const { return partition_key_; }
  bool IsPersistent() const { return !expiry_.is_null(); }
  bool IsExpired(base::Time now) const { return !expiry_.is_null() && expiry_ <= now; }

  // Same name, domain, path and partition: the later replaces the earlier.
  bool IsEquivalent(const CanonicalCookie& other) const;
  // RFC 6265 5.1.3 and 5.1.4 against this cookie's domain and path.
  bool IsDomainMatch(std::string_view host) const;
  bool IsOnPath(std::string_view url_path) const;
  // Whether the cookie goes with a request to `url` (expiry aside).
  bool IncludeForRequestURL(const GURL& url, const CookieOptions& options) const;

 private:
  CanonicalCookie() = default;

  std::string name_;
  std::string value_;
  std::string domain_;
  bool host_only_ = true;
  std::string path_;
  base::Time creation_;
  base::Time expiry_;
  base::Time last_access_;
  bool secure_ = false;
  bool http_only_ = false;
  CookieSameSite same_site_ = CookieSameSite::UNSPECIFIED;
  std::optional<CookiePartitionKey> partition_key_;
};

// RFC 6265 5.1.4: the directory of `url`'s path.
std::string CookieDefaultPath(const GURL& url);

}  // namespace net

#endif  // NET_COOKIES_CANONICAL_COOKIE_H_
