/*
 * Hands out one image fetcher service per browser context, built on demand through the
 * keyed-service base class. GetForProfile asks the process-wide factory, which calls the build
 * method on the first request and keeps the result for later calls.
 */
#include "redoze/browser/image_fetcher/image_fetcher_service_factory.h"

#include "components/image_fetcher/core/image_fetcher.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/profiles/profile.h"

// static
ImageFetcherServiceFactory* ImageFetcherServiceFactory::GetInstance() {
  static ImageFetcherServiceFactory* const instance = new ImageFetcherServiceFactory();
  return instance;
}

// static
image_fetcher::ImageFetcherService* ImageFetcherServiceFactory::GetForProfile(Profile* profile) {
  // `true` asks for the service to be created if the profile has none yet. The downcast holds
  // because the build method below makes no other type.
  return static_cast<image_fetcher::ImageFetcherService*>(
      GetInstance()->GetServiceForBrowserContext(profile, true));
}

ImageFetcherServiceFactory::ImageFetcherServiceFactory()
    : ProfileKeyedServiceFactory("ImageFetcherService",
                                 ProfileSelections::BuildForRegularAndIncognito()) {}

ImageFetcherServiceFactory::~ImageFetcherServiceFactory() = default;

std::unique_ptr<KeyedService> ImageFetcherServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<image_fetcher::ImageFetcherService>(
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());
}
