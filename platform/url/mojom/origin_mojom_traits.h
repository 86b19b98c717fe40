// url::Origin <-> url.mojom.Origin. A tuple origin travels as its canonical
// scheme, host and port and is refused when they are not canonical. An
// opaque origin travels as its precursor tuple with a nonce and arrives as a
// new opaque origin with that precursor: url::Origin does not expose its
// nonce, so the receiver cannot rebuild the same opaque identity.
#ifndef URL_MOJOM_ORIGIN_MOJOM_TRAITS_H_
#define URL_MOJOM_ORIGIN_MOJOM_TRAITS_H_

#include <optional>

#include "base/unguessable_token.h"
#include "url/mojom/origin.mojom.h"
#include "url/origin.h"

namespace mojo {

template <>
struct TypemapTraits<url::mojom::Origin, url::Origin> {
  static url::mojom::OriginPtr ToMojom(const url::Origin& in) {
    const url::SchemeHostPort& tuple = in.GetTupleOrPrecursorTupleIfOpaque();
    std::optional<base::UnguessableToken> nonce;
    if (in.opaque())
      nonce = base::UnguessableToken::Create();
    return url::mojom::Origin::New(tuple.scheme(), tuple.host(), tuple.port(), nonce);
  }
  static bool FromMojom(url::mojom::OriginPtr in, url::Origin* out) {
    if (in->nonce_if_opaque) {
      if (in->scheme.empty() && in->host.empty() && in->port == 0) {
        *out = url::Origin();
        return true;
      }
      std::optional<url::Origin> precursor =
          url::Origin::UnsafelyCreateTupleOriginWithoutNormalization(in->scheme, in->host,
                                                                     in->port);
      *out = precursor ? precursor->DeriveNewOpaqueOrigin() : url::Origin();
      return true;
    }
    std::optional<url::Origin> origin =
        url::Origin::UnsafelyCreateTupleOriginWithoutNormalization(in->scheme, in->host, in->port);
    if (!origin)
      return false;
    *out = *origin;
    return true;
  }
};

}  // namespace mojo

#endif  // URL_MOJOM_ORIGIN_MOJOM_TRAITS_H_
