/*
 * Keeps a partition's cookies in separate jars and answers questions across them. GetJar creates a
 * jar on first use, while GetCookieList goes through FindJar, so asking about a site leaves no
 * empty jar behind. The two deletions and GetAllCookies walk the whole map. Jars are emptied but
 * not removed here, so a pointer from GetJar holds until the manager is destroyed.
 */
#include "content/public/browser/cookie_manager.h"

#include "base/functional/bind.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/origin.h"

namespace content {
namespace {

bool DomainIsOrUnder(const std::string& cookie_domain, const std::string& domain) {
  return cookie_domain == domain ||
         (cookie_domain.size() > domain.size() && cookie_domain.ends_with(domain) &&
          cookie_domain[cookie_domain.size() - domain.size() - 1] == '.');
}

}  // namespace

std::string GetEphemeralStorageDomain(const GURL& url) {
  // A host of a.site.co.uk gives site.co.uk. A bare IP address has no registrable domain, so the
  // empty result falls back to the host.
  std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
      url, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  return domain.empty() ? url::Origin::Create(url).host() : domain;
}

CookieManager::CookieManager() = default;
CookieManager::~CookieManager() = default;

net::CookieStore* CookieManager::GetJar(const CookieJarKey& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::unique_ptr<net::CookieStore>& jar = jars_[key];
  if (!jar) {
    jar = std::make_unique<net::CookieStore>();
  }
  return jar.get();
}

net::CookieStore* CookieManager::FindJar(const CookieJarKey& key) const {
  auto it = jars_.find(key);
  return it == jars_.end() ? nullptr : it->second.get();
}

std::vector<net::CanonicalCookie> CookieManager::GetCookieList(const GURL& url,
                                                               const CookieJarKey& key) {
  std::vector<net::CanonicalCookie> result;
  net::CookieStore* jar = FindJar(key);
  if (!jar) {
    return result;
  }
  for (const net::CanonicalCookie& cookie : jar->GetAllCookies()) {
    if (cookie.IsDomainMatch(url.host()) && cookie.IsOnPath(url.path())) {
      result.push_back(cookie);
    }
  }
  return result;
}

std::vector<net::CanonicalCookie> CookieManager::GetAllCookies() {
  std::vector<net::CanonicalCookie> all;
  for (auto& [key, jar] : jars_) {
    std::vector<net::CanonicalCookie> cookies = jar->GetAllCookies();
    all.insert(all.end(), cookies.begin(), cookies.end());
  }
  return all;
}

size_t CookieManager::DeleteCookies(const CookieDeletionFilter& filter) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  size_t deleted = 0;
  for (auto& [key, jar] : jars_) {
    // With ephemeral_storage_domain set, the default jar and the first-party ephemeral ones are
    // passed over. With neither criterion set, no jar is skipped and each one is emptied.
    if (filter.ephemeral_storage_domain &&
        (key.kind != CookieJarKey::Kind::kEphemeralThirdParty ||
         key.ephemeral_storage_domain != *filter.ephemeral_storage_domain)) {
      continue;
    }
    if (!filter.including_domain) {
      deleted += jar->DeleteAll();
      continue;
    }
    const std::string domain = *filter.including_domain;
    deleted += jar->DeleteMatching(base::BindRepeating(
        [](const std::string& domain, const net::CanonicalCookie& cookie) {
          return DomainIsOrUnder(cookie.Domain(), domain);
        },
        domain));
  }
  return deleted;
}

size_t CookieManager::DeleteMatching(const net::CookieStore::CookiePredicate& predicate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  size_t deleted = 0;
  for (auto& [key, jar] : jars_) {
    deleted += jar->DeleteMatching(predicate);
  }
  return deleted;
}

}  // namespace content
