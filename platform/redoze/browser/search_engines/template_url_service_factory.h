// The "TemplateURLService" keyed service: every profile's search engines;
// private windows get their own service over their own preferences, guest
// profiles none (they search with no engine).
//
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class Profile;
class TemplateURLService;

class TemplateURLServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static TemplateURLServiceFactory* GetInstance();
  // The profile's service, made and loaded on first request.
  static TemplateURLService* GetForProfile(Profile* profile);

 private:
  TemplateURLServiceFactory();
  ~TemplateURLServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_FACTORY_H_
