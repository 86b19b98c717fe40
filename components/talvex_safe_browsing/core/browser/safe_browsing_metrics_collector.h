// Keeps a rolling log of a profile's safety events per protection level
// (warning pages shown, warnings bypassed, enhanced protection turned on
// and off) in "safebrowsing.event_timestamps", and once a day records the
// user's safe-browsing settings and the events of the last 28 days. Records
// why enhanced protection was turned off when it is.
//
// Per profile (a keyed service); UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_METRICS_COLLECTOR_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_METRICS_COLLECTOR_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"

class PrefRegistrySimple;
class PrefService;

namespace talvex_safe_browsing {

class SafeBrowsingMetricsCollector : public KeyedService {
 public:
  enum class UserState : int32_t {
    kStandardProtection = 0,
    kEnhancedProtection = 1,
    kManaged = 2,
  };
  enum class EventType : int32_t {
    USER_STATE_DISABLED = 0,
    USER_STATE_ENABLED = 1,
    DATABASE_INTERSTITIAL_BYPASS = 2,
    CSD_INTERSTITIAL_BYPASS = 3,
    REAL_TIME_INTERSTITIAL_BYPASS = 4,
    DANGEROUS_DOWNLOAD_BYPASS = 5,
    PASSWORD_REUSE_MODAL_BYPASS = 6,
    EXTENSION_ALLOWLIST_INSTALL_BYPASS = 7,
    NON_ALLOWLISTED_EXTENSION_RE_ENABLED = 8,
    SECURITY_SENSITIVE_SAFE_BROWSING_INTERSTITIAL = 9,
    SECURITY_SENSITIVE_SSL_INTERSTITIAL = 10,
    SECURITY_SENSITIVE_PASSWORD_PROTECTION = 11,
    SECURITY_SENSITIVE_DOWNLOAD = 12,
    HASH_PREFIX_REAL_TIME_INTERSTITIAL_BYPASS = 13,
    ANDROID_SAFEBROWSING_REAL_TIME_INTERSTITIAL_BYPASS = 14,
    kMaxValue = ANDROID_SAFEBROWSING_REAL_TIME_INTERSTITIAL_BYPASS,
  };

  static constexpr char kEventTimestampsPref[] = "safebrowsing.event_timestamps";
  static constexpr char kLastLogTimePref[] = "safebrowsing.metrics_last_log_time";
  static constexpr size_t kMaxEventsPerType = 30;

  static void RegisterProfilePrefs(PrefRegistrySimple* registry);
  static bool IsBypassEventType(EventType type);
  static bool IsSecuritySensitiveEventType(EventType type);

  explicit SafeBrowsingMetricsCollector(PrefService* prefs);
  SafeBrowsingMetricsCollector(const SafeBrowsingMetricsCollector&) = delete;
  SafeBrowsingMetricsCollector& operator=(const SafeBrowsingMetricsCollector&) = delete;
  ~SafeBrowsingMetricsCollector() override;

  // Starts the daily logging (catching up with the stored last time).
  void BeginDailyLogging();
  void AddSafeBrowsingEventToPref(EventType type);
  void RecordEvent(UserState state, EventType type);
  // The user proceeded through a warning from `source`.
  void RecordBypassEvent(ThreatSource source);
  // The newest security-sensitive event of the current protection level.
  std::optional<base::Time> LatestSecuritySensitiveEventTime() const;

  // KeyedService:
  void Shutdown() override;

  size_t CountEventsSinceForTesting(UserState state, EventType type, base::Time since) const {
    return CountEventsSince(state, type, since);
  }
  base::TimeDelta NextLoggingDelayForTesting() const;
  base::WeakPtr<SafeBrowsingMetricsCollector> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  std::optional<UserState> CurrentUserState() const;
  std::vector<base::Time> EventTimes(UserState state, EventType type) const;
  size_t CountEventsSince(UserState state, EventType type, base::Time since) const;
  // The newest event among `types` of `state` (the lowest type wins a tie).
  std::optional<std::pair<EventType, base::Time>> NewestEvent(
      UserState state, const std::vector<EventType>& types) const;
  void OnEnhancedProtectionChanged();
  void LogDailyMetrics();
  void RemoveOldEvents();
  void ScheduleNextLoggingAfterInterval(base::TimeDelta interval);

  const raw_ptr<PrefService> prefs_;
  PrefChangeRegistrar registrar_;
  base::OneShotTimer logging_timer_;
  base::TimeTicks logging_scheduled_at_;
  base::TimeDelta logging_interval_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SafeBrowsingMetricsCollector> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_METRICS_COLLECTOR_H_
