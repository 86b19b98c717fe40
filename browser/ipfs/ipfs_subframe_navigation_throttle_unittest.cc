/*
 * Runs the throttle over a table of addresses and frame kinds, each on a mock navigation that
 * failed with a name resolution error, and checks the action chosen and the error code passed on.
 */
#include "browser/ipfs/ipfs_subframe_navigation_throttle.h"

#include "content/public/test/mock_navigation_handle.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "url/gurl.h"

namespace ipfs {
namespace {

TEST(IpfsSubframeNavigationThrottleTest, OnlyFailedIpfsLoadsOfEmbeddedFramesStaySilent) {
  using Throttle = content::NavigationThrottle;
  struct Case {
    const char* url;
    bool main_frame;
    Throttle::ThrottleAction action;
  } cases[] = {
      {"ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/", false,
       Throttle::CANCEL_AND_IGNORE},
      {"ipns://en.wikipedia-on-ipfs.org/", false, Throttle::CANCEL_AND_IGNORE},
      // The main frame keeps its error page, and so do other schemes.
      {"ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/", true,
       Throttle::PROCEED},
      {"https://site.test/frame", false, Throttle::PROCEED},
  };
  for (const Case& c : cases) {
    content::MockNavigationHandle handle(GURL(c.url), nullptr);
    handle.set_is_in_main_frame(c.main_frame);
    handle.set_net_error_code(net::ERR_NAME_NOT_RESOLVED);
    IpfsSubframeNavigationThrottle throttle(&handle);
    const Throttle::ThrottleCheckResult result = throttle.WillFailRequest();
    EXPECT_EQ(c.action, result.action()) << c.url;
    // The code is compared for cancelling cases only, because PROCEED is returned without the
    // handle's error.
    if (c.action == Throttle::CANCEL_AND_IGNORE) {
      EXPECT_EQ(net::ERR_NAME_NOT_RESOLVED, result.net_error_code()) << c.url;
    }
    // Checked for the silenced addresses too: a throttle that stopped them at the start would keep
    // working IPFS frames from loading.
    EXPECT_EQ(Throttle::PROCEED, throttle.WillStartRequest().action());
  }
}

}  // namespace
}  // namespace ipfs
