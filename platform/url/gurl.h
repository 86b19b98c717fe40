// GURL: a parsed, canonical URL.
//
// Parsing follows the URL standard: the special schemes (http, https, ws,
// wss, ftp, file) and the schemes registered with url::AddStandardScheme get
// an authority with a canonical host (IDNA, IPv4 and IPv6 forms), the default
// port is dropped and dot segments are removed from the path; other schemes
// keep an opaque host or an opaque path. Input that does not parse gives an
// invalid GURL (never a crash); possibly_invalid_spec() then returns the
// input as given.
//
// Immutable value type; copyable and movable; thread-compatible.
#ifndef URL_GURL_H_
#define URL_GURL_H_

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "url/parsed.h"

namespace url::internal {
struct UrlRecord;
}

class GURL {
 public:
  // Changes to apply with ReplaceComponents(). A component that is neither
  // set nor cleared is kept. Values are copied.
  class Replacements {
   public:
    void SetSchemeStr(std::string_view s) { Set(kScheme, s); }
    void SetUsernameStr(std::string_view s) { Set(kUsername, s); }
    void ClearUsername() { Clear(kUsername); }
    void SetPasswordStr(std::string_view s) { Set(kPassword, s); }
    void ClearPassword() { Clear(kPassword); }
    void SetHostStr(std::string_view s) { Set(kHost, s); }
    void ClearHost() { Clear(kHost); }
    void SetPortStr(std::string_view s) { Set(kPort, s); }
    void ClearPort() { Clear(kPort); }
    void SetPathStr(std::string_view s) { Set(kPath, s); }
    void ClearPath() { Clear(kPath); }
    void SetQueryStr(std::string_view s) { Set(kQuery, s); }
    void ClearQuery() { Clear(kQuery); }
    void SetRefStr(std::string_view s) { Set(kRef, s); }
    void ClearRef() { Clear(kRef); }

   private:
    friend class GURL;
    enum Index { kScheme, kUsername, kPassword, kHost, kPort, kPath, kQuery, kRef, kCount };
    enum class Action { kKeep, kSet, kClear };
    struct Change {
      Action action = Action::kKeep;
      std::string value;
    };
    void Set(Index i, std::string_view s) { changes_[i] = {Action::kSet, std::string(s)}; }
    void Clear(Index i) { changes_[i] = {Action::kClear, std::string()}; }

    Change changes_[kCount];
  };

  GURL();
  explicit GURL(std::string_view url_string);
  GURL(const GURL&);
  GURL(GURL&&) noexcept;
  GURL& operator=(const GURL&);
  GURL& operator=(GURL&&) noexcept;
  ~GURL();

  // An empty, invalid URL, by reference.
  static const GURL& EmptyGURL();

  bool is_valid() const { return is_valid_; }
  bool is_empty() const { return spec_.empty(); }

  // The canonical spec; empty for an invalid URL.
  const std::string& spec() const;
  // The canonical spec when valid, else the input as given.
  const std::string& possibly_invalid_spec() const { return spec_; }
  const url::Parsed& parsed_for_possibly_invalid_spec() const { return parsed_; }

  // Resolves `relative` against this URL. An invalid base or a relative
  // reference that does not parse gives an invalid URL.
  GURL Resolve(std::string_view relative) const;

  GURL ReplaceComponents(const Replacements& replacements) const;

  // This URL without its fragment.
  GURL GetWithoutRef() const;
  // Scheme, host and port with the path "/" (user info kept), for standard
  // schemes; an invalid URL otherwise.
  GURL GetWithEmptyPath() const;
  // "scheme://host:port/" of a standard URL (file URLs give "file:///");
  // an invalid URL for other schemes.
  GURL DeprecatedGetOriginAsURL() const;
  GURL GetOrigin() const { return DeprecatedGetOriginAsURL(); }
  // The URL without user info and fragment, for http and https; an invalid
  // URL otherwise.
  GURL GetAsReferrer() const;

  bool IsStandard() const;
  bool SchemeIs(std::string_view lower_ascii_scheme) const;
  bool SchemeIsHTTPOrHTTPS() const;
  bool SchemeIsWSOrWSS() const;
  bool SchemeIsFile() const;
  bool SchemeIsCryptographic() const;
  bool SchemeIsBlob() const;
  bool IsAboutBlank() const;
  bool HostIsIPAddress() const;

  // Case-insensitive test that the host is `canonical_domain` or one of its
  // sub-domains (see url::DomainIs).
  bool DomainIs(std::string_view canonical_domain) const;

  bool has_scheme() const { return parsed_.scheme.is_nonempty(); }
  bool has_username() const { return parsed_.username.is_nonempty(); }
  bool has_password() const { return parsed_.password.is_nonempty(); }
  bool has_host() const { return parsed_.host.is_nonempty(); }
  bool has_port() const { return parsed_.port.is_nonempty(); }
  bool has_path() const { return parsed_.path.is_nonempty(); }
  bool has_query() const { return parsed_.query.is_valid(); }
  bool has_ref() const { return parsed_.ref.is_valid(); }

  std::string scheme() const { return std::string(scheme_piece()); }
  std::string username() const { return std::string(username_piece()); }
  std::string password() const { return std::string(password_piece()); }
  std::string host() const { return std::string(host_piece()); }
  std::string port() const { return std::string(port_piece()); }
  std::string path() const { return std::string(path_piece()); }
  std::string query() const { return std::string(query_piece()); }
  std::string ref() const { return std::string(ref_piece()); }

  std::string_view scheme_piece() const { return Piece(parsed_.scheme); }
  std::string_view username_piece() const { return Piece(parsed_.username); }
  std::string_view password_piece() const { return Piece(parsed_.password); }
  std::string_view host_piece() const { return Piece(parsed_.host); }
  std::string_view port_piece() const { return Piece(parsed_.port); }
  std::string_view path_piece() const { return Piece(parsed_.path); }
  std::string_view query_piece() const { return Piece(parsed_.query); }
  std::string_view ref_piece() const { return Piece(parsed_.ref); }

  // The host without the brackets of an IPv6 literal.
  std::string HostNoBrackets() const;
  std::string_view HostNoBracketsPiece() const;

  // The explicit port, or PORT_UNSPECIFIED.
  int IntPort() const;
  // The explicit port, else the scheme's default, else PORT_UNSPECIFIED.
  int EffectiveIntPort() const;

  // Path and query, as sent in an HTTP request line ("/" when empty).
  std::string PathForRequest() const;
  std::string_view PathForRequestPiece() const;
  // Everything after "scheme:".
  std::string GetContent() const;
  std::string_view GetContentPiece() const;
  // The last path segment.
  std::string ExtractFileName() const;

  friend bool operator==(const GURL& a, const GURL& b) { return a.spec_ == b.spec_; }
  friend bool operator<(const GURL& a, const GURL& b) { return a.spec_ < b.spec_; }
  friend bool operator>(const GURL& a, const GURL& b) { return a.spec_ > b.spec_; }

 private:
  void Init(std::string_view input, const url::internal::UrlRecord* base);
  std::optional<url::internal::UrlRecord> ToRecord() const;
  std::string_view Piece(const url::Component& component) const {
    return is_valid_ ? component.AsStringView(spec_) : std::string_view();
  }

  std::string spec_;
  bool is_valid_ = false;
  url::Parsed parsed_;
};

std::ostream& operator<<(std::ostream& out, const GURL& url);

#endif  // URL_GURL_H_
