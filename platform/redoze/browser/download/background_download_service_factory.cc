/*
 * Creates and hands out the background download service of each browser context. GetForKey() goes
 * through the process-wide factory to the keyed-service base class, which calls the build method
 * on the first request.
 */
#include "redoze/browser/download/background_download_service_factory.h"

#include "components/download/public/background_service/background_download_service.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"

// static
BackgroundDownloadServiceFactory* BackgroundDownloadServiceFactory::GetInstance() {
  // Allocated once and never deleted, so no destructor runs at process exit.
  static BackgroundDownloadServiceFactory* const instance = new BackgroundDownloadServiceFactory();
  return instance;
}

// static
download::BackgroundDownloadService* BackgroundDownloadServiceFactory::GetForKey(
    content::BrowserContext* context) {
  return static_cast<download::BackgroundDownloadService*>(
      GetInstance()->GetServiceForBrowserContext(context, true));
}

// kOwnInstance gives an off-the-record profile a service of its own instead of sharing the one of
// its original profile.
BackgroundDownloadServiceFactory::BackgroundDownloadServiceFactory()
    : ProfileKeyedServiceFactory("BackgroundDownloadService",
                                 ProfileSelections::Builder()
                                     .WithRegular(ProfileSelection::kOwnInstance)
                                     .WithGuest(ProfileSelection::kOwnInstance)
                                     .Build()) {}

BackgroundDownloadServiceFactory::~BackgroundDownloadServiceFactory() = default;

std::unique_ptr<KeyedService>
BackgroundDownloadServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  // Files land below the context's own directory, and requests use its default storage partition,
  // so they share that partition's network state, such as cookies.
  return std::make_unique<download::BackgroundDownloadService>(
      context->GetPath().Append("Download Service").Append("Files"),
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());
}
