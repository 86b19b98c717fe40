#include "browser/zelko_domain.h"

#include "url/gurl.h"
#include "url/url_pattern.h"

namespace zelko {

bool IsZelkoDomain(const GURL& url) {
  // The main web domain first, then the other one.
  static const URLPattern* const kMainDomain =
      new URLPattern(URLPattern::SCHEME_HTTPS, "https://*.talvex.com/*");
  static const URLPattern* const kOtherDomain =
      new URLPattern(URLPattern::SCHEME_HTTPS, "https://*.talvexsoftware.com/*");
  return kMainDomain->MatchesURL(url) || kOtherDomain->MatchesURL(url);
}

}  // namespace zelko
