#include "redoze/browser/search_engines/template_url_service_factory.h"

#include "components/search_engines/template_url_service.h"
#include "redoze/browser/profiles/profile.h"

// static
TemplateURLServiceFactory* TemplateURLServiceFactory::GetInstance() {
  static TemplateURLServiceFactory* const instance = new TemplateURLServiceFactory();
  return instance;
}

// static
TemplateURLService* TemplateURLServiceFactory::GetForProfile(Profile* profile) {
  return static_cast<TemplateURLService*>(
      GetInstance()->GetServiceForBrowserContext(profile, true));
}

TemplateURLServiceFactory::TemplateURLServiceFactory()
    : ProfileKeyedServiceFactory("TemplateURLService",
                                 ProfileSelections::Builder()
                                     .WithRegular(ProfileSelection::kOwnInstance)
                                     .WithGuest(ProfileSelection::kNone)
                                     .Build()) {}

TemplateURLServiceFactory::~TemplateURLServiceFactory() = default;

std::unique_ptr<KeyedService> TemplateURLServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  auto service =
      std::make_unique<TemplateURLService>(Profile::FromBrowserContext(context)->GetPrefs());
  service->Load();
  return service;
}
