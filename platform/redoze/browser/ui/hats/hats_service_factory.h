// The survey service of each regular profile; off-the-record profiles have
// none. Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_UI_HATS_HATS_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_UI_HATS_HATS_SERVICE_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class HatsService;

namespace content {
class BrowserContext;
}

class HatsServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static HatsServiceFactory* GetInstance();
  // The context's survey service, made when `create`; null where it has none.
  static HatsService* GetForProfile(content::BrowserContext* context, bool create);

 private:
  HatsServiceFactory();
  ~HatsServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_UI_HATS_HATS_SERVICE_FACTORY_H_
