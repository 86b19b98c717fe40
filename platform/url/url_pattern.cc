#include "url/url_pattern.h"

#include <ostream>
#include <tuple>

#include "base/logging.h"
#include "url/gurl.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace {

struct SchemeEntry {
  const char* scheme;
  int mask;
};

// Drives the validity checks, the extension mask and the expansion of "*", whose results follow
// this order. A scheme that is not listed passes IsValidScheme only when the pattern allows
// SCHEME_ALL.
constexpr SchemeEntry kValidSchemes[] = {
    {url::kHttpScheme, URLPattern::SCHEME_HTTP},
    {url::kHttpsScheme, URLPattern::SCHEME_HTTPS},
    {url::kFileScheme, URLPattern::SCHEME_FILE},
    {url::kFtpScheme, URLPattern::SCHEME_FTP},
    {URLPattern::kRedozeUIScheme, URLPattern::SCHEME_REDOZEUI},
    {URLPattern::kExtensionScheme, URLPattern::SCHEME_EXTENSION},
    {"filesystem", URLPattern::SCHEME_FILESYSTEM},
    {url::kWsScheme, URLPattern::SCHEME_WS},
    {url::kWssScheme, URLPattern::SCHEME_WSS},
    {url::kDataScheme, URLPattern::SCHEME_DATA},
    {"urn", URLPattern::SCHEME_URN},
};

constexpr char kPathSeparator = '/';

std::string ToLowerASCII(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

// Schemes written with "://" in patterns: the standard ones and our own
// page and extension schemes.
bool UsesStandardSeparator(std::string_view scheme) {
  return scheme == "*" || url::IsStandardScheme(scheme) ||
         scheme == URLPattern::kRedozeUIScheme ||
         scheme == URLPattern::kExtensionScheme || scheme == "filesystem";
}

bool IsValidPortForScheme(std::string_view scheme, std::string_view port) {
  if (port == "*") return true;
  // The limit of five digits keeps the sum below at 99999 or less, so it cannot overflow before
  // the range check.
  if (port.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  int value = 0;
  for (char c : port) value = value * 10 + (c - '0');
  if (value > 65535) return false;
  // Ports make sense only for schemes with an authority other than file.
  return scheme == "*" ||
         (UsesStandardSeparator(scheme) && scheme != url::kFileScheme);
}

// Glob match where "*" matches any run of bytes (iterative, linear in
// practice, without recursion).
bool MatchWildcard(std::string_view text, std::string_view pattern) {
  // `star` is the last "*" seen and `star_text` the place up to which it has swallowed text; on a
  // mismatch it takes one more byte and matching resumes behind it. For "a*bd" on "abcbd", the
  // first "b" fits but "c" is not "d", so the star grows to "bc" and "bd" then matches.
  size_t t = 0, p = 0;
  size_t star = std::string_view::npos, star_text = 0;
  while (t < text.size()) {
    // Tested before the literal comparison, so that a '*' in the text cannot use up the pattern's
    // wildcard as a plain character.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_text = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Once the text is used up, the pattern must be too, apart from trailing stars, which match
  // nothing.
  return p == pattern.size();
}

// Gives the shortest text a path ending in "*" stands for, which lets MatchesPath compare two
// patterns. A single star is removed.
std::string_view StripTrailingWildcard(std::string_view path) {
  if (!path.empty() && path.back() == '*') path.remove_suffix(1);
  return path;
}

}  // namespace

const char* URLPattern::GetParseResultString(ParseResult result) {
  switch (result) {
    case ParseResult::kSuccess: return "Success.";
    case ParseResult::kMissingSchemeSeparator: return "Missing scheme separator.";
    case ParseResult::kInvalidScheme: return "Invalid scheme.";
    case ParseResult::kWrongSchemeSeparator: return "Wrong scheme type.";
    case ParseResult::kEmptyHost: return "Host can not be empty.";
    case ParseResult::kInvalidHostWildcard: return "Invalid host wildcard.";
    case ParseResult::kEmptyPath: return "Empty path.";
    case ParseResult::kInvalidPort: return "Invalid port.";
    case ParseResult::kInvalidHost: return "Invalid host.";
    case ParseResult::kNumParseResults: break;
  }
  return "";
}

bool URLPattern::IsValidSchemeForExtensions(std::string_view scheme) {
  for (const SchemeEntry& entry : kValidSchemes) {
    if (scheme == entry.scheme) return true;
  }
  return false;
}

int URLPattern::GetValidSchemeMaskForExtensions() {
  int mask = 0;
  for (const SchemeEntry& entry : kValidSchemes) mask |= entry.mask;
  // The table holds this scheme, but the mask leaves it out, so a pattern limited to this mask
  // rejects it.
  return mask & ~SCHEME_REDOZEUI;
}

URLPattern::URLPattern() = default;
URLPattern::URLPattern(int valid_schemes) : valid_schemes_(valid_schemes) {}
// Ends the process when the pattern does not parse, so it suits fixed patterns; text from outside
// goes through Parse, which reports the error.
URLPattern::URLPattern(int valid_schemes, std::string_view pattern)
    : valid_schemes_(valid_schemes) {
  const ParseResult result = Parse(pattern);
  CHECK(result == ParseResult::kSuccess)
      << "built-in pattern " << pattern << ": " << GetParseResultString(result);
}
URLPattern::URLPattern(const URLPattern&) = default;
URLPattern::URLPattern(URLPattern&&) noexcept = default;
URLPattern& URLPattern::operator=(const URLPattern&) = default;
URLPattern& URLPattern::operator=(URLPattern&&) noexcept = default;
URLPattern::~URLPattern() = default;

URLPattern::ParseResult URLPattern::Parse(std::string_view pattern) {
  spec_.clear();
  // The object may have been parsed before. The steps below only ever switch these flags on and
  // set a port only when one is given, so old values must go first.
  SetMatchAllURLs(false);
  SetMatchSubdomains(false);
  port_ = "*";

  // 1. The special pattern for every URL.
  if (pattern == kAllUrlsPattern) {
    SetMatchAllURLs(true);
    return ParseResult::kSuccess;
  }

  // 2. The scheme and its separator.
  bool has_standard_separator = true;
  size_t scheme_end = pattern.find(url::kStandardSchemeSeparator);
  if (scheme_end == std::string_view::npos) {
    has_standard_separator = false;
    scheme_end = pattern.find(':');
    if (scheme_end == std::string_view::npos) {
      return ParseResult::kMissingSchemeSeparator;
    }
  }
  if (!SetScheme(ToLowerASCII(pattern.substr(0, scheme_end)))) {
    return ParseResult::kInvalidScheme;
  }
  // Rejects "http:example.com/", where a scheme that needs "://" has a bare colon, and the reverse
  // case as well.
  if (UsesStandardSeparator(scheme_) != has_standard_separator) {
    return ParseResult::kWrongSchemeSeparator;
  }

  // 3. Host and port, for schemes with an authority.
  size_t path_start;
  if (has_standard_separator) {
    const size_t host_start = scheme_end + 3;
    path_start = pattern.find(kPathSeparator, host_start);
    if (path_start == std::string_view::npos) return ParseResult::kEmptyPath;
    std::string_view host_and_port =
        pattern.substr(host_start, path_start - host_start);

    size_t port_separator = std::string_view::npos;
    // The colons of an IPv6 literal are not port separators, so the search starts at the closing
    // bracket.
    if (!host_and_port.empty() && host_and_port[0] == '[') {
      const size_t close = host_and_port.find(']');
      if (close == std::string_view::npos) return ParseResult::kInvalidHost;
      port_separator = host_and_port.find(':', close);
    } else {
      port_separator = host_and_port.find(':');
    }
    std::string_view host_piece = host_and_port.substr(0, port_separator);
    if (port_separator != std::string_view::npos) {
      if (!SetPort(host_and_port.substr(port_separator + 1))) {
        return ParseResult::kInvalidPort;
      }
    }

    if (host_piece == "*") {
      match_subdomains_ = true;
      host_piece = {};
    } else if (host_piece.size() > 2 && host_piece.substr(0, 2) == "*.") {
      match_subdomains_ = true;
      host_piece.remove_prefix(2);
    }
    // What is left may hold no star, so "a.*.com", "*foo.com" and a bare "*." are refused.
    if (host_piece.find('*') != std::string_view::npos) {
      return ParseResult::kInvalidHostWildcard;
    }
    if (host_piece.empty()) {
      host_.clear();
      // An empty host is valid for file patterns, and for "*", which has just been reduced to an
      // empty host with match_subdomains_ set.
      if (scheme_ != url::kFileScheme && !match_subdomains_) {
        return ParseResult::kEmptyHost;
      }
    } else {
      // Brings the host to the form GURL uses, since MatchesHost compares the two byte by byte.
      std::optional<std::string> canonical = url::CanonicalizeHost(host_piece);
      if (!canonical) return ParseResult::kInvalidHost;
      host_ = std::move(*canonical);
      // A trailing dot is not significant for matching.
      if (!host_.empty() && host_.back() == '.') host_.pop_back();
      if (host_.empty()) return ParseResult::kInvalidHost;
    }
  } else {
    host_.clear();
    path_start = scheme_end + 1;
  }

  // 4. The path.
  const std::string_view path = pattern.substr(path_start);
  if (path.empty()) return ParseResult::kEmptyPath;
  SetPath(path);
  return ParseResult::kSuccess;
}

void URLPattern::SetValidSchemes(int valid_schemes) {
  spec_.clear();
  valid_schemes_ = valid_schemes;
}

// The scheme is stored before it is checked and stays stored when the check fails.
bool URLPattern::SetScheme(std::string_view scheme) {
  spec_.clear();
  scheme_ = std::string(scheme);
  if (scheme_ == "*") {
    // A "*" scheme stands for http and https only. The mask itself is narrowed, and stays so if
    // the object is parsed again without a call to SetValidSchemes.
    valid_schemes_ &= (SCHEME_HTTP | SCHEME_HTTPS);
    return true;
  }
  return IsValidScheme(scheme_);
}

bool URLPattern::IsValidScheme(std::string_view scheme) const {
  if (valid_schemes_ == SCHEME_ALL) return true;
  for (const SchemeEntry& entry : kValidSchemes) {
    if (scheme == entry.scheme) return (valid_schemes_ & entry.mask) != 0;
  }
  return false;
}

// Stores the text as given. Callers must pass a canonical host without a trailing dot, because
// MatchesHost strips the dot from the tested host alone.
void URLPattern::SetHost(std::string_view host) {
  spec_.clear();
  host_ = std::string(host);
}

void URLPattern::SetMatchSubdomains(bool value) {
  spec_.clear();
  match_subdomains_ = value;
}

// Checks against the current scheme_, so the scheme has to be set first. A refused port leaves the
// old one in place.
bool URLPattern::SetPort(std::string_view port) {
  spec_.clear();
  if (!IsValidPortForScheme(scheme_, port)) return false;
  port_ = std::string(port);
  return true;
}

void URLPattern::SetPath(std::string_view path) {
  spec_.clear();
  path_ = std::string(path);
}

// Turning the flag off resets nothing else; the scheme, host and path keep the values set when it
// was turned on.
void URLPattern::SetMatchAllURLs(bool value) {
  spec_.clear();
  match_all_urls_ = value;
  if (value) {
    match_subdomains_ = true;
    // Assigned directly, because SetScheme("*") would narrow the mask to http and https and the
    // pattern would no longer cover the other allowed schemes.
    scheme_ = "*";
    host_.clear();
    SetPath("/*");
  }
}

bool URLPattern::MatchesURL(const GURL& test) const {
  // The scheme is checked even for a pattern that matches all URLs, so valid_schemes_ limits that
  // pattern too.
  if (!test.is_valid() || !MatchesScheme(test.scheme_piece())) return false;
  if (match_all_urls_) return true;
  if (!UsesStandardSeparator(test.scheme_piece())) {
    // Opaque URLs (data:, urn:) are matched on what follows the scheme.
    return MatchesPath(test.GetContentPiece());
  }
  return MatchesSecurityOriginHelper(test) &&
         MatchesPath(test.PathForRequestPiece());
}

bool URLPattern::MatchesSecurityOrigin(const GURL& test) const {
  if (!test.is_valid() || !MatchesScheme(test.scheme_piece())) return false;
  if (match_all_urls_) return true;
  return MatchesSecurityOriginHelper(test);
}

bool URLPattern::MatchesSecurityOriginHelper(const GURL& test) const {
  // The host of file URLs is not compared.
  if (!test.SchemeIsFile() && !MatchesHost(test)) return false;
  return MatchesPortPattern(std::to_string(test.EffectiveIntPort()));
}

bool URLPattern::MatchesScheme(std::string_view test) const {
  if (!IsValidScheme(test)) return false;
  return scheme_ == "*" || test == scheme_;
}

// Wraps the bare host in an http URL, whatever the pattern's scheme, so that GURL parses it and
// can tell an IP address.
bool URLPattern::MatchesHost(std::string_view host) const {
  return MatchesHost(GURL(std::string(url::kHttpScheme) +
                          url::kStandardSchemeSeparator + std::string(host) +
                          "/"));
}

bool URLPattern::MatchesHost(const GURL& test) const {
  std::string_view test_host = test.host_piece();
  if (!test_host.empty() && test_host.back() == '.') test_host.remove_suffix(1);
  if (test_host == host_) return true;
  // "*" matches every host, IP literals included.
  if (match_subdomains_ && host_.empty()) return true;
  // The dots of an IP address do not separate subdomains, so an address has to match exactly or
  // through "*".
  if (!match_subdomains_ || test.HostIsIPAddress()) return false;
  // The length test keeps the subtractions from wrapping, and the dot test keeps "notexample.com"
  // from matching "*.example.com". For "a.example.com" the sizes are 13 and 11: the suffix starts
  // at 2, and the byte at 1 is the dot.
  return test_host.size() > host_.size() &&
         test_host.substr(test_host.size() - host_.size()) == host_ &&
         test_host[test_host.size() - host_.size() - 1] == '.';
}

bool URLPattern::MatchesPath(std::string_view test) const {
  if (MatchWildcard(test, path_)) return true;
  // "/foo*" also matches "/foo" without a query, and "/*" the empty path.
  return path_ == "/*" && test.empty();
}

bool URLPattern::MatchesPortPattern(std::string_view port) const {
  return port_ == "*" || port_ == port;
}

bool URLPattern::ImpliesAllHosts() const {
  return match_all_urls_ || (match_subdomains_ && host_.empty());
}

bool URLPattern::MatchesSingleOrigin() const {
  return !ImpliesAllHosts() && scheme_ != "*" && !match_subdomains_;
}

// A fixed scheme gives at most one entry, even one that is not in the table. With "*" or the
// all-URLs flag, the table is filtered by MatchesScheme, so "*" yields http and https as far as
// the mask allows them.
std::vector<std::string> URLPattern::GetExplicitSchemes() const {
  std::vector<std::string> result;
  if (scheme_ != "*" && !match_all_urls_) {
    if (IsValidScheme(scheme_)) result.push_back(scheme_);
    return result;
  }
  for (const SchemeEntry& entry : kValidSchemes) {
    if (MatchesScheme(entry.scheme)) result.push_back(entry.scheme);
  }
  return result;
}

bool URLPattern::MatchesAnyScheme(const std::vector<std::string>& schemes) const {
  for (const std::string& scheme : schemes) {
    if (MatchesScheme(scheme)) return true;
  }
  return false;
}

// True for an empty list, whereas MatchesAnyScheme is false for one.
bool URLPattern::MatchesAllSchemes(const std::vector<std::string>& schemes) const {
  for (const std::string& scheme : schemes) {
    if (!MatchesScheme(scheme)) return false;
  }
  return true;
}

bool URLPattern::OverlapsWith(const URLPattern& other) const {
  if (valid_schemes_ == SCHEME_NONE || other.valid_schemes_ == SCHEME_NONE) {
    return false;
  }
  // Asks both ways, because a scheme missing from the table shows up only in its own pattern's
  // list: an all-URLs pattern with SCHEME_ALL matches it, but does not list it.
  if (!MatchesAnyScheme(other.GetExplicitSchemes()) &&
      !other.MatchesAnyScheme(GetExplicitSchemes())) {
    return false;
  }
  if (match_all_urls_ || other.match_all_urls_) return true;
  // The host test is one-sided as well: "*.example.com" matches "a.example.com", but not the other
  // way round.
  const bool hosts_overlap =
      (other.host_.empty() && other.match_subdomains_) ||
      (host_.empty() && match_subdomains_) || MatchesHost(other.host_) ||
      other.MatchesHost(host_);
  if (!hosts_overlap) return false;
  if (!MatchesPortPattern(other.port_) && !other.MatchesPortPattern(port_)) {
    return false;
  }
  // "/a*" and "/ab*" overlap because the first matches "/ab"; the reverse test covers the swapped
  // pair.
  return MatchesPath(StripTrailingWildcard(other.path_)) ||
         other.MatchesPath(StripTrailingWildcard(path_));
}

// Each line rules out one way in which `other` could reach further than this pattern. The order
// matters: schemes are compared first, so that even an all-URLs pattern contains only what its
// mask allows.
bool URLPattern::Contains(const URLPattern& other) const {
  if (!MatchesAllSchemes(other.GetExplicitSchemes())) return false;
  if (match_all_urls_) return true;
  if (other.match_all_urls_) return false;
  if (other.ImpliesAllHosts() && !ImpliesAllHosts()) return false;
  if (!ImpliesAllHosts() && !MatchesHost(other.host_)) return false;
  if (other.match_subdomains_ && !match_subdomains_) return false;
  if (port_ != "*" && port_ != other.port_) return false;
  // "/foo*" contains "/foobar*", since it matches "/foobar" and also ends in a star. "/foo" does
  // not contain "/foo*": it matches the stripped text but has no star for the rest.
  return MatchesPath(StripTrailingWildcard(other.path_)) &&
         (other.path_.empty() || other.path_.back() != '*' ||
          (!path_.empty() && path_.back() == '*'));
}

// Returns the narrower pattern when one contains the other. Patterns that merely overlap give
// nothing.
std::optional<URLPattern> URLPattern::CreateIntersection(const URLPattern& other) const {
  if (Contains(other)) return other;
  if (other.Contains(*this)) return *this;
  return std::nullopt;
}

std::vector<URLPattern> URLPattern::ConvertToExplicitSchemes() const {
  std::vector<URLPattern> result;
  for (const std::string& scheme : GetExplicitSchemes()) {
    URLPattern copy = *this;
    // Cleared so that the copy is matched and printed by its own scheme instead of as the all-URLs
    // pattern.
    copy.match_all_urls_ = false;
    copy.scheme_ = scheme;
    // The copy may carry the cached text of the original, which names the old scheme.
    copy.spec_.clear();
    result.push_back(std::move(copy));
  }
  return result;
}

// Fills the cache from a const method; an empty spec_ means that the text must be built. The
// returned reference is to that member, so a later change to the pattern alters or empties it.
const std::string& URLPattern::GetAsString() const {
  if (!spec_.empty()) return spec_;
  if (match_all_urls_) {
    spec_ = kAllUrlsPattern;
    return spec_;
  }
  const bool standard = UsesStandardSeparator(scheme_);
  std::string spec = scheme_ + (standard ? url::kStandardSchemeSeparator : ":");
  if (standard && scheme_ != url::kFileScheme && match_subdomains_) {
    spec += "*";
    if (!host_.empty()) spec += ".";
  }
  spec += host_;
  if (port_ != "*") spec += ":" + port_;
  spec += path_;
  spec_ = std::move(spec);
  return spec_;
}

bool operator<(const URLPattern& a, const URLPattern& b) {
  return a.GetAsString() < b.GetAsString();
}

bool operator>(const URLPattern& a, const URLPattern& b) { return b < a; }

// valid_schemes_ is not part of the text, so patterns that differ only in their allowed schemes
// are equal. operator< uses the same text and thus agrees with this.
bool operator==(const URLPattern& a, const URLPattern& b) {
  return a.GetAsString() == b.GetAsString();
}

std::ostream& operator<<(std::ostream& out, const URLPattern& pattern) {
  return out << '"' << pattern.GetAsString() << '"';
}
