// URL helpers of the network layer.
#ifndef NET_BASE_URL_UTIL_H_
#define NET_BASE_URL_UTIL_H_

#include <string>
#include <string_view>

#include "url/gurl.h"

namespace net {

// `text` encoded as a form value: letters, digits and "*-._" stay, a space
// becomes "+", every other byte "%XX".
std::string EscapeQueryParamValue(std::string_view text);

// `url` with "name=value" (both form-encoded) appended to its query.
GURL AppendQueryParameter(const GURL& url, std::string_view name, std::string_view value);

}  // namespace net

#endif  // NET_BASE_URL_UTIL_H_
