// Stops navigations to decentralised names that need the user's decision
// first: a name of a service whose resolve method is still "ask" gets the
// opt-in page; an ENS navigation that failed because its name needs an
// off-chain lookup the user has not decided on gets the consent page.
// Added to every navigation of a regular profile. UI thread.
#ifndef COMPONENTS_DECENTRALIZED_DNS_CONTENT_DECENTRALIZED_DNS_NAVIGATION_THROTTLE_H_
#define COMPONENTS_DECENTRALIZED_DNS_CONTENT_DECENTRALIZED_DNS_NAVIGATION_THROTTLE_H_

#include <memory>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/navigation_throttle.h"

class PrefService;

namespace decentralized_dns {

class DecentralizedDnsNavigationThrottle : public content::NavigationThrottle {
 public:
  // None for an off-the-record navigation. `local_state` may be null.
  static std::unique_ptr<DecentralizedDnsNavigationThrottle> MaybeCreateThrottleFor(
      content::NavigationHandle* navigation_handle, PrefService* local_state,
      const std::string& locale);

  DecentralizedDnsNavigationThrottle(content::NavigationHandle* navigation_handle,
                                     PrefService* user_prefs, PrefService* local_state,
                                     const std::string& locale);
  ~DecentralizedDnsNavigationThrottle() override;

  ThrottleCheckResult WillStartRequest() override;
  ThrottleCheckResult WillFailRequest() override;
  const char* GetNameForLogging() override;

 private:
  void ShowOptInPage();
  void ShowEnsOffchainConsentPage();

  raw_ptr<PrefService> user_prefs_;
  raw_ptr<PrefService> local_state_;
  const std::string locale_;
  base::WeakPtrFactory<DecentralizedDnsNavigationThrottle> weak_ptr_factory_{this};
};

}  // namespace decentralized_dns

#endif  // COMPONENTS_DECENTRALIZED_DNS_CONTENT_DECENTRALIZED_DNS_NAVIGATION_THROTTLE_H_
