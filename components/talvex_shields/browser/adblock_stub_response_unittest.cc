/*
 * Checks BuildStubResponse from the outside: a helper turns an Accept value and a resource into a
 * request, runs the function and flattens the result into three strings. One test walks a table of
 * expected types, bodies and exact header text; the other feeds malformed Accept values and
 * expects the fallback type.
 */
#include "components/talvex_shields/browser/adblock_stub_response.h"

#include <memory>

#include "gtest/gtest.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/resource_request.h"

namespace talvex_shields {
namespace {

struct Stub {
  std::string mime_type;
  std::string body;
  std::string raw_headers;
};

// A null `accept` leaves the header off the request altogether.
Stub Build(const char* accept, std::optional<std::string> resource) {
  network::ResourceRequest request;
  if (accept) {
    request.headers.SetHeader("Accept", accept);
  }
  auto head = std::make_unique<network::mojom::URLResponseHead>();
  // Starts non-empty, so a body that was appended to rather than replaced fails the size and
  // prefix checks.
  std::string body = "stale";
  BuildStubResponse(resource, request, head, body);
  return Stub{head->mime_type, body, head->headers->ToString()};
}

TEST(AdblockStubResponseTest, TypeAndBodyTable) {
  // A `body_size` of 0 means the size is not checked. The "\0\0\0" prefix becomes an empty string,
  // because construction from a C string stops at the first NUL, so that row skips the prefix
  // check too.
  struct {
    const char* accept;
    std::optional<std::string> resource;
    std::string mime_type;
    size_t body_size;
    std::string body_prefix;
  } cases[] = {
      {"image/avif,image/webp,image/apng,*/*;q=0.8", "", "image/avif", 0, "\0\0\0"},
      {"image/webp,*/*", std::nullopt, "image/webp", 0, "RIFF"},
      {"image/*", "", "image/*", 68, "\x89PNG"},
      {"image/gif", "", "image/gif", 43, "GIF89a"},
      {"image/jpeg", "", "image/jpeg", 141, "\xff\xd8"},
      {"*/*", "data:application/javascript;base64,KGZ1bmN0aW9uKCl7fSkoKTs=",
       "application/javascript", 17, "(function(){})();"},
      {"text/css,*/*;q=0.1", "data:,a{}", "text/css", 3, "a{}"},
      {nullptr, std::nullopt, "text/html", 0, ""},
      // Not a data URL: logged, the Accept choice stays.
      {"image/png", "data:text/plain", "image/png", 68, "\x89PNG"},
  };
  for (const auto& c : cases) {
    Stub stub = Build(c.accept, c.resource);
    EXPECT_EQ(stub.mime_type, c.mime_type) << (c.accept ? c.accept : "(none)");
    if (c.body_size) {
      EXPECT_EQ(stub.body.size(), c.body_size) << c.mime_type;
    }
    if (!c.body_prefix.empty() && c.body_prefix[0] != '\0') {
      EXPECT_TRUE(stub.body.starts_with(c.body_prefix)) << c.mime_type;
    }
    EXPECT_EQ(stub.raw_headers, "HTTP/1.1 200 OK\r\nAccess-Control-Allow-Origin: *\r\n"
                                "Content-Type: " + c.mime_type + "\r\n\r\n");
  }
  // Bytes 4 to 11 hold the box type and brand of an AVIF file, which the table cannot express as a
  // prefix because NUL bytes come first.
  EXPECT_TRUE(Build("image/avif", "").body.substr(4, 8) == "ftypavif");
}

TEST(AdblockStubResponseTest, PageAcceptHeaderCannotInjectHeaders) {
  // Only a plain "type/subtype" from the page becomes the Content-Type.
  for (const char* accept : {"text/html\r\nSet-Cookie: a=b", "evil", "a/b/c d", "/x"}) {
    Stub stub = Build(accept, "");
    EXPECT_EQ(stub.mime_type, "text/html") << accept;
    EXPECT_EQ(stub.raw_headers.find("Set-Cookie"), std::string::npos);
  }
}

}  // namespace
}  // namespace talvex_shields
