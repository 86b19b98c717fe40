/*
 * Hands out one notification service per eligible profile, through a single factory that builds it
 * on request.
 */
#include "redoze/browser/notifications/notification_display_service_factory.h"

#include "redoze/browser/notifications/notification_display_service.h"

// static
NotificationDisplayServiceFactory* NotificationDisplayServiceFactory::GetInstance() {
  // Built on the first call and never deleted, so no profile can outlive it.
  static NotificationDisplayServiceFactory* const instance =
      new NotificationDisplayServiceFactory();
  return instance;
}

// static
NotificationDisplayService* NotificationDisplayServiceFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  // The true asks for the service to be made when absent. An off-the-record context still yields
  // null, so callers must check the result.
  return static_cast<NotificationDisplayService*>(
      GetInstance()->GetServiceForBrowserContext(context, true));
}

NotificationDisplayServiceFactory::NotificationDisplayServiceFactory()
    : ProfileKeyedServiceFactory("NotificationDisplayService",
                                 ProfileSelections::BuildForRegularProfile()) {}

NotificationDisplayServiceFactory::~NotificationDisplayServiceFactory() = default;

std::unique_ptr<KeyedService>
NotificationDisplayServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<NotificationDisplayService>();
}
