// The background download service of each profile (private windows have
// their own), downloading into "Download Service/Files" of the profile's
// directory over the profile's network. Clients register with the service
// when their feature starts.
//
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_DOWNLOAD_BACKGROUND_DOWNLOAD_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_DOWNLOAD_BACKGROUND_DOWNLOAD_SERVICE_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

namespace content {
class BrowserContext;
}

namespace download {
class BackgroundDownloadService;
}

class BackgroundDownloadServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static BackgroundDownloadServiceFactory* GetInstance();
  // The context's service, made on first request; null where it has none.
  static download::BackgroundDownloadService* GetForKey(content::BrowserContext* context);

 private:
  BackgroundDownloadServiceFactory();
  ~BackgroundDownloadServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_DOWNLOAD_BACKGROUND_DOWNLOAD_SERVICE_FACTORY_H_
