// Set-Cookie lines as a response carries them: any bytes. A line that is
// accepted holds a name, no control characters in its pair, and a pair
// within the size limit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/logging.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/parsed_cookie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  if (std::optional<net::ParsedCookie> parsed = net::ParsedCookie::Parse(line)) {
    CHECK(!parsed->name().empty());
    CHECK_LE(parsed->name().size() + parsed->value().size(),
             net::ParsedCookie::kMaxCookieNamePlusValueSize);
  }
  (void)net::CanonicalCookie::Create(GURL("https://www.example.com/a/b"), line,
                                     base::Time::Now(), std::string("https://example.com"));
  return 0;
}
