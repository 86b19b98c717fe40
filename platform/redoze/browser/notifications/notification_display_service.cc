/*
 * Records a profile's shown notifications by id and tells the observers about each display, a
 * repeated id included.
 */
#include "redoze/browser/notifications/notification_display_service.h"

NotificationDisplayService::NotificationDisplayService() = default;
NotificationDisplayService::~NotificationDisplayService() = default;

void NotificationDisplayService::Display(const SystemNotification& notification) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Stored before the loop, so an observer that reads displayed() already finds this entry.
  displayed_[notification.id] = notification;
  for (Observer& observer : observers_) observer.OnNotificationDisplayed(notification);
}

void NotificationDisplayService::Close(const std::string& id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An unknown id is ignored, and closing tells observers nothing.
  displayed_.erase(id);
}

void NotificationDisplayService::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void NotificationDisplayService::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}
