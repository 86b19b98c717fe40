// Each profile's ThemeService; an off-the-record profile gets its regular
// profile's. UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_THEMES_THEME_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_THEMES_THEME_SERVICE_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class Profile;
class ThemeService;

class ThemeServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static ThemeServiceFactory* GetInstance();
  // Made on first request; null for a profile that gets none.
  static ThemeService* GetForProfile(Profile* profile);

 private:
  ThemeServiceFactory();
  ~ThemeServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_THEMES_THEME_SERVICE_FACTORY_H_
