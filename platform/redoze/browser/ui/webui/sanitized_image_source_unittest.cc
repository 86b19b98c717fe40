// Outside images for internal pages, against a loopback server: only a
// picture decoded and encoded anew reaches the page; what is no picture,
// too large, or not an http(s) address answers nothing.
#include "redoze/browser/ui/webui/sanitized_image_source.h"

#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/base/url_util.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "ui/gfx/bitmap.h"
#include "ui/gfx/codec/png_codec.h"

namespace {

// The test compares the decoded pixel with this same colour value, so the two must change
// together.
std::string RedPixelPng() {
  gfx::Bitmap bitmap(1, 1, {0xffff0000});
  return gfx::PNGCodec::Encode(bitmap).value_or("");
}

class SanitizedImageSourceTest : public testing::Test {
 protected:
  SanitizedImageSourceTest() {
    // The handler is registered before Start(), since the server takes no new handlers once it
    // runs. It is called on the server's own thread and captures nothing from the fixture.
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          if (request.relative_url == "/red.png") {
            // Bytes after the picture's end must not reach the page.
            response->set_content(RedPixelPng() + "<script>alert(1)</script>");
          } else if (request.relative_url == "/huge.png") {
            // One byte past the limit: 5 << 20 is 5,242,880, so this body has 5,242,881 bytes.
            response->set_content(std::string(SanitizedImageSource::kMaxImageBytes + 1, 'x'));
          } else {
            // Any other path gets this text with the default success status, so a refusal has to
            // come from the body and not from an HTTP error.
            response->set_content("<html>not a picture</html>");
          }
          return response;
        }));
    // A constructor cannot use ASSERT_TRUE, which returns from the function it is in.
    EXPECT_TRUE(server_.Start());
    source_ = std::make_unique<SanitizedImageSource>(
        context_.GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());
  }

  // Escaping keeps an address with its own "?" or "&" inside the one url parameter. Take() runs
  // the loop until the source answers, so a refusal must still run the callback, with no value.
  std::optional<std::string> Load(const std::string& image_url) {
    base::test::TestFuture<std::optional<std::string>> data;
    source_->StartDataRequest(
        GURL("redoze://image?url=" + net::EscapeQueryParamValue(image_url)),
        data.GetCallback());
    return data.Take();
  }

  // Declared first, so that it exists before and outlives the members that post tasks; source_ is
  // last and goes before the context whose loader factory it uses.
  base::test::TaskEnvironment task_environment_;
  content::TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<SanitizedImageSource> source_;
};

TEST_F(SanitizedImageSourceTest, OnlyAPictureEncodedAnewReachesThePage) {
  std::optional<std::string> red = Load(server_.GetURL("/red.png").spec());
  ASSERT_TRUE(red);
  // The tail served after the picture does not stop it from decoding, but is lost when the pixels
  // are encoded again.
  EXPECT_EQ(red->find("<script>"), std::string::npos);
  std::optional<gfx::Bitmap> decoded = gfx::PNGCodec::Decode(*red, 16);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels(), (std::vector<uint32_t>{0xffff0000}));
  EXPECT_EQ(source_->GetMimeType(GURL("redoze://image?url=x")), "image/png");

  struct Case {
    const char* name;
    std::string url;
  };
  // The first two addresses are fetched and refused for what comes back; the last two are no
  // http(s) addresses.
  const Case kRefused[] = {
      {"no picture", server_.GetURL("/page.html").spec()},
      {"too large", server_.GetURL("/huge.png").spec()},
      {"not http", "file:///etc/passwd"},
      {"not a URL", "::"},
  };
  for (const Case& c : kRefused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Load(c.url));
  }
  // A request with no url parameter at all must be answered too.
  base::test::TestFuture<std::optional<std::string>> none;
  source_->StartDataRequest(GURL("redoze://image/"), none.GetCallback());
  EXPECT_FALSE(none.Take());
}

}  // namespace
