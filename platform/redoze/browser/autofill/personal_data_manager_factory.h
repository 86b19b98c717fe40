// Each profile's autofill data; an off-the-record profile shares its
// regular profile's.
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_AUTOFILL_PERSONAL_DATA_MANAGER_FACTORY_H_
#define REDOZE_BROWSER_AUTOFILL_PERSONAL_DATA_MANAGER_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

namespace content {
class BrowserContext;
}

namespace autofill {
class PersonalDataManager;
}

class PersonalDataManagerFactory : public ProfileKeyedServiceFactory {
 public:
  static PersonalDataManagerFactory* GetInstance();
  // The context's autofill data, made on first request; null where it has
  // none.
  static autofill::PersonalDataManager* GetForBrowserContext(content::BrowserContext* context);

 private:
  PersonalDataManagerFactory();
  ~PersonalDataManagerFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_AUTOFILL_PERSONAL_DATA_MANAGER_FACTORY_H_
