// Hooks that limit what a request tells about where the user came from: the
// referrer of cross-origin subresources is cut to what the shields allow and
// tracking parameters leave the query of cross-site GET requests; top-level
// navigations through a cross-origin redirect are marked for a capped
// referrer.
#ifndef BROWSER_NET_ZELKO_REFERRALS_NETWORK_DELEGATE_HELPER_H_
#define BROWSER_NET_ZELKO_REFERRALS_NETWORK_DELEGATE_HELPER_H_

#include <memory>
#include <optional>

#include "browser/net/zelko_request_info.h"
#include "url/gurl.h"

namespace zelko {

inline constexpr char kCapReferrerHeader[] = "X-Zelko-Cap-Referrer";

// The referrer a subresource request may carry: nothing when it is left as
// it is (referrers allowed, shields down, no referrer, same origin);
// otherwise the referrer's origin, or an empty URL when a secure referrer
// would go to an insecure URL.
std::optional<GURL> CappedReferrer(bool allow_referrers, bool shields_up,
                                   const GURL& referrer, const GURL& request_url);

int OnBeforeURLRequest_ReferrerAndQueryFilter(const HookContinuation& next,
                                              std::shared_ptr<ZelkoRequestInfo> ctx);
int OnBeforeStartTransaction_CapReferrer(net::HttpRequestHeaders* headers,
                                         const HookContinuation& next,
                                         std::shared_ptr<ZelkoRequestInfo> ctx);

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_REFERRALS_NETWORK_DELEGATE_HELPER_H_
