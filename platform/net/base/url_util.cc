/*
 * Turns raw text into URL parts with two separate encoders. The one for form values writes a space
 * as "+", while the one for file paths writes it as "%20" and keeps "/" as it is.
 * AppendQueryParameter passes both name and value through the first, so a "&" or "=" inside them
 * cannot split the query.
 */
#include "net/base/url_util.h"

#include "base/strings/string_util.h"

namespace net {

std::string EscapeQueryParamValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // Plain char may be signed. As an unsigned byte 0xC3 gives the indexes 12 and 3, hence "%C3";
    // a negative value would index outside kHex.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (base::IsAsciiAlphaNumeric(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      escaped.push_back(c);
    } else if (c == ' ') {
      escaped.push_back('+');
    } else {
      escaped.push_back('%');
      escaped.push_back(kHex[byte >> 4]);
      escaped.push_back(kHex[byte & 0xf]);
    }
  }
  return escaped;
}

GURL FilePathToFileURL(const base::FilePath& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string& text = path.value();
  if (text.empty() || text[0] != '/') {
    return GURL();
  }
  std::string url = "file://";
  url.reserve(url.size() + text.size());
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Unreserved characters and the path's own delimiters stay.
    if (base::IsAsciiAlphaNumeric(c) || std::string_view("-._~/!$&'()*+,=:@").find(c) !=
                                            std::string_view::npos) {
      url.push_back(c);
    } else {
      url.push_back('%');
      url.push_back(kHex[byte >> 4]);
      url.push_back(kHex[byte & 0xf]);
    }
  }
  return GURL(url);
}

GURL AppendQueryParameter(const GURL& url, std::string_view name, std::string_view value) {
  std::string query = url.has_query() ? std::string(url.query()) : std::string();
  // A URL ending in a bare "?" has an empty query and gets no leading "&". With "a=1" present,
  // adding "b" and "x y" gives "a=1&b=x+y".
  if (!query.empty()) {
    query += "&";
  }
  query += EscapeQueryParamValue(name) + "=" + EscapeQueryParamValue(value);
  GURL::Replacements replacements;
  replacements.SetQueryStr(query);
  return url.ReplaceComponents(replacements);
}

}  // namespace net
