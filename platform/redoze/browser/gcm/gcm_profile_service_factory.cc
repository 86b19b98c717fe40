/*
 * Gives each regular profile its own GCM profile service: GetForProfile asks the single factory
 * and casts the result back from the generic service type.
 */
#include "redoze/browser/gcm/gcm_profile_service_factory.h"

#include "redoze/browser/profiles/profile.h"

namespace gcm {

// static
GCMProfileServiceFactory* GCMProfileServiceFactory::GetInstance() {
  // Never deleted, so the factory stays valid until the process ends.
  static GCMProfileServiceFactory* const instance = new GCMProfileServiceFactory();
  return instance;
}

// static
GCMProfileService* GCMProfileServiceFactory::GetForProfile(Profile* profile) {
  return static_cast<GCMProfileService*>(
      GetInstance()->GetServiceForBrowserContext(profile, true));
}

GCMProfileServiceFactory::GCMProfileServiceFactory()
    : ProfileKeyedServiceFactory("GCMProfileService",
                                 ProfileSelections::BuildForRegularProfile()) {}

GCMProfileServiceFactory::~GCMProfileServiceFactory() = default;

std::unique_ptr<KeyedService> GCMProfileServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  // The context is not used; the service makes its own driver in its constructor.
  return std::make_unique<GCMProfileService>();
}

}  // namespace gcm
