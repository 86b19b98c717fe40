// Small helpers every safe-browsing request shares.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_NETWORK_RESULT_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_NETWORK_RESULT_H_

#include "url/gurl.h"

namespace network {
class SimpleURLLoader;
}

namespace talvex_safe_browsing {

// The HTTP response code of a finished load; 0 without headers.
int ResponseCodeOf(const network::SimpleURLLoader& loader);
// What the network-result histograms record: the net error, or the HTTP
// response code when the load itself went through (or failed only by its
// status).
int NetworkResultOf(const network::SimpleURLLoader& loader);
// `url` without its user name and password.
GURL WithoutCredentials(const GURL& url);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_NETWORK_RESULT_H_
