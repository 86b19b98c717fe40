/*
 * Checks the address functions against tables of URLs and a preference store in memory. Rows write
 * {cid} and {key} where an identifier belongs, and Sub fills them in before the URL is parsed. The
 * fixture registers the profile preferences, so tests start from the defaults and then change them
 * step by step; within a test, later expectations depend on the values stored before them.
 */
#include "components/ipfs/ipfs_utils.h"

#include "base/strings/string_util.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace ipfs {
namespace {

constexpr char kCid[] = "bafybeibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq";
constexpr char kKey[] = "k51qzi5uqu5dhax1ukh2znvyxxahozbq4wya8e9v74wuym7walwpr3sikzym90";

std::string Sub(std::string text) {
  for (auto [from, to] : {std::pair<std::string, std::string>{"{cid}", kCid}, {"{key}", kKey}}) {
    // The search starts over after each replacement. It ends because neither identifier contains a
    // placeholder.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from)) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

class IpfsUtilsTest : public testing::Test {
 protected:
  // `prefs_` is a member and so exists before this body runs. gtest builds a new fixture for each
  // test, so stored values do not leak from one test into the next.
  IpfsUtilsTest() { RegisterIpfsProfilePrefs(prefs_.registry()); }
  TestingPrefServiceSimple prefs_;
};

// The rows cover both forms with and without a port, path, query and fragment. The gateway path
// "/ignored" must not show up in the result. The null rows are a name that is no CID, a source
// that is not ipfs or ipns, and a gateway that is not HTTP or HTTPS.
TEST_F(IpfsUtilsTest, IpfsAddressesBecomeGatewayAddresses) {
  struct Case {
    const char* url;
    const char* gateway;
    bool subdomain;
    const char* expected;  // null: not translated
  } cases[] = {
      {"ipfs://{cid}/a/b?x=1#f", "https://gw.test:8443/ignored", true,
       "https://{cid}.ipfs.gw.test:8443/a/b?x=1#f"},
      {"ipfs://{cid}/a/b?x=1#f", "https://gw.test:8443/ignored", false,
       "https://gw.test:8443/ipfs/{cid}/a/b?x=1#f"},
      {"ipfs://{cid}", "http://localhost:48084/", true, "http://{cid}.ipfs.localhost:48084/"},
      {"ipfs://{cid}", "http://localhost:48084/", false, "http://localhost:48084/ipfs/{cid}"},
      {"ipns://{key}/index.html", "https://gw.test/", false, "https://gw.test/ipns/{key}/index.html"},
      {"ipns://en.wikipedia-on-ipfs.org/wiki/", "https://gw.test/", false,
       "https://gw.test/ipns/en.wikipedia-on-ipfs.org/wiki/"},
      {"ipfs://not-a-cid/x", "https://gw.test/", false, nullptr},
      {"https://{cid}.ipfs.gw.test/", "https://gw.test/", false, nullptr},
      {"ipfs://{cid}", "ftp://gw.test/", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Declared inside the loop so that a row cannot pass on the result of the row before it.
    GURL out;
    const bool translated = TranslateIPFSURI(GURL(Sub(c.url)), &out, GURL(c.gateway), c.subdomain);
    EXPECT_EQ(translated, c.expected != nullptr);
    if (c.expected) {
      EXPECT_EQ(out.spec(), Sub(c.expected));
    }
  }
  // Validation only.
  EXPECT_TRUE(TranslateIPFSURI(GURL(Sub("ipfs://{cid}")), nullptr, GURL(), false));
}

TEST_F(IpfsUtilsTest, GatewayAddressesBecomeIpfsAddresses) {
  struct Case {
    const char* url;
    const char* expected;  // null: none
  } cases[] = {
      {"https://{cid}.ipfs.gw.test/a?q#f", "ipfs://{cid}/a?q#f"},
      {"http://{cid}.ipfs.localhost:48084/", "ipfs://{cid}/"},
      {"https://gw.test/ipfs/{cid}/a//b/", "ipfs://{cid}/a/b"},
      {"http://localhost:48084/ipfs/{cid}", "ipfs://{cid}"},
      {"https://gw.test/ipns/{key}/x", "ipns://{key}/x"},
      {"https://{key}.ipns.gw.test/x", "ipns://{key}/x"},
      {"https://x-y--z-w.ipns.gw.test/p/", "https://x.y-z.w/p/"},
      {"https://gw.test/ipns/docs.example/x?y", "https://docs.example/x?y"},
      {"https://gw.test/ipfs/not-a-cid/x", nullptr},
      {"https://gw.test/other/{cid}", nullptr},
      {"ftp://gw.test/ipfs/{cid}", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<GURL> url = GatewayURLToIpfsURL(GURL(Sub(c.url)));
    // Has to be an ASSERT: the next step dereferences the optional, so a mismatch must end the
    // test first.
    ASSERT_EQ(url.has_value(), c.expected != nullptr);
    if (c.expected) {
      EXPECT_EQ(url->spec(), Sub(c.expected));
    }
  }
  // Both ways: the subdomain form of a translation reads back to the URL.
  GURL there;
  // The path has no doubled or final slash. The path form would drop those, and the trip back
  // would no longer give an equal URL.
  const GURL original(Sub("ipfs://{cid}/docs/index.html?v=2"));
  ASSERT_TRUE(TranslateIPFSURI(original, &there, GURL("http://localhost:48084"), true));
  EXPECT_EQ(GatewayURLToIpfsURL(there), original);
  ASSERT_TRUE(TranslateIPFSURI(original, &there, GURL("https://gw.test"), false));
  EXPECT_EQ(GatewayURLToIpfsURL(there), original);
}

// The steps build on each other: the default gateway, then a stored loopback one, then the
// local-node method, and last a public gateway with its own port, which the table at the end
// relies on.
TEST_F(IpfsUtilsTest, PublicAndLocalGateways) {
  EXPECT_EQ(GetDefaultIPFSGateway(&prefs_), GURL(kDefaultPublicGateway));
  ASSERT_TRUE(StorePublicGateway(&prefs_, GURL("http://127.0.0.1:8080/")));
  EXPECT_EQ(GetDefaultIPFSGateway(&prefs_).spec(), "http://localhost:8080/");
  EXPECT_FALSE(StorePublicGateway(&prefs_, GURL("not a url")));
  // The refused store just above left the earlier gateway in place, and the method is still kAsk,
  // so the public gateway is the active one.
  EXPECT_EQ(GetActiveGatewayURL(&prefs_, kStableChannel).spec(), "http://localhost:8080/");
  prefs_.SetInteger(kIpfsResolveMethodPref, static_cast<int>(IpfsResolveMethod::kLocal));
  // The method now picks the local node, and the port is 48080 + 4. The API ports that follow are
  // 45001 + 4 and 45001 + 1.
  EXPECT_EQ(GetActiveGatewayURL(&prefs_, kStableChannel).spec(), "http://localhost:48084/");
  EXPECT_EQ(GetAPIServer(kStableChannel).spec(), "http://localhost:45005/");
  EXPECT_EQ(GetAPIServer(1).spec(), "http://localhost:45002/");

  // The local-node method stays in force from here on, yet RewriteToPublicGateway must still use
  // the stored public gateway.
  ASSERT_TRUE(StorePublicGateway(&prefs_, GURL("https://gw.test:444/")));
  EXPECT_EQ(RewriteToPublicGateway(GURL(Sub("http://localhost:48084/ipfs/{cid}/x?y")), &prefs_)
                .spec(),
            Sub("https://gw.test:444/ipfs/{cid}/x?y"));  // The gateway's own port.
  EXPECT_EQ(RewriteToPublicGateway(GURL(Sub("ipfs://{cid}/x")), &prefs_).spec(),
            Sub("https://gw.test:444/ipfs/{cid}/x"));
  EXPECT_FALSE(RewriteToPublicGateway(GURL("https://other.test/"), &prefs_).is_valid());

  // The stored gateway has port 444, but the gw.test rows carry no port and still match, because
  // the host alone is compared. Port 45003 is that of channel 2; 45006 lies one past the stable
  // channel's port.
  struct Case {
    const char* url;
    bool local_gateway;
    bool configured_gateway;
    bool any_local_api;
  } cases[] = {
      {"http://localhost:48084/ipfs/{cid}", true, false, false},
      {"http://{cid}.ipfs.localhost:48084/", true, false, false},
      {"http://127.0.0.1:8080/ipns/{key}", true, false, false},
      {"http://localhost:48084/other", false, false, false},
      {"https://gw.test/ipfs/{cid}", false, true, false},
      {"https://{cid}.ipfs.gw.test/", false, true, false},
      {"https://gw.test/about", false, false, false},
      {"http://127.0.0.1:5001/webui", false, false, true},
      {"https://localhost:45003/", false, false, true},
      {"http://localhost:45006/", false, false, false},
      {"http://localhost/", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const GURL url(Sub(c.url));
    EXPECT_EQ(IsLocalGatewayURL(url), c.local_gateway);
    EXPECT_EQ(IsConfiguredGatewayURL(url, &prefs_), c.configured_gateway);
    EXPECT_EQ(IsAnyLocalNodeAPIURL(url), c.any_local_api);
  }
}

TEST_F(IpfsUtilsTest, ResolveMethodAndPolicy) {
  EXPECT_TRUE(IsIpfsAskMode(&prefs_));
  EXPECT_FALSE(IsIpfsResolutionDisabled(&prefs_));
  prefs_.SetInteger(kIpfsResolveMethodPref, static_cast<int>(IpfsResolveMethod::kDisabled));
  EXPECT_TRUE(IsIpfsResolutionDisabled(&prefs_));
  EXPECT_FALSE(IsIpfsAskMode(&prefs_));
  // The method goes back to kAsk first, so that the managed value alone can explain why resolution
  // is disabled below.
  prefs_.SetInteger(kIpfsResolveMethodPref, static_cast<int>(IpfsResolveMethod::kAsk));
  prefs_.SetManagedPref(kIpfsEnabledPref, base::Value(false));
  EXPECT_TRUE(IsIpfsDisabledByPolicy(&prefs_));
  EXPECT_TRUE(IsIpfsResolutionDisabled(&prefs_));
}

// Covers the text helpers. "/ipfs/" has nothing after its prefix, and "/IPFS/x" fails because the
// prefix is matched with its case.
TEST_F(IpfsUtilsTest, PathsPeersAndLabels) {
  EXPECT_EQ(IpfsPathToURL(Sub("/ipfs/{cid}/a")), GURL(Sub("ipfs://{cid}/a")));
  EXPECT_EQ(IpfsPathToURL("/ipns/docs.example"), GURL("ipns://docs.example"));
  EXPECT_FALSE(IpfsPathToURL("/ipfs/"));
  EXPECT_FALSE(IpfsPathToURL("/IPFS/x"));

  std::string id;
  std::string address;
  // The short id is accepted for its leading '1' together with an address; it does not have to be
  // a CID.
  ASSERT_TRUE(SplitPeerAddress("/ip4/127.0.0.2/tcp/4001/p2p/12D3KooWabc", &id, &address));
  EXPECT_EQ(id, "12D3KooWabc");
  EXPECT_EQ(address, "/ip4/127.0.0.2/tcp/4001");
  EXPECT_TRUE(SplitPeerAddress(Sub("{cid}"), &id, &address));
  // A bare id must overwrite the address left in the variable by the call before.
  EXPECT_EQ(address, "");
  // Two separators make three parts, so neither "1x" nor "1y" is taken as the peer. In the next
  // line the id is neither a CID nor starts with '1'.
  EXPECT_FALSE(SplitPeerAddress("/a/p2p/1x/p2p/1y", &id, &address));
  EXPECT_FALSE(SplitPeerAddress("/ip4/1.2.3.4/p2p/notapeer", &id, &address));

  EXPECT_EQ(UnfoldSubdomainLabel("x-y--z-w"), "x.y-z.w");
  EXPECT_EQ(UnfoldSubdomainLabel("a.b-c"), "a.b-c");
  EXPECT_EQ(UnfoldSubdomainLabel(""), "");
}

}  // namespace
}  // namespace ipfs
