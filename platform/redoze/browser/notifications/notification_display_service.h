// Shows system notifications for a profile. The stand-in platform has no
// desktop notification centre: a shown notification is kept until it is
// closed, and observers hear of each one. Lives on the UI thread.
#ifndef REDOZE_BROWSER_NOTIFICATIONS_NOTIFICATION_DISPLAY_SERVICE_H_
#define REDOZE_BROWSER_NOTIFICATIONS_NOTIFICATION_DISPLAY_SERVICE_H_

#include <map>
#include <string>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "url/gurl.h"

// One notification: a later one with the same id replaces it.
struct SystemNotification {
  std::string id;
  std::string notifier_id;
  std::string title;
  std::string message;
  // Opened when the user clicks the notification.
  GURL link;
};

class NotificationDisplayService : public KeyedService {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnNotificationDisplayed(const SystemNotification& notification) = 0;
  };

  NotificationDisplayService();
  NotificationDisplayService(const NotificationDisplayService&) = delete;
  NotificationDisplayService& operator=(const NotificationDisplayService&) = delete;
  ~NotificationDisplayService() override;

  void Display(const SystemNotification& notification);
  void Close(const std::string& id);
  // The shown notifications by id.
  const std::map<std::string, SystemNotification>& displayed() const { return displayed_; }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  std::map<std::string, SystemNotification> displayed_;
  base::ObserverList<Observer> observers_;
};

#endif  // REDOZE_BROWSER_NOTIFICATIONS_NOTIFICATION_DISPLAY_SERVICE_H_
