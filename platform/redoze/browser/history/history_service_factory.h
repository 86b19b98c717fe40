// Each regular profile's browsing history; off-the-record profiles keep
// none.
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_HISTORY_HISTORY_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_HISTORY_HISTORY_SERVICE_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

namespace content {
class BrowserContext;
}

namespace history {
class HistoryService;
}

class HistoryServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static HistoryServiceFactory* GetInstance();
  // The context's history, made on first request; null for off-the-record
  // contexts.
  static history::HistoryService* GetForBrowserContext(content::BrowserContext* context);

 private:
  HistoryServiceFactory();
  ~HistoryServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_HISTORY_HISTORY_SERVICE_FACTORY_H_
