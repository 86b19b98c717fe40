#include "url/gurl.h"

#include <string>

#include "gtest/gtest.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace {

struct CanonCase {
  const char* input;
  const char* expected;  // nullptr: the input is not a valid URL
};

void ExpectCanon(const CanonCase& c) {
  SCOPED_TRACE(c.input);
  const GURL url(c.input);
  if (!c.expected) {
    EXPECT_FALSE(url.is_valid()) << url.spec();
    EXPECT_EQ("", url.spec());
    EXPECT_EQ(c.input, url.possibly_invalid_spec());
    return;
  }
  ASSERT_TRUE(url.is_valid());
  EXPECT_EQ(c.expected, url.spec());
  // A canonical spec is its own canonical form.
  EXPECT_EQ(url.spec(), GURL(url.spec()).spec());
}

TEST(GURLTest, CanonicalisesSchemeHostPortAndPath) {
  const CanonCase kCases[] = {
      {"HTTP://ExAmple.COM/", "http://example.com/"},
      {"http://example.com", "http://example.com/"},
      {"http://example.com:80/", "http://example.com/"},
      {"https://example.com:443/x", "https://example.com/x"},
      {"https://example.com:80/x", "https://example.com:80/x"},
      {"ws://example.com:80/", "ws://example.com/"},
      {"wss://example.com:443/", "wss://example.com/"},
      {"ftp://example.com:21/", "ftp://example.com/"},
      {"http://example.com:0080/", "http://example.com/"},
      {"http://example.com:/", "http://example.com/"},
      {"http://example.com:65535/", "http://example.com:65535/"},
      {"http://example.com/a/./b/../c", "http://example.com/a/c"},
      {"http://example.com/a/%2e/b/%2E%2e/c", "http://example.com/a/c"},
      {"http://example.com/../../x", "http://example.com/x"},
      {"http://example.com/a/..", "http://example.com/"},
      {"http://example.com/a/.", "http://example.com/a/"},
      {"http://example.com\\a\\b", "http://example.com/a/b"},
      {"http:example.com/x", "http://example.com/x"},
      {"http:////example.com/x", "http://example.com/x"},
      {"  http://example.com/\t\n ", "http://example.com/"},
      {"ht\ntp://exa\tmple.com/", "http://example.com/"},
      {"http://example.com/a b", "http://example.com/a%20b"},
      {"http://example.com/\"<>`{}", "http://example.com/%22%3C%3E%60%7B%7D"},
      {"http://example.com/%zz%41", "http://example.com/%zz%41"},
      {"http://example.com/\xC3\xA9", "http://example.com/%C3%A9"},
      {"http://example.com/\xFF", "http://example.com/%EF%BF%BD"},
      {"http://example.com/?a b'c", "http://example.com/?a%20b%27c"},
      {"talvex://example.com/?a b'c", "talvex://example.com/?a%20b'c"},
      {"http://example.com/#a b`c", "http://example.com/#a%20b%60c"},
      {"http://example.com/?#", "http://example.com/?#"},
      {"http://user:pass@example.com/", "http://user:pass@example.com/"},
      {"http://user@example.com/", "http://user@example.com/"},
      {"http://:pass@example.com/", "http://:pass@example.com/"},
      {"http://@example.com/", "http://example.com/"},
      {"http://us er:p@ss@example.com/", "http://us%20er:p%40ss@example.com/"},
      {"http://example.com:8080/p?q=1#r", "http://example.com:8080/p?q=1#r"},
  };
  for (const CanonCase& c : kCases) ExpectCanon(c);
}

TEST(GURLTest, HostsThroughIDNA) {
  const CanonCase kCases[] = {
      {"http://m\xC3\xBCnchen.de/", "http://xn--mnchen-3ya.de/"},
      {"http://M\xC3\x9CNCHEN.DE/", "http://xn--mnchen-3ya.de/"},
      // Non-transitional: sharp s and final sigma are kept, not mapped.
      {"http://fa\xC3\x9F.de/", "http://xn--fa-hia.de/"},
      {"http://\xCE\xB2\xCF\x8C\xCE\xBB\xCE\xBF\xCF\x82.com/",
       "http://xn--nxasmm1c.com/"},
      // Full-width letters and the ideographic full stop are mapped.
      {"http://\xEF\xBD\x85\xEF\xBD\x98.com/", "http://ex.com/"},
      {"http://example\xE3\x80\x82" "com/", "http://example.com/"},
      {"http://xn--mnchen-3ya.de/", "http://xn--mnchen-3ya.de/"},
      {"http://%65xample.com/", "http://example.com/"},
      {"http://ex%C3%BCmple.com/", "http://xn--exmple-4ya.com/"},
      // Hyphen placement and label lengths are not checked.
      {"http://-x-.com/", "http://-x-.com/"},
      {"http://a..b/", "http://a..b/"},
      {"http://under_score.com/", "http://under_score.com/"},
      // Invalid punycode, forbidden code points, and empty hosts.
      {"http://xn--/", nullptr},
      {"http://xn--a.com/", nullptr},
      {"http://a b.com/", nullptr},
      {"http://a<b.com/", nullptr},
      {"http://a%20b.com/", nullptr},
      {"http://a%25b.com/", nullptr},
      {"http://a^b/", nullptr},
      {"http://a|b/", nullptr},
      {"http://%00/", nullptr},
      {"http:///", nullptr},
      {"http://", nullptr},
      {"http://user@/", nullptr},
      // A bidi label breaking the bidi rule.
      {"http://a\xD7\x90.com/", nullptr},
      // A zero-width joiner outside its allowed context.
      {"http://a\xE2\x80\x8D" "b.com/", nullptr},
  };
  for (const CanonCase& c : kCases) ExpectCanon(c);
}

TEST(GURLTest, IPv4Forms) {
  const CanonCase kCases[] = {
      {"http://192.168.0.1/", "http://192.168.0.1/"},
      {"http://0x7f.0.0.1/", "http://127.0.0.1/"},
      {"http://0X7F.1/", "http://127.0.0.1/"},
      {"http://0177.0.0.1/", "http://127.0.0.1/"},
      {"http://127.1/", "http://127.0.0.1/"},
      {"http://127.0.1/", "http://127.0.0.1/"},
      {"http://1.65535/", "http://1.0.255.255/"},
      {"http://2130706433/", "http://127.0.0.1/"},
      {"http://0x7f000001/", "http://127.0.0.1/"},
      {"http://4294967295/", "http://255.255.255.255/"},
      {"http://127.0.0.1./", "http://127.0.0.1/"},
      {"http://0/", "http://0.0.0.0/"},
      {"http://0x/", "http://0.0.0.0/"},
      {"http://00/", "http://0.0.0.0/"},
      {"http://%30x7f.1/", "http://127.0.0.1/"},
      {"http://\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x97.1/", "http://127.0.0.1/"},
      {"http://4294967296/", nullptr},
      {"http://256.0.0.1/", nullptr},
      {"http://1.2.3.4.5/", nullptr},
      {"http://1.2.3.256/", nullptr},
      {"http://1.2.65536/", nullptr},
      {"http://09.1/", nullptr},
      {"http://0x1g.1/", nullptr},
      {"http://foo.1/", nullptr},
      {"http://foo.0x/", nullptr},
      // Not ending in a number: a domain.
      {"http://1.2.3.a/", "http://1.2.3.a/"},
      {"http://1.2.3.4a/", "http://1.2.3.4a/"},
      // Non-special schemes keep the host as written.
      {"talvex-x://0x7f.1/", "talvex-x://0x7f.1/"},
  };
  for (const CanonCase& c : kCases) ExpectCanon(c);
}

TEST(GURLTest, IPv6Forms) {
  const CanonCase kCases[] = {
      {"http://[::1]/", "http://[::1]/"},
      {"http://[0:0:0:0:0:0:0:1]/", "http://[::1]/"},
      {"http://[::]/", "http://[::]/"},
      {"http://[2001:DB8::A]:8080/", "http://[2001:db8::a]:8080/"},
      {"http://[2001:db8:0:0:1:0:0:1]/", "http://[2001:db8::1:0:0:1]/"},
      {"http://[1:0:0:2:0:0:0:3]/", "http://[1:0:0:2::3]/"},
      {"http://[1:0:2:3:4:5:6:7]/", "http://[1:0:2:3:4:5:6:7]/"},
      {"http://[0001:0002::]/", "http://[1:2::]/"},
      {"http://[::ffff:192.168.0.1]/", "http://[::ffff:c0a8:1]/"},
      {"http://[::127.0.0.1]/", "http://[::7f00:1]/"},
      {"talvex://[::1]/", "talvex://[::1]/"},
      {"http://[::1/", nullptr},
      {"http://[1:2:3:4:5:6:7:8:9]/", nullptr},
      {"http://[1::2::3]/", nullptr},
      {"http://[:1]/", nullptr},
      {"http://[1:]/", nullptr},
      {"http://[12345::]/", nullptr},
      {"http://[::1.2.3]/", nullptr},
      {"http://[::1.2.3.04]/", nullptr},
      {"http://[::1.2.3.256]/", nullptr},
      {"http://[g::1]/", nullptr},
      {"http://[]/", nullptr},
  };
  for (const CanonCase& c : kCases) ExpectCanon(c);
}

TEST(GURLTest, PortsAndInvalidInput) {
  const CanonCase kCases[] = {
      {"http://example.com:65536/", nullptr},
      {"http://example.com:99999999999999999999/", nullptr},
      {"http://example.com:8a/", nullptr},
      {"http://example.com:-1/", nullptr},
      {"", nullptr},
      {"   ", nullptr},
      {"example.com", nullptr},
      {"//example.com/", nullptr},
      {"/path", nullptr},
      {"1http://x/", nullptr},
      {":", nullptr},
      {"http://a:b@/", nullptr},
      {"http://[::1]:x/", nullptr},
  };
  for (const CanonCase& c : kCases) ExpectCanon(c);
}

TEST(GURLTest, FileURLs) {
  const CanonCase kCases[] = {
      {"file:///tmp/a.txt", "file:///tmp/a.txt"},
      {"file:/tmp/a.txt", "file:///tmp/a.txt"},
      {"file:tmp", "file:///tmp"},
      {"FILE://LOCALHOST/x", "file:///x"},
      {"file://Server/share/x", "file://server/share/x"},
      {"file:///C|/dir/../f", "file:///C:/f"},
      {"file:///C:/..", "file:///C:/"},
      {"file://C:/x", "file:///C:/x"},
      {"file:\\\\host\\x", "file://host/x"},
      {"file://[::1]/x", "file://[::1]/x"},
  };
  for (const CanonCase& c : kCases) ExpectCanon(c);
}

TEST(GURLTest, OpaqueAndNonSpecialSchemes) {
  const CanonCase kCases[] = {
      {"data:text/plain,Hello World", "data:text/plain,Hello World"},
      {"about:blank", "about:blank"},
      {"javascript:alert(1)", "javascript:alert(1)"},
      {"mailto:Someone@Example.com", "mailto:Someone@Example.com"},
      {"talvex:wallet", "talvex:wallet"},
      {"talvex://Wallet/Crypto", "talvex://Wallet/Crypto"},
      {"talvex://wallet", "talvex://wallet"},
      {"talvex://wallet:1234/x/../y", "talvex://wallet:1234/y"},
      {"talvex:/a/../b", "talvex:/b"},
      {"talvex:/.//x", "talvex:/.//x"},
      {"talvex://h\\x", nullptr},
      {"talvex:x y ?q", "talvex:x y%20?q"},
      {"talvex:\x01x", "talvex:%01x"},
      {"talvex://a b/", nullptr},
      {"talvex://a<b/", nullptr},
  };
  for (const CanonCase& c : kCases) ExpectCanon(c);
}

TEST(GURLTest, Components) {
  const GURL url("https://user:pw@Sub.Example.com:8443/a/b.html?x=1&y#frag");
  ASSERT_TRUE(url.is_valid());
  EXPECT_EQ("https", url.scheme());
  EXPECT_EQ("user", url.username());
  EXPECT_EQ("pw", url.password());
  EXPECT_EQ("sub.example.com", url.host());
  EXPECT_EQ("8443", url.port());
  EXPECT_EQ(8443, url.IntPort());
  EXPECT_EQ(8443, url.EffectiveIntPort());
  EXPECT_EQ("/a/b.html", url.path());
  EXPECT_EQ("x=1&y", url.query());
  EXPECT_EQ("frag", url.ref());
  EXPECT_EQ("/a/b.html?x=1&y", url.PathForRequest());
  EXPECT_EQ("b.html", url.ExtractFileName());
  EXPECT_TRUE(url.has_query());
  EXPECT_TRUE(url.has_ref());

  const GURL plain("http://example.com");
  EXPECT_EQ(url::PORT_UNSPECIFIED, plain.IntPort());
  EXPECT_EQ(80, plain.EffectiveIntPort());
  EXPECT_FALSE(plain.has_port());
  EXPECT_FALSE(plain.has_query());
  EXPECT_FALSE(plain.has_ref());
  EXPECT_EQ("/", plain.path());
  EXPECT_EQ("/", plain.PathForRequest());

  // An empty query and fragment are present but empty.
  const GURL empty_parts("http://example.com/?#");
  EXPECT_TRUE(empty_parts.has_query());
  EXPECT_TRUE(empty_parts.has_ref());
  EXPECT_EQ("", empty_parts.query());

  const GURL ipv6("http://[::1]:81/");
  EXPECT_EQ("[::1]", ipv6.host());
  EXPECT_EQ("::1", ipv6.HostNoBrackets());
  EXPECT_TRUE(ipv6.HostIsIPAddress());
  EXPECT_TRUE(GURL("http://10.0.0.1/").HostIsIPAddress());
  EXPECT_FALSE(GURL("http://a.com/").HostIsIPAddress());

  const GURL invalid("not a url");
  EXPECT_FALSE(invalid.is_valid());
  EXPECT_EQ("", invalid.host());
  EXPECT_EQ("", invalid.scheme());
  EXPECT_EQ(url::PORT_UNSPECIFIED, invalid.EffectiveIntPort());
  EXPECT_FALSE(GURL().is_valid());
  EXPECT_TRUE(GURL().is_empty());
  EXPECT_EQ(GURL(), GURL::EmptyGURL());
}

TEST(GURLTest, SchemePredicates) {
  EXPECT_TRUE(GURL("http://a/").SchemeIsHTTPOrHTTPS());
  EXPECT_TRUE(GURL("HTTPS://a/").SchemeIsHTTPOrHTTPS());
  EXPECT_FALSE(GURL("ws://a/").SchemeIsHTTPOrHTTPS());
  EXPECT_TRUE(GURL("wss://a/").SchemeIsWSOrWSS());
  EXPECT_TRUE(GURL("wss://a/").SchemeIsCryptographic());
  EXPECT_FALSE(GURL("http://a/").SchemeIsCryptographic());
  EXPECT_TRUE(GURL("file:///x").SchemeIsFile());
  EXPECT_TRUE(GURL("https://a/").SchemeIs("https"));
  EXPECT_FALSE(GURL("https://a/").SchemeIs("HTTPS"));
  EXPECT_TRUE(GURL("about:blank").IsAboutBlank());
  EXPECT_FALSE(GURL("about:srcdoc").IsAboutBlank());
  EXPECT_TRUE(GURL("http://a/").IsStandard());
  EXPECT_FALSE(GURL("data:x").IsStandard());
}

TEST(GURLTest, DomainIs) {
  const struct {
    const char* url;
    const char* domain;
    bool expected;
  } kCases[] = {
      {"http://www.example.com/", "example.com", true},
      {"http://example.com/", "example.com", true},
      {"http://EXAMPLE.com/", "Example.COM", true},
      {"http://www.example.com./", "example.com", true},
      {"http://www.example.com/", "example.com.", true},
      {"http://badexample.com/", "example.com", false},
      {"http://example.com/", "www.example.com", false},
      {"http://example.com/", "", false},
      {"http://www.example.com/", ".example.com", true},
      {"http://1.2.3.4/", "3.4", false},
      {"not valid", "example.com", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, GURL(c.url).DomainIs(c.domain))
        << c.url << " in " << c.domain;
  }
}

TEST(GURLTest, ResolvesRelativeReferences) {
  // The reference resolution examples of RFC 3986, section 5.4.
  const GURL base("http://a/b/c/d;p?q");
  const struct {
    const char* relative;
    const char* expected;
  } kCases[] = {
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g/"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {";x", "http://a/b/c/;x"},
      {"g;x", "http://a/b/c/g;x"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../g", "http://a/g"},
      {"../../../g", "http://a/g"},
      {"../../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {".g", "http://a/b/c/.g"},
      {"g..", "http://a/b/c/g.."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"http:g", "http://a/b/c/g"},
      {"\\\\other\\x", "http://other/x"},
      {"https:g", "https://g/"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, base.Resolve(c.relative).spec()) << c.relative;
  }
  EXPECT_FALSE(GURL().Resolve("g").is_valid());
  EXPECT_FALSE(base.Resolve("http://[bad/").is_valid());
  // Against an opaque path only a fragment resolves.
  const GURL opaque("data:text/plain,x");
  EXPECT_EQ("data:text/plain,x#f", opaque.Resolve("#f").spec());
  EXPECT_FALSE(opaque.Resolve("g").is_valid());
  EXPECT_EQ("file:///dir/g", GURL("file:///dir/f").Resolve("g").spec());
}

TEST(GURLTest, ReplaceComponents) {
  const GURL url("http://user:pw@example.com:8080/path?query#ref");
  {
    GURL::Replacements r;
    r.SetSchemeStr("https");
    r.ClearPort();
    EXPECT_EQ("https://user:pw@example.com/path?query#ref",
              url.ReplaceComponents(r).spec());
  }
  {
    GURL::Replacements r;
    r.SetHostStr("Other.EXAMPLE");
    r.SetPathStr("a b");
    r.SetQueryStr("x=1#2");
    r.ClearRef();
    EXPECT_EQ("http://user:pw@other.example:8080/a%20b?x=1%232",
              url.ReplaceComponents(r).spec());
  }
  {
    GURL::Replacements r;
    r.ClearUsername();
    r.ClearPassword();
    r.ClearQuery();
    r.SetPathStr("/x?y#z");
    EXPECT_EQ("http://example.com:8080/x%3Fy%23z#ref",
              url.ReplaceComponents(r).spec());
  }
  {
    GURL::Replacements r;
    r.SetUsernameStr("a@b:c");
    EXPECT_EQ("http://a%40b%3Ac:pw@example.com:8080/path?query#ref",
              url.ReplaceComponents(r).spec());
  }
  {
    // A host holding a delimiter, a bad port and a cleared special host all
    // give invalid URLs.
    GURL::Replacements host_with_slash;
    host_with_slash.SetHostStr("evil.com/x");
    EXPECT_FALSE(url.ReplaceComponents(host_with_slash).is_valid());
    GURL::Replacements bad_port;
    bad_port.SetPortStr("80a");
    EXPECT_FALSE(url.ReplaceComponents(bad_port).is_valid());
    GURL::Replacements no_host;
    no_host.ClearHost();
    EXPECT_FALSE(url.ReplaceComponents(no_host).is_valid());
  }
  {
    GURL::Replacements r;
    r.SetRefStr("new ref");
    EXPECT_EQ("data:x#new%20ref", GURL("data:x").ReplaceComponents(r).spec());
  }
  {
    GURL::Replacements r;
    r.SetPathStr("//double");
    EXPECT_EQ("talvex:/.//double", GURL("talvex:/x").ReplaceComponents(r).spec());
  }
  EXPECT_FALSE(GURL().ReplaceComponents(GURL::Replacements()).is_valid());
}

TEST(GURLTest, DerivedURLs) {
  const GURL url("https://user:pw@example.com:8443/a/b?q#r");
  EXPECT_EQ("https://example.com:8443/", url.DeprecatedGetOriginAsURL().spec());
  EXPECT_EQ("https://example.com:8443/", url.GetOrigin().spec());
  EXPECT_EQ("https://user:pw@example.com:8443/", url.GetWithEmptyPath().spec());
  EXPECT_EQ("https://user:pw@example.com:8443/a/b?q", url.GetWithoutRef().spec());
  EXPECT_EQ("https://example.com:8443/a/b?q", url.GetAsReferrer().spec());
  EXPECT_EQ("file:///", GURL("file:///x/y").DeprecatedGetOriginAsURL().spec());
  EXPECT_FALSE(GURL("data:x").DeprecatedGetOriginAsURL().is_valid());
  EXPECT_FALSE(GURL("data:x").GetWithEmptyPath().is_valid());
  EXPECT_FALSE(GURL("ftp://a/").GetAsReferrer().is_valid());
  EXPECT_EQ("//example.com/", GURL("http://example.com/").GetContent());
}

TEST(GURLTest, RegisteredStandardSchemeIsParsedLikeHttp) {
  ASSERT_TRUE(url::AddStandardScheme("talvex-page"));
  EXPECT_FALSE(url::AddStandardScheme("Bad Scheme"));
  const GURL url("talvex-page://Wallet/a/../b");
  EXPECT_EQ("talvex-page://wallet/b", url.spec());
  EXPECT_TRUE(url.IsStandard());
  EXPECT_FALSE(GURL("talvex-page://").is_valid());
  url::ClearAddedStandardSchemesForTesting();
  EXPECT_EQ("talvex-page://Wallet/b", GURL("talvex-page://Wallet/a/../b").spec());
}

TEST(GURLTest, CanonicalizeHostHelper) {
  EXPECT_EQ("example.com", url::CanonicalizeHost("EXAMPLE.com"));
  EXPECT_EQ("127.0.0.1", url::CanonicalizeHost("0x7f.1"));
  EXPECT_EQ("[::1]", url::CanonicalizeHost("[0::1]"));
  EXPECT_EQ(std::nullopt, url::CanonicalizeHost(""));
  EXPECT_EQ(std::nullopt, url::CanonicalizeHost("a/b"));
}

TEST(GURLTest, ComparesBySpec) {
  EXPECT_EQ(GURL("HTTP://A.com"), GURL("http://a.com/"));
  EXPECT_TRUE(GURL("http://a.com/") < GURL("http://b.com/"));
}

}  // namespace
