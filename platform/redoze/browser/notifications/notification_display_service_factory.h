// The notification display service of each regular profile; off-the-record
// profiles have none. Lives on the UI thread; the factory lives for the
// process.
#ifndef REDOZE_BROWSER_NOTIFICATIONS_NOTIFICATION_DISPLAY_SERVICE_FACTORY_H_
#define REDOZE_BROWSER_NOTIFICATIONS_NOTIFICATION_DISPLAY_SERVICE_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

namespace content {
class BrowserContext;
}

class NotificationDisplayService;

class NotificationDisplayServiceFactory : public ProfileKeyedServiceFactory {
 public:
  static NotificationDisplayServiceFactory* GetInstance();
  static NotificationDisplayService* GetForBrowserContext(content::BrowserContext* context);

 private:
  NotificationDisplayServiceFactory();
  ~NotificationDisplayServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_NOTIFICATIONS_NOTIFICATION_DISPLAY_SERVICE_FACTORY_H_
