/*
 * Collects the times of user actions by name, from the constructor's registration of a callback
 * until the destructor removes it. Recording, reading and clearing share one map under one lock,
 * and the getters return values, not references into it.
 */
#include "base/test/metrics/user_action_tester.h"

#include "base/functional/bind.h"

namespace base {

UserActionTester::UserActionTester()
    : callback_(BindRepeating(&UserActionTester::OnUserAction,
                              Unretained(this))) {
  // The callback holds a bare pointer to this object, so it must not stay registered after the
  // destructor.
  AddActionCallback(callback_);
}

UserActionTester::~UserActionTester() { RemoveActionCallback(callback_); }

int UserActionTester::GetActionCount(const std::string& user_action) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = actions_.find(user_action);
  return it == actions_.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<TimeTicks> UserActionTester::GetActionTimes(
    const std::string& user_action) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = actions_.find(user_action);
  return it == actions_.end() ? std::vector<TimeTicks>() : it->second;
}

void UserActionTester::ResetCounts() {
  std::lock_guard<std::mutex> hold(lock_);
  actions_.clear();
}

void UserActionTester::OnUserAction(const std::string& user_action,
                                    TimeTicks action_time) {
  std::lock_guard<std::mutex> hold(lock_);
  actions_[user_action].push_back(action_time);
}

}  // namespace base
