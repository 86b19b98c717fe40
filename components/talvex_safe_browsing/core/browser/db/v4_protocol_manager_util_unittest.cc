/*
 * Checks the V4 helpers against tables of literal inputs and expected results, working outwards
 * from the canonical parts of a URL to its host and path variants, its expressions and their
 * SHA-256 hashes. Further tests cover request and report URLs, the reputation filter, the
 * shortening of data URLs and the trace form of the metadata. Hex and CanonicalSpec turn raw
 * results into text that can be compared with the tables. The tests share no mutable state, so
 * they can run in any order. Expectations that depend on the server address or the API keys are
 * built from the same getters, so they hold whatever the build or the switches supply.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "gtest/gtest.h"
#include "net/http/http_request_headers.h"
#include "services/network/public/cpp/resource_request.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {
namespace {

// Lower-cases the output because HexEncode writes upper-case digits, while the expected digests in
// the tables are lower case. A 32-byte hash becomes 64 characters.
std::string Hex(const std::string& bytes) {
  return base::ToLowerASCII(base::HexEncode(bytes.data(), bytes.size()));
}

// "scheme://host/path?query" from the canonical components.
std::string CanonicalSpec(const GURL& url) {
  // These must start empty: CanonicalizeUrl leaves an output untouched when that component is
  // empty, so a URL without a query keeps `query` empty and gets no '?' below.
  std::string host, path, query;
  CanonicalizeUrl(url, &host, &path, &query);
  std::string spec = url.scheme() + "://" + host + path;
  if (!query.empty()) spec += "?" + query;
  return spec;
}

// The canonicalisation examples of the V4 protocol documentation ("URLs and
// Hashing"). Inputs without a scheme get "http://" first, as the document's
// client does before parsing. `here` is what this client makes of an input
// where it differs from the document, with the reason beside it.
constexpr char kInvalid[] = "(not a valid URL here)";

// Percent-escapes are undone until none is left and then applied once. "/%25%32%35" becomes
// "/%25", then "/%", and is finally written as "/%25". A host given as one decimal number becomes
// a dotted address: 3279880203 is 195*2^24 + 127*2^16 + 0*2^8 + 11, hence 195.127.0.11.
TEST(V4ProtocolManagerUtilTest, CanonicalizesThePublishedExamples) {
  struct Case {
    const char* input;
    const char* documented;
    // Null means that the result equals `documented`. It points at kInvalid itself when the URL
    // must be rejected.
    const char* here;
  } kCases[] = {
      {"http://host/%25%32%35", "http://host/%25", nullptr},
      {"http://host/%25%32%35%25%32%35", "http://host/%25%25", nullptr},
      {"http://host/%2525252525252525", "http://host/%25", nullptr},
      {"http://host/asdf%25%32%35asd", "http://host/asdf%25asd", nullptr},
      {"http://host/%%%25%32%35asd%%", "http://host/%25%25%25asd%25%25", nullptr},
      {"http://www.google.com/", "http://www.google.com/", nullptr},
      {"http://%31%36%38%2e%31%38%38%2e%39%39%2e%32%36/%2E%73%65%63%75%72%65/"
       "%77%77%77%2E%65%62%61%79%2E%63%6F%6D/",
       "http://168.188.99.26/.secure/www.ebay.com/", nullptr},
      {"http://195.127.0.11/uploads/%20%20%20%20/.verify/"
       ".eBaysecure=updateuserdataxplimnbqmn-xplmvalidateinfoswqpcmlx=hgplmcx/",
       "http://195.127.0.11/uploads/%20%20%20%20/.verify/"
       ".eBaysecure=updateuserdataxplimnbqmn-xplmvalidateinfoswqpcmlx=hgplmcx/",
       nullptr},
      // The URL library refuses a host holding '#', a control byte or a
      // space: such a URL is not valid, so it has no expressions at all.
      {"http://host%23.com/%257Ea%2521b%2540c%2523d%2524e%25f%255E00%252611%252A22%252833%"
       "252944_55%252B",
       "http://host%23.com/~a!b@c%23d$e%25f^00&11*22(33)44_55+", kInvalid},
      {"http://3279880203/blah", "http://195.127.0.11/blah", nullptr},
      {"http://www.google.com/blah/..", "http://www.google.com/", nullptr},
      {"www.google.com/", "http://www.google.com/", nullptr},
      {"www.google.com", "http://www.google.com/", nullptr},
      {"http://www.evil.com/blah#frag", "http://www.evil.com/blah", nullptr},
      {"http://www.GOOgle.com/", "http://www.google.com/", nullptr},
      {"http://www.google.com.../", "http://www.google.com/", nullptr},
      {"http://www.google.com/foo\tbar\rbaz\n2", "http://www.google.com/foobarbaz2", nullptr},
      // An empty query is not written, so its expression carries no '?'.
      {"http://www.google.com/q?", "http://www.google.com/q?", "http://www.google.com/q"},
      {"http://www.google.com/q?r?", "http://www.google.com/q?r?", nullptr},
      {"http://www.google.com/q?r?s", "http://www.google.com/q?r?s", nullptr},
      {"http://evil.com/foo#bar#baz", "http://evil.com/foo", nullptr},
      {"http://evil.com/foo;", "http://evil.com/foo;", nullptr},
      {"http://evil.com/foo?bar;", "http://evil.com/foo?bar;", nullptr},
      {"http://\x01\x80.com/", "http://%01%80.com/", kInvalid},
      {"http://notrailingslash.com", "http://notrailingslash.com/", nullptr},
      {"http://www.gotaport.com:1234/", "http://www.gotaport.com/", nullptr},
      {"  http://www.google.com/  ", "http://www.google.com/", nullptr},
      {"http:// leadingspace.com/", "http://%20leadingspace.com/", kInvalid},
      {"http://%20leadingspace.com/", "http://%20leadingspace.com/", kInvalid},
      {"%20leadingspace.com/", "http://%20leadingspace.com/", kInvalid},
      {"https://www.securesite.com/", "https://www.securesite.com/", nullptr},
      {"http://host.com/ab%23cd", "http://host.com/ab%23cd", nullptr},
      {"http://host.com//twoslashes?more//slashes", "http://host.com/twoslashes?more//slashes",
       nullptr},
  };
  for (const Case& c : kCases) {
    std::string input = c.input;
    if (input.find("://") == std::string::npos) input = "http://" + input;
    const GURL url(input);
    // This compares pointers, not text. It works because the table entries name the kInvalid
    // array; a separate literal with the same wording need not have the same address and could
    // fall through to the ordinary comparison.
    if (c.here == kInvalid) {
      // Validity is asserted on its own, so that a URL library which began to accept such a host
      // would show up here and not merely as unexpected hashes.
      EXPECT_FALSE(url.is_valid()) << c.input;
      std::vector<FullHashStr> hashes;
      UrlToFullHashes(url, &hashes);
      EXPECT_TRUE(hashes.empty()) << c.input;
      continue;
    }
    const std::string expected = c.here ? c.here : c.documented;
    EXPECT_EQ(CanonicalSpec(url), expected) << c.input;
  }
}

// The documented expressions of three URLs, with their SHA-256 digests as
// Python's hashlib computes them.
TEST(V4ProtocolManagerUtilTest, FullHashesOfThePublishedExpressionExamples) {
  struct Expression {
    const char* text;
    const char* sha256;
  };
  // The number of expressions is hosts times paths. "a.b.c" gives 2 hosts and 4 paths, so 8. The
  // seven-label host gives 5 hosts, itself and its last five, four, three and two labels, so
  // "b.c.d.e.f.g" is absent; with 2 paths that makes 10. The address gives 1 host and 2 paths, so
  // 2.
  struct Case {
    const char* url;
    std::vector<Expression> expressions;
  } kCases[] = {
      {"http://a.b.c/1/2.html?param=1",
       {{"a.b.c/1/2.html?param=1",
         "1cd5cf5ed8e6df424bdbb400f7b2a3fcb215c4c3f7fa2965a11446cde3c162f3"},
        {"a.b.c/1/2.html", "8b19a5a51125f023af4a26e2aef4caae352623d05ffdc859433be84823ec4053"},
        {"a.b.c/", "f9c142c4c0c9e669e0924b45f5b1b8dd1fdf85d182b674a4ec415b1f58ac2667"},
        {"a.b.c/1/", "59e650c465d9cbded1f95322e19fb1481f9500342a240c4a18a7a5ef4b103e1c"},
        {"b.c/1/2.html?param=1",
         "9b7d85bbdfa3c8ba1796a96ea91094730350c8b12a9552028123b1cc1918cc56"},
        {"b.c/1/2.html", "1803dee47cc6adec025aefd26ff5b44408f14d6e250defe7d0ae2444f0f8e106"},
        {"b.c/", "b225cf5dcf266f3ff0b32319a72cf23fca7c53c98cb4af1a7bbfe413415407f1"},
        {"b.c/1/", "ac5f446d55d0807d211e05fd5482534b0dc99d7b9f255174f9dba30b9ebc01ac"}}},
      {"http://a.b.c.d.e.f.g/1.html",
       {{"a.b.c.d.e.f.g/1.html",
         "8c39d0c311331cfae87867aa52a98ef3c995b121c0f7bc750164996a4b3ab43f"},
        {"a.b.c.d.e.f.g/", "ce385c58c19493d2e4ac23fbb1d4faccde65b73bfcc4f3b6ba62addf905fbf41"},
        {"c.d.e.f.g/1.html", "37a343cf5d2e00eeb103175c8e4b0adddbef6348f6c60e732a4952fc0a053d89"},
        {"c.d.e.f.g/", "f1930a298cf214f0459049ad655838b080a9ba886dd0c759e21c8af005528d14"},
        {"d.e.f.g/1.html", "0285b5d5ad2aa12ff24d0fc9ac820725061a659fdd369857a422cfe4cbb04e4e"},
        {"d.e.f.g/", "4fd37f62520c129f29525fd3d1eb9b04511b632e4aef190dbc23f8519d7ccd7e"},
        {"e.f.g/1.html", "a5a5563280f2da618e8a6b14060d909679446767c7d3bbcc23c9b02419b12289"},
        {"e.f.g/", "4e378632a186388136b13689a85bf63d2f8fcf50c93b1468c4e20cd12423f2f8"},
        {"f.g/1.html", "e42d99efd820eeb6fad77109534a6af1b5cb6bd7755958fead91e0790850a303"},
        {"f.g/", "9401530ee6371f3f1cb82e463223e7bf5fd3ab8b85872d477509110467b4c9e1"}}},
      {"http://1.2.3.4/1/",
       {{"1.2.3.4/1/", "5c9f354119e8d3f82e1bc01545ec7a656da70453e6bfc053ac8b257bdd4d8ef6"},
        {"1.2.3.4/", "3f008b863ca6e954c31859665454f9cbcb10760acb7ebc536d6da1ccac94618d"}}},
  };
  for (const Case& c : kCases) {
    const GURL url(c.url);
    std::vector<std::string> expressions;
    UrlToExpressions(url, &expressions);
    // The seeded entry shows that UrlToFullHashes appends to its output and does not clear it,
    // which lets a caller gather the hashes of several URLs in one vector.
    std::vector<FullHashStr> hashes = {"kept"};
    UrlToFullHashes(url, &hashes);
    // Must be fatal, because the next line reads hashes[0]. The extra 1 is the seeded entry, so
    // the first URL needs 8 + 1 = 9 elements.
    ASSERT_EQ(hashes.size(), c.expressions.size() + 1) << c.url;
    EXPECT_EQ(hashes[0], "kept");
    std::vector<std::string> got_expressions = expressions, want_expressions;
    std::vector<std::string> got_hashes, want_hashes;
    // Starts at 1 to step over the seeded entry, which is not a digest.
    for (size_t i = 1; i < hashes.size(); ++i) got_hashes.push_back(Hex(hashes[i]));
    for (const Expression& e : c.expressions) {
      want_expressions.push_back(e.text);
      want_hashes.push_back(e.sha256);
    }
    // The document lists them as a set; the order is checked below.
    std::sort(got_expressions.begin(), got_expressions.end());
    // Both sides need the same sort before they are compared element by element. Duplicates
    // survive sorting, so an expression produced twice would still fail the comparison.
    std::sort(want_expressions.begin(), want_expressions.end());
    std::sort(got_hashes.begin(), got_hashes.end());
    std::sort(want_hashes.begin(), want_hashes.end());
    EXPECT_EQ(got_expressions, want_expressions) << c.url;
    EXPECT_EQ(got_hashes, want_hashes) << c.url;
  }
  // Fixed digests of plain text test Sha256 apart from the URL code, so a failure here points at
  // the hashing and not at canonicalisation.
  EXPECT_EQ(Hex(Sha256("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Hex(Sha256("The quick brown fox jumps over the lazy dog")),
            "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592");
}

// Host variants run from the shortest suffix to the full host, and path variants from "/" to the
// full path with its query. Unlike UrlToFullHashes, both generators replace what the output vector
// held.
TEST(V4ProtocolManagerUtilTest, HostAndPathVariantsInOrder) {
  struct HostCase {
    const char* host;
    std::vector<std::string> variants;
  } kHosts[] = {
      {"p.q.r.s.t.u.w", {"u.w", "t.u.w", "s.t.u.w", "r.s.t.u.w", "p.q.r.s.t.u.w"}},
      {"x.y", {"x.y"}},
      {"nodot", {"nodot"}},
      {"", {}},
  };
  for (const HostCase& c : kHosts) {
    // The "stale" entry must be gone afterwards, even for the empty host, whose expected result is
    // an empty vector.
    std::vector<std::string> got = {"stale"};
    GenerateHostVariants(c.host, &got);
    EXPECT_EQ(got, c.variants) << c.host;
  }
  // At most four directory prefixes are produced, counting "/", so "/a/b/c/d/e/f" stops at
  // "/a/b/c/" and then adds the full path. For "/" the root and the full path are the same and
  // appear once. An empty path yields nothing, even with a query.
  struct PathCase {
    const char* path;
    const char* query;
    std::vector<std::string> variants;
  } kPaths[] = {
      {"/1/2.html", "param=1", {"/", "/1/", "/1/2.html", "/1/2.html?param=1"}},
      {"/", "", {"/"}},
      {"/", "q", {"/", "/?q"}},
      {"/a/b/c/d/e/f", "", {"/", "/a/", "/a/b/", "/a/b/c/", "/a/b/c/d/e/f"}},
      {"", "q=1", {}},
  };
  for (const PathCase& c : kPaths) {
    std::vector<std::string> got = {"stale"};
    GeneratePathVariants(c.path, c.query, &got);
    EXPECT_EQ(got, c.variants) << c.path;
  }
  std::vector<std::string> expressions;
  UrlToExpressions(GURL("http://a.b.c/1/2.html?param=1"), &expressions);
  // The host is the outer loop and the path the inner one: the four paths of "b.c" come first,
  // then the same four for "a.b.c". UrlToFullHashes is declared to hash in this order, so the
  // position of a hash identifies its expression.
  EXPECT_EQ(expressions, (std::vector<std::string>{
                             "b.c/", "b.c/1/", "b.c/1/2.html", "b.c/1/2.html?param=1", "a.b.c/",
                             "a.b.c/1/", "a.b.c/1/2.html", "a.b.c/1/2.html?param=1"}));
}

// Covers the separate outputs. User info and fragment are dropped and runs of '/' in the path
// collapse to one. "a%2520b" is unescaped down to a space and written back as "a%20b", while '+'
// is kept in both path and query.
TEST(V4ProtocolManagerUtilTest, CanonicalComponentsEdges) {
  struct Case {
    const char* url;
    const char* host;
    const char* path;
    const char* query;
  } kCases[] = {
      {"http://user:pw@p.q/p//q///r#frag", "p.q", "/p/q/r", ""},
      {"http://host/%2525", "host", "/%25", ""},
      {"http://host/a%2520b%80", "host", "/a%20b%80", ""},
      {"http://host/a+b?c+d", "host", "/a+b", "c+d"},
  };
  for (const Case& c : kCases) {
    // A marker that no case expects as a real component, so an output that was left untouched can
    // be told from one that was written.
    std::string host = "unset", path = "unset", query = "unset";
    CanonicalizeUrl(GURL(c.url), &host, &path, &query);
    EXPECT_EQ(host, c.host) << c.url;
    EXPECT_EQ(path, c.path) << c.url;
    // An empty expected query means that the output must not have been written at all, so the
    // marker has to survive.
    EXPECT_EQ(query, *c.query ? c.query : "unset") << c.url;
  }
  for (const char* opaque : {"about:blank", "data:text/html,hi"}) {
    std::vector<FullHashStr> hashes;
    UrlToFullHashes(GURL(opaque), &hashes);
    EXPECT_TRUE(hashes.empty()) << opaque;
    // GetFullHash returns a digest even for a URL without expressions, so its result cannot tell a
    // caller that there was nothing to check. UrlToFullHashes can, by adding no entries.
    EXPECT_EQ(GetFullHash(GURL(opaque)), Sha256("")) << opaque;
  }
  // An IP literal is one host, never cut into suffixes.
  std::vector<std::string> expressions;
  UrlToExpressions(GURL("http://10.20.30.40/a"), &expressions);
  EXPECT_EQ(expressions, (std::vector<std::string>{"10.20.30.40/", "10.20.30.40/a"}));
  // GetFullHash covers the full host and path but drops the query: one exact expression, with no
  // suffixes or prefixes.
  EXPECT_EQ(GetFullHash(GURL("http://www.x.test/a/b?q=1")), Sha256("www.x.test/a/b"));
}

TEST(V4ProtocolManagerUtilTest, RequestAndReportUrls) {
  GURL url;
  net::HttpRequestHeaders headers;
  // The request is passed in already encoded and travels in the URL as $req, which is why the
  // method-override header has to tell the server to treat the call as a POST.
  GetRequestUrlAndHeaders("cmVx", "threatListUpdates:fetch", &url, &headers);
  EXPECT_EQ(url.spec(), GetV4ServerBaseUrl() +
                            "/threatListUpdates:fetch?$req=cmVx&$ct=application/x-protobuf&key=" +
                            EscapeQueryValue(GetV4ApiKey()) + "&own=tvx");
  EXPECT_EQ(headers.GetHeader("X-HTTP-Method-Override"), "POST");

  // A space becomes '+', and a non-ASCII character is escaped byte by byte in UTF-8, so "é" turns
  // into two escapes. The marks "!'()*-._~" pass through unchanged.
  EXPECT_EQ(EscapeQueryValue("a b&c=d/é!'()*-._~"), "a+b%26c%3Dd%2F%C3%A9!'()*-._~");
  // The 16 bits of FB FF split into 62, 63 and, after two zero bits are added, 60. Those are '-',
  // '_' and '8' in the URL-safe alphabet, and one '=' fills the group of four.
  EXPECT_EQ(Base64UrlEncodeWithPadding("\xfb\xff"), "-_8=");

  V4ProtocolConfig config = GetV4ProtocolConfig("durezevi", false);
  EXPECT_EQ(config.version, "126.2.0.37");
  const std::string base = GetReportBaseUrl() +
                           "/clientreport/malware?client=durezevi&appver=126.2.0.37&pver=4.0";
  // The key parameter is left out altogether when no API key is set, so the expectation has to
  // follow the same rule to pass in either kind of build.
  const std::string key = GetAPIKey().empty() ? "" : "&key=" + EscapeQueryValue(GetAPIKey());
  EXPECT_EQ(GetReportUrl(config, "clientreport/malware", std::nullopt, false), base + key);
  // The optional parameters come after the key, `ext` before `enh`. The call above shows that
  // nullopt and false omit them and do not write a zero.
  EXPECT_EQ(GetReportUrl(config, "clientreport/malware", 2, true), base + key + "&ext=2&enh=1");

  ClientInfo info;
  SetClientInfoFromConfig(&info, config);
  EXPECT_EQ(info.client_id(), "durezevi");
  EXPECT_EQ(info.client_version(), "126.2.0.37");

  network::ResourceRequest request;
  SetBearerAccessToken(&request, "tok");
  EXPECT_EQ(request.headers.GetHeader("Authorization"), "Bearer tok");
  // The suffix is a dot followed by the file name without its directory or extension.
  EXPECT_EQ(GetStoreHistogramSuffix(base::FilePath("/x/TalvexUrlMalware.store")),
            ".TalvexUrlMalware");
}

TEST(V4ProtocolManagerUtilTest, ReputationAndReportShortening) {
  struct Case {
    const char* url;
    bool eligible;
  } kCases[] = {
      {"http://localhost/", false},      {"http://a.localhost./", false},
      {"http://127.0.0.2/", false},      {"http://abc/", false},
      {"http://abcd/", false},           {"http://10.0.0.1/", false},
      {"ftp://example.test/", false},    {"http://[::1]/", false},
      {"http://p.qr/", true},            {"https://8.8.8.8/", true},
      {"http://192.168.1.1/", false},    {"https://example.test/x", true},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CanGetReputationOfUrl(GURL(c.url)), c.eligible) << c.url;
  }
  const GURL data("data:text/html,<b>payload</b>");
  const std::string shortened = ShortUrlForReporting(data);
  EXPECT_EQ(shortened.substr(0, 15), "data:text/html,");
  // The 15 characters up to and including the comma are kept, and 64 hex digits replace the
  // payload, so the result is 79 characters however long the payload was.
  EXPECT_EQ(shortened.size(), 15u + 64u);
  // The digest covers the whole spec, not just the payload, and is in upper case, unlike the
  // output of Hex. The temporary string from Sha256 lives until the full expression ends, so the
  // pointer is valid while HexEncode reads it.
  EXPECT_EQ(shortened.substr(15), base::HexEncode(Sha256(data.spec()).data(), 32));
  // Returned unchanged: a data URL without a comma, one with nothing after the comma, and a URL of
  // another scheme that happens to contain a comma.
  for (const char* same : {"data:text/html", "data:text/html,", "http://x.test/a,b"}) {
    EXPECT_EQ(ShortUrlForReporting(GURL(same)), GURL(same).spec()) << same;
  }
}

TEST(V4ProtocolManagerUtilTest, ThreatMetadataTraceForm) {
  ThreatMetadata metadata;
  metadata.threat_pattern_type = ThreatPatternType::PHISHING;
  metadata.api_permissions = {"GEOLOCATION", "NOTIFICATIONS"};
  metadata.subresource_filter_match = {
      {SubresourceFilterType::ABUSIVE, SubresourceFilterLevel::WARN},
      {SubresourceFilterType::BETTER_ADS, SubresourceFilterLevel::ENFORCE}};
  metadata.population_id = "p";
  const base::Value::Dict traced = metadata.ToTracedValue();
  // Enums are traced as their integer values, so renumbering ThreatPatternType would change the
  // trace output and fail here.
  EXPECT_EQ(traced.FindInt("threat_pattern_type"), 5);
  ASSERT_TRUE(traced.FindList("api_permissions"));
  EXPECT_EQ(traced.FindList("api_permissions")->size(), 2u);
  const base::Value::List* pairs =
      traced.FindDict("subresource_filter_match")->FindList("match_metadata");
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->size(), 2u);
  // Each pair is a list of filter type and then level. The map is ordered by type, so ABUSIVE (0)
  // comes first and index 1 holds BETTER_ADS (1) with ENFORCE (1).
  EXPECT_EQ((*pairs)[1].GetList()[0].GetInt(), 1);
  EXPECT_EQ((*pairs)[1].GetList()[1].GetInt(), 1);
  EXPECT_EQ(*traced.FindString("popuplation_id"), "p");
}

}  // namespace
}  // namespace talvex_safe_browsing
