/*
 * Checks the exact bytes of built bodies, the escaping of file names, and parts whose content is a
 * file on disk. Parts held in memory are compared through BuildMultipartBody. File parts are built
 * with BuildMultipartRequestBody and read back through UploadBodyReader, since they have no text
 * form before sending.
 */
#include "components/ipfs/ipfs_multipart.h"

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/upload_body_reader.h"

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
  // The folder part has empty data, so its headers' blank line is followed directly by the CRLF
  // that ends the part: three CRLFs in a row.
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
  // `written` is the expected form between the quotes. Only the special bytes change, so the colon
  // and slash of the injected header line stay as they are.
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
    // The search text includes the closing quote and the CRLF, so it matches only when nothing
    // follows the expected name in that line.
    EXPECT_NE(body->find(std::string("filename=\"") + c.written + "\"\r\n"), std::string::npos)
        << *body;
  }
  // Unlike a file name, an absolute path with a line feed is not escaped: there is no body at all.
  EXPECT_FALSE(BuildMultipartBody("B", {{"a", "text/plain", "/tmp/a\nb", "x"}}));
}

// A file's part holds a range of the file, not its bytes: the body reads as
// the same text the in-memory parts would make, and only when it is sent.
TEST(IpfsMultipartTest, FileContentGoesInAsARangeReadWhenSent) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath file = dir.GetPath().Append("a.txt");
  ASSERT_TRUE(base::WriteFile(file, "file bytes"));
  MultipartPart part{"site/a.txt", "application/octet-stream", file.value(), ""};
  part.file = file;
  // The length of "file bytes". The text written later has ten bytes too, so the range still
  // covers the whole file.
  part.file_size = 10;
  // The folder part has no absolute path here, so its headers start with Content-Disposition,
  // without an Abspath line.
  scoped_refptr<network::ResourceRequestBody> body =
      BuildMultipartRequestBody("XYZ", {{"site", "application/x-directory", std::nullopt, ""}, part});
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->has_file_ranges());
  EXPECT_FALSE(BuildMultipartBody("XYZ", {part}));
  ASSERT_TRUE(base::WriteFile(file, "FILE BYTES"));  // Changed after building: sent as it is now.
  std::string sent;
  ASSERT_EQ(net::OK, network::UploadBodyReader::ReadAll(body, 1 << 20, &sent));
  EXPECT_EQ(sent,
            "--XYZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"site\"\r\n"
            "Content-Type: application/x-directory\r\n\r\n\r\n"
            "--XYZ\r\nAbspath: " + file.value() + "\r\n"
            "Content-Disposition: form-data; name=\"file\"; filename=\"site/a.txt\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\nFILE BYTES\r\n"
            "--XYZ--\r\n");
  // The size counts the file range by its length, so it equals the number of bytes sent.
  EXPECT_EQ(sent.size(), body->size());
}

}  // namespace
}  // namespace ipfs
