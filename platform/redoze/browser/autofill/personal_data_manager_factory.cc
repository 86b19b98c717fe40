/*
 * Hands out one autofill data manager per regular profile. The redirecting selection in the
 * constructor maps a private context to its original before lookup, so both get the same object,
 * and the builder below runs once for the pair.
 */
#include "redoze/browser/autofill/personal_data_manager_factory.h"

#include "components/autofill/core/browser/personal_data_manager.h"

// static
PersonalDataManagerFactory* PersonalDataManagerFactory::GetInstance() {
  // The first call makes and registers the factory; it is never deleted.
  static PersonalDataManagerFactory* const instance = new PersonalDataManagerFactory();
  return instance;
}

// static
autofill::PersonalDataManager* PersonalDataManagerFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return static_cast<autofill::PersonalDataManager*>(
      GetInstance()->GetServiceForBrowserContext(context, true));
}

PersonalDataManagerFactory::PersonalDataManagerFactory()
    : ProfileKeyedServiceFactory("PersonalDataManager",
                                 ProfileSelections::BuildRedirectedToOriginal()) {}

PersonalDataManagerFactory::~PersonalDataManagerFactory() = default;

std::unique_ptr<KeyedService> PersonalDataManagerFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<autofill::PersonalDataManager>();
}
