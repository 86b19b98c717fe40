#include "browser/privacy_sandbox/privacy_sandbox_settings_factory.h"

#include "browser/privacy_sandbox/zelko_privacy_sandbox_settings.h"
#include "redoze/browser/profiles/profile.h"

// static
PrivacySandboxSettingsFactory* PrivacySandboxSettingsFactory::GetInstance() {
  // Factories register themselves with the dependency manager and live for
  // the whole process.
  static PrivacySandboxSettingsFactory* const instance =
      new PrivacySandboxSettingsFactory();
  return instance;
}

// static
privacy_sandbox::PrivacySandboxSettings*
PrivacySandboxSettingsFactory::GetForProfile(Profile* profile) {
  return static_cast<privacy_sandbox::PrivacySandboxSettings*>(
      GetInstance()->GetServiceForBrowserContext(profile, true));
}

PrivacySandboxSettingsFactory::PrivacySandboxSettingsFactory()
    : ProfileKeyedServiceFactory("PrivacySandboxSettings") {}

PrivacySandboxSettingsFactory::~PrivacySandboxSettingsFactory() = default;

std::unique_ptr<KeyedService>
PrivacySandboxSettingsFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  Profile* profile = Profile::FromBrowserContext(context);
  // The product's settings consult neither the platform's delegate nor the
  // content settings, so none are made for them.
  return std::make_unique<zelko::ZelkoPrivacySandboxSettings>(
      nullptr, nullptr, nullptr, profile->GetPrefs());
}
