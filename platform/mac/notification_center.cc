/*
 * Delivers notifications synchronously: Post() runs the matching handlers before it returns.
 * Observers sit in a map keyed by ids that only grow, so they are told in the order they were
 * added. The calls that touch the map must share one sequence.
 */
#include "mac/notification_center.h"

#include <utility>
#include <vector>

namespace mac {

Notification::Notification() = default;
Notification::Notification(std::string name, const void* object, base::Value::Dict user_info)
    : name(std::move(name)), object(object), user_info(std::move(user_info)) {}
// A Dict cannot be copied implicitly, so the details are cloned.
Notification::Notification(const Notification& other)
    : name(other.name), object(other.object), user_info(other.user_info.Clone()) {}
Notification& Notification::operator=(const Notification& other) {
  name = other.name;
  object = other.object;
  user_info = other.user_info.Clone();
  return *this;
}
Notification::~Notification() = default;

// static
NotificationCenter* NotificationCenter::GetDefault() {
  static NotificationCenter* center = new NotificationCenter();
  return center;
}

NotificationCenter::NotificationCenter() {
  // Binds the checker to the sequence of the first checked call, not to the one that constructs
  // the center.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter::ObserverId NotificationCenter::AddObserver(const std::string& name,
                                                               const void* sender,
                                                               Handler handler) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ObserverId id = next_id_++;
  observers_.emplace(id, Entry{name, sender, std::move(handler)});
  return id;
}

void NotificationCenter::RemoveObserver(ObserverId id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An id that is unknown or already removed changes nothing.
  observers_.erase(id);
}

void NotificationCenter::Post(const Notification& notification) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Observers may come and go while they are told: tell those present now
  // that are still present when their turn comes.
  std::vector<ObserverId> ids;
  for (const auto& [id, entry] : observers_) {
    if ((entry.name.empty() || entry.name == notification.name) &&
        (!entry.sender || entry.sender == notification.object)) {
      ids.push_back(id);
    }
  }
  for (ObserverId id : ids) {
    auto it = observers_.find(id);
    if (it != observers_.end()) {
      // The copy keeps the callback alive when the handler removes its own entry while running.
      Handler handler = it->second.handler;
      handler.Run(notification);
    }
  }
}

}  // namespace mac
