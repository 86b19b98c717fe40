// The per-profile part of safe browsing, made on first use and kept with
// the profile: the verdict cache, the network context, the navigation
// observer manager, the ping manager (reports go out only with the user's
// extended-reporting consent, never from private profiles) and, for regular
// profiles, the real-time URL lookup service.
//
// UI thread.
#ifndef BROWSER_SAFE_BROWSING_SAFE_BROWSING_PROFILE_SERVICES_H_
#define BROWSER_SAFE_BROWSING_SAFE_BROWSING_PROFILE_SERVICES_H_

#include <memory>

#include "base/supports_user_data.h"

namespace content {
class BrowserContext;
}

namespace talvex_safe_browsing {
class OhttpKeyService;
class PingManager;
class SafeBrowsingNavigationObserverManager;
class SafeBrowsingNetworkContext;
class VerdictCacheManager;
}  // namespace talvex_safe_browsing

namespace safe_browsing {

class RealTimeUrlLookupService;

class SafeBrowsingProfileServices : public base::SupportsUserData::Data {
 public:
  // Null for a context without a profile.
  static SafeBrowsingProfileServices* Get(content::BrowserContext* context);

  ~SafeBrowsingProfileServices() override;

  talvex_safe_browsing::VerdictCacheManager* verdict_cache_manager() const {
    return verdict_cache_manager_.get();
  }
  talvex_safe_browsing::SafeBrowsingNetworkContext* network_context() const {
    return network_context_.get();
  }
  // Null for private profiles.
  RealTimeUrlLookupService* url_lookup_service() const { return url_lookup_service_.get(); }
  talvex_safe_browsing::PingManager* ping_manager() const { return ping_manager_.get(); }
  // Null unless lookups over OHTTP are on (regular profiles only).
  talvex_safe_browsing::OhttpKeyService* ohttp_key_service() const {
    return ohttp_key_service_.get();
  }

  // The OHTTP gateway's key endpoint (a setting).
  static constexpr char kOhttpKeyUrlSwitch[] = "safe-browsing-ohttp-key-url";
  static constexpr char kDefaultOhttpKeyUrl[] =
      "https://safebrowsing.talvex.app/v1/ohttp/hpkekeyconfig";
  talvex_safe_browsing::SafeBrowsingNavigationObserverManager* navigation_observer_manager()
      const {
    return navigation_observer_manager_.get();
  }

 private:
  explicit SafeBrowsingProfileServices(content::BrowserContext* context);

  std::unique_ptr<talvex_safe_browsing::VerdictCacheManager> verdict_cache_manager_;
  std::unique_ptr<talvex_safe_browsing::SafeBrowsingNetworkContext> network_context_;
  std::unique_ptr<RealTimeUrlLookupService> url_lookup_service_;
  std::unique_ptr<talvex_safe_browsing::PingManager> ping_manager_;
  std::unique_ptr<talvex_safe_browsing::OhttpKeyService> ohttp_key_service_;
  std::unique_ptr<talvex_safe_browsing::SafeBrowsingNavigationObserverManager>
      navigation_observer_manager_;
};

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_SAFE_BROWSING_PROFILE_SERVICES_H_
