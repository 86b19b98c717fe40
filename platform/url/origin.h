// url::Origin: the security origin of a URL.
//
// A tuple origin is the (scheme, host, port) of a standard URL. Every other
// URL (data:, about:, javascript:, invalid, ...) has an opaque origin: a
// unique nonce, equal only to copies of itself, that remembers the tuple it
// was derived from (its precursor) for diagnostics and site decisions.
//
// Value type; copyable; thread-compatible.
#ifndef URL_ORIGIN_H_
#define URL_ORIGIN_H_

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "base/unguessable_token.h"
#include "url/scheme_host_port.h"

class GURL;

namespace url {

class Origin {
 public:
  // The random identity of an opaque origin.
  class Nonce {
   public:
    // A new random nonce.
    Nonce() : token_(base::UnguessableToken::Create()) {}
    friend bool operator==(const Nonce&, const Nonce&) = default;
    friend bool operator<(const Nonce& a, const Nonce& b) { return a.token_ < b.token_; }
    const base::UnguessableToken& token() const { return token_; }

   private:
    base::UnguessableToken token_;
  };

  // A new opaque origin without precursor.
  Origin();
  Origin(const Origin&);
  Origin(Origin&&) noexcept;
  Origin& operator=(const Origin&);
  Origin& operator=(Origin&&) noexcept;
  ~Origin();

  // The origin of `url`. Blob URLs take the origin of the URL inside them.
  static Origin Create(const GURL& url);

  // A tuple origin from canonical parts; nothing when they are not
  // canonical or the scheme is not standard.
  static std::optional<Origin> UnsafelyCreateTupleOriginWithoutNormalization(
      std::string_view scheme, std::string_view host, uint16_t port);
  // As above for parts known to be canonical; an opaque origin otherwise.
  static Origin CreateFromNormalizedTuple(std::string scheme, std::string host,
                                          uint16_t port);

  // The tuple parts; empty and 0 for an opaque origin.
  const std::string& scheme() const;
  const std::string& host() const;
  uint16_t port() const;

  bool opaque() const { return nonce_.has_value(); }

  // "scheme://host[:port]" for a tuple origin, "null" when opaque.
  std::string Serialize() const;

  // "scheme://host[:port]/" for a tuple origin; an invalid URL when opaque.
  GURL GetURL() const;

  // The tuple of a tuple origin, or the precursor of an opaque one (which
  // may be invalid).
  const SchemeHostPort& GetTupleOrPrecursorTupleIfOpaque() const { return tuple_; }

  // A new opaque origin whose precursor is this origin's tuple.
  Origin DeriveNewOpaqueOrigin() const;

  bool IsSameOriginWith(const Origin& other) const;
  bool IsSameOriginWith(const GURL& url) const;

  // Host test as GURL::DomainIs; always false for opaque origins.
  bool DomainIs(std::string_view canonical_domain) const;

  std::string GetDebugString() const;

  friend bool operator==(const Origin& a, const Origin& b) {
    return a.IsSameOriginWith(b);
  }
  friend bool operator!=(const Origin& a, const Origin& b) { return !(a == b); }
  friend bool operator<(const Origin& a, const Origin& b);

 private:
  Origin(SchemeHostPort tuple, std::optional<Nonce> nonce);

  SchemeHostPort tuple_;
  std::optional<Nonce> nonce_;
};

std::ostream& operator<<(std::ostream& out, const Origin& origin);

}  // namespace url

#endif  // URL_ORIGIN_H_
