// The (scheme, host, port) triple of a standard URL: the tuple of a tuple
// origin, and the precursor of an opaque one.
//
// Value type; copyable; thread-compatible.
#ifndef URL_SCHEME_HOST_PORT_H_
#define URL_SCHEME_HOST_PORT_H_

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class GURL;

namespace url {

class SchemeHostPort {
 public:
  // An invalid triple.
  SchemeHostPort();
  // The triple of `url` when it is valid and standard (the port is the
  // effective port, 0 when the scheme has none); invalid otherwise. File URLs
  // give ("file", host, 0).
  explicit SchemeHostPort(const GURL& url);
  // Takes the parts as given when they are already canonical: a standard
  // scheme, a host that canonicalises to itself (empty only for "file").
  // Otherwise the triple is invalid.
  SchemeHostPort(std::string_view scheme, std::string_view host, uint16_t port);

  bool IsValid() const { return !scheme_.empty(); }
  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  uint16_t port() const { return port_; }

  // "scheme://host[:port]" with the default port left out; "" when invalid.
  std::string Serialize() const;
  // "scheme://host[:port]/"; invalid GURL when the triple is invalid.
  GURL GetURL() const;

  friend bool operator==(const SchemeHostPort&, const SchemeHostPort&) = default;
  friend bool operator<(const SchemeHostPort& a, const SchemeHostPort& b);

 private:
  std::string scheme_;
  std::string host_;
  uint16_t port_ = 0;
};

std::ostream& operator<<(std::ostream& out, const SchemeHostPort& shp);

}  // namespace url

#endif  // URL_SCHEME_HOST_PORT_H_
