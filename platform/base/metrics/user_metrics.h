// User actions: named events ("the user opened the shields panel") that
// are counted, not measured. Listeners added with AddActionCallback() see
// every action with the time it happened. Thread-safe: callbacks run on the
// thread that records.
#ifndef BASE_METRICS_USER_METRICS_H_
#define BASE_METRICS_USER_METRICS_H_

#include <string>

#include "base/functional/callback.h"
#include "base/metrics/user_metrics_action.h"
#include "base/time/time.h"

namespace base {

void RecordAction(const UserMetricsAction& action);
// For names built at run time.
void RecordComputedAction(const std::string& action);
// As above, with the time the action happened.
void RecordComputedActionAt(const std::string& action, TimeTicks action_time);

using ActionCallback = RepeatingCallback<void(const std::string&, TimeTicks)>;

void AddActionCallback(const ActionCallback& callback);
// Removes a callback equal to one added before.
void RemoveActionCallback(const ActionCallback& callback);

}  // namespace base

#endif  // BASE_METRICS_USER_METRICS_H_
