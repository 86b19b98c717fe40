// The name of a user action, as a literal at the call site:
//   base::RecordAction(base::UserMetricsAction("Talvex.Shields.Toggled"));
#ifndef BASE_METRICS_USER_METRICS_ACTION_H_
#define BASE_METRICS_USER_METRICS_ACTION_H_

namespace base {

struct UserMetricsAction {
  explicit constexpr UserMetricsAction(const char* action_str)
      : str_(action_str) {}
  const char* str_;
};

}  // namespace base

#endif  // BASE_METRICS_USER_METRICS_ACTION_H_
