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

struct ResolveCase {
  const char* specifier;
  const char* base;
  const char* expected;  // "" when it names nothing
};

void ExpectResolutions(const ImportMap& map, const std::vector<ResolveCase>& cases) {
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(std::string(c.specifier) + " from " + c.base);
    const GURL resolved = map.Resolve(c.specifier, GURL(c.base));
    // Nothing is an empty URL, never a URL that failed to parse.
    EXPECT_TRUE(resolved.is_valid() || resolved.is_empty()) << resolved.possibly_invalid_spec();
    EXPECT_EQ(resolved.is_valid() ? resolved.spec() : std::string(), c.expected);
  }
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
  ExpectResolutions(map, {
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
  });
}

TEST(ImportMapTest, RefusesWhatIsNoImportMap) {
  for (const char* text : {"", "[]", "{", "\"imports\"", R"({"imports": []})",
                           R"({"scopes": {"/a/": []}})", R"({"scopes": 1})",
                           R"({"integrity": "sha384-x"})"}) {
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

// A later map adds what the earlier ones lack and nothing else: not a
// specifier, scope entry or integrity URL already defined, and no rule
// that would change a resolution the document already made (a specifier,
// or a prefix of it, at the top level from any base, or in a scope
// holding the base it was resolved from).
TEST(ImportMapTest, ALaterMapMergesWithoutRedefiningWhatWasDefinedOrResolved) {
  ImportMap map = ParseOrDie(R"({
    "imports": {"a": "/a1.js", "pkg/": "/pkg1/"},
    "scopes": {"/s/": {"a": "/sa1.js"}},
    "integrity": {"/a1.js": "sha384-one"}
  })");
  const std::vector<ImportMap::Resolved> resolved = {
      ImportMap::RecordOf("b", GURL("https://site.test/main.js")),
      ImportMap::RecordOf("lib/x.js", GURL("https://site.test/main.js")),
      ImportMap::RecordOf("/app/u.js", GURL("https://site.test/main.js")),
      ImportMap::RecordOf("c", GURL("https://site.test/s/x.js")),
  };
  std::vector<std::string> warnings;
  map.Merge(ParseOrDie(R"({
    "imports": {"a": "/a2.js", "b": "/b.js", "lib/": "/lib/", "https://site.test/app/u.js": "/u2.js",
                "d": "/d.js", "pkg/deep/": "/deep/"},
    "scopes": {"/s/": {"a": "/sa2.js", "c": "/sc.js", "e": "/se.js"},
               "/t/": {"c": "/tc.js"}},
    "integrity": {"/a1.js": "sha384-two", "/d.js": "sha384-d"}
  })"),
            resolved, &warnings);
  // Left out: a, b, lib/, u.js at the top; a and c in /s/; /a1.js's
  // integrity.
  EXPECT_EQ(warnings.size(), 7u);
  ExpectResolutions(map, {
      {"a", "https://site.test/main.js", "https://site.test/a1.js"},
      {"b", "https://site.test/main.js", ""},
      {"lib/x.js", "https://site.test/main.js", ""},
      {"/app/u.js", "https://site.test/main.js", "https://site.test/app/u.js"},
      {"d", "https://site.test/main.js", "https://site.test/d.js"},
      {"pkg/deep/y.js", "https://site.test/main.js", "https://site.test/deep/y.js"},
      {"pkg/z.js", "https://site.test/main.js", "https://site.test/pkg1/z.js"},
      {"a", "https://site.test/s/x.js", "https://site.test/sa1.js"},
      {"c", "https://site.test/s/x.js", ""},
      {"e", "https://site.test/s/x.js", "https://site.test/se.js"},
      // c was resolved from /s/, not from /t/: /t/'s rule stands.
      {"c", "https://site.test/t/x.js", "https://site.test/tc.js"},
  });
  EXPECT_EQ(map.IntegrityOf(GURL("https://site.test/a1.js")), "sha384-one");
  EXPECT_EQ(map.IntegrityOf(GURL("https://site.test/d.js")), "sha384-d");
  EXPECT_EQ(map.IntegrityOf(GURL("https://site.test/b.js")), "");
}

// What a resolution leaves: a URL-like specifier as its URL; prefix keys
// apply to bare names and special URLs only.
TEST(ImportMapTest, AResolutionIsRecordedByItsNormalizedSpecifier) {
  const GURL base("https://site.test/app/main.js");
  struct Case {
    const char* specifier;
    const char* recorded;
    bool prefix_applies;
  } cases[] = {
      {"vue", "vue", true},
      {"./x.js", "https://site.test/app/x.js", true},
      {"https://cdn.test/y.js", "https://cdn.test/y.js", true},
      {"data:text/javascript,1", "data:text/javascript,1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specifier);
    const ImportMap::Resolved record = ImportMap::RecordOf(c.specifier, base);
    EXPECT_EQ(record.base_url, base.spec());
    EXPECT_EQ(record.specifier, c.recorded);
    EXPECT_EQ(record.prefix_applies, c.prefix_applies);
  }
}

// "integrity" maps module URLs to strings; an entry of another kind is
// left out and told, an "integrity" that is no object refuses the map.
TEST(ImportMapTest, IntegrityEntriesAreUrlsToStrings) {
  std::vector<std::string> warnings;
  const ImportMap map = ParseOrDie(
      R"({"integrity": {"./m.js": "sha256-x", "bare": "sha256-y", "/n.js": 5}})", &warnings);
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_EQ(map.IntegrityOf(GURL("https://site.test/app/m.js")), "sha256-x");
  EXPECT_EQ(map.IntegrityOf(GURL("https://site.test/n.js")), "");
  std::string error;
  EXPECT_FALSE(ImportMap::Parse(R"({"integrity": []})", kDocument, &error, &warnings));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace content
