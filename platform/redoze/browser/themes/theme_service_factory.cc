/*
 * Hands out ThemeService objects by profile, leaving lookup and the redirect of off-the-record
 * profiles to the base class.
 */
#include "redoze/browser/themes/theme_service_factory.h"

#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/themes/theme_service.h"

// static
ThemeServiceFactory* ThemeServiceFactory::GetInstance() {
  // Registered with the dependency manager for the whole process.
  static ThemeServiceFactory* const instance = new ThemeServiceFactory();
  return instance;
}

// static
ThemeService* ThemeServiceFactory::GetForProfile(Profile* profile) {
  // Passing true lets a missing service be made here; the cast holds because
  // BuildServiceInstanceForBrowserContext makes nothing but a ThemeService.
  return static_cast<ThemeService*>(GetInstance()->GetServiceForBrowserContext(profile, true));
}

ThemeServiceFactory::ThemeServiceFactory()
    : ProfileKeyedServiceFactory("ThemeService", ProfileSelections::BuildRedirectedToOriginal()) {}

ThemeServiceFactory::~ThemeServiceFactory() = default;

std::unique_ptr<KeyedService> ThemeServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<ThemeService>();
}
