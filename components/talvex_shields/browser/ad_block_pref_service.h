// The ad-block service's preferences: the process-wide settings in local
// state, and per profile the embed preferences that switch filter tags of
// the default engine.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_PREF_SERVICE_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_PREF_SERVICE_H_

#include <string>

#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"

class PrefRegistrySimple;
class PrefService;

namespace talvex_shields {

class AdBlockService;

// The only registration of the ad-block local-state keys.
void RegisterAdBlockLocalStatePrefs(PrefRegistrySimple* registry);

// Main thread. Tags set from one profile apply to the process-wide default
// engine: the last change from any profile wins.
class AdBlockPrefService : public KeyedService {
 public:
  // Applies the three embed preferences once and follows their changes.
  // Both outlive the service.
  AdBlockPrefService(AdBlockService* ad_block_service, PrefService* profile_prefs);
  AdBlockPrefService(const AdBlockPrefService&) = delete;
  AdBlockPrefService& operator=(const AdBlockPrefService&) = delete;
  ~AdBlockPrefService() override;

  // KeyedService:
  void Shutdown() override;

 private:
  void OnEmbedPrefChanged(const std::string& pref_name);

  AdBlockService* const ad_block_service_;
  PrefService* const prefs_;
  PrefChangeRegistrar pref_change_registrar_;
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_PREF_SERVICE_H_
