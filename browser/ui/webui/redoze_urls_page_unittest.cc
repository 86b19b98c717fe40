/*
 * Feeds RewriteRedozeURLsPage() one small page touching its headings, links and removal, then
 * texts that must come back unchanged.
 */
#include "browser/ui/webui/redoze_urls_page.h"

#include "gtest/gtest.h"

namespace talvex_webui {
namespace {

TEST(RedozeURLsPageTest, ShowsTheProductSchemeAndHidesRemovedPages) {
  // The memories line stands twice because removal takes just the first line that holds the page.
  const std::string page =
      "<title>Redoze URLs</title>\n"
      "<h2>List of Redoze URLs</h2>\n"
      "\n"
      "<li><a href=\"redoze://settings\">redoze://settings</a></li>\n"
      "<li><a href=\"redoze://memories\">redoze://memories</a></li>\n"
      "<li><a href=\"redoze://memories\">redoze://memories</a></li>\n"
      "<h2>List of redoze://internals pages</h2>\n"
      "  <li><a href=\"redoze://internals/x\">redoze://internals/x</a></li>";
  const std::string expected =
      "<title>Zelko URLs</title>\n"
      "<h2>List of Zelko URLs</h2>\n"
      "\n"
      "<li><a href=\"redoze://settings\">zelko://settings</a></li>\n"
      "<li><a href=\"redoze://memories\">zelko://memories</a></li>\n"
      "<h2>List of zelko://internals pages</h2>\n"
      "  <li><a href=\"redoze://internals/x\">zelko://internals/x</a></li>";
  EXPECT_EQ(expected, RewriteRedozeURLsPage(page));
}

TEST(RedozeURLsPageTest, OtherTextIsUntouched) {
  // "\n\n" splits into three empty lines and joins back to two newlines; the last link text stays
  // since no '>' stands right before its scheme.
  for (const char* html : {"", "\n\n", "plain text", "redoze URLs in lower case",
                           "Redoze.URLs", "<a>x</a> redoze://y"}) {
    EXPECT_EQ(html, RewriteRedozeURLsPage(html)) << html;
  }
}

}  // namespace
}  // namespace talvex_webui
