#include "url/gurl.h"

#include <ostream>

#include "url/percent_encoding.h"
#include "url/url_constants.h"
#include "url/url_parser.h"
#include "url/url_util.h"

namespace {

using url::internal::UrlRecord;

// Percent-encodes the delimiters that would end `text` early when it is put
// back into a spec as the component that `set` describes.
std::string EscapeDelimiters(std::string_view text, std::string_view delimiters) {
  std::string out;
  for (char c : text) {
    if (delimiters.find(c) != std::string_view::npos) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out.push_back('%');
      out.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
      out.push_back(kHex[static_cast<unsigned char>(c) & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

GURL::GURL() = default;

GURL::GURL(std::string_view url_string) { Init(url_string, nullptr); }

GURL::GURL(const GURL&) = default;
GURL::GURL(GURL&&) noexcept = default;
GURL& GURL::operator=(const GURL&) = default;
GURL& GURL::operator=(GURL&&) noexcept = default;
GURL::~GURL() = default;

void GURL::Init(std::string_view input, const UrlRecord* base) {
  std::optional<UrlRecord> record = url::internal::ParseUrl(input, base);
  if (!record) {
    spec_ = std::string(input);
    is_valid_ = false;
    parsed_ = url::Parsed();
    return;
  }
  spec_ = url::internal::SerializeUrl(*record, &parsed_);
  is_valid_ = true;
}

std::optional<UrlRecord> GURL::ToRecord() const {
  if (!is_valid_) return std::nullopt;
  return url::internal::ParseUrl(spec_, nullptr);
}

const GURL& GURL::EmptyGURL() {
  static const GURL* const empty = new GURL();
  return *empty;
}

const std::string& GURL::spec() const {
  static const std::string* const empty = new std::string();
  return is_valid_ ? spec_ : *empty;
}

GURL GURL::Resolve(std::string_view relative) const {
  std::optional<UrlRecord> base = ToRecord();
  if (!base) return GURL();
  GURL result;
  result.Init(relative, &*base);
  return result;
}

GURL GURL::ReplaceComponents(const Replacements& r) const {
  std::optional<UrlRecord> record = ToRecord();
  if (!record) return GURL();
  using Action = Replacements::Action;
  const auto& changes = r.changes_;
  const auto changed = [&](Replacements::Index i) {
    return changes[i].action != Action::kKeep;
  };

  std::string scheme = record->scheme;
  if (changed(Replacements::kScheme)) scheme = changes[Replacements::kScheme].value;
  std::optional<std::string> host = record->host;
  if (changed(Replacements::kHost)) {
    if (changes[Replacements::kHost].action == Action::kClear) {
      host.reset();
    } else {
      const std::string& value = changes[Replacements::kHost].value;
      // A host that holds a delimiter would change the other components.
      const bool bracketed = !value.empty() && value.front() == '[';
      for (char c : value) {
        if (c == '/' || c == '\\' || c == '?' || c == '#' || c == '@' ||
            (c == ':' && !bracketed)) {
          GURL invalid;
          invalid.spec_ = spec_;
          return invalid;
        }
      }
      host = value;
    }
  }
  std::string username = record->username;
  std::string password = record->password;
  if (changed(Replacements::kUsername)) username = changes[Replacements::kUsername].value;
  if (changed(Replacements::kPassword)) password = changes[Replacements::kPassword].value;
  std::string port = record->port ? std::to_string(*record->port) : std::string();
  if (changed(Replacements::kPort)) {
    port = changes[Replacements::kPort].value;
    if (port.find_first_not_of("0123456789") != std::string::npos) {
      GURL invalid;
      invalid.spec_ = spec_;
      return invalid;
    }
  }

  std::string path;
  if (changed(Replacements::kPath)) {
    path = EscapeDelimiters(changes[Replacements::kPath].value, "?#");
  } else if (record->has_opaque_path) {
    path = record->opaque_path;
  } else {
    for (const std::string& segment : record->path) path += "/" + segment;
  }
  std::optional<std::string> query = record->query;
  if (changed(Replacements::kQuery)) {
    query = changes[Replacements::kQuery].action == Action::kClear
                ? std::nullopt
                : std::optional<std::string>(
                      EscapeDelimiters(changes[Replacements::kQuery].value, "#"));
  }
  std::optional<std::string> ref = record->fragment;
  if (changed(Replacements::kRef)) {
    ref = changes[Replacements::kRef].action == Action::kClear
              ? std::nullopt
              : std::optional<std::string>(changes[Replacements::kRef].value);
  }

  // Standard schemes other than file need a host.
  if (url::IsStandardScheme(scheme) && scheme != url::kFileScheme &&
      (!host || host->empty())) {
    GURL invalid;
    invalid.spec_ = spec_;
    return invalid;
  }

  // Reassemble a spec whose components cannot run into each other, and let
  // the parser canonicalise it.
  std::string spec = scheme + ":";
  if (host) {
    spec += "//";
    if (!username.empty() || !password.empty()) {
      spec += EscapeDelimiters(username, ":@/\\?#");
      if (!password.empty()) spec += ":" + EscapeDelimiters(password, "@/\\?#");
      spec += "@";
    }
    spec += *host;
    if (!port.empty()) spec += ":" + port;
    if (!path.empty() && path[0] != '/' && path[0] != '\\') spec += "/";
  } else if (path.size() >= 2 && path[0] == '/' && (path[1] == '/' || path[1] == '\\')) {
    spec += "/.";
  }
  spec += path;
  if (query) spec += "?" + *query;
  if (ref) spec += "#" + *ref;

  GURL result(spec);
  if (!result.is_valid_) result.spec_ = spec_;
  return result;
}

GURL GURL::GetWithoutRef() const {
  if (!is_valid_ || !has_ref()) return *this;
  Replacements r;
  r.ClearRef();
  return ReplaceComponents(r);
}

GURL GURL::GetWithEmptyPath() const {
  if (!is_valid_ || !IsStandard()) return GURL();
  Replacements r;
  r.SetPathStr("/");
  r.ClearQuery();
  r.ClearRef();
  return ReplaceComponents(r);
}

GURL GURL::DeprecatedGetOriginAsURL() const {
  if (!is_valid_ || !IsStandard()) return GURL();
  Replacements r;
  r.ClearUsername();
  r.ClearPassword();
  r.SetPathStr("/");
  r.ClearQuery();
  r.ClearRef();
  return ReplaceComponents(r);
}

GURL GURL::GetAsReferrer() const {
  if (!is_valid_ || !SchemeIsHTTPOrHTTPS()) return GURL();
  Replacements r;
  r.ClearUsername();
  r.ClearPassword();
  r.ClearRef();
  return ReplaceComponents(r);
}

bool GURL::IsStandard() const {
  return is_valid_ && url::IsStandardScheme(scheme_piece());
}

bool GURL::SchemeIs(std::string_view lower_ascii_scheme) const {
  return is_valid_ && scheme_piece() == lower_ascii_scheme;
}

bool GURL::SchemeIsHTTPOrHTTPS() const {
  return SchemeIs(url::kHttpScheme) || SchemeIs(url::kHttpsScheme);
}

bool GURL::SchemeIsWSOrWSS() const {
  return SchemeIs(url::kWsScheme) || SchemeIs(url::kWssScheme);
}

bool GURL::SchemeIsFile() const { return SchemeIs(url::kFileScheme); }

bool GURL::SchemeIsCryptographic() const {
  return SchemeIs(url::kHttpsScheme) || SchemeIs(url::kWssScheme);
}

bool GURL::SchemeIsBlob() const { return SchemeIs(url::kBlobScheme); }

bool GURL::IsAboutBlank() const {
  return SchemeIs(url::kAboutScheme) && !has_host() &&
         path_piece() == url::kAboutBlankPath;
}

bool GURL::HostIsIPAddress() const {
  return is_valid_ && IsStandard() && url::HostIsIPAddress(host_piece());
}

bool GURL::DomainIs(std::string_view canonical_domain) const {
  if (!is_valid_ || HostIsIPAddress()) return false;
  return url::DomainIs(host_piece(), canonical_domain);
}

std::string GURL::HostNoBrackets() const {
  return std::string(HostNoBracketsPiece());
}

std::string_view GURL::HostNoBracketsPiece() const {
  std::string_view host = host_piece();
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  return host;
}

int GURL::IntPort() const {
  if (!has_port()) return url::PORT_UNSPECIFIED;
  int port = 0;
  for (char c : port_piece()) port = port * 10 + (c - '0');
  return port;
}

int GURL::EffectiveIntPort() const {
  const int port = IntPort();
  if (port != url::PORT_UNSPECIFIED) return port;
  return is_valid_ ? url::DefaultPortForScheme(scheme_piece())
                   : url::PORT_UNSPECIFIED;
}

std::string GURL::PathForRequest() const {
  return std::string(PathForRequestPiece());
}

std::string_view GURL::PathForRequestPiece() const {
  if (!is_valid_ || !parsed_.path.is_valid()) return std::string_view();
  const int end = parsed_.query.is_valid() ? parsed_.query.end() : parsed_.path.end();
  std::string_view piece = std::string_view(spec_).substr(
      static_cast<size_t>(parsed_.path.begin),
      static_cast<size_t>(end - parsed_.path.begin));
  if (piece.empty()) return "/";
  return piece;
}

std::string GURL::GetContent() const {
  return std::string(GetContentPiece());
}

std::string_view GURL::GetContentPiece() const {
  if (!is_valid_) return std::string_view();
  return std::string_view(spec_).substr(static_cast<size_t>(parsed_.scheme.end()) + 1);
}

std::string GURL::ExtractFileName() const {
  std::string_view path = path_piece();
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::ostream& operator<<(std::ostream& out, const GURL& url) {
  return out << url.possibly_invalid_spec();
}
