// Whether a URL belongs to the web domains of the core services.
#ifndef BROWSER_ZELKO_DOMAIN_H_
#define BROWSER_ZELKO_DOMAIN_H_

class GURL;

namespace zelko {

// True for an HTTPS URL on either of the core services' two web domains or
// any of their subdomains, with any path. Any thread; the patterns are made
// once.
bool IsZelkoDomain(const GURL& url);

}  // namespace zelko

#endif  // BROWSER_ZELKO_DOMAIN_H_
