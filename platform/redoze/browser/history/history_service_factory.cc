/*
 * Gives each regular profile its own history service: GetForBrowserContext asks the single
 * factory, which makes a service through BuildServiceInstanceForBrowserContext when one is needed.
 */
#include "redoze/browser/history/history_service_factory.h"

#include "components/history/core/browser/history_service.h"

// static
HistoryServiceFactory* HistoryServiceFactory::GetInstance() {
  // Initialised once, on the first call, and never deleted.
  static HistoryServiceFactory* const instance = new HistoryServiceFactory();
  return instance;
}

// static
history::HistoryService* HistoryServiceFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return static_cast<history::HistoryService*>(
      GetInstance()->GetServiceForBrowserContext(context, true));
}

HistoryServiceFactory::HistoryServiceFactory()
    : ProfileKeyedServiceFactory("HistoryService", ProfileSelections::BuildForRegularProfile()) {}

HistoryServiceFactory::~HistoryServiceFactory() = default;

std::unique_ptr<KeyedService> HistoryServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  // The context is not used, so the new service is not told which profile it serves.
  return std::make_unique<history::HistoryService>();
}
