// Stops a main-frame navigation to a site that asks to be visited off the
// record (listed by the rules at the request's start and at each redirect,
// or answering with "Request-OTR: 1") and commits the interstitial in its
// place; with the "always" option it goes off the record without asking.
//
// One per main-frame navigation of a profile whose option is not "never";
// UI thread.
#ifndef COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_NAVIGATION_THROTTLE_H_
#define COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_NAVIGATION_THROTTLE_H_

#include <memory>
#include <string>

#include "content/public/browser/navigation_throttle.h"

class PrefService;

namespace zelko_shields {
class FirstPartyEphemeralStorageSwitch;
}

namespace request_otr {

class RequestOTRService;

class RequestOTRNavigationThrottle : public content::NavigationThrottle {
 public:
  // None unless the feature and first-party ephemeral storage are on, the
  // navigation is in a main frame, and the option is not "never".
  static std::unique_ptr<RequestOTRNavigationThrottle> MaybeCreate(
      content::NavigationHandle* navigation_handle, RequestOTRService* service,
      zelko_shields::FirstPartyEphemeralStorageSwitch* ephemeral_storage, PrefService* prefs,
      const std::string& locale);

  RequestOTRNavigationThrottle(content::NavigationHandle* navigation_handle,
                               RequestOTRService* service,
                               zelko_shields::FirstPartyEphemeralStorageSwitch* ephemeral_storage,
                               PrefService* prefs, const std::string& locale);
  ~RequestOTRNavigationThrottle() override;

  // content::NavigationThrottle:
  ThrottleCheckResult WillStartRequest() override;
  ThrottleCheckResult WillRedirectRequest() override;
  ThrottleCheckResult WillProcessResponse() override;
  const char* GetNameForLogging() override;

 private:
  ThrottleCheckResult MaybeShowInterstitial();
  ThrottleCheckResult ShowInterstitial();

  RequestOTRService* const service_;
  zelko_shields::FirstPartyEphemeralStorageSwitch* const ephemeral_storage_;
  PrefService* const prefs_;
  const std::string locale_;
};

}  // namespace request_otr

#endif  // COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_NAVIGATION_THROTTLE_H_
