// Download file names from what servers and pages send: the header's forms
// (quoted, escaped, RFC 5987, Latin-1), the fallbacks, and the names that
// would escape the folder, hide themselves or disguise their extension.
#include "components/download/public/common/download_file_name.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace download {
namespace {

TEST(DownloadFileNameTest, ReadsContentDisposition) {
  struct Case {
    const char* header;
    bool attachment;
    const char* filename;
  };
  const Case cases[] = {
      {"", false, ""},
      {"inline", false, ""},
      {"INLINE; filename=page.html", false, "page.html"},
      {"attachment", true, ""},
      {"Attachment; filename=report.pdf", true, "report.pdf"},
      {"attachment; filename=\"two words.txt\"", true, "two words.txt"},
      {"attachment; filename=\"quote\\\"d.txt\"", true, "quote\"d.txt"},
      {"attachment;filename=  spaced.txt  ", true, "spaced.txt"},
      // filename* wins, wherever it stands.
      {"attachment; filename*=UTF-8''%E2%82%AC%20rates.csv; filename=rates.csv", true,
       "\xE2\x82\xAC rates.csv"},
      {"attachment; filename=fallback.csv; filename*=utf-8'en'na%C3%AFve.csv", true,
       "na\xC3\xAFve.csv"},
      {"attachment; filename*=iso-8859-1''caf%E9.txt", true, "caf\xC3\xA9.txt"},
      // An unknown charset or a broken escape: the plain name stands.
      {"attachment; filename*=koi8-r''%F0.txt; filename=plain.txt", true, "plain.txt"},
      {"attachment; filename*=UTF-8''bad%G1.txt; filename=plain.txt", true, "plain.txt"},
      {"attachment; filename*=UTF-8''%FF.txt", true, ""},
      // Raw Latin-1 bytes in a plain name.
      {"attachment; filename=\"caf\xE9.txt\"", true, "caf\xC3\xA9.txt"},
      // An unknown type is saved like an attachment; no type is not.
      {"x-unknown; filename=a.bin", true, "a.bin"},
      {"filename=a.bin", false, ""},
      {"; filename=a.bin", false, ""},
      {"attachment; filename=\"unterminated", true, "unterminated"},
  };
  for (const Case& c : cases) {
    const ContentDisposition parsed = ParseContentDisposition(c.header);
    EXPECT_EQ(c.attachment, parsed.is_attachment) << c.header;
    EXPECT_EQ(c.filename, parsed.filename) << c.header;
  }
}

TEST(DownloadFileNameTest, NamesAreSafeAndFallBackInOrder) {
  struct Case {
    const char* url;
    const char* disposition;
    const char* suggested;
    std::string expected;
  };
  const std::string long_name = std::string(300, 'a') + ".tar";
  const Case cases[] = {
      {"https://files.test/dir/report.pdf", "", "", "report.pdf"},
      {"https://files.test/dir/report.pdf", "attachment; filename=q3.pdf", "mine.pdf", "q3.pdf"},
      {"https://files.test/dir/report.pdf", "attachment", "mine.pdf", "mine.pdf"},
      {"https://files.test/a%20b.txt", "", "", "a b.txt"},
      {"https://files.test/", "", "", "files.test"},
      {"https://files.test/dir/", "attachment", "", "files.test"},
      // Out of the folder: separators become underscores, the dots go.
      {"https://x.test/", "attachment; filename=\"../../.bashrc\"", "", "_.._.bashrc"},
      {"https://x.test/", "attachment; filename=\"..\\\\..\\\\boot.ini\"", "", "_.._boot.ini"},
      {"https://x.test/", "attachment; filename=/etc/passwd", "", "_etc_passwd"},
      {"https://x.test/file", "attachment; filename=\"..\"", "", "file"},
      {"https://x.test/file", "", "...", "file"},
      {"https://x.test/a%2F..%2Fb", "", "", "a%2F..%2Fb"},
      // Hidden and trailing-dot names.
      {"https://x.test/", "attachment; filename=.profile", "", "profile"},
      {"https://x.test/", "attachment; filename=\"name.txt. . \"", "", "name.txt"},
      // Control and direction-changing characters.
      {"https://x.test/", "attachment; filename*=UTF-8''evil%E2%80%AEfdp.exe", "", "evil_fdp.exe"},
      {"https://x.test/", "attachment; filename*=UTF-8''a%0Ab%09c.txt", "", "a_b_c.txt"},
      {"https://x.test/", "attachment; filename*=UTF-8''a%C2%85b.txt", "", "a_b.txt"},
      {"https://x.test/", "attachment; filename=\"a:b*c?d|e<f>.txt\"", "", "a_b_c_d_e_f_.txt"},
      // Broken UTF-8 and noncharacters (the page's own bytes).
      {"https://x.test/", "", "a\xF2\xBF\xBF\xBF" "b\xC3.txt", "a_b_.txt"},
      {"https://x.test/", "", "\xEF\xB7\x90x.txt", "_x.txt"},
      // Bounded, keeping the extension and whole characters.
      {"https://x.test/", "", long_name.c_str(),
       std::string(kMaxFileNameBytes - 4, 'a') + ".tar"},
      // Nothing usable at all.
      {"", "attachment; filename=..", "..", kDefaultFileName},
  };
  for (const Case& c : cases) {
    const std::string name = GenerateFileName(GURL(c.url), c.disposition, c.suggested);
    EXPECT_EQ(c.expected, name) << c.url << " | " << c.disposition << " | " << c.suggested;
    EXPECT_LE(name.size(), kMaxFileNameBytes);
    EXPECT_EQ(std::string::npos, name.find('/'));
  }
  // A cut never splits a character.
  std::string euros;
  for (int i = 0; i < 100; ++i) {
    euros += "\xE2\x82\xAC";
  }
  const std::string cut = SanitizeFileName(euros);
  EXPECT_EQ(198u, cut.size());
}

TEST(DownloadFileNameTest, UniquePathsSkipExistingAndTakenFiles) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath root = dir.GetPath();
  EXPECT_EQ(root.Append("a.pdf"), UniqueDownloadPath(root, "a.pdf", {}));
  ASSERT_TRUE(base::WriteFile(root.Append("a.pdf"), "x"));
  EXPECT_EQ(root.Append("a (1).pdf"), UniqueDownloadPath(root, "a.pdf", {}));
  EXPECT_EQ(root.Append("a (2).pdf"), UniqueDownloadPath(root, "a.pdf", {root.Append("a (1).pdf")}));
  EXPECT_EQ(root.Append("README"), UniqueDownloadPath(root, "README", {}));
  EXPECT_EQ(root.Append("README (1)"), UniqueDownloadPath(root, "README", {root.Append("README")}));
}

}  // namespace
}  // namespace download
