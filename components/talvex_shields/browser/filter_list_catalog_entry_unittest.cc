/*
 * Checks how catalogue text turns into entries and how entries are looked up. The parsing tests
 * feed text through ParseFilterListCatalog and pin which fields survive a bad value and which text
 * leaves no entries at all. The lookup test fills its catalogue by hand, so it does not depend on
 * the parser.
 */
#include "components/talvex_shields/browser/filter_list_catalog_entry.h"

#include "gtest/gtest.h"

namespace talvex_shields {
namespace {

TEST(FilterListCatalogTest, EveryElementBecomesAnEntryAndAWrongTypeStopsItsFields) {
  const FilterListCatalog catalog = ParseFilterListCatalog(R"([
    {"uuid": "A", "url": "https://a.test/list.txt", "title": "A list", "langs": ["de", "at"],
     "support_url": "https://a.test/", "desc": "the A list",
     "list_text_component": {"component_id": "idA", "base64_public_key": "keyA"}},
    {"uuid": "B", "title": 7, "langs": ["fr"]},
    {"uuid": "C", "langs": ["fr", 3], "desc": "after langs"},
    {"uuid": "D", "list_text_component": {"base64_public_key": "keyD"}, "desc": "d"},
    "not an object",
    {"desc": "only a description"}
  ])");
  // The bare string counts among the six: a failed conversion keeps its entry with the fields
  // filled so far, so later indexes do not shift.
  ASSERT_EQ(catalog.size(), 6u);
  EXPECT_EQ(catalog[0].uuid, "A");
  EXPECT_EQ(catalog[0].url, "https://a.test/list.txt");
  EXPECT_EQ(catalog[0].langs, (std::vector<std::string>{"de", "at"}));
  EXPECT_EQ(catalog[0].component_id, "idA");
  EXPECT_EQ(catalog[0].base64_public_key, "keyA");
  EXPECT_EQ(catalog[0].desc, "the A list");
  // A title that is not text: the uuid stays, nothing after it is read.
  EXPECT_EQ(catalog[1].uuid, "B");
  // The langs of B are valid but come after the title in conversion order, so they are not
  // reached. The missing url before the title did no harm.
  EXPECT_TRUE(catalog[1].langs.empty());
  // One number among the languages discards the whole list, "fr" included.
  EXPECT_TRUE(catalog[2].langs.empty());
  EXPECT_TRUE(catalog[2].desc.empty());
  // A component record without its identifier stops there.
  EXPECT_TRUE(catalog[3].component_id.empty());
  EXPECT_TRUE(catalog[3].base64_public_key.empty());
  EXPECT_TRUE(catalog[3].desc.empty());
  EXPECT_TRUE(catalog[4].uuid.empty());
  // Absent top-level fields, unlike mistyped ones, do not end the conversion, so desc is still
  // reached.
  EXPECT_EQ(catalog[5].desc, "only a description");
}

TEST(FilterListCatalogTest, TextThatIsNoListGivesAnEmptyCatalogue) {
  // "[1," breaks off after a complete element, which must not come through as a partial result.
  for (const char* text : {"", "{}", "[", "\"x\"", "[1,", "\xff\xfe"}) {
    EXPECT_TRUE(ParseFilterListCatalog(text).empty()) << text;
  }
}

TEST(FilterListCatalogTest, LookupsByUuidAndLanguage) {
  FilterListCatalog catalog(3);
  catalog[0].uuid = "AB-CD";
  catalog[0].langs = {"de"};
  catalog[1].uuid = "ef-gh";
  catalog[1].langs = {"fr", "de"};
  catalog[2].uuid = "IJ";
  catalog[2].langs = {"de_de"};

  // The argument is upper-cased; stored uuids are compared as they are.
  EXPECT_EQ(FindAdBlockFilterListByUUID(catalog, "ab-cd"), catalog.begin());
  // The argument becomes "EF-GH" before the comparison, so a uuid stored in lower case is found by
  // neither spelling.
  EXPECT_EQ(FindAdBlockFilterListByUUID(catalog, "ef-gh"), catalog.end());
  EXPECT_EQ(FindAdBlockFilterListByUUID(catalog, "EF-GH"), catalog.end());
  EXPECT_EQ(FindAdBlockFilterListByUUID(catalog, "nope"), catalog.end());

  struct {
    const char* locale;
    std::vector<std::string> uuids;
  } cases[] = {
      {"de-DE", {"AB-CD", "ef-gh"}},
      {"DE", {"AB-CD", "ef-gh"}},
      {"fr-CA", {"ef-gh"}},
      // An underscore is no separator: the whole locale, lower-cased.
      {"de_DE", {"IJ"}},
      {"en-US", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    for (const FilterListCatalogEntry& entry :
         FindAdBlockFilterListsForLanguage(catalog, c.locale)) {
      found.push_back(entry.uuid);
    }
    // Comparing vectors checks catalogue order as well as membership.
    EXPECT_EQ(found, c.uuids) << c.locale;
  }
}

}  // namespace
}  // namespace talvex_shields
