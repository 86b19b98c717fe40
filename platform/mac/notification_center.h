// The application's default notification centre: named notifications with
// a sender and a dictionary of details, delivered at once to the observers
// of that name (or of every name). Stands in for NSNotificationCenter.
//
// Main thread only.
#ifndef MAC_NOTIFICATION_CENTER_H_
#define MAC_NOTIFICATION_CENTER_H_

#include <cstdint>
#include <map>
#include <string>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "base/values.h"

namespace mac {

struct Notification {
  Notification();
  Notification(std::string name, const void* object, base::Value::Dict user_info);
  Notification(const Notification& other);
  Notification& operator=(const Notification& other);
  ~Notification();

  std::string name;
  const void* object = nullptr;  // The sender; never dereferenced.
  base::Value::Dict user_info;
};

class NotificationCenter {
 public:
  using ObserverId = uint64_t;
  using Handler = base::RepeatingCallback<void(const Notification&)>;

  static NotificationCenter* GetDefault();

  NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;
  ~NotificationCenter();

  // `name` empty: every notification. `sender` null: from any sender.
  ObserverId AddObserver(const std::string& name, const void* sender, Handler handler);
  void RemoveObserver(ObserverId id);

  // Observers may add or remove observers while they are told.
  void Post(const Notification& notification);

 private:
  struct Entry {
    std::string name;
    const void* sender;
    Handler handler;
  };
  std::map<ObserverId, Entry> observers_;
  ObserverId next_id_ = 1;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace mac

#endif  // MAC_NOTIFICATION_CENTER_H_
