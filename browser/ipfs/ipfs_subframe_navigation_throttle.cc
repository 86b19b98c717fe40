/*
 * Silences subframe IPFS failures by overriding the failure hook alone, so a load that succeeds is
 * not touched by this throttle.
 */
#include "browser/ipfs/ipfs_subframe_navigation_throttle.h"

#include "components/ipfs/ipfs_utils.h"
#include "content/public/browser/navigation_handle.h"

namespace ipfs {

IpfsSubframeNavigationThrottle::IpfsSubframeNavigationThrottle(
    content::NavigationHandle* navigation_handle)
    : content::NavigationThrottle(navigation_handle) {}

IpfsSubframeNavigationThrottle::~IpfsSubframeNavigationThrottle() = default;

// static
std::unique_ptr<IpfsSubframeNavigationThrottle> IpfsSubframeNavigationThrottle::CreateThrottleFor(
    content::NavigationHandle* navigation_handle) {
  return std::make_unique<IpfsSubframeNavigationThrottle>(navigation_handle);
}

content::NavigationThrottle::ThrottleCheckResult
IpfsSubframeNavigationThrottle::WillFailRequest() {
  content::NavigationHandle* handle = navigation_handle();
  if (handle->IsInMainFrame() || !HasIpfsScheme(handle->GetURL())) {
    return PROCEED;
  }
  // The navigation's own error code goes with the action, so the reason for the failure is not
  // lost.
  return {CANCEL_AND_IGNORE, handle->GetNetErrorCode()};
}

const char* IpfsSubframeNavigationThrottle::GetNameForLogging() {
  return "IpfsSubframeNavigationThrottle";
}

}  // namespace ipfs
