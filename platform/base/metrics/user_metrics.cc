/*
 * Passes named user actions to the registered callbacks. The record functions funnel into
 * RecordComputedActionAt(), which calls the callbacks in the order they were added, on the
 * caller's thread; nothing is stored.
 */
#include "base/metrics/user_metrics.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace base {
namespace {

std::mutex& CallbacksLock() {
  static std::mutex lock;
  return lock;
}

std::vector<ActionCallback>& Callbacks() {
  // Allocated and not freed, so the list stays usable while other statics are destroyed at exit.
  static std::vector<ActionCallback>* callbacks =
      new std::vector<ActionCallback>();
  return *callbacks;
}

}  // namespace

void RecordAction(const UserMetricsAction& action) {
  RecordComputedAction(action.str_);
}

void RecordComputedAction(const std::string& action) {
  RecordComputedActionAt(action, TimeTicks::Now());
}

void RecordComputedActionAt(const std::string& action, TimeTicks action_time) {
  std::vector<ActionCallback> callbacks;
  {
    std::lock_guard<std::mutex> hold(CallbacksLock());
    // A callback removed during this run is still called for the current action; one added takes
    // part from the next.
    callbacks = Callbacks();
  }
  // Run without the lock: a callback may add or remove callbacks.
  for (const ActionCallback& callback : callbacks) {
    callback.Run(action, action_time);
  }
}

void AddActionCallback(const ActionCallback& callback) {
  std::lock_guard<std::mutex> hold(CallbacksLock());
  Callbacks().push_back(callback);
}

void RemoveActionCallback(const ActionCallback& callback) {
  std::lock_guard<std::mutex> hold(CallbacksLock());
  auto& callbacks = Callbacks();
  // Removes the first match only, so a callback added twice needs two removals. An unknown one is
  // ignored.
  auto it = std::find(callbacks.begin(), callbacks.end(), callback);
  if (it != callbacks.end()) callbacks.erase(it);
}

}  // namespace base
