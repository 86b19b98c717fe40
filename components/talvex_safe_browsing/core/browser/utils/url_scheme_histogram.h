// The scheme of a checked URL as a small enumeration, for the checker's
// scheme histogram; schemes outside the table (and none) are 0.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_URL_SCHEME_HISTOGRAM_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_URL_SCHEME_HISTOGRAM_H_

#include <string_view>

class GURL;

namespace talvex_safe_browsing {

int UrlSchemeValue(const GURL& url);
void RecordUrlSchemeHistogram(const GURL& url, std::string_view histogram_name);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_URL_SCHEME_HISTOGRAM_H_
