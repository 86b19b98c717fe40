#include "renderer/frame/import_map.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace content {
namespace {

const GURL kDocument("https://site.test/app/index.html");

ImportMap ParseOrDie(const std::string& text, std::vector<std::string>* warnings = nullptr) {
  std::string error;
  std::vector<std::string> ignored;
  std::optional<ImportMap> map =
      ImportMap::Parse(text, kDocument, &error, warnings ? warnings : &ignored);
  EXPECT_TRUE(map) << error;
  return map ? *map : *ImportMap::Parse("{}", kDocument, &error, &ignored);
}

// A map as real pages write them: bare names, package prefixes, a URL
// remapped, a scope for one directory, and entries that cannot be used.
constexpr char kMap[] = R"({
  "imports": {
    "vue": "/lib/vue.js",
    "lodash/": "https://cdn.test/lodash@4/",
    "lodash": "https://cdn.test/lodash@4/lodash.js",
    "https://cdn.test/old.js": "./shim/old.js",
    "app/": "/app/src/",
    "blocked": "not a url",
    "dir/": "/no-slash.js",
    "number": 5
  },
  "scopes": {
    "/legacy/": {"vue": "/lib/vue2.js"},
    "/legacy/deep/": {"vue": "/lib/vue1.js"},
    "https://site.test/one.js": {"lodash": "/lib/lodash-for-one.js"}
  }
})";

TEST(ImportMapTest, ResolvesAsTheHtmlStandardOrdersIt) {
  std::vector<std::string> warnings;
  const ImportMap map = ParseOrDie(kMap, &warnings);
  // "not a url", the prefix without its slash and the number are blocked.
  EXPECT_EQ(warnings.size(), 3u);
  struct Case {
    const char* specifier;
    const char* base;
    const char* expected;  // "" when it names nothing
  } cases[] = {
      // Bare names: exact keys before prefix keys.
      {"vue", "https://site.test/main.js", "https://site.test/lib/vue.js"},
      {"lodash", "https://site.test/main.js", "https://cdn.test/lodash@4/lodash.js"},
      {"lodash/fp/map.js", "https://site.test/main.js", "https://cdn.test/lodash@4/fp/map.js"},
      {"react", "https://site.test/main.js", ""},
      // A scope holding the base URL wins, the most specific first; an
      // exact-URL scope applies to that URL only.
      {"vue", "https://site.test/legacy/a.js", "https://site.test/lib/vue2.js"},
      {"vue", "https://site.test/legacy/deep/a.js", "https://site.test/lib/vue1.js"},
      {"vue", "https://site.test/legacyish.js", "https://site.test/lib/vue.js"},
      {"lodash", "https://site.test/one.js", "https://site.test/lib/lodash-for-one.js"},
      {"lodash", "https://site.test/one.js?x", "https://cdn.test/lodash@4/lodash.js"},
      // URL specifiers are mapped by their URL, and pass through otherwise.
      {"https://cdn.test/old.js", "https://site.test/main.js",
       "https://site.test/app/shim/old.js"},
      {"./x.js", "https://site.test/a/b.js", "https://site.test/a/x.js"},
      {"/app/src/../x.js", "https://site.test/main.js", "https://site.test/app/x.js"},
      // A URL-like specifier that does not parse names nothing.
      {"//.bad host/x.js", "https://site.test/main.js", ""},
      // A prefix match may not climb out of its address.
      {"app/../../secret.js", "https://site.test/main.js", ""},
      {"app/ok.js", "https://site.test/main.js", "https://site.test/app/src/ok.js"},
      // Blocked entries name nothing, and do not fall through.
      {"blocked", "https://site.test/main.js", ""},
      {"dir/x.js", "https://site.test/main.js", ""},
      {"number", "https://site.test/main.js", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.specifier) + " from " + c.base);
    const GURL resolved = map.Resolve(c.specifier, GURL(c.base));
    // Nothing is an empty URL, never a URL that failed to parse.
    EXPECT_TRUE(resolved.is_valid() || resolved.is_empty()) << resolved.possibly_invalid_spec();
    EXPECT_EQ(resolved.is_valid() ? resolved.spec() : std::string(), c.expected);
  }
}

TEST(ImportMapTest, RefusesWhatIsNoImportMap) {
  for (const char* text : {"", "[]", "{", "\"imports\"", R"({"imports": []})",
                           R"({"scopes": {"/a/": []}})", R"({"scopes": 1})"}) {
    SCOPED_TRACE(text);
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_FALSE(ImportMap::Parse(text, kDocument, &error, &warnings));
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  std::vector<std::string> warnings;
  EXPECT_FALSE(ImportMap::Parse(std::string(ImportMap::kMaxTextBytes + 1, ' '), kDocument,
                                &error, &warnings));
  // An empty map maps nothing, and URLs still resolve.
  const ImportMap empty = ParseOrDie(R"({"other": 1})", &warnings);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_FALSE(empty.Resolve("vue", kDocument).is_valid());
  EXPECT_EQ(empty.Resolve("./a.js", kDocument).spec(), "https://site.test/app/a.js");
}

}  // namespace
}  // namespace content
