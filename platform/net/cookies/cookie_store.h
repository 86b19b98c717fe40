// One cookie jar: the cookies of one storage area, kept in memory. Stores
// what responses set (replacing equivalent cookies, deleting on an expired
// one), answers the cookies of a request in RFC 6265 section 5.4 order
// (longer paths first, then older first), and bounds what it keeps: at most
// kMaxCookiesPerDomain per registrable domain and kMaxCookies in all, the
// least recently used going first.
//
// Lives on one sequence (the UI thread); not thread-safe.
#ifndef NET_COOKIES_COOKIE_STORE_H_
#define NET_COOKIES_COOKIE_STORE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "base/time/clock.h"
#include "base/time/time.h"
#include "net/cookies/canonical_cookie.h"
#include "url/gurl.h"

namespace net {

class CookieStore {
 public:
  static constexpr size_t kMaxCookiesPerDomain = 180;
  static constexpr size_t kMaxCookies = 3300;

  using CookiePredicate = base::RepeatingCallback<bool(const CanonicalCookie&)>;

  // `clock` (null: the system's) outlives the store.
  explicit CookieStore(const base::Clock* clock = nullptr);
  CookieStore(const CookieStore&) = delete;
  CookieStore& operator=(const CookieStore&) = delete;
  ~CookieStore();

  // Parses and stores one Set-Cookie line of a response from `url`; false
  // when it was refused (nothing stored, nothing changed). `options` says
  // whether the response is same-site: a cross-site response cannot set
  // Lax or Strict cookies.
  bool SetCookieFromLine(const GURL& url, std::string_view line, const CookieOptions& options,
                         const std::optional<CookiePartitionKey>& partition_key,
                         std::string* refusal = nullptr);
  // Stores a cookie (an expired one deletes its equivalent).
  void SetCanonicalCookie(CanonicalCookie cookie);

  // The cookies that go with a request to `url`, in order; their last
  // access becomes now. Partitioned cookies come only with their own
  // partition key.
  std::vector<CanonicalCookie> GetCookiesForURL(
      const GURL& url, const CookieOptions& options,
      const std::optional<CookiePartitionKey>& partition_key);
  // "a=1; b=2" for those cookies; empty when there are none.
  std::string GetCookieHeaderForURL(const GURL& url, const CookieOptions& options,
                                    const std::optional<CookiePartitionKey>& partition_key);

  // Every live cookie, in no particular order.
  std::vector<CanonicalCookie> GetAllCookies();
  // Deletes the cookies `predicate` selects; answers how many.
  size_t DeleteMatching(const CookiePredicate& predicate);
  size_t DeleteAll();
  size_t size() const { return cookies_.size(); }

 private:
  base::Time Now() const;
  void DropExpired(base::Time now);
  void Evict(const std::string& registrable_domain);

  const base::Clock* const clock_;
  std::vector<CanonicalCookie> cookies_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace net

#endif  // NET_COOKIES_COOKIE_STORE_H_
