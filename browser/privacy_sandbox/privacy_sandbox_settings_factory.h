// Builds each profile's privacy-sandbox settings object: the product's
// settings, which allow none of the advertising-related APIs, in place of the
// platform's own. Lives on the UI thread; the factory lives for the process.
#ifndef BROWSER_PRIVACY_SANDBOX_PRIVACY_SANDBOX_SETTINGS_FACTORY_H_
#define BROWSER_PRIVACY_SANDBOX_PRIVACY_SANDBOX_SETTINGS_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class Profile;

namespace privacy_sandbox {
class PrivacySandboxSettings;
}

class PrivacySandboxSettingsFactory : public ProfileKeyedServiceFactory {
 public:
  static PrivacySandboxSettingsFactory* GetInstance();
  static privacy_sandbox::PrivacySandboxSettings* GetForProfile(
      Profile* profile);

 private:
  PrivacySandboxSettingsFactory();
  ~PrivacySandboxSettingsFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
  // Made with the profile: the preferences it holds at false are held so
  // from the start, whether or not anything asks for the settings.
  bool ServiceIsCreatedWithBrowserContext() const override { return true; }
};

#endif  // BROWSER_PRIVACY_SANDBOX_PRIVACY_SANDBOX_SETTINGS_FACTORY_H_
