// Parses "data:" URLs (RFC 2397): "data:[<mediatype>][;base64],<data>".
#ifndef NET_BASE_DATA_URL_H_
#define NET_BASE_DATA_URL_H_

#include <string>

class GURL;

namespace net {

class DataURL {
 public:
  // Fills the lower-cased MIME type ("text/plain" when none or not of the
  // form type/subtype), the charset ("US-ASCII" when none is given) and the
  // decoded data. False for a URL that is not a valid data URL (no comma,
  // bad base64); the outputs are then unspecified.
  [[nodiscard]] static bool Parse(const GURL& url, std::string* mime_type,
                                  std::string* charset, std::string* data);
};

}  // namespace net

#endif  // NET_BASE_DATA_URL_H_
