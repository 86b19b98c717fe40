// Each profile's content-settings map. An off-the-record profile gets a map
// of its own that reads the regular profile's rules and keeps its own in
// memory. Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_CONTENT_SETTINGS_HOST_CONTENT_SETTINGS_MAP_FACTORY_H_
#define REDOZE_BROWSER_CONTENT_SETTINGS_HOST_CONTENT_SETTINGS_MAP_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class HostContentSettingsMap;
class Profile;

class HostContentSettingsMapFactory : public ProfileKeyedServiceFactory {
 public:
  static HostContentSettingsMapFactory* GetInstance();
  // The profile's map, made on first request; null for profiles that get
  // none (system profiles).
  static HostContentSettingsMap* GetForProfile(Profile* profile);

 private:
  HostContentSettingsMapFactory();
  ~HostContentSettingsMapFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_CONTENT_SETTINGS_HOST_CONTENT_SETTINGS_MAP_FACTORY_H_
