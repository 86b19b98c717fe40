// Builds each profile's SidebarService with the built-in items that kind of
// profile may have, registers the sidebar's profile preferences with the
// default show option of this build's channel, and makes the one-time
// rollout decision of the sidebar on its first construction.
//
// Lives on the UI thread; one per process.
#ifndef BROWSER_UI_SIDEBAR_SIDEBAR_SERVICE_FACTORY_H_
#define BROWSER_UI_SIDEBAR_SIDEBAR_SERVICE_FACTORY_H_

#include <vector>

#include "components/sidebar/browser/sidebar_service.h"
#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class Profile;

namespace sidebar {

class SidebarServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static SidebarServiceFactory* GetInstance();
  static SidebarService* GetForProfile(Profile* profile);

  // The built-in types of `profile`'s sidebar, in default order.
  static std::vector<SidebarItem::BuiltInItemType> GetBuiltInItemTypesForProfile(
      Profile* profile);

  // BrowserContextKeyedServiceFactory:
  void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) override;

 private:
  SidebarServiceFactory();
  ~SidebarServiceFactory() override;

  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

}  // namespace sidebar

#endif  // BROWSER_UI_SIDEBAR_SIDEBAR_SERVICE_FACTORY_H_
