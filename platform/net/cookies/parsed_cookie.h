// The syntax of one Set-Cookie header value (RFC 6265 section 5.2): the
// name-value pair and the attributes, with the limits that keep a hostile
// header from being stored. Meaning (domain and path rules, expiry) is
// CanonicalCookie's.
//
// Value type.
#ifndef NET_COOKIES_PARSED_COOKIE_H_
#define NET_COOKIES_PARSED_COOKIE_H_

#include <optional>
#include <string>
#include <string_view>

namespace net {

enum class CookieSameSite { UNSPECIFIED, NO_RESTRICTION, LAX_MODE, STRICT_MODE };

class ParsedCookie {
 public:
  // A name and value together longer than this are refused.
  static constexpr size_t kMaxCookieNamePlusValueSize = 4096;
  // Longer attribute values are ignored.
  static constexpr size_t kMaxCookieAttributeValueSize = 1024;

  // None when the line is refused: no "=" in the pair, an empty name, a
  // name plus value over the limit, or a control character other than a
  // tab in the name or value (a NUL, CR or LF ends the line before parsing,
  // as RFC 6265bis asks).
  static std::optional<ParsedCookie> Parse(std::string_view cookie_line);

  const std::string& name() const { return name_; }
  const std::string& value() const { return value_; }
  const std::optional<std::string>& domain() const { return domain_; }
  const std::optional<std::string>& path() const { return path_; }
  const std::optional<std::string>& expires() const { return expires_; }
  const std::optional<std::string>& max_age() const { return max_age_; }
  bool is_secure() const { return secure_; }
  bool is_http_only() const { return http_only_; }
  bool is_partitioned() const { return partitioned_; }
  CookieSameSite same_site() const { return same_site_; }

 private:
  ParsedCookie() = default;
  void SetAttribute(std::string_view name, std::string_view value);

  std::string name_;
  std::string value_;
  std::optional<std::string> domain_;
  std::optional<std::string> path_;
  std::optional<std::string> expires_;
  std::optional<std::string> max_age_;
  bool secure_ = false;
  bool http_only_ = false;
  bool partitioned_ = false;
  CookieSameSite same_site_ = CookieSameSite::UNSPECIFIED;
};

}  // namespace net

#endif  // NET_COOKIES_PARSED_COOKIE_H_
