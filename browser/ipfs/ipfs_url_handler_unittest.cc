/*
 * Drives both handlers through a fixture holding a testing profile and a testing browser process.
 * Each check passes a URL string in and compares the pair of claimed flag and resulting spec, so
 * an unclaimed URL must also come back unchanged. The resolve method lives in the profile's
 * preferences and the name-service switches in local state, and tests change either between
 * checks.
 */
#include "browser/ipfs/ipfs_url_handler.h"

#include <memory>

#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "browser/net/decentralized_dns_network_delegate_helper.h"
#include "browser/profiles/zelko_profile_util.h"
#include "components/ipfs/features.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "redoze/browser/test/base/testing_browser_process.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "url/gurl.h"

namespace ipfs {
namespace {

constexpr char kCid[] = "bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi";

class IpfsURLHandlerTest : public testing::Test {
 protected:
  // Registers only what is absent, because registering a preference twice is an error. The three
  // name-service preferences start at 0, which leaves their resolution off until a test raises
  // them.
  IpfsURLHandlerTest() {
    PrefRegistrySimple* registry = profile_.GetTestingPrefService()->registry();
    if (!profile_.GetPrefs()->FindPreference(kIpfsResolveMethodPref)) {
      RegisterIpfsProfilePrefs(registry);
    }
    for (const char* pref : {zelko::kEnsResolveMethodPref, zelko::kSnsResolveMethodPref,
                             zelko::kUnstoppableDomainsResolveMethodPref}) {
      browser_process_.testing_local_state()->registry()->RegisterIntegerPref(pref, 0);
    }
  }

  void SetMethod(IpfsResolveMethod method) {
    profile_.GetPrefs()->SetInteger(kIpfsResolveMethodPref, static_cast<int>(method));
  }
  // What the forward handler answers and makes of `url`.
  std::pair<bool, std::string> Forward(const std::string& url, Profile* profile = nullptr) {
    // The handler edits this local GURL, and spec() gives the normalised text, so expected strings
    // must be in canonical form, such as with a trailing slash after a bare host.
    GURL rewritten(url);
    const bool handled = RewriteIpfsURL(&rewritten, profile ? profile : &profile_);
    return {handled, rewritten.spec()};
  }
  std::pair<bool, std::string> Reverse(const std::string& url) {
    GURL rewritten(url);
    const bool handled = ReverseRewriteIpfsURL(&rewritten, &profile_);
    return {handled, rewritten.spec()};
  }

  // Declared first so that it is destroyed last, after the profile and browser process that may
  // rely on it.
  base::test::TaskEnvironment task_environment_;
  TestingBrowserProcess browser_process_;
  TestingProfile profile_;
};

TEST_F(IpfsURLHandlerTest, ForwardRewritesFollowTheResolveMethod) {
  using R = std::pair<bool, std::string>;
  const std::string ipfs = std::string("ipfs://") + kCid + "/a?q=1";
  SetMethod(IpfsResolveMethod::kLocal);
  // Path-style translation: the CID moves from the host into "/ipfs/<CID>", and the rest,
  // "/a?q=1", follows unchanged.
  EXPECT_EQ(Forward(ipfs), R(true, std::string("http://localhost:48084/ipfs/") + kCid + "/a?q=1"));
  // Subdomain-gateway pages over http stay; over https they are not the node's.
  const std::string local = std::string("http://") + kCid + ".ipfs.localhost:48084/";
  EXPECT_EQ(Forward(local), R(true, local));
  const std::string secure = std::string("https://") + kCid + ".ipfs.localhost:48084/";
  EXPECT_EQ(Forward(secure), R(false, secure));
  EXPECT_EQ(Forward("redoze://ipfs/"), R(true, "redoze://ipfs-internals/"));
  // Names the resolvers answer for are kept from later handlers only while
  // their resolution is on.
  EXPECT_EQ(Forward("https://vitalik.eth/"), R(false, "https://vitalik.eth/"));
  // Only ENS and Unstoppable Domains are switched on. SNS stays at 0, so the .sol name below is
  // still unclaimed, which shows that each suffix consults its own preference.
  browser_process_.testing_local_state()->SetInteger(zelko::kEnsResolveMethodPref, 3);
  browser_process_.testing_local_state()->SetInteger(
      zelko::kUnstoppableDomainsResolveMethodPref, 3);
  EXPECT_EQ(Forward("https://vitalik.eth/"), R(true, "https://vitalik.eth/"));
  EXPECT_EQ(Forward("https://brad.crypto/"), R(true, "https://brad.crypto/"));
  EXPECT_EQ(Forward("https://bonfida.sol/"), R(false, "https://bonfida.sol/"));

  for (IpfsResolveMethod method :
       {IpfsResolveMethod::kAsk, IpfsResolveMethod::kGateway, IpfsResolveMethod::kDisabled}) {
    SetMethod(method);
    EXPECT_EQ(Forward(ipfs), R(false, ipfs));
    // The names are only kept under the local-node method.
    EXPECT_EQ(Forward("https://vitalik.eth/"), R(false, "https://vitalik.eth/"));
  }
  // The local node, but IPFS off by its feature: no rewrite; names still kept.
  SetMethod(IpfsResolveMethod::kLocal);
  // Stays in force until the test body ends, so checks that need the feature on must come before
  // it.
  base::test::ScopedFeatureList off;
  off.InitAndDisableFeature(features::kIpfs);
  EXPECT_EQ(Forward(ipfs), R(false, ipfs));
  EXPECT_EQ(Forward("https://vitalik.eth/"), R(true, "https://vitalik.eth/"));
}

TEST_F(IpfsURLHandlerTest, TheLoopbackAddressBecomesLocalhostOnlyForAConfiguredGateway) {
  using R = std::pair<bool, std::string>;
  const std::string path = std::string("/ipfs/") + kCid;
  // The same address is tried before and after the gateway is stored, so the stored preference
  // alone accounts for the different answer.
  EXPECT_EQ(Forward("http://127.0.0.1:8080" + path), R(false, "http://127.0.0.1:8080" + path));
  // An assertion rather than an expectation, since the next check means nothing if the gateway was
  // not stored.
  ASSERT_TRUE(StorePublicGateway(profile_.GetPrefs(), GURL("http://localhost:8080/")));
  EXPECT_EQ(Forward("http://127.0.0.1:8080" + path), R(true, "http://localhost:8080" + path));
}

TEST_F(IpfsURLHandlerTest, PrivateGuestAndTorWindowsAreNotRewritten) {
  SetMethod(IpfsResolveMethod::kLocal);
  const std::string ipfs = std::string("ipfs://") + kCid;
  // Both off-the-record profiles are created from, and owned by, the fixture's profile, whereas
  // the guest is a separate profile held by the unique_ptr until the loop is done.
  Profile* incognito = profile_.GetOffTheRecordProfile(Profile::OTRProfileID::PrimaryID(), true);
  Profile* tor = profile_.GetOffTheRecordProfile(zelko::GetTorProfileID(), true);
  std::unique_ptr<TestingProfile> guest =
      TestingProfile::Builder().SetKind(Profile::Kind::kGuest).Build();
  for (Profile* profile : {incognito, tor, static_cast<Profile*>(guest.get())}) {
    EXPECT_EQ(Forward(ipfs, profile), std::make_pair(false, ipfs));
    // This rewrite does not depend on the resolve method, so a false answer here comes from the
    // profile check, even for the guest, whose method was never set.
    EXPECT_EQ(Forward("redoze://ipfs/", profile), std::make_pair(false, std::string("redoze://ipfs/")));
  }
}

TEST_F(IpfsURLHandlerTest, LocalSubdomainGatewayPagesAreShownInTheirIpfsForm) {
  using R = std::pair<bool, std::string>;
  SetMethod(IpfsResolveMethod::kLocal);
  EXPECT_EQ(Reverse(std::string("http://") + kCid + ".ipfs.localhost:48084/a?b#c"),
            R(true, std::string("ipfs://") + kCid + "/a?b#c"));
  // A single hyphen stands for a dot and a double one for a real hyphen: "x-y--z" reads as
  // "x.y-z". The port disappears along with the gateway suffix.
  EXPECT_EQ(Reverse("http://x-y--z.ipns.localhost:48084/p/"), R(true, "ipns://x.y-z/p/"));
  EXPECT_EQ(Reverse("http://en-wikipedia--on--ipfs-org.ipns.localhost:48084/"),
            R(true, "ipns://en.wikipedia-on-ipfs.org/"));
  // Another port than the active gateway's, or a label that is neither a
  // CID nor a registrable name, stays.
  const std::string other_port = std::string("http://") + kCid + ".ipfs.localhost:9999/";
  EXPECT_EQ(Reverse(other_port), R(false, other_port));
  // The port matches here, so the refusal comes from the label: "nothing" has no dot once unfolded
  // and is no CID.
  EXPECT_EQ(Reverse("http://nothing.ipfs.localhost:48084/"),
            R(false, "http://nothing.ipfs.localhost:48084/"));
  EXPECT_EQ(Reverse("https://example.com/"), R(false, "https://example.com/"));
  EXPECT_EQ(Reverse("redoze://ipfs-internals/"), R(true, "redoze://ipfs-internals/"));
  // With the public gateway active the local node's port no longer matches.
  SetMethod(IpfsResolveMethod::kGateway);
  // The same kind of address was accepted at the top of this test; only the active gateway has
  // changed, and with it the port compared against.
  const std::string local = std::string("http://") + kCid + ".ipfs.localhost:48084/";
  EXPECT_EQ(Reverse(local), R(false, local));
}

}  // namespace
}  // namespace ipfs
