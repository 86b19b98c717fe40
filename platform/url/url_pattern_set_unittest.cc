/*
 * Checks URLPatternSet from the outside: filling it from text and from origins, matching URLs
 * against it, and combining sets. Results of the set operations are compared as string vectors,
 * which pins both the patterns and their order. The cases use one scheme mask, so differences in
 * file matching come from the file-access argument.
 */
#include "url/url_pattern_set.h"

#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace extensions {
namespace {

// File is part of the mask so that Populate has something to remove when file access is off.
constexpr int kSchemes = URLPattern::SCHEME_HTTP | URLPattern::SCHEME_HTTPS |
                         URLPattern::SCHEME_FILE;

TEST(URLPatternSetTest, PopulateAndMatch) {
  URLPatternSet set;
  std::string error;
  ASSERT_TRUE(set.Populate({"https://*.example.com/*", "http://other.org/x*"},
                           kSchemes, /*allow_file_access=*/false, &error));
  EXPECT_EQ(2u, set.size());
  EXPECT_TRUE(set.MatchesURL(GURL("https://a.example.com/")));
  EXPECT_TRUE(set.MatchesURL(GURL("http://other.org/xyz")));
  EXPECT_FALSE(set.MatchesURL(GURL("http://other.org/y")));
  EXPECT_FALSE(set.MatchesAllURLs());
  EXPECT_TRUE(set.MatchesSecurityOrigin(GURL("http://other.org/")));

  URLPatternSet bad;
  // The first pattern parses, so the message shows that the failing text is the one reported. Its
  // ending comes from URLPattern::GetParseResultString and must change together with it.
  EXPECT_FALSE(bad.Populate({"https://x.com/*", "nonsense"}, kSchemes, true, &error));
  EXPECT_EQ("Invalid url pattern 'nonsense': Missing scheme separator.", error);
}

TEST(URLPatternSetTest, FileAccessIsRemovedUnlessAllowed) {
  URLPatternSet without;
  // A null `error` is allowed.
  ASSERT_TRUE(without.Populate({"<all_urls>"}, kSchemes, false, nullptr));
  EXPECT_FALSE(without.MatchesURL(GURL("file:///etc/passwd")));
  EXPECT_TRUE(without.MatchesURL(GURL("https://x.com/")));
  URLPatternSet with;
  ASSERT_TRUE(with.Populate({"<all_urls>"}, kSchemes, true, nullptr));
  EXPECT_TRUE(with.MatchesURL(GURL("file:///etc/passwd")));
  EXPECT_TRUE(with.MatchesAllURLs());
}

TEST(URLPatternSetTest, SetOperations) {
  URLPatternSet a;
  URLPatternSet b;
  ASSERT_TRUE(a.Populate({"https://a.com/*", "https://b.com/*"}, kSchemes, false, nullptr));
  ASSERT_TRUE(b.Populate({"https://b.com/*", "https://c.com/*"}, kSchemes, false, nullptr));
  EXPECT_EQ((std::vector<std::string>{"https://a.com/*"}),
            URLPatternSet::CreateDifference(a, b).ToStringVector());
  EXPECT_EQ((std::vector<std::string>{"https://b.com/*"}),
            URLPatternSet::CreateIntersection(a, b).ToStringVector());
  // Two plus two patterns, with b.com shared, make three.
  EXPECT_EQ(3u, URLPatternSet::CreateUnion(a, b).size());
  EXPECT_TRUE(a.OverlapsWith(b));
  EXPECT_FALSE(a.Contains(b));
  EXPECT_TRUE(URLPatternSet::CreateUnion(a, b).Contains(b));
  // The mask matches too: Populate leaves it alone for an https pattern, which doesn't match the
  // file scheme, so this one equals the stored element and is not inserted.
  EXPECT_FALSE(a.AddPattern(URLPattern(kSchemes, "https://a.com/*")));
  EXPECT_TRUE(a == a.Clone());
}

TEST(URLPatternSetTest, AddOrigin) {
  URLPatternSet set;
  EXPECT_TRUE(set.AddOrigin(kSchemes, GURL("https://example.com:8443/path")));
  EXPECT_EQ((std::vector<std::string>{"https://example.com:8443/*"}),
            set.ToStringVector());
  EXPECT_TRUE(set.MatchesURL(GURL("https://example.com:8443/other")));
  // A URL without a port uses 443 for https, which is not 8443.
  EXPECT_FALSE(set.MatchesURL(GURL("https://example.com/other")));
  // A default-constructed origin is opaque.
  EXPECT_FALSE(set.AddOrigin(kSchemes, url::Origin()));
  // Stopped by the GURL overload, as data: is not a standard scheme.
  EXPECT_FALSE(set.AddOrigin(kSchemes, GURL("data:x")));
}

}  // namespace
}  // namespace extensions
