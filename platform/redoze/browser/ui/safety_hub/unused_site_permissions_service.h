// The safety hub's review of unused site permissions: once a day (and when
// the profile starts) it looks at the settings a user allowed for sites,
// of the types that keep when the site last used them, and resets those the
// site has not used for the revocation threshold to their default. What it
// revoked is kept for the review page. The preference
// "safety_hub.unused_site_permissions_revocation.enabled" switches the
// revocation off.
//
// One per regular profile; UI thread.
#ifndef REDOZE_BROWSER_UI_SAFETY_HUB_UNUSED_SITE_PERMISSIONS_SERVICE_H_
#define REDOZE_BROWSER_UI_SAFETY_HUB_UNUSED_SITE_PERMISSIONS_SERVICE_H_

#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/durezevi_content_settings/core/common/content_settings_pattern.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"
#include "components/keyed_service/core/keyed_service.h"

class HostContentSettingsMap;
class PrefService;

namespace base {
class Clock;
}

namespace user_prefs {
class PrefRegistrySyncable;
}

inline constexpr char kUnusedSitePermissionsRevocationEnabled[] =
    "safety_hub.unused_site_permissions_revocation.enabled";

class UnusedSitePermissionsService : public KeyedService {
 public:
  static constexpr base::TimeDelta kRevocationThreshold = base::Days(60);
  static constexpr base::TimeDelta kRepeatedUpdateInterval = base::Days(1);

  struct RevokedPermission {
    ContentSettingsPattern primary_pattern;
    ContentSettingsPattern secondary_pattern;
    ContentSettingsType type;
    base::Time last_visited;
  };

  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  // `map` and `prefs` outlive the service; `clock` null: the wall clock.
  UnusedSitePermissionsService(HostContentSettingsMap* map, PrefService* prefs,
                               const base::Clock* clock = nullptr);
  UnusedSitePermissionsService(const UnusedSitePermissionsService&) = delete;
  UnusedSitePermissionsService& operator=(const UnusedSitePermissionsService&) = delete;
  ~UnusedSitePermissionsService() override;

  // One review now: revokes what has gone unused (unless revocation is
  // off) and returns how many settings it revoked.
  size_t UpdateUnusedPermissions();
  const std::vector<RevokedPermission>& revoked_permissions() const { return revoked_; }

  // KeyedService:
  void Shutdown() override;

 private:
  HostContentSettingsMap* map_;
  PrefService* const prefs_;
  const base::Clock* const clock_;
  std::vector<RevokedPermission> revoked_;
  base::RepeatingTimer update_timer_;
  base::WeakPtrFactory<UnusedSitePermissionsService> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_SAFETY_HUB_UNUSED_SITE_PERMISSIONS_SERVICE_H_
