/*
 * Registers four observers with different filters, posts three notifications and compares
 * everything heard, in order, with one list. That single comparison covers name and sender
 * matching, delivery order and removal during delivery.
 */
#include "mac/notification_center.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace mac {
namespace {

TEST(NotificationCenterTest, ObserversHearTheirNameAndSenderAndMayLeaveWhileTold) {
  NotificationCenter center;
  // Equal values on purpose: senders are told apart by address alone.
  const int sender_a = 0;
  const int sender_b = 0;
  std::vector<std::string> heard;
  // Writes "who:name:status", with -1 when the notification carries no status.
  auto record = [&](const std::string& who) {
    return base::BindRepeating(
        [](std::vector<std::string>* heard, std::string who, const Notification& n) {
          heard->push_back(who + ":" + n.name + ":" +
                           std::to_string(n.user_info.FindInt("status").value_or(-1)));
        },
        &heard, who);
  };
  center.AddObserver("Status", nullptr, record("any-sender"));
  center.AddObserver("Status", &sender_a, record("from-a"));
  center.AddObserver("", nullptr, record("all"));
  NotificationCenter::ObserverId once = 0;
  once = center.AddObserver("Status", nullptr,
                            base::BindRepeating(
                                [](NotificationCenter* center, NotificationCenter::ObserverId* id,
                                   std::vector<std::string>* heard, const Notification&) {
                                  heard->push_back("once");
                                  center->RemoveObserver(*id);
                                },
                                &center, &once, &heard));

  // The sender is b, so "from-a" stays silent. "Other" then reaches only the observer with the
  // empty name, and by the last post "once" has removed itself.
  center.Post(Notification("Status", &sender_b, base::Value::Dict().Set("status", 3)));
  center.Post(Notification("Other", &sender_a, base::Value::Dict()));
  center.Post(Notification("Status", &sender_a, base::Value::Dict().Set("status", 4)));
  EXPECT_EQ(heard, (std::vector<std::string>{"any-sender:Status:3", "all:Status:3", "once",
                                             "all:Other:-1", "any-sender:Status:4",
                                             "from-a:Status:4", "all:Status:4"}));
}

}  // namespace
}  // namespace mac
