/*
 * Hands out one review service per regular profile, building it on the first GetForProfile call.
 * The lookups go through the singleton factory, and building passes the profile's settings map and
 * preferences to the service.
 */
#include "redoze/browser/ui/safety_hub/unused_site_permissions_service_factory.h"

#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/safety_hub/unused_site_permissions_service.h"

// static
UnusedSitePermissionsServiceFactory* UnusedSitePermissionsServiceFactory::GetInstance() {
  // Allocated once and never deleted, so no destructor runs for it at process exit.
  static UnusedSitePermissionsServiceFactory* const instance =
      new UnusedSitePermissionsServiceFactory();
  return instance;
}

// static
UnusedSitePermissionsService* UnusedSitePermissionsServiceFactory::GetForProfile(
    content::BrowserContext* context) {
  return static_cast<UnusedSitePermissionsService*>(
      GetInstance()->GetServiceForBrowserContext(context, /*create=*/true));
}

// static
UnusedSitePermissionsService* UnusedSitePermissionsServiceFactory::GetForProfileIfExisting(
    content::BrowserContext* context) {
  // With create false a lookup has no side effect, so asking cannot start a review.
  return static_cast<UnusedSitePermissionsService*>(
      GetInstance()->GetServiceForBrowserContext(context, /*create=*/false));
}

UnusedSitePermissionsServiceFactory::UnusedSitePermissionsServiceFactory()
    : ProfileKeyedServiceFactory("UnusedSitePermissionsService",
                                 ProfileSelections::BuildForRegularProfile()) {
  // The service holds a raw pointer to the settings map. Declaring the dependency has the map shut
  // down and destroyed after the service.
  DependsOn(HostContentSettingsMapFactory::GetInstance());
}

UnusedSitePermissionsServiceFactory::~UnusedSitePermissionsServiceFactory() = default;

void UnusedSitePermissionsServiceFactory::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  UnusedSitePermissionsService::RegisterProfilePrefs(registry);
}

std::unique_ptr<KeyedService>
UnusedSitePermissionsServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  Profile* profile = static_cast<Profile*>(context);
  // No clock is passed, so the service measures disuse by the wall clock.
  return std::make_unique<UnusedSitePermissionsService>(
      HostContentSettingsMapFactory::GetForProfile(profile), profile->GetPrefs());
}
