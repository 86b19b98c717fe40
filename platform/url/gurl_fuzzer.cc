// Feeds arbitrary bytes to the URL parser and checks that canonical specs are
// stable: parsing a valid URL's spec again gives the same spec.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "url/gurl.h"
#include "url/origin.h"
#include "url/url_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const GURL url(input);
  if (url.is_valid()) {
    const GURL again(url.spec());
    if (!again.is_valid() || again.spec() != url.spec()) std::abort();
    (void)url::Origin::Create(url).Serialize();
    (void)url.GetWithEmptyPath();
    (void)url.DeprecatedGetOriginAsURL();
    (void)url.EffectiveIntPort();
  }

  // The second half of the input as a relative reference against the first.
  const size_t half = size / 2;
  const GURL base(input.substr(0, half));
  const GURL resolved = base.Resolve(input.substr(half));
  if (resolved.is_valid()) {
    const GURL again(resolved.spec());
    if (!again.is_valid() || again.spec() != resolved.spec()) std::abort();
  }

  URLPattern pattern(URLPattern::SCHEME_ALL);
  if (pattern.Parse(input) == URLPattern::ParseResult::kSuccess) {
    (void)pattern.MatchesURL(base);
    (void)pattern.GetAsString();
  }
  return 0;
}
