#include "url/origin.h"

#include <cstdio>
#include <mutex>
#include <ostream>
#include <random>

#include "url/gurl.h"
#include "url/url_constants.h"

namespace url {
namespace {

// Nonces need to be unique and unpredictable within the process; a seeded
// 64-bit generator behind a lock gives both at low cost.
uint64_t NextRandom() {
  static std::mutex* const lock = new std::mutex();
  static std::mt19937_64* const generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(),
                       device(), device(), device(), device()};
    return new std::mt19937_64(seed);
  }();
  std::lock_guard<std::mutex> hold(*lock);
  return (*generator)();
}

}  // namespace

Origin::Nonce::Nonce() : high_(NextRandom()), low_(NextRandom()) {}

std::string Origin::Nonce::ToString() const {
  char buffer[33];
  std::snprintf(buffer, sizeof(buffer), "%016llX%016llX",
                static_cast<unsigned long long>(high_),
                static_cast<unsigned long long>(low_));
  return buffer;
}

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
  if (opaque() || other.opaque()) return nonce_ == other.nonce_;
  return tuple_ == other.tuple_;
}

bool Origin::IsSameOriginWith(const GURL& url) const {
  if (opaque()) return false;
  return IsSameOriginWith(Create(url));
}

bool Origin::DomainIs(std::string_view canonical_domain) const {
  return !opaque() && GetURL().DomainIs(canonical_domain);
}

std::string Origin::GetDebugString() const {
  if (!opaque()) return Serialize();
  std::string out = "null [internally: (" + nonce_->ToString() + ")";
  if (tuple_.IsValid()) out += " derived from " + tuple_.Serialize();
  return out + "]";
}

bool operator<(const Origin& a, const Origin& b) {
  if (a.opaque() != b.opaque()) return a.opaque() < b.opaque();
  if (a.opaque()) return *a.nonce_ < *b.nonce_;
  return a.tuple_ < b.tuple_;
}

std::ostream& operator<<(std::ostream& out, const Origin& origin) {
  return out << origin.GetDebugString();
}

}  // namespace url
