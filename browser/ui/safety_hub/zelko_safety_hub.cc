/*
 * Installs a type predicate that keeps three content settings out of last-visit tracking, then
 * creates the unused-permission service factory; without a tracked last visit the review has no
 * age to judge a setting by.
 */
#include "browser/ui/safety_hub/zelko_safety_hub.h"

#include "components/durezevi_content_settings/core/browser/content_settings_last_visit.h"
#include "redoze/browser/ui/safety_hub/unused_site_permissions_service_factory.h"

namespace zelko {

bool IsExcludedFromUnusedPermissionReview(ContentSettingsType type) {
  return type == ContentSettingsType::ZELKO_COSMETIC_FILTERING ||
         type == ContentSettingsType::ZELKO_COOKIES || type == ContentSettingsType::ZELKO_SKIMVIEW;
}

void InstallSafetyHubRules() {
  content_settings::SetLastVisitTrackingExclusion(&IsExcludedFromUnusedPermissionReview);
  UnusedSitePermissionsServiceFactory::GetInstance();
}

}  // namespace zelko
