// The unused-permission review of each regular profile, made with the
// profile.
#ifndef REDOZE_BROWSER_UI_SAFETY_HUB_UNUSED_SITE_PERMISSIONS_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_UI_SAFETY_HUB_UNUSED_SITE_PERMISSIONS_SERVICE_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class UnusedSitePermissionsService;

class UnusedSitePermissionsServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static UnusedSitePermissionsServiceFactory* GetInstance();
  static UnusedSitePermissionsService* GetForProfile(content::BrowserContext* context);

 private:
  UnusedSitePermissionsServiceFactory();
  ~UnusedSitePermissionsServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
  void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) override;
  bool ServiceIsCreatedWithBrowserContext() const override { return true; }
};

#endif  // REDOZE_BROWSER_UI_SAFETY_HUB_UNUSED_SITE_PERMISSIONS_SERVICE_FACTORY_H_
