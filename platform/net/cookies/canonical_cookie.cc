/*
 * Builds a cookie from a response line and later decides whether it goes with a request. Create
 * fills the cookie step by step and returns at the first failed check, so a refused line yields no
 * cookie. The name prefix checks come late because they read the host-only flag, path and Secure
 * flag settled before them. The request side relies on what Create leaves behind: a lower-case
 * domain and a path that starts with "/".
 */
#include "net/cookies/canonical_cookie.h"

#include <limits>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "net/cookies/cookie_util.h"
#include "url/origin.h"

namespace net {
namespace {

namespace rcd = net::registry_controlled_domains;

// Returns the empty optional so that a check in Create can record its reason and leave in one
// statement. A null `refusal` drops the reason; on success the string is not touched.
std::optional<CanonicalCookie> Refuse(std::string* refusal, const char* reason) {
  if (refusal) *refusal = reason;
  return std::nullopt;
}

// A URL whose cookies may be Secure: https, or a loopback host.
bool IsSecureForCookies(const GURL& url) {
  if (url.SchemeIs("https") || url.SchemeIs("wss")) return true;
  const std::string host = url.host();
  // The dot in ".localhost" matters: "app.localhost" passes, "notlocalhost" does not.
  return host == "localhost" || host.ends_with(".localhost") || host == "127.0.0.1" ||
         host == "[::1]";
}

// Max-Age: an optional "-" and digits; none otherwise.
std::optional<int64_t> ParseMaxAge(const std::string& value) {
  if (value.empty()) return std::nullopt;
  size_t i = value[0] == '-' ? 1 : 0;
  if (i == value.size()) return std::nullopt;
  for (size_t k = i; k < value.size(); ++k) {
    if (value[k] < '0' || value[k] > '9') return std::nullopt;
  }
  int64_t seconds = 0;
  // Only digits after an optional "-" get this far, so a failed conversion means overflow. The
  // sign then picks the limit, which keeps a huge negative value in the delete range of Create.
  if (!base::StringToInt64(value, &seconds)) {
    // Too many digits: as far as it goes.
    return value[0] == '-' ? std::numeric_limits<int64_t>::min()
                           : std::numeric_limits<int64_t>::max();
  }
  return seconds;
}

}  // namespace

CookiePartitionKey CookiePartitionKeyForURL(const GURL& url) {
  std::string site = rcd::GetDomainAndRegistry(url, rcd::INCLUDE_PRIVATE_REGISTRIES);
  if (site.empty()) site = url.host();
  return url.scheme() + "://" + site;
}

std::string CookieDefaultPath(const GURL& url) {
  const std::string path = url.path();
  if (path.empty() || path[0] != '/') return "/";
  // "/docs/page" gives "/docs" and "/a/b/" gives "/a/b". For "/page" the last slash is the first
  // character, and cutting there would leave an empty path, so "/" is returned.
  const size_t last_slash = path.rfind('/');
  if (last_slash == 0) return "/";
  return path.substr(0, last_slash);
}

// static
std::optional<CanonicalCookie> CanonicalCookie::Create(
    const GURL& url, std::string_view line, base::Time creation_time,
    const std::optional<CookiePartitionKey>& partition_key, std::string* refusal) {
  if (!url.is_valid() || !url.has_host()) return Refuse(refusal, "no host");
  std::optional<ParsedCookie> parsed = ParsedCookie::Parse(line);
  if (!parsed) return Refuse(refusal, "does not parse");

  CanonicalCookie cookie;
  cookie.name_ = parsed->name();
  cookie.value_ = parsed->value();
  cookie.creation_ = creation_time;
  cookie.last_access_ = creation_time;
  cookie.secure_ = parsed->is_secure();
  cookie.http_only_ = parsed->is_http_only();
  cookie.same_site_ = parsed->same_site();

  // Domain (5.3 steps 4-6).
  const std::string host = base::ToLowerASCII(url.host());
  std::string domain = parsed->domain() ? base::ToLowerASCII(*parsed->domain()) : std::string();
  // An absent Domain, an empty one and a lone "." all end up empty here and make a host-only
  // cookie.
  if (!domain.empty() && domain[0] == '.') domain.erase(0, 1);
  if (domain.empty()) {
    cookie.domain_ = host;
    cookie.host_only_ = true;
  } else {
    // A registry itself ("com", "co.uk", "github.io") has no registrable
    // domain.
    const bool domain_is_public_suffix =
        !url.HostIsIPAddress() &&
        rcd::GetDomainAndRegistry(domain, rcd::INCLUDE_PRIVATE_REGISTRIES).empty();
    if (domain_is_public_suffix && domain != host) {
      return Refuse(refusal, "Domain is a public suffix");
    }
    if (url.HostIsIPAddress() && domain != host) {
      return Refuse(refusal, "Domain on an IP address");
    }
    if (domain == host) {
      cookie.domain_ = host;
      // A host that is itself a public suffix may name itself, but the cookie stays host-only, so
      // that it does not reach the separate sites below that host.
      cookie.host_only_ = domain_is_public_suffix;
    } else if (host.size() > domain.size() && host.ends_with(domain) &&
               host[host.size() - domain.size() - 1] == '.') {
      cookie.domain_ = domain;
      cookie.host_only_ = false;
    } else {
      return Refuse(refusal, "Domain does not match the host");
    }
  }

  // Path (5.2.4): the default path unless the attribute starts with "/".
  cookie.path_ = parsed->path() && !parsed->path()->empty() && (*parsed->path())[0] == '/'
                     ? *parsed->path()
                     : CookieDefaultPath(url);

  // Expiry: Max-Age over Expires; both capped.
  const base::Time cap = creation_time + kMaxExpiry;
  // A malformed Max-Age counts as absent, so Expires still gets its turn. If neither gives a time,
  // expiry_ stays null and the cookie lasts for the session.
  std::optional<int64_t> max_age = parsed->max_age() ? ParseMaxAge(*parsed->max_age())
                                                     : std::nullopt;
  if (max_age) {
    // Zero or less means delete now. The epoch serves as a time long past that is not null, since
    // null would make this a session cookie.
    cookie.expiry_ = *max_age <= 0 ? base::Time::UnixEpoch()
                                   : std::min(cap, creation_time + base::Seconds(*max_age));
  } else if (parsed->expires()) {
    if (std::optional<base::Time> expires =
            cookie_util::ParseCookieExpirationTime(*parsed->expires())) {
      cookie.expiry_ = std::max(base::Time::UnixEpoch(), std::min(cap, *expires));
    }
  }

  // Security.
  const bool secure_url = IsSecureForCookies(url);
  if (cookie.secure_ && !secure_url) return Refuse(refusal, "Secure from an insecure URL");
  // Prefixes match in any letter case, so "__SECURE-" has to meet the same conditions as
  // "__Secure-".
  const std::string lower_name = base::ToLowerASCII(cookie.name_);
  if (lower_name.starts_with("__secure-") && (!cookie.secure_ || !secure_url)) {
    return Refuse(refusal, "__Secure- prefix without Secure");
  }
  // The path tested is the final one: a line without Path passes if the default path came out as
  // "/".
  if (lower_name.starts_with("__host-") &&
      (!cookie.secure_ || !secure_url || !cookie.host_only_ || cookie.path_ != "/")) {
    return Refuse(refusal, "__Host- prefix without Secure, host-only and path /");
  }
  if (parsed->is_partitioned()) {
    if (!cookie.secure_) return Refuse(refusal, "Partitioned without Secure");
    // When the caller gives no key the cookie is stored unpartitioned, and a key given for a line
    // without Partitioned is ignored.
    cookie.partition_key_ = partition_key;
  }
  return cookie;
}

bool CanonicalCookie::IsEquivalent(const CanonicalCookie& other) const {
  // host_only_ counts too: "a=1" set without Domain and "a=1" with Domain naming the same host are
  // two cookies. Value, expiry and the Secure flag do not count.
  return name_ == other.name_ && domain_ == other.domain_ && host_only_ == other.host_only_ &&
         path_ == other.path_ && partition_key_ == other.partition_key_;
}

bool CanonicalCookie::IsDomainMatch(std::string_view host) const {
  if (host == domain_) return true;
  if (host_only_) return false;
  return host.size() > domain_.size() && host.ends_with(domain_) &&
         host[host.size() - domain_.size() - 1] == '.';
}

bool CanonicalCookie::IsOnPath(std::string_view url_path) const {
  if (url_path == path_) return true;
  if (!url_path.starts_with(path_)) return false;
  // The equal case is handled above, so url_path is longer than path_ and the index is in range.
  // "/docs" covers "/docs/page" but not "/docsx".
  return path_.back() == '/' || url_path[path_.size()] == '/';
}

bool CanonicalCookie::IncludeForRequestURL(const GURL& url, const CookieOptions& options) const {
  // domain_ is stored in lower case and compared byte by byte, so the host is lowered first.
  if (!IsDomainMatch(base::ToLowerASCII(url.host())) || !IsOnPath(url.path())) return false;
  if (secure_ && !IsSecureForCookies(url)) return false;
  if (http_only_ && !options.include_http_only) return false;
  // A cookie without a SameSite attribute is treated like one with no restriction.
  switch (same_site_) {
    case CookieSameSite::STRICT_MODE:
      return options.same_site;
    case CookieSameSite::LAX_MODE:
      return options.same_site || options.top_level_safe_navigation;
    case CookieSameSite::NO_RESTRICTION:
    case CookieSameSite::UNSPECIFIED:
      return true;
  }
  return true;
}

}  // namespace net
