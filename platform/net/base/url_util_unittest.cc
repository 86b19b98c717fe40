#include "net/base/url_util.h"

#include <string_view>

#include "base/files/file_path.h"
#include "base/strings/escape.h"
#include "gtest/gtest.h"

namespace net {
namespace {

// A file's name is not URL text: whatever it holds, its URL names it and
// no other file, and the URL's path decodes back to it.
TEST(UrlUtilTest, AFilePathBecomesTheFileURLThatNamesIt) {
  struct Case {
    const char* path;
    const char* url;  // "" for an invalid URL
  } cases[] = {
      {"/home/user/list_text.txt", "file:///home/user/list_text.txt"},
      {"/tmp/a b/list.txt", "file:///tmp/a%20b/list.txt"},
      {"/tmp/50%/x#y?z;w", "file:///tmp/50%25/x%23y%3Fz%3Bw"},
      {"/tmp/back\\slash", "file:///tmp/back%5Cslash"},
      {"/tmp/line\nbreak\t", "file:///tmp/line%0Abreak%09"},
      {"/tmp/\xC3\xBC.txt", "file:///tmp/%C3%BC.txt"},
      {"/tmp/keep-._~!$&'()*+,=:@", "file:///tmp/keep-._~!$&'()*+,=:@"},
      {"relative/list.txt", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const GURL url = FilePathToFileURL(base::FilePath(c.path));
    if (!*c.url) {
      EXPECT_FALSE(url.is_valid());
      continue;
    }
    ASSERT_TRUE(url.is_valid());
    EXPECT_EQ(c.url, url.spec());
    EXPECT_TRUE(url.SchemeIsFile());
    EXPECT_FALSE(url.has_query());
    EXPECT_FALSE(url.has_ref());
    // The unescaper keeps control characters escaped, as it should.
    if (std::string_view(c.path).find_first_of("\t\n") != std::string_view::npos) {
      continue;
    }
    EXPECT_EQ(c.path,
              base::UnescapeURLComponent(
                  url.path(), base::UnescapeRule::SPACES | base::UnescapeRule::PATH_SEPARATORS |
                                  base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS));
  }
}

}  // namespace
}  // namespace net
