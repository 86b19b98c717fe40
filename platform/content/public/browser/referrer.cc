/*
 * Decides how much of the referring page's URL goes with a request: it rules out pairs that send
 * nothing, strips the URL, then lets the policy choose the whole URL, its origin or nothing. The
 * result keeps the policy it was given.
 */
#include "content/public/browser/referrer.h"

#include "url/origin.h"

namespace content {

// static
Referrer Referrer::SanitizeForRequest(const GURL& destination, const Referrer& referrer) {
  using Policy = network::mojom::ReferrerPolicy;
  if (!referrer.url.is_valid() || !referrer.url.SchemeIsHTTPOrHTTPS() ||
      !destination.SchemeIsHTTPOrHTTPS() || referrer.policy == Policy::kNever) {
    return Referrer(GURL(), referrer.policy);
  }
  // Credentials and fragments never leave.
  GURL::Replacements strip;
  strip.ClearUsername();
  strip.ClearPassword();
  strip.ClearRef();
  // The path and query survive this step; only the origin form drops them.
  const GURL url = referrer.url.ReplaceComponents(strip);
  const bool downgrade = url.SchemeIs("https") && !destination.SchemeIs("https");
  const bool same_origin =
      url::Origin::Create(url).IsSameOriginWith(url::Origin::Create(destination));
  const GURL origin = url::Origin::Create(url).GetURL();
  GURL sent;
  switch (referrer.policy) {
    case Policy::kAlways:
      sent = url;
      break;
    case Policy::kNoReferrerWhenDowngrade:
      sent = downgrade ? GURL() : url;
      break;
    case Policy::kOrigin:
      sent = origin;
      break;
    case Policy::kOriginWhenCrossOrigin:
      sent = same_origin ? url : origin;
      break;
    case Policy::kSameOrigin:
      sent = same_origin ? url : GURL();
      break;
    case Policy::kStrictOrigin:
      sent = downgrade ? GURL() : origin;
      break;
    // Already returned above with an empty URL.
    case Policy::kNever:
      break;
    case Policy::kDefault:
    case Policy::kStrictOriginWhenCrossOrigin:
      // Downgrade is tested first because HTTPS to HTTP is also cross-origin and would otherwise
      // send the origin.
      sent = downgrade ? GURL() : same_origin ? url : origin;
      break;
  }
  return Referrer(sent, referrer.policy);
}

}  // namespace content
