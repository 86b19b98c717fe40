// The cookies of one storage partition, in jars: the partition's own jar,
// one ephemeral jar per top-level site for the cross-site frames under it
// (its "ephemeral storage domain"), and one jar per first-party ephemeral
// storage token, which a site's own storage uses while the embedder keeps
// it ephemeral. Ephemeral jars live in memory only.
//
// Owned by its StoragePartition; UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_COOKIE_MANAGER_H_
#define CONTENT_PUBLIC_BROWSER_COOKIE_MANAGER_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/unguessable_token.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_store.h"
#include "url/gurl.h"

namespace content {

// Which jar of a partition.
struct CookieJarKey {
  enum class Kind { kDefault, kEphemeralThirdParty, kFirstPartyEphemeral };

  static CookieJarKey Default() { return CookieJarKey(); }
  static CookieJarKey EphemeralThirdParty(std::string ephemeral_storage_domain) {
    CookieJarKey key;
    key.kind = Kind::kEphemeralThirdParty;
    key.ephemeral_storage_domain = std::move(ephemeral_storage_domain);
    return key;
  }
  static CookieJarKey FirstPartyEphemeral(const base::UnguessableToken& token) {
    CookieJarKey key;
    key.kind = Kind::kFirstPartyEphemeral;
    key.token = token.ToString();
    return key;
  }

  friend auto operator<=>(const CookieJarKey&, const CookieJarKey&) = default;
  friend bool operator==(const CookieJarKey&, const CookieJarKey&) = default;

  Kind kind = Kind::kDefault;
  std::string ephemeral_storage_domain;
  std::string token;
};

// Which cookies a deletion takes; every criterion that is set must hold.
struct CookieDeletionFilter {
  // Cookies whose domain is this host or under it (any jar kind unless
  // `ephemeral_storage_domain` is set).
  std::optional<std::string> including_domain;
  // Only the ephemeral jar of this top-level domain (the whole jar when no
  // other criterion is set).
  std::optional<std::string> ephemeral_storage_domain;
};

// The ephemeral storage domain of `url`: its registrable domain with
// private registries included; its origin's host when it has none.
std::string GetEphemeralStorageDomain(const GURL& url);

class CookieManager {
 public:
  CookieManager();
  CookieManager(const CookieManager&) = delete;
  CookieManager& operator=(const CookieManager&) = delete;
  ~CookieManager();

  // The jar, made on first use.
  net::CookieStore* GetJar(const CookieJarKey& key);
  // The jar when it exists; never makes one.
  net::CookieStore* FindJar(const CookieJarKey& key) const;

  // The cookies of `url` in `key`'s jar, as a request would get them, with
  // every partition's partitioned cookies (the storage checks of features
  // ask this).
  std::vector<net::CanonicalCookie> GetCookieList(const GURL& url, const CookieJarKey& key);
  // Every cookie of every jar.
  std::vector<net::CanonicalCookie> GetAllCookies();
  // Deletes what `filter` selects; answers how many.
  size_t DeleteCookies(const CookieDeletionFilter& filter);
  // Deletes, from every jar, the cookies for which `predicate` holds.
  size_t DeleteMatching(const net::CookieStore::CookiePredicate& predicate);

  base::WeakPtr<CookieManager> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  std::map<CookieJarKey, std::unique_ptr<net::CookieStore>> jars_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<CookieManager> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_COOKIE_MANAGER_H_
