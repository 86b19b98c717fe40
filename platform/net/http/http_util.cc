/*
 * Checks and splits pieces of HTTP header text: tokens, header values and the Content-Type value.
 * ParseContentType builds on the trimming and token helpers and then walks the parameters.
 * Trimming returns a view into the caller's text, so that text must outlive the result.
 */
#include "net/http/http_util.h"

#include "base/strings/string_util.h"

namespace net {
namespace {

bool IsTokenChar(char c) {
  // Bytes from 0x80 up fail on either kind of platform: they are negative where char is signed and
  // above 0x7F where it is not.
  if (c <= 0x20 || c >= 0x7F) return false;
  switch (c) {
    case '(': case ')': case '<': case '>': case '@': case ',': case ';':
    case ':': case '\\': case '"': case '/': case '[': case ']': case '?':
    case '=': case '{': case '}':
      return false;
    default:
      return true;
  }
}

}  // namespace

bool HttpUtil::IsToken(std::string_view string) {
  if (string.empty()) return false;
  for (char c : string) {
    if (!IsTokenChar(c)) return false;
  }
  return true;
}

bool HttpUtil::IsValidHeaderName(std::string_view name) { return IsToken(name); }

bool HttpUtil::IsValidHeaderValue(std::string_view value) {
  // The length 3 is needed because the literal begins with NUL; without it the set would be empty
  // and no value would be rejected.
  return value.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

std::string_view HttpUtil::TrimLWS(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
    value.remove_prefix(1);
  }
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
    value.remove_suffix(1);
  }
  return value;
}

void HttpUtil::ParseContentType(std::string_view content_type,
                                std::string* mime_type, std::string* charset) {
  const size_t semicolon = content_type.find(';');
  const std::string_view type = TrimLWS(content_type.substr(0, semicolon));
  // "*/*" and values without a slash name no type.
  if (type.find('/') != std::string_view::npos && type != "*/*" &&
      IsToken(type.substr(0, type.find('/')))) {
    *mime_type = base::ToLowerASCII(type);
  } else {
    mime_type->clear();
  }
  charset->clear();
  if (semicolon == std::string_view::npos) return;
  std::string_view params = content_type.substr(semicolon + 1);
  while (!params.empty()) {
    const size_t next = params.find(';');
    const std::string_view param = TrimLWS(params.substr(0, next));
    const size_t equals = param.find('=');
    if (equals != std::string_view::npos &&
        base::EqualsCaseInsensitiveASCII(TrimLWS(param.substr(0, equals)), "charset")) {
      std::string_view value = TrimLWS(param.substr(equals + 1));
      // The size test keeps a lone quote from serving as both ends. For UTF-8 in quotes, 7
      // characters, substr(1, 5) leaves UTF-8.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      *charset = base::ToLowerASCII(value);
    }
    if (next == std::string_view::npos) break;
    // Drops the parameter and its semicolon; after a trailing semicolon nothing is left and the
    // loop ends.
    params.remove_prefix(next + 1);
  }
}

}  // namespace net
