// Small helpers over HTTP/1.1 syntax.
#ifndef NET_HTTP_HTTP_UTIL_H_
#define NET_HTTP_HTTP_UTIL_H_

#include <string>
#include <string_view>

namespace net {

class HttpUtil {
 public:
  HttpUtil() = delete;

  // A token: one or more visible ASCII characters other than separators.
  static bool IsToken(std::string_view string);
  // Header names are tokens.
  static bool IsValidHeaderName(std::string_view name);
  // Header values hold no NUL, CR or LF (which would split or end the
  // header block).
  static bool IsValidHeaderValue(std::string_view value);
  // HTTP methods are tokens.
  static bool IsValidMethod(std::string_view method) { return IsToken(method); }

  // Strips the linear white space (spaces and tabs) around `value`.
  static std::string_view TrimLWS(std::string_view value);

  // Splits "type/subtype; charset=x" into the lower-cased MIME type and
  // charset (either may come back empty).
  static void ParseContentType(std::string_view content_type,
                               std::string* mime_type, std::string* charset);
};

}  // namespace net

#endif  // NET_HTTP_HTTP_UTIL_H_
