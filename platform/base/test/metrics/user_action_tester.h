// Counts the user actions recorded while it exists.
#ifndef BASE_TEST_METRICS_USER_ACTION_TESTER_H_
#define BASE_TEST_METRICS_USER_ACTION_TESTER_H_

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/metrics/user_metrics.h"
#include "base/time/time.h"

namespace base {

// Keeps a list of times per action name; an action's count is the length of its list.
class UserActionTester {
 public:
  UserActionTester();
  UserActionTester(const UserActionTester&) = delete;
  // The registered callback points at one particular object, which a copy would not be.
  UserActionTester& operator=(const UserActionTester&) = delete;
  ~UserActionTester();

  int GetActionCount(const std::string& user_action) const;
  std::vector<TimeTicks> GetActionTimes(const std::string& user_action) const;
  // The callback stays registered, so counting goes on from zero.
  void ResetCounts();

 private:
  void OnUserAction(const std::string& user_action, TimeTicks action_time);

  // Mutable so that the const getters can lock it.
  mutable std::mutex lock_;
  std::map<std::string, std::vector<TimeTicks>> actions_;
  // Kept so that the destructor can remove what the constructor added.
  ActionCallback callback_;
};

}  // namespace base

#endif  // BASE_TEST_METRICS_USER_ACTION_TESTER_H_
