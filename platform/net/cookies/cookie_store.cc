/*
 * Keeps cookies in one unsorted vector and scans it for each operation. A response line is parsed,
 * checked against the request options, and only then handed to SetCanonicalCookie, which removes
 * the equivalent cookie, appends the new one and evicts down to the limits. Reading first drops
 * expired cookies, then filters, sorts and copies the rest. Reads also set the last access times
 * by which Evict picks its victims.
 */
#include "net/cookies/cookie_store.h"

#include <algorithm>

#include "base/strings/string_util.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace net {
namespace {

std::string RegistrableDomainOf(const CanonicalCookie& cookie) {
  std::string site = registry_controlled_domains::GetDomainAndRegistry(
      cookie.Domain(), registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  return site.empty() ? cookie.Domain() : site;
}

}  // namespace

CookieStore::CookieStore(const base::Clock* clock) : clock_(clock) {}
CookieStore::~CookieStore() = default;

base::Time CookieStore::Now() const {
  return clock_ ? clock_->Now() : base::Time::Now();
}

bool CookieStore::SetCookieFromLine(const GURL& url, std::string_view line,
                                    const CookieOptions& options,
                                    const std::optional<CookiePartitionKey>& partition_key,
                                    std::string* refusal) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<CanonicalCookie> cookie =
      CanonicalCookie::Create(url, line, Now(), partition_key, refusal);
  if (!cookie) {
    return false;
  }
  // The refusals below must stay ahead of SetCanonicalCookie, which would already have removed the
  // cookie being replaced.
  if (!options.same_site && (cookie->SameSite() == CookieSameSite::STRICT_MODE ||
                             cookie->SameSite() == CookieSameSite::LAX_MODE)) {
    if (refusal) *refusal = "SameSite cookie from a cross-site response";
    return false;
  }
  if (cookie->IsHttpOnly() && !options.include_http_only) {
    if (refusal) *refusal = "HttpOnly cookie from script";
    return false;
  }
  SetCanonicalCookie(std::move(*cookie));
  return true;
}

void CookieStore::SetCanonicalCookie(CanonicalCookie cookie) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Time now = Now();
  // One match is enough: a cookie enters the vector only after its equivalent has been erased, so
  // there is never a second.
  auto existing = std::find_if(cookies_.begin(), cookies_.end(),
                               [&cookie](const CanonicalCookie& other) {
                                 return other.IsEquivalent(cookie);
                               });
  if (existing != cookies_.end()) {
    cookies_.erase(existing);
  }
  // Tested after the erase, so a line with Max-Age=0 removes the stored cookie and adds nothing.
  if (cookie.IsExpired(now)) {
    return;  // An expired cookie only deletes.
  }
  // Taken before the move below, which leaves `cookie` without a usable domain.
  const std::string domain = RegistrableDomainOf(cookie);
  cookies_.push_back(std::move(cookie));
  Evict(domain);
}

void CookieStore::Evict(const std::string& registrable_domain) {
  auto least_recently_used = [](const CanonicalCookie& a, const CanonicalCookie& b) {
    return a.LastAccessDate() < b.LastAccessDate();
  };
  size_t in_domain = static_cast<size_t>(std::count_if(
      cookies_.begin(), cookies_.end(), [&registrable_domain](const CanonicalCookie& c) {
        return RegistrableDomainOf(c) == registrable_domain;
      }));
  // One cookie is added per call, so this normally runs at most once, from 181 down to 180. While
  // the count is above the limit a match exists, so `oldest` is valid at the erase. Of equal
  // access times the one stored first goes.
  while (in_domain > kMaxCookiesPerDomain) {
    auto oldest = cookies_.end();
    for (auto it = cookies_.begin(); it != cookies_.end(); ++it) {
      if (RegistrableDomainOf(*it) == registrable_domain &&
          (oldest == cookies_.end() || least_recently_used(*it, *oldest))) {
        oldest = it;
      }
    }
    cookies_.erase(oldest);
    --in_domain;
  }
  // Runs after the per-domain pass, which may already have made room. This one looks at all
  // domains, so a new cookie can push out another site's.
  while (cookies_.size() > kMaxCookies) {
    cookies_.erase(std::min_element(cookies_.begin(), cookies_.end(), least_recently_used));
  }
}

void CookieStore::DropExpired(base::Time now) {
  std::erase_if(cookies_, [now](const CanonicalCookie& c) { return c.IsExpired(now); });
}

std::vector<CanonicalCookie> CookieStore::GetCookiesForURL(
    const GURL& url, const CookieOptions& options,
    const std::optional<CookiePartitionKey>& partition_key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Time now = Now();
  // Has to come before the pointers are collected, since erasing from the vector would leave them
  // pointing at the wrong elements.
  DropExpired(now);
  std::vector<CanonicalCookie*> matching;
  for (CanonicalCookie& cookie : cookies_) {
    // Unpartitioned cookies pass whatever the key is. A partitioned one needs an equal key, so a
    // request without a key never gets it.
    if (cookie.PartitionKey() && cookie.PartitionKey() != partition_key) continue;
    if (cookie.IncludeForRequestURL(url, options)) matching.push_back(&cookie);
  }
  // Path "/docs" goes before "/". Cookies equal in path length and creation time keep their
  // storage order.
  std::stable_sort(matching.begin(), matching.end(),
                   [](const CanonicalCookie* a, const CanonicalCookie* b) {
                     if (a->Path().size() != b->Path().size()) {
                       return a->Path().size() > b->Path().size();
                     }
                     return a->CreationDate() < b->CreationDate();
                   });
  std::vector<CanonicalCookie> result;
  for (CanonicalCookie* cookie : matching) {
    // Done through pointers into the store, so the stored cookie is marked as used and the copy
    // carries the new time as well.
    cookie->SetLastAccessDate(now);
    result.push_back(*cookie);
  }
  return result;
}

std::string CookieStore::GetCookieHeaderForURL(
    const GURL& url, const CookieOptions& options,
    const std::optional<CookiePartitionKey>& partition_key) {
  std::string header;
  // Building the header counts as a use of these cookies, because it goes through
  // GetCookiesForURL.
  for (const CanonicalCookie& cookie : GetCookiesForURL(url, options, partition_key)) {
    if (!header.empty()) header += "; ";
    header += cookie.Name() + "=" + cookie.Value();
  }
  return header;
}

std::vector<CanonicalCookie> CookieStore::GetAllCookies() {
  // Unlike GetCookiesForURL, listing leaves the access times alone and does not shield a cookie
  // from eviction.
  DropExpired(Now());
  return cookies_;
}

size_t CookieStore::DeleteMatching(const CookiePredicate& predicate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The predicate runs while the vector is being compacted, so it must not call back into this
  // store. Expired cookies not yet dropped are offered to it and counted too.
  return std::erase_if(cookies_, [&predicate](const CanonicalCookie& c) { return predicate.Run(c); });
}

size_t CookieStore::DeleteAll() {
  const size_t count = cookies_.size();
  cookies_.clear();
  return count;
}

}  // namespace net
