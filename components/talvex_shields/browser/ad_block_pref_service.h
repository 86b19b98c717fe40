// The ad-block service's preferences: the process-wide settings in local
// state, and per profile the embed preferences that switch filter tags of
// the default engine, and the profile's latest proxy configuration (the
// request hook looks up canonical names only when no proxy would carry the
// request).
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_PREF_SERVICE_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_PREF_SERVICE_H_

#include <memory>
#include <string>

#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "net/proxy_resolution/proxy_config_service.h"

class PrefProxyConfigTrackerImpl;
class PrefRegistrySimple;
class PrefService;

namespace talvex_shields {

class AdBlockService;

// The only registration of the ad-block local-state keys.
void RegisterAdBlockLocalStatePrefs(PrefRegistrySimple* registry);

// Main thread. Tags set from one profile apply to the process-wide default
// engine: the last change from any profile wins.
class AdBlockPrefService : public KeyedService,
                           public net::ProxyConfigService::Observer {
 public:
  // Applies the three embed preferences once and follows their changes.
  // Both outlive the service; without an ad-block service (a browser
  // without one) no tag is set, and only the proxy state is kept.
  AdBlockPrefService(AdBlockService* ad_block_service, PrefService* profile_prefs);
  AdBlockPrefService(const AdBlockPrefService&) = delete;
  AdBlockPrefService& operator=(const AdBlockPrefService&) = delete;
  ~AdBlockPrefService() override;

  // Takes both (any held before are dropped), reads the current
  // configuration and follows its changes.
  void AttachProxyTracking(std::unique_ptr<PrefProxyConfigTrackerImpl> tracker,
                           std::unique_ptr<net::ProxyConfigService> service);

  // The availability last seen; `config` gets the configuration last seen
  // (direct until one was reported).
  net::ProxyConfigService::ConfigAvailability LatestProxyConfig(
      net::ProxyConfigWithAnnotation* config) const;

  // KeyedService:
  void Shutdown() override;

  // net::ProxyConfigService::Observer:
  void OnProxyConfigChanged(const net::ProxyConfigWithAnnotation& config,
                            net::ProxyConfigService::ConfigAvailability availability) override;

 private:
  void OnEmbedPrefChanged(const std::string& pref_name);
  void ReleaseProxyTracking();

  AdBlockService* const ad_block_service_;
  PrefService* const prefs_;
  PrefChangeRegistrar pref_change_registrar_;
  std::unique_ptr<PrefProxyConfigTrackerImpl> proxy_config_tracker_;
  std::unique_ptr<net::ProxyConfigService> proxy_config_service_;
  base::ScopedObservation<net::ProxyConfigService, net::ProxyConfigService::Observer>
      proxy_config_observation_{this};
  net::ProxyConfigService::ConfigAvailability latest_proxy_availability_ =
      net::ProxyConfigService::CONFIG_PENDING;
  net::ProxyConfigWithAnnotation latest_proxy_config_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_PREF_SERVICE_H_
