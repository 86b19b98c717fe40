// How much of a referrer a request keeps as it is redirected. The names say
// what each policy does to the referrer on a transition.
#ifndef NET_URL_REQUEST_REFERRER_POLICY_H_
#define NET_URL_REQUEST_REFERRER_POLICY_H_

#include <optional>
#include <string_view>

#include "url/gurl.h"

namespace net {

enum class ReferrerPolicy {
  // no-referrer-when-downgrade
  CLEAR_ON_TRANSITION_FROM_SECURE_TO_INSECURE,
  // strict-origin-when-cross-origin (the default)
  REDUCE_GRANULARITY_ON_TRANSITION_CROSS_ORIGIN,
  // origin-when-cross-origin
  ORIGIN_ONLY_ON_TRANSITION_CROSS_ORIGIN,
  // unsafe-url
  NEVER_CLEAR,
  // origin
  ORIGIN,
  // same-origin
  CLEAR_ON_TRANSITION_CROSS_ORIGIN,
  // strict-origin
  ORIGIN_CLEAR_ON_TRANSITION_FROM_SECURE_TO_INSECURE,
  // no-referrer
  NO_REFERRER,
};

// The last policy token of a "Referrer-Policy" header value that names one;
// none when no token does.
std::optional<ReferrerPolicy> ReferrerPolicyFromHeader(std::string_view value);

// What `referrer` becomes for a request to `destination` under `policy`
// (never credentials or a fragment); empty when nothing is left.
GURL ApplyReferrerPolicy(ReferrerPolicy policy, const GURL& referrer, const GURL& destination);

}  // namespace net

#endif  // NET_URL_REQUEST_REFERRER_POLICY_H_
