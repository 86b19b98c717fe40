// The page a navigation or request comes from, and how much of it may be
// sent on.
#ifndef CONTENT_PUBLIC_BROWSER_REFERRER_H_
#define CONTENT_PUBLIC_BROWSER_REFERRER_H_

#include "url/gurl.h"

namespace network::mojom {
enum class ReferrerPolicy {
  kAlways,
  kDefault,
  kNoReferrerWhenDowngrade,
  kNever,
  kOrigin,
  kOriginWhenCrossOrigin,
  kStrictOriginWhenCrossOrigin,
  kSameOrigin,
  kStrictOrigin,
};
}  // namespace network::mojom

namespace content {

struct Referrer {
  Referrer() = default;
  Referrer(const GURL& url, network::mojom::ReferrerPolicy policy) : url(url), policy(policy) {}

  // The referrer `referrer` becomes for a request to `destination` under
  // its policy: none for a non-HTTP(S) destination or referrer, never
  // credentials or a fragment; the default policy is
  // strict-origin-when-cross-origin (the whole URL within its origin, only
  // the origin across origins, nothing when HTTPS goes to HTTP).
  static Referrer SanitizeForRequest(const GURL& destination, const Referrer& referrer);

  GURL url;
  network::mojom::ReferrerPolicy policy = network::mojom::ReferrerPolicy::kDefault;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_REFERRER_H_
