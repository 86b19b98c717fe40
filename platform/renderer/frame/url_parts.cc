#include "renderer/frame/url_parts.h"

#include <string>

#include "base/strings/utf_string_conversions.h"
#include "url/origin.h"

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

bool IsSpecialScheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "file";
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

// `text` with each of `delimiters` escaped, so that it stays within its
// component when the URL is parsed again.
std::string EscapeDelimiters(std::string_view text, std::string_view delimiters) {
  std::string out;
  for (char ch : text) {
    if (delimiters.find(ch) != std::string_view::npos) {
      AppendEscaped(static_cast<unsigned char>(ch), out);
    } else {
      out += ch;
    }
  }
  return out;
}

// The parts of a URL's spec around its components.
std::string_view SpecBeforeQuery(const GURL& url) {
  const std::string& spec = url.spec();
  const url::Parsed& parsed = url.parsed_for_possibly_invalid_spec();
  if (parsed.query.is_valid()) {
    return std::string_view(spec).substr(0, static_cast<size_t>(parsed.query.begin - 1));
  }
  if (parsed.ref.is_valid()) {
    return std::string_view(spec).substr(0, static_cast<size_t>(parsed.ref.begin - 1));
  }
  return spec;
}
std::string_view SpecBeforeRef(const GURL& url) {
  const url::Parsed& parsed = url.parsed_for_possibly_invalid_spec();
  return parsed.ref.is_valid()
             ? std::string_view(url.spec()).substr(0, static_cast<size_t>(parsed.ref.begin - 1))
             : std::string_view(url.spec());
}
// "?query#fragment", what follows the path.
std::string_view SpecAfterPath(const GURL& url) {
  return std::string_view(url.spec()).substr(SpecBeforeQuery(url).size());
}
// "#fragment", or "".
std::string_view SpecRef(const GURL& url) {
  return std::string_view(url.spec()).substr(SpecBeforeRef(url).size());
}
// "scheme:" and the authority, what precedes the path.
std::string_view SpecBeforePath(const GURL& url) {
  std::string_view before = SpecBeforeQuery(url);
  return before.substr(0, before.size() - url.path_piece().size());
}

// A non-special URL whose path does not follow "scheme:" with a '/'
// ("mailto:a@b", "data:,x") has an opaque path.
bool HasOpaquePath(const GURL& url) {
  return !IsSpecialScheme(url.scheme_piece()) &&
         !url.spec().substr(url.scheme_piece().size() + 1).starts_with('/');
}
// A URL with no host, an empty one, or a file URL has no credentials or
// port.
bool CannotHaveCredentialsOrPort(const GURL& url) {
  return url.host_piece().empty() || url.SchemeIsFile();
}

// "scheme://userinfo@host:port" of `url` with the parts given replaced.
struct AuthorityParts {
  std::optional<std::string> username;  // encoded
  std::optional<std::string> password;  // encoded
  std::optional<std::string> host;
  std::optional<std::string> port;  // "" for none
};
std::string AuthorityOf(const GURL& url, const AuthorityParts& parts) {
  const std::string username = parts.username ? *parts.username : url.username();
  const std::string password = parts.password ? *parts.password : url.password();
  const std::string port = parts.port ? *parts.port : url.port();
  std::string out = url.scheme() + "://";
  if (!username.empty() || !password.empty()) {
    out += username;
    if (!password.empty()) {
      out += ':' + password;
    }
    out += '@';
  }
  out += parts.host ? *parts.host : url.host();
  if (!port.empty()) {
    out += ':' + port;
  }
  return out;
}

// The URL `spec` parses to, when it does.
std::optional<GURL> Reparsed(const std::string& spec) {
  GURL url(spec);
  return url.is_valid() ? std::optional<GURL>(std::move(url)) : std::nullopt;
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

// --- The setters: each the spec of the URL with its part changed, or
// none where the value does not fit (the URL stays as it was). ---

// The scheme: letters, digits, '+', '-' and '.' after a letter, up to a
// ':' or the end. A special URL stays special and another stays not; a
// file URL has no credentials or port, and one with an empty host keeps
// its scheme. The rest of the URL stays (a default port goes).
std::optional<std::string> WithProtocol(const GURL& url, const std::string& input) {
  std::string scheme;
  for (char c : input) {
    if (c == ':') {
      break;
    }
    if (!(IsAsciiAlpha(c) || (!scheme.empty() && (IsAsciiDigit(c) || c == '+' || c == '-' ||
                                                  c == '.')))) {
      return std::nullopt;
    }
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (scheme.empty() || IsSpecialScheme(url.scheme_piece()) != IsSpecialScheme(scheme)) {
    return std::nullopt;
  }
  if (scheme == "file" && (url.has_username() || url.has_password() || url.has_port())) {
    return std::nullopt;
  }
  if (url.SchemeIsFile() && url.host_piece().empty()) {
    return std::nullopt;
  }
  return scheme + url.spec().substr(url.scheme_piece().size());
}

std::string WithAuthority(const GURL& url, const AuthorityParts& parts) {
  return AuthorityOf(url, parts) + std::string(url.path_piece()) +
         std::string(SpecAfterPath(url));
}

// The host up to the first delimiter; for host, a ':' and the digits
// after it are the port (the host changes even when they do not fit), for
// hostname a ':' changes nothing.
std::optional<std::string> WithHost(const GURL& url, std::string input, UrlPart part) {
  if (HasOpaquePath(url)) {
    return std::nullopt;
  }
  const bool special = IsSpecialScheme(url.scheme_piece());
  const size_t end = input.find_first_of(special ? "/?#\\" : "/?#");
  if (end != std::string::npos) {
    input.resize(end);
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
  AuthorityParts parts;
  parts.host = input.substr(0, colon);
  if (parts.host->empty() &&
      (special || url.has_username() || url.has_password() || url.has_port())) {
    return std::nullopt;
  }
  if (colon != std::string::npos && !url.SchemeIsFile()) {
    std::string digits;
    for (size_t i = colon + 1; i < input.size() && IsAsciiDigit(input[i]); ++i) {
      digits += input[i];
    }
    const size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    if (!digits.empty() && significant.size() <= 5 && std::stoi(significant) <= 65535) {
      parts.port = significant;
    }
  }
  return WithAuthority(url, parts);
}

// The leading digits; none, or a number past 65535, changes nothing; ""
// is no port.
std::optional<std::string> WithPort(const GURL& url, const std::string& input) {
  if (CannotHaveCredentialsOrPort(url)) {
    return std::nullopt;
  }
  AuthorityParts parts;
  if (input.empty()) {
    parts.port = "";
    return WithAuthority(url, parts);
  }
  std::string digits;
  for (char c : input) {
    if (!IsAsciiDigit(c)) {
      break;
    }
    digits += c;
  }
  const size_t first = digits.find_first_not_of('0');
  const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
  if (digits.empty() || significant.size() > 5 || std::stoi(significant) > 65535) {
    return std::nullopt;
  }
  parts.port = significant;
  return WithAuthority(url, parts);
}

// A path of a URL with a host starts with '/' (a special one's may with
// '\'); a non-special URL's empty path stays empty, and one without a
// host whose path starts "//" keeps it a path.
std::optional<std::string> WithPathname(const GURL& url, const std::string& input) {
  if (HasOpaquePath(url)) {
    return std::nullopt;
  }
  const bool special = IsSpecialScheme(url.scheme_piece());
  std::string path = EscapeDelimiters(input, "?#");
  if (!path.starts_with('/') && !(special && path.starts_with('\\')) &&
      (special || !path.empty())) {
    path.insert(0, "/");
  }
  if (!url.has_host() && !special && path.starts_with("//")) {
    path.insert(0, "/.");
  }
  return std::string(SpecBeforePath(url)) + path + std::string(SpecAfterPath(url));
}

// "" is no query (or fragment); a leading '?' ('#') is dropped.
std::optional<std::string> WithSearch(const GURL& url, std::string query) {
  std::string spec(SpecBeforeQuery(url));
  if (!query.empty()) {
    if (query.starts_with('?')) {
      query.erase(0, 1);
    }
    spec += '?' + EscapeDelimiters(query, "#");
  }
  return spec + std::string(SpecRef(url));
}

std::optional<std::string> WithHash(const GURL& url, std::string fragment) {
  std::string spec(SpecBeforeRef(url));
  if (!fragment.empty()) {
    if (fragment.starts_with('#')) {
      fragment.erase(0, 1);
    }
    spec += '#' + fragment;
  }
  return spec;
}

}  // namespace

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
  return origin.opaque() ? "null" : origin.Serialize();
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
  const std::string input = WithoutTabsAndNewlines(value);
  std::optional<std::string> spec;
  switch (part) {
    case UrlPart::kProtocol:
      spec = WithProtocol(url, input);
      break;
    case UrlPart::kUsername:
    case UrlPart::kPassword: {
      if (CannotHaveCredentialsOrPort(url)) {
        return std::nullopt;
      }
      AuthorityParts parts;
      (part == UrlPart::kUsername ? parts.username : parts.password) = EncodeUserinfo(value);
      spec = WithAuthority(url, parts);
      break;
    }
    case UrlPart::kHost:
    case UrlPart::kHostname:
      spec = WithHost(url, input, part);
      break;
    case UrlPart::kPort:
      spec = WithPort(url, input);
      break;
    case UrlPart::kPathname:
      spec = WithPathname(url, input);
      break;
    case UrlPart::kSearch:
      spec = WithSearch(url, input);
      break;
    case UrlPart::kHash:
      spec = WithHash(url, input);
      break;
  }
  return spec ? Reparsed(*spec) : std::nullopt;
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
