// GURL <-> url.mojom.Url (the spec). A URL longer than kMaxUrlChars travels
// as the empty URL; a received non-empty spec that does not parse is refused.
#ifndef URL_MOJOM_URL_GURL_MOJOM_TRAITS_H_
#define URL_MOJOM_URL_GURL_MOJOM_TRAITS_H_

#include <cstddef>

#include "url/gurl.h"
#include "url/mojom/url.mojom.h"

namespace mojo {

template <>
struct TypemapTraits<url::mojom::Url, GURL> {
  static constexpr size_t kMaxUrlChars = 2 * 1024 * 1024;

  static url::mojom::UrlPtr ToMojom(const GURL& in) {
    const std::string& spec = in.possibly_invalid_spec();
    if (!in.is_valid() || spec.size() > kMaxUrlChars)
      return url::mojom::Url::New(std::string());
    return url::mojom::Url::New(spec);
  }
  static bool FromMojom(url::mojom::UrlPtr in, GURL* out) {
    if (in->url.size() > kMaxUrlChars)
      return false;
    *out = GURL(in->url);
    return in->url.empty() || out->is_valid();
  }
};

}  // namespace mojo

#endif  // URL_MOJOM_URL_GURL_MOJOM_TRAITS_H_
