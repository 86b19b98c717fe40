// Page content of any shape must scan without a crash, and every URL found
// must be a valid http(s) URL.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/logging.h"
#include "content/browser/loader/subresource_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view html(reinterpret_cast<const char*>(data), size);
  for (const content::SubresourceReference& reference :
       content::FindSubresourceReferences(html, GURL("https://page.test/dir/index.html"))) {
    CHECK(reference.url.is_valid());
    CHECK(reference.url.SchemeIsHTTPOrHTTPS());
  }
  return 0;
}
