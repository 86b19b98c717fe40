// Stops a main-frame navigation, before its request starts, to a page whose
// whole domain the ad-block lists block: in aggressive mode with the
// warning page, in standard mode by loading it with first-party storage
// made ephemeral. The check runs on the ad-block service's sequence while
// the navigation waits. A URL the engine rewrites (aggressive mode) is
// opened instead.
//
// One per main-frame navigation while the feature is on; UI thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_CONTENT_BROWSER_DOMAIN_BLOCK_NAVIGATION_THROTTLE_H_
#define COMPONENTS_TALVEX_SHIELDS_CONTENT_BROWSER_DOMAIN_BLOCK_NAVIGATION_THROTTLE_H_

#include <memory>
#include <string>
#include <utility>

#include "base/memory/weak_ptr.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/navigation_throttle.h"

class HostContentSettingsMap;

namespace zelko_shields {
class FirstPartyEphemeralStorageSwitch;
}

namespace talvex_shields {

class AdBlockCustomFiltersProvider;

// (should block, rewritten URL or ""), on the ad-block service's sequence.
std::pair<bool, std::string> CheckDomainOnAdBlockSequence(AdBlockService::RequestChecker checker,
                                                          const GURL& url, bool aggressive);

class DomainBlockNavigationThrottle : public content::NavigationThrottle {
 public:
  // None unless the feature is on, the navigation is in a main frame, and
  // the services and the map exist.
  static std::unique_ptr<DomainBlockNavigationThrottle> MaybeCreate(
      content::NavigationHandle* navigation_handle, AdBlockService* ad_block_service,
      AdBlockCustomFiltersProvider* custom_filters,
      zelko_shields::FirstPartyEphemeralStorageSwitch* ephemeral_storage,
      HostContentSettingsMap* map, PrefService* prefs, const std::string& locale);

  DomainBlockNavigationThrottle(content::NavigationHandle* navigation_handle,
                                AdBlockService* ad_block_service,
                                AdBlockCustomFiltersProvider* custom_filters,
                                zelko_shields::FirstPartyEphemeralStorageSwitch* ephemeral_storage,
                                HostContentSettingsMap* map, PrefService* prefs,
                                const std::string& locale);
  ~DomainBlockNavigationThrottle() override;

  // content::NavigationThrottle:
  ThrottleCheckResult WillStartRequest() override;
  ThrottleCheckResult WillRedirectRequest() override;
  ThrottleCheckResult WillProcessResponse() override;
  const char* GetNameForLogging() override;

 private:
  void OnShouldBlockDomain(std::pair<bool, std::string> result);
  void ShowInterstitial();
  void ResumeNavigation();

  AdBlockService* const ad_block_service_;
  AdBlockCustomFiltersProvider* const custom_filters_;
  zelko_shields::FirstPartyEphemeralStorageSwitch* const ephemeral_storage_;
  HostContentSettingsMap* const map_;
  PrefService* const prefs_;
  const std::string locale_;
  zelko_shields::DomainBlockLevel level_ = zelko_shields::DomainBlockLevel::NONE;
  base::WeakPtrFactory<DomainBlockNavigationThrottle> weak_factory_{this};
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_CONTENT_BROWSER_DOMAIN_BLOCK_NAVIGATION_THROTTLE_H_
