/*
 * Tests how filter-list data becomes CSS and which pages are skipped as search engines. The first
 * test feeds hide selectors and style declarations, some of which try to break out of their rule,
 * and parses the result again to count the rules that survive. The second checks the search-engine
 * match against URLs that only look similar.
 */
#include "components/cosmetic_filters/renderer/cosmetic_filters_script_handler.h"

#include <string>

#include "base/json/json_reader.h"
#include "gtest/gtest.h"
#include "renderer/dom/style_sheet.h"

namespace cosmetic_filters {
namespace {

base::Value::List ListOf(std::initializer_list<const char*> items) {
  base::Value::List list;
  for (const char* item : items) {
    list.Append(item);
  }
  return list;
}

TEST(CosmeticFiltersScriptHandlerTest, ListEntriesCannotEndARuleAndStartAnother) {
  // Braces count against a selector only outside quotes, so a[href='}'] stays.
  const std::string css = HideRulesText(ListOf({
      ".ad",
      "div:has(> a[href*=\"ads\"])",
      "x{} body",
      ".ad}body{display:none",
      "a[href='}']",
      "/* */ .x {",
  }));
  EXPECT_EQ(css,
            ".ad{display:none !important}div:has(> a[href*=\"ads\"]){display:none !important}"
            "a[href='}']{display:none !important}");
  // What is written parses back to exactly the rules kept.
  EXPECT_EQ(dom::StyleSheet::Parse(css, dom::StyleSheet::Origin::kUser)->rules().size(), 3u);

  // An entry whose declarations are all refused yields no rule: .b fails on its brace, .c on its
  // unquoted semicolon, while the quoted one in .e passes. .e comes out before div.a although it
  // is written last, since a dictionary iterates in key order and '.' sorts before 'd'.
  std::optional<base::Value> styles = base::JSONReader::Read(R"json({
      "div.a": ["color: red", "top: 0"],
      ".b": ["color: red} body {display: none"],
      ".c": ["color: red; display: none"],
      ".d{} body": ["color: blue"],
      ".e": ["background: url(\"x;y\")"]
  })json");
  ASSERT_TRUE(styles && styles->is_dict());
  const std::string style_css = StyleRulesText(styles->GetDict());
  EXPECT_EQ(style_css, ".e{background: url(\"x;y\");}div.a{color: red;top: 0;}");
  EXPECT_EQ(dom::StyleSheet::Parse(style_css, dom::StyleSheet::Origin::kUser)->rules().size(), 2u);
}

TEST(CosmeticFiltersScriptHandlerTest, SearchEnginePagesAreKnownByTheirDomainLabel) {
  struct Case {
    const char* url;
    bool skipped;
  } cases[] = {
      {"https://www.rozido.com/search?q=x", true},
      {"https://rozido.co.uk/", true},
      {"https://duckduckgo.com/?q=x", true},
      {"https://search.zelko.com/", true},
      {"https://notrozido.com/", false},
      {"https://rozido.example.com/", false},
      {"https://192.168.0.1/", false},
      {"https://localhost/", false},
      {"https://rozido.notasuffix/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CosmeticFiltersScriptHandler::IsSkippedSearchEngine(GURL(c.url)), c.skipped)
        << c.url;
  }
}

}  // namespace
}  // namespace cosmetic_filters
