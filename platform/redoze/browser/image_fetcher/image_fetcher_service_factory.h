// Each profile's image fetchers, over the profile's own network context.
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_IMAGE_FETCHER_IMAGE_FETCHER_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_IMAGE_FETCHER_IMAGE_FETCHER_SERVICE_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class Profile;

namespace image_fetcher {
class ImageFetcherService;
}

class ImageFetcherServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static ImageFetcherServiceFactory* GetInstance();
  static image_fetcher::ImageFetcherService* GetForProfile(Profile* profile);

 private:
  ImageFetcherServiceFactory();
  ~ImageFetcherServiceFactory() override;

  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_IMAGE_FETCHER_IMAGE_FETCHER_SERVICE_FACTORY_H_
