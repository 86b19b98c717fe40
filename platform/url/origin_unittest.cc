/*
 * Checks how origins are derived from URLs and from raw parts, and how they compare, sort and
 * serialise. The tests build their values through the public factories and look at the results
 * through the accessors, so each one also exercises URL parsing. Opaque origins carry random
 * nonces, so they are tested by equality and inequality and never against a fixed value.
 */
#include "url/origin.h"

#include <set>

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace url {
namespace {

TEST(OriginTest, TupleOriginsOfStandardURLs) {
  // Ports are the effective ones: a URL without a port reports the default of its scheme, such as
  // 21 for ftp, while the serialised form leaves that default out. The file row expects port 0 and
  // an empty host.
  const struct {
    const char* url;
    const char* scheme;
    const char* host;
    uint16_t port;
    const char* serialized;
  } kCases[] = {
      {"http://example.com/a?b#c", "http", "example.com", 80, "http://example.com"},
      {"https://user:pw@Example.com:8443/", "https", "example.com", 8443,
       "https://example.com:8443"},
      {"https://example.com:443/", "https", "example.com", 443, "https://example.com"},
      {"ws://[::1]:9000/", "ws", "[::1]", 9000, "ws://[::1]:9000"},
      {"ftp://files.example/", "ftp", "files.example", 21, "ftp://files.example"},
      {"file:///etc/hosts", "file", "", 0, "file://"},
      {"blob:https://example.com/uuid", "https", "example.com", 443,
       "https://example.com"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    const Origin origin = Origin::Create(GURL(c.url));
    EXPECT_FALSE(origin.opaque());
    EXPECT_EQ(c.scheme, origin.scheme());
    EXPECT_EQ(c.host, origin.host());
    EXPECT_EQ(c.port, origin.port());
    EXPECT_EQ(c.serialized, origin.Serialize());
    EXPECT_TRUE(origin.IsSameOriginWith(GURL(c.url)));
    // Two separate parses must agree, since tuple origins compare by value.
    EXPECT_EQ(origin, Origin::Create(GURL(c.url)));
  }
  EXPECT_EQ("https://example.com:8443/",
            Origin::Create(GURL("https://example.com:8443/x")).GetURL().spec());
}

TEST(OriginTest, OpaqueOrigins) {
  // These inputs become opaque for different reasons: a scheme that is not standard, text that
  // does not parse, or a blob whose content gives no tuple. In blob:data:x the inner URL is valid
  // but its scheme is not standard; in blob:null/uuid the inner text is not a URL.
  for (const char* url : {"data:text/plain,x", "about:blank", "javascript:1",
                          "talvex:page", "talvex://host/x", "not a url", "",
                          "blob:data:x", "blob:null/uuid"}) {
    SCOPED_TRACE(url);
    const Origin origin = Origin::Create(GURL(url));
    EXPECT_TRUE(origin.opaque());
    EXPECT_EQ("null", origin.Serialize());
    EXPECT_EQ("", origin.scheme());
    EXPECT_EQ(0, origin.port());
    EXPECT_FALSE(origin.GetURL().is_valid());
    // Each opaque origin is unique, and equal to its own copies only.
    EXPECT_NE(origin, Origin::Create(GURL(url)));
    // The copy takes over the nonce, which is what makes it equal.
    const Origin copy = origin;
    EXPECT_EQ(origin, copy);
    // The URL is given a new origin for the comparison, so an opaque origin does not even match
    // the URL it came from.
    EXPECT_FALSE(origin.IsSameOriginWith(GURL(url)));
  }
  EXPECT_NE(Origin(), Origin());
}

TEST(OriginTest, DerivedOpaqueOriginKeepsPrecursor) {
  const Origin tuple = Origin::Create(GURL("https://example.com/"));
  const Origin derived = tuple.DeriveNewOpaqueOrigin();
  EXPECT_TRUE(derived.opaque());
  EXPECT_NE(tuple, derived);
  EXPECT_EQ("https", derived.GetTupleOrPrecursorTupleIfOpaque().scheme());
  EXPECT_EQ("example.com", derived.GetTupleOrPrecursorTupleIfOpaque().host());
  // Each derivation draws its own nonce, so a shared precursor does not make two derived origins
  // equal.
  EXPECT_NE(derived, tuple.DeriveNewOpaqueOrigin());
}

TEST(OriginTest, SameOriginComparesSchemeHostAndPort) {
  const Origin a = Origin::Create(GURL("https://example.com/"));
  // An explicit default port gives the same tuple as no port.
  EXPECT_TRUE(a.IsSameOriginWith(GURL("https://example.com:443/other")));
  EXPECT_FALSE(a.IsSameOriginWith(GURL("http://example.com/")));
  EXPECT_FALSE(a.IsSameOriginWith(GURL("https://www.example.com/")));
  EXPECT_FALSE(a.IsSameOriginWith(GURL("https://example.com:444/")));
}

TEST(OriginTest, OrderingIsStrictAndStable) {
  std::set<Origin> origins;
  origins.insert(Origin::Create(GURL("https://a.com/")));
  origins.insert(Origin::Create(GURL("https://a.com/x")));
  origins.insert(Origin::Create(GURL("https://b.com/")));
  origins.insert(Origin::Create(GURL("http://a.com/")));
  const Origin opaque;
  origins.insert(opaque);
  origins.insert(opaque);
  origins.insert(Origin());
  EXPECT_EQ(5u, origins.size());
}

TEST(OriginTest, CreateFromTupleRequiresCanonicalParts) {
  EXPECT_TRUE(Origin::UnsafelyCreateTupleOriginWithoutNormalization(
      "https", "example.com", 443));
  // The host canonicalises to example.com, which differs from the text given, so it is refused and
  // not converted.
  EXPECT_FALSE(Origin::UnsafelyCreateTupleOriginWithoutNormalization(
      "https", "EXAMPLE.com", 443));
  EXPECT_FALSE(Origin::UnsafelyCreateTupleOriginWithoutNormalization(
      "data", "x", 0));
  EXPECT_FALSE(Origin::UnsafelyCreateTupleOriginWithoutNormalization(
      "https", "", 443));
  // The space makes the host invalid, and this factory answers with an opaque origin where the
  // other returns nothing.
  EXPECT_TRUE(Origin::CreateFromNormalizedTuple("https", "a b", 443).opaque());
  EXPECT_EQ("http://example.com:81",
            Origin::CreateFromNormalizedTuple("http", "example.com", 81).Serialize());
}

TEST(OriginTest, DomainIs) {
  EXPECT_TRUE(Origin::Create(GURL("https://www.example.com/")).DomainIs("example.com"));
  EXPECT_FALSE(Origin::Create(GURL("https://example.org/")).DomainIs("example.com"));
  EXPECT_FALSE(Origin().DomainIs("example.com"));
}

}  // namespace
}  // namespace url
