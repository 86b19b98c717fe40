/*
 * Pins down how URLPattern parses text, matches URLs, prints itself and compares with other
 * patterns. Parsing and URL matching are driven by tables whose rows name the pattern in the
 * failure message; the remaining tests use a few hand-picked patterns. The scheme mask given at
 * construction matters throughout, because it decides both which patterns parse and which URLs a
 * wildcard pattern can match.
 */
#include "url/url_pattern.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

using PR = URLPattern::ParseResult;

constexpr int kHttpSchemes = URLPattern::SCHEME_HTTP | URLPattern::SCHEME_HTTPS;
// Leaves out data:, which is why "<all_urls>" is expected not to match a data: URL in the tests
// below.
constexpr int kWebSchemes = kHttpSchemes | URLPattern::SCHEME_FILE |
                            URLPattern::SCHEME_FTP | URLPattern::SCHEME_WS |
                            URLPattern::SCHEME_WSS;

TEST(URLPatternTest, ParseResults) {
  const struct {
    const char* pattern;
    PR expected;
  } kCases[] = {
      {"<all_urls>", PR::kSuccess},
      {"*://*/*", PR::kSuccess},
      {"http://*.example.com/*", PR::kSuccess},
      {"https://example.com:8080/path*", PR::kSuccess},
      {"http://example.com:*/", PR::kSuccess},
      {"file:///*", PR::kSuccess},
      {"http://[::1]:80/*", PR::kSuccess},
      {"http", PR::kMissingSchemeSeparator},
      {"gopher://x/*", PR::kInvalidScheme},
      {"http:/x/*", PR::kWrongSchemeSeparator},
      {"http://", PR::kEmptyPath},
      {"http://example.com", PR::kEmptyPath},
      {"http:///path", PR::kEmptyHost},
      {"http://ex*ample.com/*", PR::kInvalidHostWildcard},
      {"http://*example.com/*", PR::kInvalidHostWildcard},
      {"http://example.*/*", PR::kInvalidHostWildcard},
      {"http://example.com:port/*", PR::kInvalidPort},
      {"http://example.com:70000/*", PR::kInvalidPort},
      {"file://host:80/*", PR::kInvalidPort},
      {"http://exa mple.com/*", PR::kInvalidHost},
      {"http://[::1/*", PR::kInvalidHost},
  };
  for (const auto& c : kCases) {
    // A new object for each row, since a failed Parse leaves its state unspecified.
    URLPattern pattern(kWebSchemes);
    EXPECT_EQ(c.expected, pattern.Parse(c.pattern)) << c.pattern;
  }
}

// The rows mark the edges of each part. "*." accepts the bare host and sub-domains but needs a dot
// boundary, so "badexample.com" fails. Hosts are compared in canonical form: case and a trailing
// dot don't matter, and "0x7f.1" is 127.0.0.1. Port 80 equals no port for http. In paths "?" is a
// literal character, "*" may match nothing, and the query takes part, so the path "/" does not
// match "/?q". File patterns ignore the URL's host.
TEST(URLPatternTest, MatchesURLs) {
  const struct {
    const char* pattern;
    const char* url;
    bool matches;
  } kCases[] = {
      {"<all_urls>", "http://example.com/", true},
      {"<all_urls>", "file:///tmp/x", true},
      {"<all_urls>", "data:text/plain,x", false},
      {"*://*/*", "https://any.host/p?q", true},
      {"*://*/*", "http://1.2.3.4/", true},
      {"*://*/*", "ftp://example.com/", false},
      {"*://*/*", "file:///x", false},
      {"*://*.example.com/*", "https://example.com/", true},
      {"*://*.example.com/*", "https://a.b.example.com/x", true},
      {"*://*.example.com/*", "https://badexample.com/", false},
      {"*://*.example.com/*", "https://example.com.evil.net/", false},
      {"http://example.com/*", "https://example.com/", false},
      {"http://example.com/*", "http://EXAMPLE.com./x", true},
      {"http://example.com/foo*", "http://example.com/foo", true},
      {"http://example.com/foo*", "http://example.com/foobar?x", true},
      {"http://example.com/foo*", "http://example.com/bar", false},
      {"http://example.com/*bar", "http://example.com/foo?x=bar", true},
      {"http://example.com/a?b", "http://example.com/a?b", true},
      {"http://example.com/a?b", "http://example.com/aXb", false},
      {"http://example.com/", "http://example.com/?q", false},
      {"http://example.com:8080/*", "http://example.com:8080/x", true},
      {"http://example.com:8080/*", "http://example.com/x", false},
      {"http://example.com:80/*", "http://example.com/x", true},
      {"http://example.com:*/*", "http://example.com:1234/", true},
      {"http://m\xC3\xBCnchen.de/*", "http://xn--mnchen-3ya.de/", true},
      {"http://*.1.2.3.4/*", "http://5.1.2.3.4/", false},
      {"http://127.0.0.1/*", "http://0x7f.1/", true},
      {"file:///tmp/*", "file:///tmp/a", true},
      {"file:///tmp/*", "file://server/tmp/a", true},
      {"file:///tmp/*", "file:///etc/a", false},
      {"http://example.com/*", "not a url", false},
  };
  for (const auto& c : kCases) {
    URLPattern pattern(kWebSchemes);
    // A pattern that fails to parse ends the whole test here, unlike a wrong match result, which
    // is recorded before the loop goes on.
    ASSERT_EQ(PR::kSuccess, pattern.Parse(c.pattern)) << c.pattern;
    EXPECT_EQ(c.matches, pattern.MatchesURL(GURL(c.url)))
        << c.pattern << " against " << c.url;
  }
}

// The mask acts at two points. A scheme written out in the pattern is rejected while parsing, but
// "*" parses and is narrowed when a URL is matched.
TEST(URLPatternTest, SchemeMaskLimitsMatches) {
  URLPattern https_only(URLPattern::SCHEME_HTTPS);
  EXPECT_EQ(PR::kInvalidScheme, https_only.Parse("http://example.com/*"));
  ASSERT_EQ(PR::kSuccess, https_only.Parse("*://example.com/*"));
  EXPECT_TRUE(https_only.MatchesURL(GURL("https://example.com/")));
  EXPECT_FALSE(https_only.MatchesURL(GURL("http://example.com/")));

  URLPattern all_http(kHttpSchemes, "<all_urls>");
  EXPECT_FALSE(all_http.MatchesURL(GURL("file:///x")));
  EXPECT_TRUE(all_http.MatchesURL(GURL("https://x.com/")));
  EXPECT_TRUE(all_http.ImpliesAllHosts());

  // SCHEME_ALL is -1, so every scheme bit is set, data: included. Such a pattern has no host; what
  // follows the colon is its path.
  URLPattern any(URLPattern::SCHEME_ALL, "data:*");
  EXPECT_TRUE(any.MatchesURL(GURL("data:text/plain,x")));
}

TEST(URLPatternTest, SecurityOriginIgnoresPath) {
  URLPattern pattern(kWebSchemes, "https://example.com/only/this");
  EXPECT_TRUE(pattern.MatchesSecurityOrigin(GURL("https://example.com/")));
  EXPECT_FALSE(pattern.MatchesSecurityOrigin(GURL("https://other.com/")));
  // The same URL passes the origin check above and fails here because its path is "/", not
  // "/only/this".
  EXPECT_FALSE(pattern.MatchesURL(GURL("https://example.com/")));
}

TEST(URLPatternTest, GetAsStringRoundTrips) {
  for (const char* text : {"<all_urls>", "*://*/*", "http://*.example.com/*",
                           "https://example.com:8080/p*", "file:///tmp/*",
                           "data:*"}) {
    // The full mask is needed for the "data:*" entry.
    URLPattern pattern(URLPattern::SCHEME_ALL);
    ASSERT_EQ(PR::kSuccess, pattern.Parse(text)) << text;
    EXPECT_EQ(text, pattern.GetAsString());
  }
  // Scheme and host come back in lower case, while the path keeps its case because paths are
  // case-sensitive.
  URLPattern upper(kWebSchemes, "HTTP://EXAMPLE.COM/Path");
  EXPECT_EQ("http://example.com/Path", upper.GetAsString());
}

TEST(URLPatternTest, OverlapsAndContains) {
  const URLPattern all(kWebSchemes, "<all_urls>");
  const URLPattern sub(kWebSchemes, "*://*.example.com/*");
  const URLPattern one(kWebSchemes, "https://www.example.com/a/*");
  const URLPattern other(kWebSchemes, "https://other.com/*");
  const URLPattern http_one(kWebSchemes, "http://www.example.com/*");

  EXPECT_TRUE(all.Contains(sub));
  EXPECT_TRUE(sub.Contains(one));
  EXPECT_FALSE(one.Contains(sub));
  EXPECT_FALSE(sub.Contains(all));
  EXPECT_FALSE(sub.Contains(other));
  EXPECT_TRUE(sub.OverlapsWith(one));
  EXPECT_TRUE(one.OverlapsWith(sub));
  EXPECT_FALSE(one.OverlapsWith(other));
  // Same host and overlapping paths, but https and http have no URL in common.
  EXPECT_FALSE(one.OverlapsWith(http_one));
  EXPECT_TRUE(all.OverlapsWith(other));

  const std::optional<URLPattern> intersection = sub.CreateIntersection(one);
  ASSERT_TRUE(intersection);
  // `sub` contains `one`, so what both match is `one` itself.
  EXPECT_EQ(one, *intersection);
  // Different hosts leave nothing to match, which is reported as an empty optional.
  EXPECT_FALSE(one.CreateIntersection(other));

  EXPECT_TRUE(one.MatchesSingleOrigin());
  EXPECT_FALSE(sub.MatchesSingleOrigin());

  const std::vector<URLPattern> explicit_schemes = sub.ConvertToExplicitSchemes();
  // "*" stands for http and https, so the result has two patterns although the mask also holds
  // file, ftp, ws and wss. The checks by index below rely on http coming first.
  ASSERT_EQ(2u, explicit_schemes.size());
  EXPECT_EQ("http://*.example.com/*", explicit_schemes[0].GetAsString());
  EXPECT_EQ("https://*.example.com/*", explicit_schemes[1].GetAsString());
}

}  // namespace
