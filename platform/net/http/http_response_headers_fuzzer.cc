// Feeds arbitrary header blocks to the response-header parser and checks
// that what it writes back parses to the same headers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/http/http_response_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  auto headers = base::MakeRefCounted<net::HttpResponseHeaders>(raw);
  const std::string written = headers->ToString();
  auto again = base::MakeRefCounted<net::HttpResponseHeaders>(written);
  if (again->ToString() != written || again->response_code() != headers->response_code()) {
    std::abort();
  }
  std::string mime_type, charset;
  (void)headers->GetMimeTypeAndCharset(&mime_type, &charset);
  (void)headers->GetContentLength();
  (void)headers->IsRedirect(nullptr);
  size_t iter = 0;
  while (headers->EnumerateHeader(&iter, "x")) {
  }
  return 0;
}
