/*
 * Derives security origins from URLs or from ready-made parts, then compares, orders and prints
 * them. Create and the tuple factories leave it to SchemeHostPort to decide which parts are
 * acceptable; a rejected input ends as an opaque origin or as nothing. The presence of nonce_ then
 * steers the accessors, serialisers and comparisons: with it the nonce is the identity and tuple_
 * is just the precursor, without it tuple_ is the identity.
 */
#include "url/origin.h"

#include <ostream>

#include "url/gurl.h"
#include "url/url_constants.h"

namespace url {
Origin::Origin() : nonce_(Nonce()) {}
Origin::Origin(SchemeHostPort tuple, std::optional<Nonce> nonce)
    : tuple_(std::move(tuple)), nonce_(nonce) {}
Origin::Origin(const Origin&) = default;
Origin::Origin(Origin&&) noexcept = default;
Origin& Origin::operator=(const Origin&) = default;
Origin& Origin::operator=(Origin&&) noexcept = default;
Origin::~Origin() = default;

Origin Origin::Create(const GURL& url) {
  if (!url.is_valid()) return Origin();
  // A blob URL directly inside another one is refused, so the recursion goes one level deep at
  // most.
  if (url.SchemeIsBlob()) {
    const GURL inner(url.GetContentPiece());
    if (inner.is_valid() && !inner.SchemeIsBlob()) return Create(inner);
    return Origin();
  }
  SchemeHostPort tuple(url);
  if (!tuple.IsValid()) return Origin();
  return Origin(std::move(tuple), std::nullopt);
}

std::optional<Origin> Origin::UnsafelyCreateTupleOriginWithoutNormalization(
    std::string_view scheme, std::string_view host, uint16_t port) {
  SchemeHostPort tuple(scheme, host, port);
  if (!tuple.IsValid()) return std::nullopt;
  return Origin(std::move(tuple), std::nullopt);
}

Origin Origin::CreateFromNormalizedTuple(std::string scheme, std::string host,
                                         uint16_t port) {
  std::optional<Origin> origin =
      UnsafelyCreateTupleOriginWithoutNormalization(scheme, host, port);
  return origin ? std::move(*origin) : Origin();
}

const std::string& Origin::scheme() const {
  // Callers receive a reference, so the empty string has to outlive the call. It is allocated once
  // and never destroyed.
  static const std::string* const empty = new std::string();
  return opaque() ? *empty : tuple_.scheme();
}

const std::string& Origin::host() const {
  static const std::string* const empty = new std::string();
  return opaque() ? *empty : tuple_.host();
}

uint16_t Origin::port() const { return opaque() ? 0 : tuple_.port(); }

std::string Origin::Serialize() const {
  if (opaque()) return "null";
  if (tuple_.scheme() == kFileScheme) return "file://";
  return tuple_.Serialize();
}

GURL Origin::GetURL() const {
  if (opaque()) return GURL();
  if (tuple_.scheme() == kFileScheme) return GURL("file:///");
  return tuple_.GetURL();
}

Origin Origin::DeriveNewOpaqueOrigin() const { return Origin(tuple_, Nonce()); }

bool Origin::IsSameOriginWith(const Origin& other) const {
  // A tuple origin has no nonce, so a mixed pair compares an empty optional with a filled one and
  // gives false.
  if (opaque() || other.opaque()) return nonce_ == other.nonce_;
  return tuple_ == other.tuple_;
}

bool Origin::IsSameOriginWith(const GURL& url) const {
  // Create(url) would yield a tuple or a fresh nonce, and neither can equal the nonce held here.
  if (opaque()) return false;
  return IsSameOriginWith(Create(url));
}

bool Origin::DomainIs(std::string_view canonical_domain) const {
  return !opaque() && GetURL().DomainIs(canonical_domain);
}

std::string Origin::GetDebugString() const {
  if (!opaque()) return Serialize();
  std::string out = "null [internally: (" + nonce_->token().ToString() + ")";
  if (tuple_.IsValid()) out += " derived from " + tuple_.Serialize();
  return out + "]";
}

bool operator<(const Origin& a, const Origin& b) {
  // The kinds are separated first because the next line dereferences both nonces. False sorts
  // before true, so tuple origins precede opaque ones.
  if (a.opaque() != b.opaque()) return a.opaque() < b.opaque();
  if (a.opaque()) return *a.nonce_ < *b.nonce_;
  return a.tuple_ < b.tuple_;
}

std::ostream& operator<<(std::ostream& out, const Origin& origin) {
  return out << origin.GetDebugString();
}

}  // namespace url
