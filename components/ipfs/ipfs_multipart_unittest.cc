#include "components/ipfs/ipfs_multipart.h"

#include "gtest/gtest.h"

namespace ipfs {
namespace {

TEST(IpfsMultipartTest, PartsAndTheirHeaderLines) {
  const std::string boundary = GenerateMultipartBoundary();
  EXPECT_NE(boundary, GenerateMultipartBoundary());
  EXPECT_EQ(MultipartContentType("b"), "multipart/form-data; boundary=b");
  std::optional<std::string> body = BuildMultipartBody(
      "XYZ", {{"site", "application/x-directory", "/home/u/site", ""},
              {"site/index.html", "application/octet-stream", "/home/u/site/index.html", "<p>"}});
  ASSERT_TRUE(body);
  EXPECT_EQ(*body,
            "--XYZ\r\nAbspath: /home/u/site\r\n"
            "Content-Disposition: form-data; name=\"file\"; filename=\"site\"\r\n"
            "Content-Type: application/x-directory\r\n\r\n\r\n"
            "--XYZ\r\nAbspath: /home/u/site/index.html\r\n"
            "Content-Disposition: form-data; name=\"file\"; filename=\"site/index.html\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n<p>\r\n"
            "--XYZ--\r\n");
}

// A file name must not end the quoted header value or start a header line
// of its own.
TEST(IpfsMultipartTest, FileNamesCannotBreakTheirHeaderLine) {
  struct Case {
    const char* file_name;
    const char* written;
  } cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"a\"b.txt", "a%22b.txt"},
      {"a\r\nContent-Type: text/html\r\n.txt", "a%0D%0AContent-Type: text/html%0D%0A.txt"},
      {"back\\slash", "back%5Cslash"},
      {"100%.txt", "100%25.txt"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> body = BuildMultipartBody("B", {{c.file_name, "text/plain", {}, "x"}});
    ASSERT_TRUE(body) << c.file_name;
    EXPECT_NE(body->find(std::string("filename=\"") + c.written + "\"\r\n"), std::string::npos)
        << *body;
  }
  EXPECT_FALSE(BuildMultipartBody("B", {{"a", "text/plain", "/tmp/a\nb", "x"}}));
}

}  // namespace
}  // namespace ipfs
