/*
 * Exercises ObserverList through a small Source whose Fire() loops over the list. Recorder keeps
 * the values it was sent, and Meddler changes the list or fires again from inside a notification,
 * so the tests can compare what each observer saw with what the list holds afterwards. The last
 * tests drive the same Source through ScopedObservation and its multi-source form.
 */
#include "base/observer_list.h"

#include <functional>
#include <memory>
#include <vector>

#include "base/scoped_observation.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Derives from CheckedObserver, which makes the list use the entries that CHECK for destroyed
// observers.
class Observer : public CheckedObserver {
 public:
  virtual void OnEvent(int value) = 0;
};

class Source {
 public:
  void AddObserver(Observer* o) { observers_.AddObserver(o); }
  void RemoveObserver(Observer* o) { observers_.RemoveObserver(o); }
  void Fire(int value) {
    for (Observer& observer : observers_) {
      observer.OnEvent(value);
    }
  }
  bool HasObserver(Observer* o) const { return observers_.HasObserver(o); }
  ObserverList<Observer>& observers() { return observers_; }

 private:
  ObserverList<Observer> observers_;
};

class Recorder : public Observer {
 public:
  void OnEvent(int value) override { seen.push_back(value); }
  std::vector<int> seen;
};

// Runs an action on its first event.
class Meddler : public Observer {
 public:
  explicit Meddler(std::function<void()> action) : action_(std::move(action)) {}
  void OnEvent(int) override {
    ++events;
    if (action_) {
      // Cleared before it runs: an action that fires the source again re-enters this method and
      // must find nothing left to run.
      auto action = std::move(action_);
      action_ = nullptr;
      action();
    }
  }
  int events = 0;

 private:
  std::function<void()> action_;
};

TEST(ObserverListTest, NotifiesInOrderAndRemoves) {
  Source source;
  Recorder a;
  Recorder b;
  source.AddObserver(&a);
  source.AddObserver(&b);
  source.Fire(1);
  source.RemoveObserver(&a);
  source.RemoveObserver(&a);  // removing twice is harmless
  source.Fire(2);
  EXPECT_EQ(std::vector<int>{1}, a.seen);
  EXPECT_EQ((std::vector<int>{1, 2}), b.seen);
  EXPECT_TRUE(source.HasObserver(&b));
  EXPECT_FALSE(source.HasObserver(&a));
  source.RemoveObserver(&b);
  EXPECT_TRUE(source.observers().empty());
}

TEST(ObserverListTest, RemovalDuringIterationSkipsTheRemoved) {
  Source source;
  Recorder later;
  Meddler remover([&] { source.RemoveObserver(&later); });
  source.AddObserver(&remover);
  source.AddObserver(&later);
  // `remover` marks the entry of `later` while at index 0, so the loop passes over index 1.
  source.Fire(1);
  EXPECT_TRUE(later.seen.empty());
  source.Fire(2);
  EXPECT_EQ(2, remover.events);
}

TEST(ObserverListTest, AdditionDuringIterationIsNotifiedAndSelfRemovalIsSafe) {
  Source source;
  Recorder added;
  // Declared ahead of its value because the lambda below reads the pointer when it runs.
  std::unique_ptr<Meddler> self_remover;
  Meddler adder([&] { source.AddObserver(&added); });
  self_remover = std::make_unique<Meddler>([&] { source.RemoveObserver(self_remover.get()); });
  source.AddObserver(&adder);
  source.AddObserver(self_remover.get());
  // `adder` appends `added` at index 2, `self_remover` marks index 1 while it is being notified,
  // and the loop still reaches index 2.
  source.Fire(5);
  EXPECT_EQ(std::vector<int>{5}, added.seen);
  EXPECT_EQ(1, self_remover->events);
  EXPECT_FALSE(source.HasObserver(self_remover.get()));
  source.RemoveObserver(&adder);
  source.RemoveObserver(&added);
}

TEST(ObserverListTest, NestedIterationAndClear) {
  Source source;
  Recorder recorder;
  Meddler nested([&] { source.Fire(99); });
  source.AddObserver(&nested);
  source.AddObserver(&recorder);
  source.Fire(1);
  // The nested Fire(99) runs to its end inside the first notification, so `recorder` gets 99
  // before the outer loop hands it 1.
  EXPECT_EQ((std::vector<int>{99, 1}), recorder.seen);
  Meddler clearer([&] { source.observers().Clear(); });
  source.AddObserver(&clearer);
  // Clear() runs inside the loop and only marks the three entries; they are erased when the loop
  // ends.
  source.Fire(2);
  EXPECT_TRUE(source.observers().empty());
}

TEST(ObserverListDeathTest, DestroyedCheckedObserverIsCaught) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Source source;
  auto recorder = std::make_unique<Recorder>();
  source.AddObserver(recorder.get());
  EXPECT_TRUE(recorder->IsInObserverList());
  // The entry keeps its non-null raw pointer, so the loop does not skip it and reaches the CHECK.
  recorder.reset();
  EXPECT_DEATH(source.Fire(1), "destroyed while still in an ObserverList");
}

TEST(ScopedObservationTest, RemovesItselfOnDestructionAndReset) {
  Source source;
  Recorder recorder;
  {
    ScopedObservation<Source, Observer> observation(&recorder);
    EXPECT_FALSE(observation.IsObserving());
    observation.Observe(&source);
    EXPECT_TRUE(observation.IsObservingSource(&source));
    EXPECT_EQ(&source, observation.GetSource());
    source.Fire(1);
    observation.Reset();
    EXPECT_FALSE(source.HasObserver(&recorder));
    // Observes again, so that leaving the scope has something to remove.
    observation.Observe(&source);
  }
  EXPECT_FALSE(source.HasObserver(&recorder));
  source.Fire(2);
  EXPECT_EQ(std::vector<int>{1}, recorder.seen);
}

TEST(ScopedObservationTest, MultiSource) {
  Source one;
  Source two;
  Recorder recorder;
  {
    ScopedMultiSourceObservation<Source, Observer> observations(&recorder);
    observations.AddObservation(&one);
    observations.AddObservation(&two);
    EXPECT_EQ(2u, observations.GetSourcesCount());
    one.Fire(1);
    two.Fire(2);
    observations.RemoveObservation(&one);
    one.Fire(3);
    EXPECT_TRUE(observations.IsObservingSource(&two));
  }
  two.Fire(4);
  // 3 came after `one` was dropped, and 4 after the scope ended.
  EXPECT_EQ((std::vector<int>{1, 2}), recorder.seen);
}

}  // namespace
}  // namespace base
