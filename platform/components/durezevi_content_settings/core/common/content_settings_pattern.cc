#include "components/durezevi_content_settings/core/common/content_settings_pattern.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"

namespace {

constexpr std::string_view kSchemeSeparator = "://";
constexpr std::string_view kDomainWildcard = "[*.]";
constexpr std::string_view kWildcard = "*";
// Longest pattern text read from a file or a caller; longer ones are refused.
constexpr size_t kMaxPatternLength = 4096;

bool IsValidSchemeText(std::string_view scheme) {
  if (scheme.empty() || !base::IsAsciiAlpha(scheme[0])) {
    return false;
  }
  return std::all_of(scheme.begin(), scheme.end(), [](char c) {
    return base::IsAsciiAlpha(c) || base::IsAsciiDigit(c) || c == '+' ||
           c == '-' || c == '.';
  });
}

// A path of a pattern: printable ASCII from "/", no query, fragment, comma
// (rules join their patterns with one) or space, and "*" only at the end.
bool IsValidPathText(std::string_view path) {
  if (path.empty() || path[0] != '/') {
    return false;
  }
  for (size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c <= ' ' || c > '~' || c == '?' || c == '#' || c == ',' || c == '\\') {
      return false;
    }
    if (c == '*' && i + 1 != path.size()) {
      return false;
    }
  }
  return true;
}

// Whether a URL's path is one a non-file pattern's path names.
bool PathMatches(const std::string& pattern_path, std::string_view url_path) {
  if (!pattern_path.empty() && pattern_path.back() == '*') {
    std::string_view prefix(pattern_path.data(), pattern_path.size() - 1);
    return url_path.substr(0, prefix.size()) == prefix;
  }
  return url_path == pattern_path;
}

// Canonicalises a host through the URL parser (lower case, IDNA, IP forms).
// Empty when the host is not valid. A comma is refused too: stored rules
// join their two patterns with one.
std::string CanonicalizeHost(std::string_view host) {
  if (host.empty() ||
      host.find_first_of("/?#@\\ %,") != std::string_view::npos) {
    return std::string();
  }
  // The URL parser drops tabs and line breaks silently; a pattern with
  // them (or any control character) is refused instead.
  if (std::any_of(host.begin(), host.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
      })) {
    return std::string();
  }
  GURL url("http://" + std::string(host) + "/");
  // A host of "*" would read back as the wildcard.
  if (!url.is_valid() || url.host() == "*") {
    return std::string();
  }
  return url.host();
}

std::string DefaultPortForScheme(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return "80";
  if (scheme == "https" || scheme == "wss") return "443";
  if (scheme == "ftp") return "21";
  return std::string();
}

std::string EffectivePort(const GURL& url) {
  std::string port = url.port();
  return port.empty() ? DefaultPortForScheme(url.scheme()) : port;
}

bool HostMatches(const ContentSettingsPattern::PatternParts& parts,
                 const std::string& host) {
  if (parts.has_domain_wildcard) {
    if (parts.host.empty()) {
      return true;
    }
    if (host == parts.host) {
      return true;
    }
    return host.size() > parts.host.size() &&
           host.compare(host.size() - parts.host.size(), parts.host.size(),
                        parts.host) == 0 &&
           host[host.size() - parts.host.size() - 1] == '.';
  }
  return host == parts.host;
}

// Host labels from the right ("a.b.com" gives com, b, a), so that a domain
// sorts beside its subdomains.
std::vector<std::string_view> ReversedLabels(std::string_view host) {
  std::vector<std::string_view> labels;
  while (!host.empty()) {
    size_t dot = host.rfind('.');
    if (dot == std::string_view::npos) {
      labels.push_back(host);
      break;
    }
    labels.push_back(host.substr(dot + 1));
    host = host.substr(0, dot);
  }
  return labels;
}

// A total order of hosts in which a more specific host comes first: the
// labels from the right, with a domain wildcard sorting after every
// subdomain of its host and an exact host before them.
int CompareHostOrder(const ContentSettingsPattern::PatternParts& a,
                     const ContentSettingsPattern::PatternParts& b) {
  std::vector<std::string_view> la = ReversedLabels(a.host);
  std::vector<std::string_view> lb = ReversedLabels(b.host);
  size_t common = std::min(la.size(), lb.size());
  for (size_t i = 0; i < common; ++i) {
    if (la[i] != lb[i]) {
      return la[i] < lb[i] ? -1 : 1;
    }
  }
  if (la.size() == lb.size()) {
    if (a.has_domain_wildcard == b.has_domain_wildcard) {
      return 0;
    }
    return a.has_domain_wildcard ? 1 : -1;
  }
  // One host is a suffix of the other: a wildcard ends after all the longer
  // hosts, an exact host before them.
  if (la.size() < lb.size()) {
    return a.has_domain_wildcard ? 1 : -1;
  }
  return b.has_domain_wildcard ? -1 : 1;
}

bool HostCovers(const ContentSettingsPattern::PatternParts& wide,
                const ContentSettingsPattern::PatternParts& narrow) {
  if (!wide.has_domain_wildcard) {
    return false;
  }
  if (wide.host.empty() || narrow.host == wide.host) {
    return true;
  }
  return narrow.host.size() > wide.host.size() &&
         narrow.host.compare(narrow.host.size() - wide.host.size(),
                             wide.host.size(), wide.host) == 0 &&
         narrow.host[narrow.host.size() - wide.host.size() - 1] == '.';
}

// How one component of two patterns relates: 0 identical, 1 `a` is more
// specific (and within `b`), -1 `b` is, 2 / -2 disjoint with `a` ordered
// before / after `b`.
int RelateHosts(const ContentSettingsPattern::PatternParts& a,
                const ContentSettingsPattern::PatternParts& b) {
  int order = CompareHostOrder(a, b);
  if (order == 0) {
    return 0;
  }
  if (HostCovers(b, a)) {
    return 1;
  }
  if (HostCovers(a, b)) {
    return -1;
  }
  return order < 0 ? 2 : -2;
}

int RelateFlags(bool a_wildcard, const std::string& a, bool b_wildcard,
                const std::string& b) {
  if (a_wildcard && b_wildcard) {
    return 0;
  }
  if (a_wildcard != b_wildcard) {
    return a_wildcard ? -1 : 1;
  }
  if (a == b) {
    return 0;
  }
  return a < b ? 2 : -2;
}

}  // namespace

ContentSettingsPattern::ContentSettingsPattern() = default;

ContentSettingsPattern::ContentSettingsPattern(PatternParts parts,
                                               bool is_valid)
    : parts_(std::move(parts)), is_valid_(is_valid) {}

ContentSettingsPattern ContentSettingsPattern::Wildcard() {
  PatternParts parts;
  parts.is_scheme_wildcard = true;
  parts.has_domain_wildcard = true;
  parts.is_port_wildcard = true;
  parts.is_path_wildcard = true;
  return ContentSettingsPattern(std::move(parts), true);
}

// static
ContentSettingsPattern ContentSettingsPattern::WrittenBackOrInvalid(
    ContentSettingsPattern pattern) {
  if (!pattern.IsValid()) {
    return pattern;
  }
  // A pattern is kept (in preference files) as its text: one whose text
  // would not read back as the same pattern is never made, or a setting
  // stored with it would be lost at the next start. Canonical forms can
  // outgrow what was read (an IDN host in punycode, a short IPv4 form) and
  // past the length limit.
  const std::string text = pattern.ToString();
  if (text.size() > kMaxPatternLength || Parse(text) != pattern) {
    return ContentSettingsPattern();
  }
  return pattern;
}

ContentSettingsPattern ContentSettingsPattern::FromString(
    std::string_view spec) {
  return WrittenBackOrInvalid(Parse(spec));
}

// static
ContentSettingsPattern ContentSettingsPattern::Parse(std::string_view spec) {
  if (spec.empty() || spec.size() > kMaxPatternLength) {
    return ContentSettingsPattern();
  }
  if (spec == kWildcard) {
    return Wildcard();
  }
  PatternParts parts;
  std::string_view rest = spec;

  // Scheme.
  size_t separator = rest.find(kSchemeSeparator);
  if (separator != std::string_view::npos) {
    std::string_view scheme = rest.substr(0, separator);
    rest.remove_prefix(separator + kSchemeSeparator.size());
    if (scheme == kWildcard) {
      parts.is_scheme_wildcard = true;
    } else if (IsValidSchemeText(scheme)) {
      parts.scheme = base::ToLowerASCII(scheme);
    } else {
      return ContentSettingsPattern();
    }
  } else {
    parts.is_scheme_wildcard = true;
  }

  // File patterns carry a path and nothing else.
  if (parts.scheme == "file") {
    if (rest.empty() || rest[0] != '/') {
      return ContentSettingsPattern();
    }
    if (rest == "/*") {
      parts.is_path_wildcard = true;
      parts.has_explicit_path = true;
    } else {
      parts.path = std::string(rest);
    }
    parts.is_port_wildcard = true;
    return ContentSettingsPattern(std::move(parts), true);
  }

  // Path: the wildcard "/*", nothing (also the wildcard), or a path that
  // matches exactly or, ending in "*", as a prefix.
  size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  parts.is_path_wildcard = true;
  if (slash != std::string_view::npos) {
    std::string_view path = rest.substr(slash);
    parts.has_explicit_path = true;
    if (path != "/*") {
      if (!IsValidPathText(path)) {
        return ContentSettingsPattern();
      }
      parts.is_path_wildcard = false;
      parts.path = std::string(path);
    }
  }

  // Port (after the last ':' outside an IPv6 literal).
  std::string_view host = authority;
  size_t colon = authority.rfind(':');
  size_t bracket = authority.rfind(']');
  if (colon != std::string_view::npos &&
      (bracket == std::string_view::npos || colon > bracket)) {
    std::string_view port = authority.substr(colon + 1);
    host = authority.substr(0, colon);
    if (port == kWildcard) {
      parts.is_port_wildcard = true;
    } else {
      int number = 0;
      if (port.empty() || port.size() > 5 ||
          !std::all_of(port.begin(), port.end(),
                       [](char c) { return base::IsAsciiDigit(c); }) ||
          !base::StringToInt(port, &number) || number > 65535) {
        return ContentSettingsPattern();
      }
      parts.port = base::NumberToString(number);
    }
  } else {
    parts.is_port_wildcard = true;
  }

  // Host.
  if (host == kWildcard) {
    parts.has_domain_wildcard = true;
  } else {
    if (host.substr(0, kDomainWildcard.size()) == kDomainWildcard) {
      parts.has_domain_wildcard = true;
      host.remove_prefix(kDomainWildcard.size());
    }
    std::string canonical = CanonicalizeHost(host);
    if (canonical.empty()) {
      return ContentSettingsPattern();
    }
    parts.host = std::move(canonical);
  }
  return ContentSettingsPattern(std::move(parts), true);
}

ContentSettingsPattern ContentSettingsPattern::FromURLNoWildcard(
    const GURL& url) {
  return WrittenBackOrInvalid(FromURLUnchecked(url));
}

// static
ContentSettingsPattern ContentSettingsPattern::FromURLUnchecked(const GURL& url) {
  if (!url.is_valid() || url.host().empty()) {
    if (url.is_valid() && url.SchemeIsFile()) {
      PatternParts parts;
      parts.scheme = "file";
      parts.path = url.path();
      parts.is_port_wildcard = true;
      return ContentSettingsPattern(std::move(parts), true);
    }
    return ContentSettingsPattern();
  }
  PatternParts parts;
  parts.scheme = url.scheme();
  parts.host = url.host();
  parts.port = EffectivePort(url);
  parts.is_port_wildcard = parts.port.empty();
  parts.is_path_wildcard = true;
  return ContentSettingsPattern(std::move(parts), true);
}

ContentSettingsPattern ContentSettingsPattern::FromURL(const GURL& url) {
  ContentSettingsPattern pattern = FromURLUnchecked(url);
  if (pattern.IsValid() && !url.HostIsIPAddress() && !url.SchemeIsFile()) {
    pattern.parts_.has_domain_wildcard = true;
  }
  return WrittenBackOrInvalid(std::move(pattern));
}

ContentSettingsPattern ContentSettingsPattern::FromURLToSchemefulSitePattern(
    const GURL& url) {
  ContentSettingsPattern pattern = FromURLUnchecked(url);
  if (pattern.IsValid() && !url.HostIsIPAddress() && !url.SchemeIsFile()) {
    pattern.parts_.has_domain_wildcard = true;
  }
  if (pattern.IsValid()) {
    pattern.parts_.is_port_wildcard = true;
    pattern.parts_.port.clear();
  }
  return WrittenBackOrInvalid(std::move(pattern));
}

ContentSettingsPattern ContentSettingsPattern::ToDomainWildcardPattern(
    const ContentSettingsPattern& pattern) {
  if (!pattern.IsValid() || pattern.parts_.host.empty()) {
    return ContentSettingsPattern();
  }
  std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
      pattern.parts_.host,
      net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  if (domain.empty()) {
    return ContentSettingsPattern();
  }
  PatternParts parts;
  parts.is_scheme_wildcard = true;
  parts.host = std::move(domain);
  parts.has_domain_wildcard = true;
  parts.is_port_wildcard = true;
  parts.is_path_wildcard = true;
  parts.has_explicit_path = true;
  return WrittenBackOrInvalid(ContentSettingsPattern(std::move(parts), true));
}

bool ContentSettingsPattern::IsNonWildcardDomainNonPortScheme(
    std::string_view scheme) {
  return scheme == "redoze-extension";
}

bool ContentSettingsPattern::Matches(const GURL& url) const {
  if (!is_valid_) {
    return false;
  }
  // The wildcard matches every URL, the empty one included: an empty URL
  // names "any site" (the secondary URL of most queries, the default).
  if (parts_.is_scheme_wildcard && parts_.has_domain_wildcard &&
      parts_.host.empty() && parts_.is_port_wildcard &&
      parts_.is_path_wildcard) {
    return true;
  }
  if (!url.is_valid()) {
    return false;
  }
  if (!parts_.is_scheme_wildcard && url.scheme() != parts_.scheme) {
    return false;
  }
  if (url.SchemeIsFile()) {
    if (!parts_.is_scheme_wildcard && parts_.scheme == "file") {
      return parts_.is_path_wildcard || url.path() == parts_.path;
    }
    return parts_.is_scheme_wildcard && parts_.has_domain_wildcard &&
           parts_.host.empty();
  }
  if (!HostMatches(parts_, url.host())) {
    return false;
  }
  if (!parts_.is_port_wildcard && EffectivePort(url) != parts_.port) {
    return false;
  }
  return parts_.is_path_wildcard || PathMatches(parts_.path, url.path_piece());
}

bool ContentSettingsPattern::MatchesAllHosts() const {
  return is_valid_ && parts_.has_domain_wildcard && parts_.host.empty();
}

bool ContentSettingsPattern::MatchesSingleOrigin() const {
  return is_valid_ && !parts_.is_scheme_wildcard &&
         !parts_.has_domain_wildcard && !parts_.is_port_wildcard;
}

std::string ContentSettingsPattern::ToString() const {
  if (!is_valid_) {
    return std::string();
  }
  if (parts_.is_scheme_wildcard && parts_.has_domain_wildcard &&
      parts_.host.empty() && parts_.is_port_wildcard &&
      parts_.is_path_wildcard && !parts_.has_explicit_path) {
    return std::string(kWildcard);
  }
  std::string text;
  if (!parts_.is_scheme_wildcard) {
    text = parts_.scheme + std::string(kSchemeSeparator);
  } else if (parts_.has_explicit_path || !parts_.is_port_wildcard) {
    text = "*://";
  }
  if (parts_.scheme == "file") {
    return text + (parts_.is_path_wildcard ? "/*" : parts_.path);
  }
  if (parts_.has_domain_wildcard) {
    text += parts_.host.empty() ? "*" : std::string(kDomainWildcard);
  }
  text += parts_.host;
  if (!parts_.is_port_wildcard) {
    text += ":" + parts_.port;
  }
  if (!parts_.is_path_wildcard) {
    text += parts_.path;
  } else if (parts_.has_explicit_path) {
    text += "/*";
  }
  return text;
}

ContentSettingsPattern::Relation ContentSettingsPattern::Compare(
    const ContentSettingsPattern& other) const {
  // Invalid patterns behave alike (they match nothing) and sort last.
  if (!is_valid_ || !other.is_valid_) {
    if (is_valid_ == other.is_valid_) {
      return IDENTITY;
    }
    return is_valid_ ? DISJOINT_ORDER_PRE : DISJOINT_ORDER_POST;
  }
  // Host, port, scheme and path in order of weight: a disjoint component
  // makes the patterns disjoint; otherwise the first component that differs
  // decides which pattern is more specific.
  const int relations[] = {
      RelateHosts(parts_, other.parts_),
      RelateFlags(parts_.is_port_wildcard, parts_.port,
                  other.parts_.is_port_wildcard, other.parts_.port),
      RelateFlags(parts_.is_scheme_wildcard, parts_.scheme,
                  other.parts_.is_scheme_wildcard, other.parts_.scheme),
      RelateFlags(parts_.is_path_wildcard, parts_.path,
                  other.parts_.is_path_wildcard, other.parts_.path),
  };
  // The disjoint order follows the same weights, so that sorting by
  // precedence is a total order.
  int first_difference = 0;
  bool disjoint = false;
  for (int relation : relations) {
    if (relation == 2 || relation == -2) {
      disjoint = true;
    }
    if (first_difference == 0 && relation != 0) {
      first_difference = relation;
    }
  }
  if (first_difference == 0) {
    return IDENTITY;
  }
  bool first = first_difference > 0;
  if (disjoint) {
    return first ? DISJOINT_ORDER_PRE : DISJOINT_ORDER_POST;
  }
  return first ? PREDECESSOR : SUCCESSOR;
}

bool ContentSettingsPattern::operator==(
    const ContentSettingsPattern& other) const {
  return Compare(other) == IDENTITY;
}

bool ContentSettingsPattern::operator<(
    const ContentSettingsPattern& other) const {
  Relation relation = Compare(other);
  return relation == PREDECESSOR || relation == DISJOINT_ORDER_PRE;
}
