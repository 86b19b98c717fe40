#include "content/public/browser/referrer.h"

#include "url/origin.h"

namespace content {

// static
Referrer Referrer::SanitizeForRequest(const GURL& destination, const Referrer& referrer) {
  if (!referrer.url.is_valid() || !referrer.url.SchemeIsHTTPOrHTTPS() ||
      !destination.SchemeIsHTTPOrHTTPS() ||
      referrer.policy == network::mojom::ReferrerPolicy::kNever) {
    return Referrer(GURL(), referrer.policy);
  }
  // Credentials and fragments never leave.
  GURL::Replacements strip;
  strip.ClearUsername();
  strip.ClearPassword();
  strip.ClearRef();
  GURL url = referrer.url.ReplaceComponents(strip);
  const bool downgrade = url.SchemeIs("https") && !destination.SchemeIs("https");
  if (downgrade) {
    return Referrer(GURL(), referrer.policy);
  }
  if (!url::Origin::Create(url).IsSameOriginWith(url::Origin::Create(destination))) {
    url = url::Origin::Create(url).GetURL();
  }
  return Referrer(url, referrer.policy);
}

}  // namespace content
