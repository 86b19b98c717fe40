// A keyed-service factory of profiles whose context rule is a
// ProfileSelections value (the platform's default rule unless the factory
// gives one).
#ifndef REDOZE_BROWSER_PROFILES_PROFILE_KEYED_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_PROFILES_PROFILE_KEYED_SERVICE_FACTORY_H_

#include "redoze/browser/profiles/profile_selections.h"
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"

class ProfileKeyedServiceFactory : public BrowserContextKeyedServiceFactory {
 protected:
  explicit ProfileKeyedServiceFactory(const char* name);
  ProfileKeyedServiceFactory(const char* name,
                             const ProfileSelections& profile_selections);
  ~ProfileKeyedServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  content::BrowserContext* GetBrowserContextToUse(
      content::BrowserContext* context) const override;

 private:
  const ProfileSelections profile_selections_;
};

#endif  // REDOZE_BROWSER_PROFILES_PROFILE_KEYED_SERVICE_FACTORY_H_
