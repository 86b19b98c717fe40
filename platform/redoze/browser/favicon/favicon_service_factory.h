// Each regular profile's favicons; off-the-record profiles keep none.
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_FAVICON_FAVICON_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_FAVICON_FAVICON_SERVICE_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class Profile;

namespace favicon {
class FaviconService;
}

class FaviconServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static FaviconServiceFactory* GetInstance();
  // Made on first request; null for off-the-record profiles.
  static favicon::FaviconService* GetForProfile(Profile* profile);

 private:
  FaviconServiceFactory();
  ~FaviconServiceFactory() override;

  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_FAVICON_FAVICON_SERVICE_FACTORY_H_
