/*
 * Parses a policy text into a map from directive name to source list, then decides from it whether
 * scripts, frames and other loads may go ahead. Each check takes the list that Governing picks,
 * with default-src as the last resort, and URL checks pass it to Matches with the document's own
 * origin. No list at all allows the load, while an empty list matches nothing and refuses it.
 */
#include "content/common/content_security_policy.h"

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace content {

namespace {

// Bounds on what a header may make the renderer keep.
constexpr size_t kMaxDirectives = 64;
// Sources only ever add permissions, so dropping those past this bound makes a directive stricter,
// not looser.
constexpr size_t kMaxSourcesPerDirective = 256;

// The size test keeps a lone quote, which is its own first and last character, from passing as a
// keyword.
bool IsKeyword(std::string_view source) {
  return source.size() >= 2 && source.front() == '\'' && source.back() == '\'';
}

// "scheme:" alone.
bool MatchesSchemeSource(std::string_view source, const GURL& url) {
  return source.size() > 1 && source.back() == ':' &&
         source.find('/') == std::string_view::npos &&
         base::EqualsCaseInsensitiveASCII(source.substr(0, source.size() - 1), url.scheme());
}

// "scheme://host[:port][/path]"; a path ending in '/' is a prefix.
bool MatchesHostSource(std::string_view source, const GURL& url) {
  const GURL expression{std::string(source)};
  if (!expression.is_valid() || !expression.has_host()) {
    return false;
  }
  // Effective ports fill in the scheme's default: an https source without a port matches port 443,
  // written out or not, but not 8443.
  if (!base::EqualsCaseInsensitiveASCII(expression.scheme(), url.scheme()) ||
      !base::EqualsCaseInsensitiveASCII(expression.host(), url.host()) ||
      expression.EffectiveIntPort() != url.EffectiveIntPort()) {
    return false;
  }
  // Without a path in the expression ("/" after parsing) every path goes.
  const std::string path = expression.path();
  // The search starts past the "//" so that the scheme's slashes are not taken for a path.
  const size_t after_authority = source.find("//");
  const bool has_path =
      after_authority != std::string_view::npos &&
      source.find('/', after_authority + 2) != std::string_view::npos;
  if (!has_path || path == "/") {
    return true;
  }
  // "/js/" takes "/js/a.js", while "/js" takes only "/js" itself.
  return path.back() == '/' ? url.path().starts_with(path) : url.path() == path;
}

}  // namespace

ContentSecurityPolicy::ContentSecurityPolicy() = default;
ContentSecurityPolicy::ContentSecurityPolicy(const ContentSecurityPolicy&) = default;
ContentSecurityPolicy& ContentSecurityPolicy::operator=(const ContentSecurityPolicy&) = default;
ContentSecurityPolicy::~ContentSecurityPolicy() = default;

// static
ContentSecurityPolicy ContentSecurityPolicy::Parse(std::string_view text) {
  ContentSecurityPolicy policy;
  for (std::string_view directive :
       base::SplitStringPiece(text, ";", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    std::vector<std::string_view> tokens = base::SplitStringPiece(
        directive, " \t\n\r\f", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    if (tokens.empty() || policy.directives_.size() >= kMaxDirectives) {
      continue;
    }
    const std::string name = base::ToLowerASCII(tokens.front());
    // The first of two equal names wins: "img-src 'none'; IMG-SRC *" keeps 'none', as names are
    // lowercased before this test.
    if (policy.directives_.count(name)) {
      continue;
    }
    std::vector<std::string> sources;
    for (size_t i = 1; i < tokens.size() && sources.size() < kMaxSourcesPerDirective; ++i) {
      // Lowercasing keywords lets later code compare them exactly. Other sources keep their case
      // because paths are matched case-sensitively.
      sources.push_back(IsKeyword(tokens[i]) ? base::ToLowerASCII(tokens[i])
                                             : std::string(tokens[i]));
    }
    policy.directives_.emplace(name, std::move(sources));
  }
  return policy;
}

// Null means the directive is absent, which callers must tell apart from a present but empty list.
// The pointer leads into `directives_` and must not outlive it.
const std::vector<std::string>* ContentSecurityPolicy::Sources(std::string_view name) const {
  auto it = directives_.find(name);
  return it == directives_.end() ? nullptr : &it->second;
}

// The order of `names` is the precedence. The first directive present wins even if its list is
// empty, and lists are never merged.
const std::vector<std::string>* ContentSecurityPolicy::Governing(
    std::initializer_list<std::string_view> names) const {
  for (std::string_view name : names) {
    if (const std::vector<std::string>* sources = Sources(name)) {
      return sources;
    }
  }
  return Sources("default-src");
}

// Must search in the same order as Governing, since RefusingDirective joins this name to the list
// found there.
std::string_view ContentSecurityPolicy::GoverningName(
    std::initializer_list<std::string_view> names) const {
  for (std::string_view name : names) {
    if (Sources(name)) {
      return name;
    }
  }
  return Sources("default-src") ? "default-src" : "";
}

// static
bool ContentSecurityPolicy::Matches(const std::vector<std::string>& sources, const GURL& url,
                                    const url::Origin& self) {
  if (!url.is_valid()) {
    return false;
  }
  for (const std::string& source : sources) {
    // 'none' is skipped, not taken as a verdict: alone it leaves nothing to match, but beside
    // other sources it has no effect.
    if (source == "'none'") {
      continue;
    }
    if (source == "'self'") {
      if (!self.opaque() && self.IsSameOriginWith(url::Origin::Create(url))) {
        return true;
      }
      continue;
    }
    if (IsKeyword(source)) {
      continue;  // 'unsafe-inline' and the like say nothing of URLs
    }
    // "*" is any network scheme, never a local one.
    if (source == "*") {
      if (url.SchemeIsHTTPOrHTTPS() || url.SchemeIsWSOrWSS()) {
        return true;
      }
      continue;
    }
    // Schemes that "*" leaves out can still be allowed by name, as "data:" does.
    if (MatchesSchemeSource(source, url) || MatchesHostSource(source, url)) {
      return true;
    }
  }
  return false;
}

bool ContentSecurityPolicy::AllowsScript(const GURL& url, const url::Origin& self) const {
  const std::vector<std::string>* sources = Governing({"script-src"});
  return !sources || Matches(*sources, url, self);
}

bool ContentSecurityPolicy::AllowsInlineScript() const {
  const std::vector<std::string>* sources = Governing({"script-src"});
  if (!sources) {
    return true;
  }
  // Inline code has no URL to match, so only the keyword itself can allow it.
  for (const std::string& source : *sources) {
    if (source == "'unsafe-inline'") {
      return true;
    }
  }
  return false;
}

// The early return must precede Matches, which would refuse an empty URL as invalid.
bool ContentSecurityPolicy::AllowsFrame(const GURL& url, const url::Origin& self) const {
  // A frame without a source, or about:blank, shows nothing it loads.
  if (url.is_empty() || url.SchemeIs("about")) {
    return true;
  }
  const std::vector<std::string>* sources = Governing({"frame-src", "child-src"});
  return !sources || Matches(*sources, url, self);
}

// Gives an empty string when the load is allowed, otherwise the governing directive as text. Under
// "default-src 'self'", a refused image yields "default-src 'self'", not "img-src". Kinds other
// than image and script are checked as connections.
std::string ContentSecurityPolicy::RefusingDirective(LoadKind kind, const GURL& url,
                                                     const url::Origin& self) const {
  const std::initializer_list<std::string_view> names = {
      kind == LoadKind::kImage    ? "img-src"
      : kind == LoadKind::kScript ? "script-src"
                                  : "connect-src"};
  const std::vector<std::string>* sources = Governing(names);
  if (!sources || Matches(*sources, url, self)) {
    return std::string();
  }
  std::string text(GoverningName(names));
  for (const std::string& source : *sources) {
    text += ' ';
    text += source;
  }
  return text;
}

}  // namespace content
