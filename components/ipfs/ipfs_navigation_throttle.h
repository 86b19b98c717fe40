// Watches the navigations of a profile with an IPFS service: an ipfs:// or
// ipns:// address while the user has not chosen how IPFS resolves shows the
// onboarding page; a local-gateway address under the local-node method
// waits until the node runs and has a peer (starting it when needed); when
// the node cannot serve, the address reopens on the public gateway (when
// the user allowed the fallback) or the not-connected page shows.
//
// Lives on the UI thread, as long as its navigation.
#ifndef COMPONENTS_IPFS_IPFS_NAVIGATION_THROTTLE_H_
#define COMPONENTS_IPFS_IPFS_NAVIGATION_THROTTLE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "content/public/browser/navigation_throttle.h"

class PrefService;

namespace ipfs {

class IpfsService;

// The product's net error of a request made before a resolve method was
// chosen.
inline constexpr int kIpfsResolveMethodNotSelectedError = -10003;

class IpfsNavigationThrottle : public content::NavigationThrottle {
 public:
  // Null without a service. `ipfs_service` and `prefs` must outlive the
  // throttle.
  static std::unique_ptr<IpfsNavigationThrottle> MaybeCreateThrottleFor(
      content::NavigationHandle* navigation_handle, IpfsService* ipfs_service, PrefService* prefs,
      const std::string& locale);

  IpfsNavigationThrottle(content::NavigationHandle* navigation_handle, IpfsService* ipfs_service,
                         PrefService* prefs, const std::string& locale);
  ~IpfsNavigationThrottle() override;

  // content::NavigationThrottle:
  ThrottleCheckResult WillStartRequest() override;
  ThrottleCheckResult WillFailRequest() override;
  const char* GetNameForLogging() override;

 private:
  void OnIpfsLaunched(bool launched);
  void RequestConnectedPeers();
  void OnGetConnectedPeers(bool success, const std::vector<std::string>& peers);
  void PostPeersRequest();
  void LoadPublicGatewayURL();
  ThrottleCheckResult ShowOnboardingPage();
  void ShowNotConnectedPage();

  bool resume_pending_ = false;
  IpfsService* const ipfs_service_;
  PrefService* const prefs_;
  const std::string locale_;
  base::WeakPtrFactory<IpfsNavigationThrottle> weak_factory_{this};
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_NAVIGATION_THROTTLE_H_
