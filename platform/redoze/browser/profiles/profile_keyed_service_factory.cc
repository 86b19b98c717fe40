/*
 * Lets a keyed-service factory state which profiles it serves as a ProfileSelections value, which
 * GetBrowserContextToUse applies to each context it is asked about.
 */
#include "redoze/browser/profiles/profile_keyed_service_factory.h"

#include "redoze/browser/profiles/profile.h"

ProfileKeyedServiceFactory::ProfileKeyedServiceFactory(const char* name)
    : ProfileKeyedServiceFactory(name, ProfileSelections::BuildDefault()) {}

ProfileKeyedServiceFactory::ProfileKeyedServiceFactory(
    const char* name, const ProfileSelections& profile_selections)
    : BrowserContextKeyedServiceFactory(name),
      profile_selections_(profile_selections) {}

ProfileKeyedServiceFactory::~ProfileKeyedServiceFactory() = default;

content::BrowserContext* ProfileKeyedServiceFactory::GetBrowserContextToUse(
    content::BrowserContext* context) const {
  // The chosen profile may differ from the one passed in, and the service is then attached to the
  // chosen one. A null result means that the context gets no service.
  return profile_selections_.ApplyProfileSelection(
      Profile::FromBrowserContext(context));
}
