/*
 * Resets site permissions that a user allowed but the site has long stopped using, and remembers
 * each one it reset. A task posted by the constructor and a repeating timer both lead to
 * UpdateUnusedPermissions, which walks the settings map type by type. Shutdown stops the timer and
 * drops the map, after which a review does nothing and returns 0.
 */
#include "redoze/browser/ui/safety_hub/unused_site_permissions_service.h"

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/default_clock.h"
#include "components/durezevi_content_settings/core/browser/content_settings_last_visit.h"
#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"

// static
void UnusedSitePermissionsService::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterBooleanPref(kUnusedSitePermissionsRevocationEnabled, true);
}

UnusedSitePermissionsService::UnusedSitePermissionsService(HostContentSettingsMap* map,
                                                           PrefService* prefs,
                                                           const base::Clock* clock)
    : map_(map), prefs_(prefs), clock_(clock ? clock : base::DefaultClock::GetInstance()) {
  // The first review once start-up is done, then one a day.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<UnusedSitePermissionsService> service) {
                       // The service may be gone before this task runs, so it is bound to a weak
                       // pointer. If only Shutdown has run, the review finds the map null and
                       // stops there.
                       if (service) {
                         service->UpdateUnusedPermissions();
                       }
                     },
                     weak_factory_.GetWeakPtr()));
  // A repeating timer first fires after a full interval, which is why the first review is posted
  // separately. Unretained holds because the timer is a member and drops its callback when the
  // service is destroyed.
  update_timer_.Start(FROM_HERE, kRepeatedUpdateInterval,
                      base::BindRepeating(
                          [](UnusedSitePermissionsService* service) {
                            service->UpdateUnusedPermissions();
                          },
                          base::Unretained(this)));
}

UnusedSitePermissionsService::~UnusedSitePermissionsService() = default;

void UnusedSitePermissionsService::Shutdown() {
  update_timer_.Stop();
  map_ = nullptr;
}

size_t UnusedSitePermissionsService::UpdateUnusedPermissions() {
  if (!map_ || !prefs_) {
    return 0;
  }
  // A profile whose preferences were set up without the review's (made
  // before its factory) reviews by the default.
  if (prefs_->FindPreference(kUnusedSitePermissionsRevocationEnabled) &&
      !prefs_->GetBoolean(kUnusedSitePermissionsRevocationEnabled)) {
    return 0;
  }
  // With a threshold of 60 days, a permission last used 61 days ago is revoked, while one used
  // exactly 60 days ago is kept, as the comparison below is >=.
  const base::Time threshold = clock_->Now() - kRevocationThreshold;
  size_t revoked = 0;
  const auto* registry = content_settings::ContentSettingsRegistry::GetInstance();
  for (int i = 0; i < static_cast<int>(ContentSettingsType::NUM_TYPES); ++i) {
    const auto type = static_cast<ContentSettingsType>(i);
    // Types that are not registered or keep no last visit give nothing to judge disuse by.
    if (!registry->Get(type) || !content_settings::CanTrackLastVisit(type)) {
      continue;
    }
    for (const ContentSettingPatternSource& setting : map_->GetSettingsForOneType(type)) {
      // Only what the user allowed (not policy or defaults), with a known
      // last use that lies past the threshold.
      if (setting.source != content_settings::ProviderType::kPrefProvider ||
          setting.GetContentSetting() != CONTENT_SETTING_ALLOW ||
          setting.metadata.last_visited.is_null() ||
          setting.metadata.last_visited >= threshold) {
        continue;
      }
      // Writing the default under the same pattern pair removes the user's exception rather than
      // blocking the site.
      map_->SetContentSettingCustomScope(setting.primary_pattern, setting.secondary_pattern, type,
                                         CONTENT_SETTING_DEFAULT);
      revoked_.push_back({setting.primary_pattern, setting.secondary_pattern, type,
                          setting.metadata.last_visited});
      ++revoked;
    }
  }
  return revoked;
}
