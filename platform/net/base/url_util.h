// URL helpers of the network layer.
#ifndef NET_BASE_URL_UTIL_H_
#define NET_BASE_URL_UTIL_H_

#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "url/gurl.h"

namespace net {

// `text` encoded as a form value: letters, digits and "*-._" stay, a space
// becomes "+", every other byte "%XX".
std::string EscapeQueryParamValue(std::string_view text);

// `url` with "name=value" (both form-encoded) appended to its query.
GURL AppendQueryParameter(const GURL& url, std::string_view name, std::string_view value);

// The file URL of an absolute `path`. The path is a name, not URL text:
// every byte the URL parser would read as something else ("%", "#", "?",
// ";", "\\", spaces, controls, non-ASCII bytes) is percent-encoded, so the
// URL's path, decoded, is `path` again. An invalid URL for a relative or
// empty path.
GURL FilePathToFileURL(const base::FilePath& path);

}  // namespace net

#endif  // NET_BASE_URL_UTIL_H_
