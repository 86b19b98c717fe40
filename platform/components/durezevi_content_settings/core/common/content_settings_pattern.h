// A pattern over URLs that a content-setting rule applies to:
//
//   "*"                    every URL
//   "[*.]example.com"      example.com and its subdomains, any scheme/port
//   "*://example.com/*"    exactly example.com, any scheme and port
//   "https://example.com:8443"
//   "file:///home/user/page.html"
//
// Patterns come from preference files and from callers with page input, so
// parsing never trusts its input: a malformed text yields an invalid pattern
// (IsValid() false) that matches nothing. Every valid pattern, however made,
// reads back from its text form as itself (settings are stored as that
// text); one whose text would not (longer than the parser takes, once
// canonical) is made invalid instead.
//
// Value type; cheap to copy.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_PATTERN_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_PATTERN_H_

#include <string>
#include <string_view>

class GURL;

class ContentSettingsPattern {
 public:
  // How two patterns relate in precedence (the more specific one wins).
  enum Relation {
    DISJOINT_ORDER_POST = -2,
    SUCCESSOR = -1,
    IDENTITY = 0,
    PREDECESSOR = 1,
    DISJOINT_ORDER_PRE = 2,
  };

  struct PatternParts {
    std::string scheme;
    bool is_scheme_wildcard = false;
    std::string host;
    bool has_domain_wildcard = false;
    std::string port;
    bool is_port_wildcard = false;
    std::string path;
    bool is_path_wildcard = false;
    // "/*" was written explicitly (kept so the text form round-trips).
    bool has_explicit_path = false;
  };

  // An invalid pattern.
  ContentSettingsPattern();

  static ContentSettingsPattern FromString(std::string_view pattern_spec);
  // The pattern of exactly `url`'s scheme, host and port.
  static ContentSettingsPattern FromURLNoWildcard(const GURL& url);
  // `url`'s host and its subdomains, any scheme and port.
  static ContentSettingsPattern FromURLToSchemefulSitePattern(const GURL& url);
  static ContentSettingsPattern FromURL(const GURL& url);
  static ContentSettingsPattern Wildcard();
  // Any scheme, port and path on the registrable domain of `pattern`'s host
  // and its subdomains (private registries included). Invalid when the host
  // has no registrable domain (an IP address, a registry, no host).
  static ContentSettingsPattern ToDomainWildcardPattern(
      const ContentSettingsPattern& pattern);
  // Schemes whose patterns carry neither a domain wildcard nor a port (the
  // product's extension pages).
  static bool IsNonWildcardDomainNonPortScheme(std::string_view scheme);

  bool IsValid() const { return is_valid_; }
  bool Matches(const GURL& url) const;
  bool MatchesAllHosts() const;
  bool MatchesSingleOrigin() const;
  bool HasDomainWildcard() const { return parts_.has_domain_wildcard; }

  // The text form; FromString(ToString()) gives the same pattern.
  std::string ToString() const;
  const PatternParts& parts() const { return parts_; }
  std::string GetHost() const { return parts_.host; }
  std::string GetScheme() const { return parts_.scheme; }
  bool HasWildcardScheme() const { return parts_.is_scheme_wildcard; }

  Relation Compare(const ContentSettingsPattern& other) const;

  bool operator==(const ContentSettingsPattern& other) const;
  bool operator!=(const ContentSettingsPattern& other) const {
    return !(*this == other);
  }
  // Orders by precedence: the pattern that wins comes first.
  bool operator<(const ContentSettingsPattern& other) const;

 private:
  ContentSettingsPattern(PatternParts parts, bool is_valid);
  // The parser and the URL form, without the written-back check.
  static ContentSettingsPattern Parse(std::string_view pattern_spec);
  static ContentSettingsPattern FromURLUnchecked(const GURL& url);
  // `pattern`, or an invalid one when its text form does not read back.
  static ContentSettingsPattern WrittenBackOrInvalid(ContentSettingsPattern pattern);

  PatternParts parts_;
  bool is_valid_ = false;
};

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_PATTERN_H_
