// The unused-permission review of each regular profile, made when the
// profile's first window opens.
#ifndef REDOZE_BROWSER_UI_SAFETY_HUB_UNUSED_SITE_PERMISSIONS_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_UI_SAFETY_HUB_UNUSED_SITE_PERMISSIONS_SERVICE_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class UnusedSitePermissionsService;

class UnusedSitePermissionsServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static UnusedSitePermissionsServiceFactory* GetInstance();
  static UnusedSitePermissionsService* GetForProfile(content::BrowserContext* context);
  // Null until the service is made.
  static UnusedSitePermissionsService* GetForProfileIfExisting(content::BrowserContext* context);

 private:
  UnusedSitePermissionsServiceFactory();
  ~UnusedSitePermissionsServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
  void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) override;
};

#endif  // REDOZE_BROWSER_UI_SAFETY_HUB_UNUSED_SITE_PERMISSIONS_SERVICE_FACTORY_H_
