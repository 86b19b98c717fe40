// Makes a profile's time-limited permission decisions expire. When a prompt
// is decided with a lifetime, the decision's context tells the manager
// (PermissionDecided) before the decision is stored; the manager records
// when it is to be undone and, at that moment, sets the permission's
// content setting for the origins back to its default, so the site has to
// ask again. A decision that lasts until the site is closed is undone when
// the origin lifetime monitor reports that the last page of the site's
// registrable domain is gone (or, failing that, at the next start).
//
// A recorded decision is forgotten as soon as its setting is changed by
// other means, so the manager never resets a setting the user has chosen
// since.
//
// A keyed service of its profile; lives on the UI thread.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_LIFETIME_MANAGER_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_LIFETIME_MANAGER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/wall_clock_timer.h"
#include "components/durezevi_content_settings/core/browser/content_settings_observer.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/permissions/permission_decision_recorder.h"
#include "components/permissions/permission_expirations.h"
#include "components/permissions/permission_origin_lifetime_monitor.h"

class PrefService;

namespace base {
class Clock;
class TickClock;
}  // namespace base

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace permissions {

class PermissionLifetimeManager : public KeyedService,
                                  public content_settings::Observer,
                                  public PermissionDecisionRecorder {
 public:
  // `prefs` and `monitor` may be null (then nothing survives a restart, or
  // until-closed decisions are not offered). Decisions that expired while
  // the browser was closed are undone here.
  PermissionLifetimeManager(HostContentSettingsMap* content_settings_map, PrefService* prefs,
                            std::unique_ptr<PermissionOriginLifetimeMonitor> monitor,
                            const base::Clock* clock = nullptr,
                            const base::TickClock* tick_clock = nullptr);
  PermissionLifetimeManager(const PermissionLifetimeManager&) = delete;
  PermissionLifetimeManager& operator=(const PermissionLifetimeManager&) = delete;
  ~PermissionLifetimeManager() override;

  // "permission_lifetime" and "permission_lifetime.expirations".
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  // PermissionDecisionRecorder: records `request`'s decision when it is an
  // allow or block, not one-time, of a type that is stored, with a lifetime.
  void PermissionDecided(const PermissionRequest& request, const GURL& requesting_origin,
                         const GURL& embedding_origin, ContentSetting setting,
                         bool is_one_time) override;

  // KeyedService:
  void Shutdown() override;

  // content_settings::Observer:
  void OnContentSettingChanged(const ContentSettingsPattern& primary_pattern,
                               const ContentSettingsPattern& secondary_pattern,
                               ContentSettingsType content_type) override;

  const PermissionExpirations& expirations() const { return expirations_; }
  // The expiry the timer waits for; null when it waits for none.
  base::Time armed_time() const { return armed_time_; }

 private:
  base::Time Now() const;
  void RemoveExpiredPermissions(base::Time time);
  void OnPermissionOriginDestroyed(const std::string& domain);
  // Resets each removed decision's setting to its default.
  void ResetExpiredPermissions(const PermissionExpirations::ExpiredPermissions& expired);
  void ResetPermission(ContentSettingsType type, const GURL& requesting_origin,
                       const GURL& embedding_origin);
  void UpdateExpirationTimer();
  void OnExpirationTimer();

  raw_ptr<HostContentSettingsMap> content_settings_map_;
  std::unique_ptr<PermissionOriginLifetimeMonitor> monitor_;
  const base::Clock* const clock_;
  PermissionExpirations expirations_;
  base::WallClockTimer expiration_timer_;
  base::ScopedObservation<HostContentSettingsMap, content_settings::Observer>
      content_settings_observation_{this};
  base::Time armed_time_;
  // Set while the manager resets settings itself: its own changes are not
  // changes by other means.
  bool removing_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<PermissionLifetimeManager> weak_factory_{this};
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_LIFETIME_MANAGER_H_
