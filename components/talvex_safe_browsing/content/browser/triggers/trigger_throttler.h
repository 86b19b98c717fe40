// The daily quota of threat-report collections per trigger type: how many
// may start within any 24 hours. Fire times of limited types are kept across
// restarts in the local-state preference "safebrowsing.trigger_event_timestamps"
// (a dictionary: decimal trigger type -> list of seconds since the Unix
// epoch). Without a preference store it works in memory only.
//
// UI thread, through the trigger manager.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_TRIGGERS_TRIGGER_THROTTLER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_TRIGGERS_TRIGGER_THROTTLER_H_

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/feature_list.h"
#include "base/memory/raw_ptr.h"
#include "base/time/time.h"

class PrefRegistrySimple;
class PrefService;

namespace base {
class Clock;
}

namespace talvex_safe_browsing {

enum class TriggerType : int32_t {
  SECURITY_INTERSTITIAL = 1,
  AD_SAMPLE = 2,
  GAIA_PASSWORD_REUSE = 3,
  SUSPICIOUS_SITE = 4,
  APK_DOWNLOAD = 5,
  DEPRECATED_AD_POPUP = 6,
  DEPRECATED_AD_REDIRECT = 7,
  PHISHY_SITE_INTERACTIONS = 8,
};

BASE_DECLARE_FEATURE(kTalvexSafeBrowsingSuspiciousSiteTriggerQuota);

class TriggerThrottler {
 public:
  static constexpr char kTriggerEventTimestampsPref[] = "safebrowsing.trigger_event_timestamps";
  static constexpr int kAdSamplerDefaultQuota = 10;
  static constexpr int kSuspiciousSiteDefaultQuota = 5;

  static void RegisterLocalStatePrefs(PrefRegistrySimple* registry);

  // `local_state` may be null; `clock` null means the system clock.
  TriggerThrottler(PrefService* local_state, base::Clock* clock);
  TriggerThrottler(const TriggerThrottler&) = delete;
  TriggerThrottler& operator=(const TriggerThrottler&) = delete;
  ~TriggerThrottler();

  bool MayFire(TriggerType type) const;
  void RecordFire(TriggerType type);

 private:
  // The type's daily quota: -1 unlimited, nullopt when none is configured.
  std::optional<int> QuotaOf(TriggerType type) const;
  base::Time Now() const;
  void Load();
  void Store();

  const raw_ptr<PrefService> local_state_;
  const raw_ptr<base::Clock> clock_;
  std::map<int32_t, std::vector<base::Time>> events_;
  std::vector<std::pair<int32_t, int>> quotas_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_TRIGGERS_TRIGGER_THROTTLER_H_
