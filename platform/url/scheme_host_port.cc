/*
 * Reduces a URL, or three given parts, to the scheme, host and port that origins compare. Both
 * filling constructors start from the invalid state and return early on input they reject, so
 * scheme_ is set only once the checks have passed. IsValid can therefore test scheme_ alone, and
 * Serialize and GetURL ask it first.
 */
#include "url/scheme_host_port.h"

#include <ostream>
#include <tuple>

#include "url/gurl.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace url {

SchemeHostPort::SchemeHostPort() = default;

SchemeHostPort::SchemeHostPort(const GURL& url) {
  if (!url.is_valid() || !url.IsStandard()) return;
  if (url.SchemeIsFile()) {
    scheme_ = kFileScheme;
    host_ = url.host();
    return;
  }
  if (!url.has_host()) return;
  scheme_ = url.scheme();
  host_ = url.host();
  const int port = url.EffectiveIntPort();
  port_ = port == PORT_UNSPECIFIED ? 0 : static_cast<uint16_t>(port);
}

SchemeHostPort::SchemeHostPort(std::string_view scheme, std::string_view host,
                               uint16_t port) {
  if (!IsStandardScheme(scheme)) return;
  if (scheme == kFileScheme) {
    if (port != 0) return;
  } else if (host.empty()) {
    return;
  }
  if (!host.empty()) {
    std::optional<std::string> canonical = CanonicalizeHost(host);
    // The host is compared and not converted: "EXAMPLE.com" leaves the triple invalid.
    if (!canonical || *canonical != host) return;
  }
  scheme_ = std::string(scheme);
  host_ = std::string(host);
  port_ = port;
}

std::string SchemeHostPort::Serialize() const {
  if (!IsValid()) return std::string();
  std::string out = scheme_ + kStandardSchemeSeparator + host_;
  if (scheme_ != kFileScheme && port_ != 0 &&
      port_ != DefaultPortForScheme(scheme_)) {
    out += ":" + std::to_string(port_);
  }
  return out;
}

GURL SchemeHostPort::GetURL() const {
  if (!IsValid()) return GURL();
  return GURL(Serialize() + "/");
}

bool operator<(const SchemeHostPort& a, const SchemeHostPort& b) {
  // All three fields take part, so two triples are equivalent in this order exactly when they are
  // equal.
  return std::tie(a.port_, a.scheme_, a.host_) <
         std::tie(b.port_, b.scheme_, b.host_);
}

std::ostream& operator<<(std::ostream& out, const SchemeHostPort& shp) {
  return out << "[SchemeHostPort: " << shp.Serialize() << "]";
}

}  // namespace url
