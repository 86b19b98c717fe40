// Keeps failed ipfs:// and ipns:// loads of embedded frames silent: the
// frame keeps its document instead of showing an error page. Main frames
// keep their error pages.
#ifndef BROWSER_IPFS_IPFS_SUBFRAME_NAVIGATION_THROTTLE_H_
#define BROWSER_IPFS_IPFS_SUBFRAME_NAVIGATION_THROTTLE_H_

#include <memory>

#include "content/public/browser/navigation_throttle.h"

namespace ipfs {

class IpfsSubframeNavigationThrottle : public content::NavigationThrottle {
 public:
  explicit IpfsSubframeNavigationThrottle(content::NavigationHandle* navigation_handle);
  ~IpfsSubframeNavigationThrottle() override;

  static std::unique_ptr<IpfsSubframeNavigationThrottle> CreateThrottleFor(
      content::NavigationHandle* navigation_handle);

  // content::NavigationThrottle:
  ThrottleCheckResult WillFailRequest() override;
  const char* GetNameForLogging() override;
};

}  // namespace ipfs

#endif  // BROWSER_IPFS_IPFS_SUBFRAME_NAVIGATION_THROTTLE_H_
