// Shown for an ipfs:// or ipns:// address while the user has not chosen how
// IPFS addresses resolve: the local node (started on request, its start-up
// and peer search followed on the page, the address opened once it has
// peers) or a public gateway. Owned by the tab's interstitial helper; UI
// thread.
#ifndef COMPONENTS_IPFS_IPFS_ONBOARDING_PAGE_H_
#define COMPONENTS_IPFS_IPFS_ONBOARDING_PAGE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/time/time.h"
#include "components/ipfs/ipfs_interstitial_controller_client.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_service_observer.h"
#include "components/security_interstitials/content/security_interstitial_page.h"

namespace ipfs {

// What the browser tells the page.
enum class OnboardingResponse {
  kLocalNodeError = 0,
  kLocalNodeLaunched = 1,
  kNoPeersAvailable = 2,
  kNoPeersLimit = 3,
  kInstallationError = 4,
  kThemeChangedDark = 5,
  kThemeChangedLight = 6,
};

// What the page asks of the browser.
enum class OnboardingCommand {
  kUseLocalNode = 0,
  kUsePublicGateway = 1,
  kLearnMore = 2,
  kOpenSettings = 3,
};

class IpfsOnboardingPage : public security_interstitials::SecurityInterstitialPage,
                           public IpfsServiceObserver {
 public:
  static const TypeID kTypeForTesting;
  // Delivers one response (and its value) to the page's document.
  using PageMessenger =
      base::RepeatingCallback<void(OnboardingResponse response, const std::string& value)>;

  // `ipfs_service` must outlive the page.
  IpfsOnboardingPage(IpfsService* ipfs_service, content::WebContents* web_contents,
                     const GURL& request_url,
                     std::unique_ptr<IpfsInterstitialControllerClient> controller);
  ~IpfsOnboardingPage() override;

  // The messages go through `messenger` instead of the tab's main frame.
  void SetPageMessengerForTesting(PageMessenger messenger) { messenger_ = std::move(messenger); }
  // The native theme switched between light and dark.
  void OnNativeThemeUpdated(bool dark);

  // SecurityInterstitialPage:
  void CommandReceived(const std::string& command) override;
  TypeID GetTypeForTesting() override { return kTypeForTesting; }

  // IpfsServiceObserver:
  void OnIpfsLaunched(bool launched, int64_t pid) override;
  void OnIpfsShutdown() override;
  void OnInstallationEvent(int event) override;
  void OnGetConnectedPeers(bool success, const std::vector<std::string>& peers) override;

 protected:
  void PopulateInterstitialStrings(base::Value::Dict& load_time_data) override;
  std::string GetHTMLTemplate() const override;

 private:
  void UseLocalNode();
  void ProceedToRequestUrl();
  void SendEventToPage(OnboardingResponse response, const std::string& value = std::string());
  bool LocalNodeChosen() const;
  IpfsInterstitialControllerClient* client() const;

  IpfsService* const ipfs_service_;
  base::TimeTicks waiting_start_;
  base::ScopedObservation<IpfsService, IpfsServiceObserver> observation_{this};
  PageMessenger messenger_;
  base::WeakPtrFactory<IpfsOnboardingPage> weak_factory_{this};
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_ONBOARDING_PAGE_H_
