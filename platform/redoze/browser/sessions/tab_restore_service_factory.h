// The tab-restore service of each regular profile (its off-the-record
// windows keep no closed tabs). The service hears of closing windows from
// the browser list and of closing tabs from their windows' tab strips.
#ifndef REDOZE_BROWSER_SESSIONS_TAB_RESTORE_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_SESSIONS_TAB_RESTORE_SERVICE_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

namespace sessions {
class TabRestoreService;
}

namespace content {
class BrowserContext;
}

class TabRestoreServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static TabRestoreServiceFactory* GetInstance();
  // Null for contexts that keep none.
  static sessions::TabRestoreService* GetForProfile(content::BrowserContext* context);
  // Null when the service has not been made yet.
  static sessions::TabRestoreService* GetForProfileIfExisting(content::BrowserContext* context);

 private:
  TabRestoreServiceFactory();
  ~TabRestoreServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_SESSIONS_TAB_RESTORE_SERVICE_FACTORY_H_
