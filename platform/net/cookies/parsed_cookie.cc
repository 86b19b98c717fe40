#include "net/cookies/parsed_cookie.h"

#include "base/strings/string_util.h"

namespace net {
namespace {

// Leading and trailing space and tab (the whitespace of RFC 6265 5.2).
std::string_view TrimWSP(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool HasControlCharacter(std::string_view text) {
  for (unsigned char c : text) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

// static
std::optional<ParsedCookie> ParsedCookie::Parse(std::string_view line) {
  // A NUL, CR or LF ends the header value.
  const size_t terminator = line.find_first_of(std::string_view("\0\r\n", 3));
  if (terminator != std::string_view::npos) {
    line = line.substr(0, terminator);
  }
  // 1. The name-value pair runs up to the first ";".
  const size_t semicolon = line.find(';');
  std::string_view pair = line.substr(0, semicolon);
  std::string_view attributes =
      semicolon == std::string_view::npos ? std::string_view() : line.substr(semicolon + 1);
  // 2. A pair without "=" is ignored.
  const size_t equals = pair.find('=');
  if (equals == std::string_view::npos) {
    return std::nullopt;
  }
  ParsedCookie cookie;
  cookie.name_ = std::string(TrimWSP(pair.substr(0, equals)));
  cookie.value_ = std::string(TrimWSP(pair.substr(equals + 1)));
  // 3. Refusals: an empty name, an oversized pair, control characters.
  if (cookie.name_.empty() ||
      cookie.name_.size() + cookie.value_.size() > kMaxCookieNamePlusValueSize ||
      HasControlCharacter(cookie.name_) || HasControlCharacter(cookie.value_)) {
    return std::nullopt;
  }
  // 4. Attributes: "name[=value]" separated by ";", later ones winning.
  while (!attributes.empty()) {
    const size_t next = attributes.find(';');
    std::string_view attribute = attributes.substr(0, next);
    attributes = next == std::string_view::npos ? std::string_view()
                                                : attributes.substr(next + 1);
    const size_t attr_equals = attribute.find('=');
    std::string_view attr_name = TrimWSP(attribute.substr(0, attr_equals));
    std::string_view attr_value = attr_equals == std::string_view::npos
                                      ? std::string_view()
                                      : TrimWSP(attribute.substr(attr_equals + 1));
    if (attr_value.size() > kMaxCookieAttributeValueSize) {
      continue;
    }
    cookie.SetAttribute(attr_name, attr_value);
  }
  return cookie;
}

void ParsedCookie::SetAttribute(std::string_view name, std::string_view value) {
  const std::string lower = base::ToLowerASCII(name);
  if (lower == "expires") {
    expires_ = std::string(value);
  } else if (lower == "max-age") {
    max_age_ = std::string(value);
  } else if (lower == "domain") {
    // An empty Domain is ignored (RFC 6265 5.2.3): an earlier one stands.
    if (!value.empty()) {
      domain_ = std::string(value);
    }
  } else if (lower == "path") {
    path_ = std::string(value);
  } else if (lower == "secure") {
    secure_ = true;
  } else if (lower == "httponly") {
    http_only_ = true;
  } else if (lower == "partitioned") {
    partitioned_ = true;
  } else if (lower == "samesite") {
    const std::string mode = base::ToLowerASCII(value);
    same_site_ = mode == "strict" ? CookieSameSite::STRICT_MODE
                 : mode == "lax"  ? CookieSameSite::LAX_MODE
                 : mode == "none" ? CookieSameSite::NO_RESTRICTION
                                  : CookieSameSite::UNSPECIFIED;
  }
  // Other attributes are ignored.
}

}  // namespace net
