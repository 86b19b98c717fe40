/*
 * Checks that the request support follows the resolve method preference and the IPFS feature, and
 * that a null context gets no service.
 */
#include "browser/ipfs/ipfs_service_factory.h"

#include "base/test/scoped_feature_list.h"
#include "browser/ipfs/zelko_ipfs_request_support.h"
#include "components/ipfs/features.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace ipfs {
namespace {

// The request path reads the resolve method at request time.
TEST(ZelkoIpfsRequestSupportTest, TheGatewayFollowsTheResolveMethod) {
  TestingPrefServiceSimple prefs;
  RegisterIpfsProfilePrefs(prefs.registry());
  const ZelkoIpfsRequestSupport& support = ZelkoIpfsRequestSupport::GetInstance();
  struct Case {
    IpfsResolveMethod method;
    const char* gateway;
    bool ask;
    bool disabled;
  } cases[] = {
      {IpfsResolveMethod::kAsk, "https://ipfs.io/", true, false},
      {IpfsResolveMethod::kGateway, "https://ipfs.io/", false, false},
      {IpfsResolveMethod::kLocal, "http://localhost:48084/", false, false},
      {IpfsResolveMethod::kDisabled, "https://ipfs.io/", false, true},
  };
  // One support instance serves all the cases, so each result must come from the preference just
  // set. kAsk and kGateway share a gateway and differ only in the ask flag. kDisabled still yields
  // a gateway, so a gateway URL alone does not mean that IPFS is on.
  for (const Case& c : cases) {
    prefs.SetInteger(kIpfsResolveMethodPref, static_cast<int>(c.method));
    EXPECT_EQ(support.GetGatewayURL(&prefs).spec(), c.gateway);
    EXPECT_EQ(support.IsIpfsResolveMethodAsk(&prefs), c.ask);
    EXPECT_EQ(support.IsIpfsDisabled(&prefs), c.disabled);
  }
  // The feature overrides the preference: kLocal counted as enabled in the loop above, and counts
  // as disabled once kIpfs is off.
  base::test::ScopedFeatureList feature;
  feature.InitAndDisableFeature(features::kIpfs);
  prefs.SetInteger(kIpfsResolveMethodPref, static_cast<int>(IpfsResolveMethod::kLocal));
  EXPECT_TRUE(support.IsIpfsDisabled(&prefs));
}

TEST(IpfsServiceFactoryTest, NoContextNoService) {
  EXPECT_FALSE(IsIpfsEnabled(nullptr));
  // GetForContext returns at the IsIpfsEnabled check, so this test needs no profile or service
  // factory set up.
  EXPECT_EQ(IpfsServiceFactory::GetForContext(nullptr), nullptr);
}

}  // namespace
}  // namespace ipfs
