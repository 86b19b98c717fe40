// URLPattern: a match pattern of the extension system.
//
//   <all_urls>                every URL whose scheme is among the valid ones
//   <scheme>://<host><path>   for standard schemes ("*" as scheme means http
//                             or https)
//   <scheme>:<path>           for others (data:, urn:)
//
// The host is "*" (any host), "*." followed by a host (the host and its
// sub-domains), or a host; an optional ":<port>" or ":*" follows. The path
// starts with "/" and "*" in it matches any run of characters; a URL's path
// and query are matched together. File patterns have an empty host
// ("file:///*").
//
// Value type; copyable; thread-compatible.
#ifndef URL_URL_PATTERN_H_
#define URL_URL_PATTERN_H_

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GURL;

class URLPattern {
 public:
  // Schemes a pattern may match, as a bit mask.
  enum SchemeMasks {
    SCHEME_NONE = 0,
    SCHEME_HTTP = 1 << 0,
    SCHEME_HTTPS = 1 << 1,
    SCHEME_FILE = 1 << 2,
    SCHEME_FTP = 1 << 3,
    SCHEME_REDOZEUI = 1 << 4,
    SCHEME_EXTENSION = 1 << 5,
    SCHEME_FILESYSTEM = 1 << 6,
    SCHEME_WS = 1 << 7,
    SCHEME_WSS = 1 << 8,
    SCHEME_DATA = 1 << 9,
    SCHEME_URN = 1 << 10,
    SCHEME_ALL = -1,
  };

  enum class ParseResult {
    kSuccess = 0,
    kMissingSchemeSeparator,
    kInvalidScheme,
    kWrongSchemeSeparator,
    kEmptyHost,
    kInvalidHostWildcard,
    kEmptyPath,
    kInvalidPort,
    kInvalidHost,
    kNumParseResults,
  };

  static constexpr char kAllUrlsPattern[] = "<all_urls>";
  // The platform's page scheme and its extension scheme.
  static constexpr char kRedozeUIScheme[] = "redoze";
  static constexpr char kExtensionScheme[] = "redoze-extension";

  // A readable text for a parse result.
  static const char* GetParseResultString(ParseResult result);

  // True for every scheme that has a mask above.
  static bool IsValidSchemeForExtensions(std::string_view scheme);
  // The mask of schemes that extensions may ask for (no page scheme).
  static int GetValidSchemeMaskForExtensions();

  URLPattern();
  explicit URLPattern(int valid_schemes);
  // For patterns written in our own code: the pattern must parse.
  URLPattern(int valid_schemes, std::string_view pattern);
  URLPattern(const URLPattern&);
  URLPattern(URLPattern&&) noexcept;
  URLPattern& operator=(const URLPattern&);
  URLPattern& operator=(URLPattern&&) noexcept;
  ~URLPattern();

  // Parses `pattern` into this object. On failure the object's state is
  // unspecified but safe to use (it matches nothing useful).
  [[nodiscard]] ParseResult Parse(std::string_view pattern);

  int valid_schemes() const { return valid_schemes_; }
  void SetValidSchemes(int valid_schemes);

  const std::string& scheme() const { return scheme_; }
  // Returns false when `scheme` is neither "*" nor among the valid schemes.
  [[nodiscard]] bool SetScheme(std::string_view scheme);
  bool IsValidScheme(std::string_view scheme) const;

  const std::string& host() const { return host_; }
  void SetHost(std::string_view host);
  bool match_subdomains() const { return match_subdomains_; }
  void SetMatchSubdomains(bool value);

  const std::string& port() const { return port_; }
  // "*" or a decimal port; returns false otherwise.
  [[nodiscard]] bool SetPort(std::string_view port);

  const std::string& path() const { return path_; }
  void SetPath(std::string_view path);

  bool match_all_urls() const { return match_all_urls_; }
  void SetMatchAllURLs(bool value);

  bool MatchesURL(const GURL& test) const;
  // Scheme, host and port only.
  bool MatchesSecurityOrigin(const GURL& test) const;
  bool MatchesScheme(std::string_view test) const;
  bool MatchesHost(std::string_view host) const;
  bool MatchesHost(const GURL& test) const;
  bool MatchesPath(std::string_view test) const;

  // True when the pattern matches every host ("*" or <all_urls>).
  bool ImpliesAllHosts() const;
  // True when the pattern names one host without sub-domains.
  bool MatchesSingleOrigin() const;

  bool OverlapsWith(const URLPattern& other) const;
  // True when every URL matched by `other` is matched by this pattern.
  bool Contains(const URLPattern& other) const;
  // The pattern matching exactly what both match, when that is a pattern.
  std::optional<URLPattern> CreateIntersection(const URLPattern& other) const;

  // One pattern per scheme this pattern can match.
  std::vector<URLPattern> ConvertToExplicitSchemes() const;

  const std::string& GetAsString() const;

  friend bool operator<(const URLPattern& a, const URLPattern& b);
  friend bool operator>(const URLPattern& a, const URLPattern& b);
  friend bool operator==(const URLPattern& a, const URLPattern& b);

 private:
  std::vector<std::string> GetExplicitSchemes() const;
  bool MatchesAnyScheme(const std::vector<std::string>& schemes) const;
  bool MatchesAllSchemes(const std::vector<std::string>& schemes) const;
  bool MatchesPortPattern(std::string_view port) const;
  bool MatchesSecurityOriginHelper(const GURL& test) const;

  int valid_schemes_ = SCHEME_NONE;
  bool match_all_urls_ = false;
  bool match_subdomains_ = false;
  std::string scheme_;
  std::string host_;
  std::string port_ = "*";
  std::string path_;
  mutable std::string spec_;  // cached GetAsString()
};

std::ostream& operator<<(std::ostream& out, const URLPattern& pattern);

#endif  // URL_URL_PATTERN_H_
