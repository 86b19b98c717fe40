/*
 * Turns a header value into a policy and applies a policy to a referrer. ApplyReferrerPolicy first
 * reduces the referrer to its sendable form, then works out two facts about the transition,
 * downgrade and same origin, from which the switch picks the full URL, the origin or nothing.
 */
#include "net/url_request/referrer_policy.h"

#include <string>
#include <vector>

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "url/origin.h"

namespace net {

std::optional<ReferrerPolicy> ReferrerPolicyFromHeader(std::string_view value) {
  static constexpr struct {
    const char* token;
    ReferrerPolicy policy;
  } kTokens[] = {
      {"no-referrer", ReferrerPolicy::NO_REFERRER},
      {"no-referrer-when-downgrade", ReferrerPolicy::CLEAR_ON_TRANSITION_FROM_SECURE_TO_INSECURE},
      {"origin", ReferrerPolicy::ORIGIN},
      {"origin-when-cross-origin", ReferrerPolicy::ORIGIN_ONLY_ON_TRANSITION_CROSS_ORIGIN},
      {"same-origin", ReferrerPolicy::CLEAR_ON_TRANSITION_CROSS_ORIGIN},
      {"strict-origin", ReferrerPolicy::ORIGIN_CLEAR_ON_TRANSITION_FROM_SECURE_TO_INSECURE},
      {"strict-origin-when-cross-origin",
       ReferrerPolicy::REDUCE_GRANULARITY_ON_TRANSITION_CROSS_ORIGIN},
      {"unsafe-url", ReferrerPolicy::NEVER_CLEAR},
  };
  // Each match overwrites the one before, so the last known token wins: "unsafe-url, origin,
  // bogus" sets NEVER_CLEAR, then ORIGIN, and the unknown token changes nothing. An empty value
  // leaves this unset.
  std::optional<ReferrerPolicy> found;
  for (const std::string& token :
       base::SplitString(value, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    for (const auto& known : kTokens) {
      if (base::EqualsCaseInsensitiveASCII(token, known.token)) {
        found = known.policy;
      }
    }
  }
  return found;
}

GURL ApplyReferrerPolicy(ReferrerPolicy policy, const GURL& referrer, const GURL& destination) {
  if (!referrer.is_valid() || !referrer.SchemeIsHTTPOrHTTPS()) {
    return GURL();
  }
  // Stripping comes before the switch so that even NEVER_CLEAR cannot pass on credentials or a
  // fragment.
  GURL::Replacements strip;
  strip.ClearUsername();
  strip.ClearPassword();
  strip.ClearRef();
  const GURL url = referrer.ReplaceComponents(strip);
  const GURL origin = url::Origin::Create(url).GetURL();
  // An http referrer never counts as downgraded, whatever the destination.
  const bool downgrade = url.SchemeIsCryptographic() && !destination.SchemeIsCryptographic();
  const bool same_origin =
      url::Origin::Create(url).IsSameOriginWith(url::Origin::Create(destination));
  switch (policy) {
    case ReferrerPolicy::CLEAR_ON_TRANSITION_FROM_SECURE_TO_INSECURE:
      return downgrade ? GURL() : url;
    case ReferrerPolicy::REDUCE_GRANULARITY_ON_TRANSITION_CROSS_ORIGIN:
      return downgrade ? GURL() : same_origin ? url : origin;
    case ReferrerPolicy::ORIGIN_ONLY_ON_TRANSITION_CROSS_ORIGIN:
      return same_origin ? url : origin;
    case ReferrerPolicy::NEVER_CLEAR:
      return url;
    case ReferrerPolicy::ORIGIN:
      return origin;
    case ReferrerPolicy::CLEAR_ON_TRANSITION_CROSS_ORIGIN:
      return same_origin ? url : GURL();
    case ReferrerPolicy::ORIGIN_CLEAR_ON_TRANSITION_FROM_SECURE_TO_INSECURE:
      return downgrade ? GURL() : origin;
    case ReferrerPolicy::NO_REFERRER:
      return GURL();
  }
  // Reached only by a value outside the enumerators, since the switch has a case for each of them.
  return GURL();
}

}  // namespace net
