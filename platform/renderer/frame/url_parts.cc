#include "renderer/frame/url_parts.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/strings/utf_string_conversions.h"
#include "url/origin.h"
#include "url/url_util.h"

namespace content {
namespace {

// The parser drops every tab and newline of its input, a setter's too.
std::string WithoutTabsAndNewlines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\t' && c != '\n' && c != '\r') {
      out += c;
    }
  }
  return out;
}

// The special schemes and those registered as standard, which the
// parser gives an authority and a hierarchical path.
bool IsSpecialScheme(std::string_view scheme) {
  return url::IsStandardScheme(scheme);
}

bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr char kHexDigits[] = "0123456789ABCDEF";
void AppendEscaped(unsigned char c, std::string& out) {
  out += '%';
  out += kHexDigits[c >> 4];
  out += kHexDigits[c & 15];
}

// The userinfo percent-encode set's escapes (a username or password set
// by a page; the parser would read its delimiters as the URL's own).
std::string EncodeUserinfo(std::string_view text) {
  static constexpr std::string_view kSet = " \"#<>?`{}/:;=@[\\]^|";
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c > 0x7e || kSet.find(ch) != std::string_view::npos) {
      AppendEscaped(c, out);
    } else {
      out += ch;
    }
  }
  return out;
}

// `text` with its C0 controls escaped, and its spaces with `spaces`, as
// the path, query and fragment sets escape both and an opaque host's the
// controls (the parser would drop them at the spec's end).
enum class Spaces { kKeep, kEscape };
std::string EscapeControls(std::string_view text, Spaces spaces) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f || (c == 0x20 && spaces == Spaces::kEscape)) {
      AppendEscaped(c, out);
    } else {
      out += ch;
    }
  }
  return out;
}
std::string EscapeControlsAndSpaces(std::string_view text) {
  return EscapeControls(text, Spaces::kEscape);
}

// The URL with `replacements` made; none where the result is no URL.
std::optional<GURL> Replaced(const GURL& url, const GURL::Replacements& replacements) {
  GURL replaced = url.ReplaceComponents(replacements);
  return replaced.is_valid() ? std::optional<GURL>(std::move(replaced)) : std::nullopt;
}

// A port's leading digits as a number: none when there are none, past
// 65535 when they are (capped, so that no run of digits overflows).
std::optional<uint32_t> LeadingPort(std::string_view input) {
  uint32_t port = 0;
  size_t digits = 0;
  for (; digits < input.size() && IsAsciiDigit(input[digits]); ++digits) {
    port = std::min<uint32_t>(port * 10 + static_cast<uint32_t>(input[digits] - '0'), 65536);
  }
  return digits ? std::optional<uint32_t>(port) : std::nullopt;
}

std::string UnicodeOf(const std::string& bytes) {
  // Ill-formed UTF-8 becomes U+FFFD, as the decoder without BOM has it.
  return base::UTF16ToUTF8(base::UTF8ToUTF16(bytes));
}

int HexValue(char c) {
  if (IsAsciiDigit(c)) {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// A name or value of a urlencoded list: '+' is a space, "%XY" its byte.
std::string FormDecode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  return UnicodeOf(bytes);
}

void FormEncode(std::string_view text, std::string& out) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += '+';
    } else if (IsAsciiAlpha(ch) || IsAsciiDigit(ch) || ch == '*' || ch == '-' || ch == '.' ||
               ch == '_') {
      out += ch;
    } else {
      AppendEscaped(c, out);
    }
  }
}

// --- The setters: each the URL with its part changed as the part's
// state-override parse would change it, or none where the value does not
// fit (the URL stays as it was). ---

// The scheme: letters, digits, '+', '-' and '.' after a letter, up to a
// ':' or the end. A special URL stays special and another stays not; a
// file URL has no credentials or port, and one with an empty host keeps
// its scheme. The rest of the URL stays (a default port goes).
std::optional<GURL> WithProtocol(const GURL& url, const std::string& input) {
  const std::optional<std::string> named = SchemeOfProtocol(input);
  if (!named) {
    return std::nullopt;
  }
  const std::string& scheme = *named;
  if (IsSpecialScheme(url.scheme_piece()) != IsSpecialScheme(scheme)) {
    return std::nullopt;
  }
  if (scheme == "file" && (url.has_username() || url.has_password() || url.has_port())) {
    return std::nullopt;
  }
  if (url.SchemeIsFile() && url.host_piece().empty()) {
    return std::nullopt;
  }
  GURL::Replacements replacements;
  replacements.SetSchemeStr(scheme);
  return Replaced(url, replacements);
}

// The host up to the first delimiter. A file URL's is all of that ("localhost"
// is none); another's ends at a ':' outside brackets, and for host the
// digits after it are the port (the host changes even when they do not
// fit), where for hostname a ':' changes nothing.
std::optional<GURL> WithHost(const GURL& url, std::string input, UrlPart part) {
  if (UrlHasOpaquePath(url)) {
    return std::nullopt;
  }
  const bool special = IsSpecialScheme(url.scheme_piece());
  const size_t end = input.find_first_of(special ? "/?#\\" : "/?#");
  if (end != std::string::npos) {
    input.resize(end);
  }
  GURL::Replacements replacements;
  if (url.SchemeIsFile()) {
    replacements.SetHostStr(input);
    return Replaced(url, replacements);
  }
  size_t colon = std::string::npos;
  bool in_brackets = false;
  for (size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '[') {
      in_brackets = true;
    } else if (input[i] == ']') {
      in_brackets = false;
    } else if (input[i] == ':' && !in_brackets) {
      colon = i;
      break;
    }
  }
  if (colon != std::string::npos && part == UrlPart::kHostname) {
    return std::nullopt;
  }
  // A special URL's host refuses controls; another's is opaque, and keeps
  // them escaped.
  const std::string host =
      special ? input.substr(0, colon) : EscapeControls(input.substr(0, colon), Spaces::kKeep);
  if (host.empty() && (colon != std::string::npos || special || url.has_username() ||
                       url.has_password() || url.has_port())) {
    return std::nullopt;
  }
  replacements.SetHostStr(host);
  if (colon != std::string::npos) {
    if (std::optional<uint32_t> port = LeadingPort(std::string_view(input).substr(colon + 1));
        port && *port <= 65535) {
      replacements.SetPortStr(std::to_string(*port));
    }
  }
  return Replaced(url, replacements);
}

// The leading digits; none, or a number past 65535, changes nothing; ""
// (as given: a value of tabs alone has no digits) is no port.
std::optional<GURL> WithPort(const GURL& url, std::string_view value) {
  if (UrlCannotHaveCredentialsOrPort(url)) {
    return std::nullopt;
  }
  GURL::Replacements replacements;
  if (value.empty()) {
    replacements.ClearPort();
    return Replaced(url, replacements);
  }
  const std::optional<uint32_t> port = LeadingPort(WithoutTabsAndNewlines(value));
  if (!port || *port > 65535) {
    return std::nullopt;
  }
  replacements.SetPortStr(std::to_string(*port));
  return Replaced(url, replacements);
}

// A path starts with '/' (a special one's may with '\'), but a
// non-special URL with a host keeps an empty path empty ('?' and '#' are
// the path's own).
std::optional<GURL> WithPathname(const GURL& url, const std::string& input) {
  if (UrlHasOpaquePath(url)) {
    return std::nullopt;
  }
  const bool special = IsSpecialScheme(url.scheme_piece());
  std::string path = EscapeControlsAndSpaces(input);
  if (!path.starts_with('/') && !(special && path.starts_with('\\')) &&
      (special || !path.empty() || !url.has_host())) {
    path.insert(0, "/");
  }
  GURL::Replacements replacements;
  replacements.SetPathStr(path);
  return Replaced(url, replacements);
}

// "" is no query (or fragment); of another value, one leading '?' ('#')
// is dropped, then its tabs and newlines (both as given: "\t" is an empty
// query, "\t?a" the query "?a").
std::optional<GURL> WithQueryOrRef(const GURL& url, std::string_view value, UrlPart part) {
  const bool query = part == UrlPart::kSearch;
  GURL::Replacements replacements;
  if (value.empty()) {
    query ? replacements.ClearQuery() : replacements.ClearRef();
  } else {
    const std::string text = EscapeControlsAndSpaces(
        WithoutTabsAndNewlines(value.substr(value.starts_with(query ? '?' : '#'))));
    query ? replacements.SetQueryStr(text) : replacements.SetRefStr(text);
  }
  return Replaced(url, replacements);
}

}  // namespace

std::optional<std::string> SchemeOfProtocol(std::string_view value) {
  std::string scheme;
  for (char c : WithoutTabsAndNewlines(value)) {
    if (c == ':') {
      break;
    }
    if (!(IsAsciiAlpha(c) || (!scheme.empty() && (IsAsciiDigit(c) || c == '+' || c == '-' ||
                                                  c == '.')))) {
      return std::nullopt;
    }
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return scheme.empty() ? std::nullopt : std::optional<std::string>(std::move(scheme));
}

bool UrlHasOpaquePath(const GURL& url) {
  // An invalid URL has no scheme and no path to speak of.
  if (!url.is_valid()) {
    return false;
  }
  const std::string_view spec = url.spec();
  return !IsSpecialScheme(url.scheme_piece()) &&
         !spec.substr(url.scheme_piece().size() + 1).starts_with('/');
}

bool UrlCannotHaveCredentialsOrPort(const GURL& url) {
  return url.host_piece().empty() || url.SchemeIsFile();
}

std::optional<GURL> ParseUrlAgainst(const std::string& input,
                                    const std::optional<std::string>& base) {
  GURL url;
  if (base) {
    GURL base_url(*base);
    if (!base_url.is_valid()) {
      return std::nullopt;
    }
    url = base_url.Resolve(input);
  } else {
    url = GURL(input);
  }
  if (!url.is_valid()) {
    return std::nullopt;
  }
  return url;
}

std::string UrlOriginOf(const GURL& url) {
  // A file URL's origin is opaque to the page, as a data URL's is.
  if (url.SchemeIsFile()) {
    return "null";
  }
  const url::Origin origin = url::Origin::Create(url);
  if (origin.opaque()) {
    return "null";
  }
  // The tuple keeps port 0 as no port at all, but a URL's own ":0" is its
  // origin's (a blob URL's is its inner URL's).
  const GURL inner = url.SchemeIsBlob() ? GURL(url.path_piece()) : url;
  return origin.Serialize() + (origin.port() == 0 && inner.port_piece() == "0" ? ":0" : "");
}

std::string UrlPartOf(const GURL& url, UrlPart part) {
  switch (part) {
    case UrlPart::kProtocol:
      return url.scheme() + ":";
    case UrlPart::kUsername:
      return url.username();
    case UrlPart::kPassword:
      return url.password();
    case UrlPart::kHost:
      return url.has_port() ? url.host() + ':' + url.port() : url.host();
    case UrlPart::kHostname:
      return url.host();
    case UrlPart::kPort:
      return url.port();
    case UrlPart::kPathname:
      return url.path();
    case UrlPart::kSearch:
      return url.query_piece().empty() ? std::string() : "?" + url.query();
    case UrlPart::kHash:
      return url.ref_piece().empty() ? std::string() : "#" + url.ref();
  }
  return std::string();
}

std::optional<GURL> UrlWithPart(const GURL& url, UrlPart part, std::string_view value) {
  // (The port, query and fragment look at the value as given first.)
  const std::string input = WithoutTabsAndNewlines(value);
  switch (part) {
    case UrlPart::kProtocol:
      return WithProtocol(url, input);
    case UrlPart::kUsername:
    case UrlPart::kPassword: {
      // (The value as given: what it holds is escaped, tabs too.)
      if (UrlCannotHaveCredentialsOrPort(url)) {
        return std::nullopt;
      }
      GURL::Replacements replacements;
      if (part == UrlPart::kUsername) {
        replacements.SetUsernameStr(EncodeUserinfo(value));
      } else {
        replacements.SetPasswordStr(EncodeUserinfo(value));
      }
      return Replaced(url, replacements);
    }
    case UrlPart::kHost:
    case UrlPart::kHostname:
      return WithHost(url, input, part);
    case UrlPart::kPort:
      return WithPort(url, value);
    case UrlPart::kPathname:
      return WithPathname(url, input);
    case UrlPart::kSearch:
    case UrlPart::kHash:
      return WithQueryOrRef(url, value, part);
  }
  return std::nullopt;
}

FormPairs ParseFormUrlencoded(std::string_view text) {
  FormPairs pairs;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty()) {
      continue;
    }
    const size_t equals = part.find('=');
    pairs.emplace_back(FormDecode(part.substr(0, equals)),
                       equals == std::string_view::npos ? std::string()
                                                        : FormDecode(part.substr(equals + 1)));
  }
  return pairs;
}

std::string SerializeFormUrlencoded(const FormPairs& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    if (!out.empty()) {
      out += '&';
    }
    FormEncode(name, out);
    out += '=';
    FormEncode(value, out);
  }
  return out;
}

}  // namespace content
