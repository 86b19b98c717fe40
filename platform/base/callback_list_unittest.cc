/*
 * Exercises callback lists and barriers by recording calls in captured locals. The list tests drop
 * subscriptions between and during notifications and after the list is gone, and check which
 * callbacks still run; the barrier tests check that the final callback waits for the last expected
 * run.
 */
#include "base/callback_list.h"

#include <memory>
#include <vector>

#include "base/barrier_callback.h"
#include "base/barrier_closure.h"
#include "base/functional/bind.h"
#include "base/test/bind.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(CallbackListTest, SubscriptionsUnregisterWhenDestroyed) {
  RepeatingCallbackList<void(int)> list;
  std::vector<int> a;
  std::vector<int> b;
  int removals = 0;
  list.set_removal_callback(BindLambdaForTesting([&] { ++removals; }));
  // Declared after `removals` and `list`, so at scope end its destructor still finds both: it
  // erases the entry and runs the removal callback.
  CallbackListSubscription sub_a = list.Add(BindLambdaForTesting([&](int v) { a.push_back(v); }));
  auto sub_b = std::make_unique<CallbackListSubscription>(
      list.Add(BindLambdaForTesting([&](int v) { b.push_back(v); })));
  list.Notify(1);
  sub_b.reset();
  list.Notify(2);
  EXPECT_EQ((std::vector<int>{1, 2}), a);
  EXPECT_EQ(std::vector<int>{1}, b);
  EXPECT_EQ(1, removals);
  EXPECT_FALSE(list.empty());
}

TEST(CallbackListTest, RemovalAndAdditionDuringNotify) {
  RepeatingClosureList list;
  int first = 0;
  int second = 0;
  int added = 0;
  CallbackListSubscription sub_second;
  CallbackListSubscription sub_added;
  CallbackListSubscription sub_first = list.Add(BindLambdaForTesting([&] {
    ++first;
    // The list is iterating, so the entry is nulled rather than erased, and Notify() skips it on
    // getting there.
    sub_second = CallbackListSubscription();  // removes the next one
    if (!sub_added) {
      sub_added = list.Add(BindLambdaForTesting([&] { ++added; }));
    }
  }));
  sub_second = list.Add(BindLambdaForTesting([&] { ++second; }));
  list.Notify();
  EXPECT_EQ(1, first);
  EXPECT_EQ(0, second);
  EXPECT_EQ(0, added) << "callbacks added during Notify wait for the next one";
  list.Notify();
  EXPECT_EQ(1, added);
}

TEST(CallbackListTest, SubscriptionMayOutliveTheList) {
  CallbackListSubscription subscription;
  {
    RepeatingClosureList list;
    subscription = list.Add(BindRepeating([] {}));
  }
  // Assignment runs the old closure, which is bound to a weak pointer that died with the list, so
  // the call is dropped.
  subscription = CallbackListSubscription();  // must not touch the dead list
}

TEST(CallbackListTest, OnceListRunsEachCallbackOnce) {
  OnceCallbackList<void(int)> list;
  int sum = 0;
  CallbackListSubscription sub = list.Add(BindLambdaForTesting([&](int v) mutable { sum += v; }));
  list.Notify(5);
  // The first Notify() moved the callback out, leaving a null entry that this one skips. The node
  // remains until `sub` erases it, but empty() ignores null entries.
  list.Notify(7);
  EXPECT_EQ(5, sum);
  EXPECT_TRUE(list.empty());
}

TEST(BarrierTest, ClosureRunsDoneAfterNRuns) {
  int done = 0;
  RepeatingClosure barrier = BarrierClosure(3, BindLambdaForTesting([&] { ++done; }));
  barrier.Run();
  barrier.Run();
  EXPECT_EQ(0, done);
  barrier.Run();
  EXPECT_EQ(1, done);

  int immediate = 0;
  BarrierClosure(0, BindLambdaForTesting([&] { ++immediate; }));
  EXPECT_EQ(1, immediate);
}

TEST(BarrierTest, CallbackCollectsValuesInArrivalOrder) {
  std::vector<std::string> got;
  // The reference is stripped for storage, so each temporary string is copied before it dies.
  auto barrier = BarrierCallback<const std::string&>(
      2, BindLambdaForTesting([&](const std::vector<std::string>& all) { got = all; }));
  barrier.Run("b");
  EXPECT_TRUE(got.empty());
  barrier.Run("a");
  EXPECT_EQ((std::vector<std::string>{"b", "a"}), got);
}

}  // namespace
}  // namespace base
