/*
 * Checks the callback types end to end: tests bind a functor, run the result and compare a visible
 * effect such as a return value, a counter or a destruction flag. The first group covers functor
 * kinds, argument wrappers, cancellation and the lifetime of bound state; the second covers the
 * helpers for empty, split and scoped callbacks. Lifetime tests use inner scopes, so the check
 * after the closing brace sees the state once the callback has been destroyed.
 */
#include "base/functional/bind.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "gtest/gtest.h"

namespace base {
namespace {

int Add(int a, int b) {
  return a + b;
}

// Mixes a const reference, a value and a pointer, so one call exercises several ways of passing an
// argument.
std::string Join(const std::string& a, std::string b, const char* c) {
  return a + b + c;
}

class Counter {
 public:
  void Increment() { ++count_; }
  void IncrementBy(int n) { count_ += n; }
  int Get() const { return count_; }
  int count() const { return count_; }
  WeakPtr<Counter> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  int count_ = 0;
  WeakPtrFactory<Counter> weak_factory_{this};
};

class Shared : public RefCounted<Shared> {
 public:
  explicit Shared(int* destroyed) : destroyed_(destroyed) {}
  int Value() const { return 7; }

 private:
  friend class RefCounted<Shared>;
  // Private, with RefCounted as a friend, so the object dies through its reference count. The
  // counter lives in the test and must outlive the object.
  ~Shared() { ++*destroyed_; }
  int* destroyed_;
};

// Sets a flag when destroyed, to observe when bound state dies.
class DeleteTracker {
 public:
  explicit DeleteTracker(bool* deleted) : deleted_(deleted) {}
  ~DeleteTracker() { *deleted_ = true; }

 private:
  bool* deleted_;
};

TEST(BindTest, FunctionsWithBoundAndUnboundArguments) {
  OnceCallback<int(int)> once = BindOnce(&Add, 2);
  EXPECT_EQ(5, std::move(once).Run(3));
  // Run() on an rvalue moves the state out of the callback, which leaves it null.
  EXPECT_TRUE(once.is_null());

  RepeatingCallback<int(int)> repeating = BindRepeating(&Add, 10);
  EXPECT_EQ(11, repeating.Run(1));
  EXPECT_EQ(12, repeating.Run(2));
  EXPECT_FALSE(repeating.is_null());

  auto joined = BindOnce(&Join, "a", std::string("b"));
  EXPECT_EQ("abc", std::move(joined).Run("c"));
}

TEST(BindTest, LambdasIncludingCapturingAndMoveOnly) {
  int calls = 0;
  auto cb = BindRepeating([](int* calls, int n) { *calls += n; }, &calls);
  cb.Run(2);
  cb.Run(3);
  EXPECT_EQ(5, calls);

  auto owned = std::make_unique<int>(41);
  // The pointer is moved into the bind state and moved again into `p` at the run: 41 + 1 gives 42.
  auto take = BindOnce([](std::unique_ptr<int> p, int add) { return *p + add; },
                       std::move(owned));
  EXPECT_EQ(42, std::move(take).Run(1));

  std::string captured = "hello";
  auto capturing = BindOnce([captured](const std::string& suffix) { return captured + suffix; });
  EXPECT_EQ("hello!", std::move(capturing).Run("!"));
}

TEST(BindTest, MethodsThroughUnretainedAndRefPointers) {
  Counter counter;
  BindRepeating(&Counter::IncrementBy, Unretained(&counter)).Run(4);
  EXPECT_EQ(4, BindOnce(&Counter::Get, Unretained(&counter)).Run());

  int destroyed = 0;
  {
    scoped_refptr<Shared> shared = MakeRefCounted<Shared>(&destroyed);
    auto cb = BindRepeating(&Shared::Value, shared);
    // Drops the local reference, leaving the one inside the callback to keep the object alive.
    shared = nullptr;
    EXPECT_EQ(0, destroyed) << "the callback holds a reference";
    EXPECT_EQ(7, cb.Run());
  }
  EXPECT_EQ(1, destroyed);
}

TEST(BindTest, WeakMethodIsDroppedOnceTargetIsGone) {
  auto counter = std::make_unique<Counter>();
  RepeatingClosure cb = BindRepeating(&Counter::Increment, counter->GetWeakPtr());
  EXPECT_FALSE(cb.IsCancelled());
  EXPECT_TRUE(cb.MaybeValid());
  cb.Run();
  EXPECT_EQ(1, counter->count());

  counter.reset();
  EXPECT_TRUE(cb.IsCancelled());
  EXPECT_FALSE(cb.MaybeValid());
  cb.Run();  // does nothing, must not crash

  // A callback wrapping a cancelled one reports cancellation too.
  auto outer = BindOnce(cb);
  // The functor here is itself a callback, so the outer state passes the question on to the inner
  // one, whose WeakPtr is already invalid.
  EXPECT_TRUE(outer.IsCancelled());
}

TEST(BindTest, OwnedArgumentDiesWithTheCallback) {
  bool deleted = false;
  {
    auto cb = BindRepeating([](DeleteTracker*) {}, Owned(new DeleteTracker(&deleted)));
    cb.Run();
    cb.Run();
    EXPECT_FALSE(deleted);
  }
  EXPECT_TRUE(deleted);

  deleted = false;
  {
    auto cb = BindOnce([](DeleteTracker*) {}, Owned(std::make_unique<DeleteTracker>(&deleted)));
    std::move(cb).Run();
    // Checked inside the scope on purpose: the state is released when Run() returns, although `cb`
    // itself still exists.
    EXPECT_TRUE(deleted) << "running a OnceCallback releases its state";
  }
}

TEST(BindTest, RepeatingCopiesShareStateAndConvertToOnce) {
  int calls = 0;
  RepeatingClosure a = BindRepeating([](int* c) { ++*c; }, &calls);
  RepeatingClosure b = a;
  EXPECT_TRUE(a == b);
  // Converts from a copy, so `a` keeps its own reference and can still run below.
  OnceClosure once = a;
  std::move(once).Run();
  a.Run();
  b.Run();
  EXPECT_EQ(3, calls);
  // The same lambda text and argument still create a separate bind state, and equality does not
  // look at what was bound.
  EXPECT_FALSE(a == BindRepeating([](int* c) { ++*c; }, &calls));

  // Running a RepeatingCallback as an rvalue consumes it.
  std::move(a).Run();
  EXPECT_TRUE(a.is_null());
  EXPECT_FALSE(b.is_null());
}

TEST(BindTest, PassedMovesIntoTheSingleRun) {
  auto value = std::make_unique<int>(9);
  RepeatingCallback<int()> cb =
      BindRepeating([](std::unique_ptr<int> p) { return *p; }, Passed(&value));
  // The value leaves at bind time, before any run. A second cb.Run() would crash, because the
  // wrapper has already given it away.
  EXPECT_EQ(nullptr, value);
  EXPECT_EQ(9, cb.Run());
}

TEST(BindTest, IgnoreResultAndBindingCallbacks) {
  Counter counter;
  // Binding both parameters of the void-returning wrapper leaves void(), which is exactly
  // OnceClosure.
  OnceClosure ignore = BindOnce(IgnoreResult(&Add), 1, 2);
  std::move(ignore).Run();

  OnceCallback<int(int, int)> add = BindOnce(&Add);
  OnceCallback<int()> bound = BindOnce(std::move(add), 3, 4);
  EXPECT_EQ(7, std::move(bound).Run());

  auto weak_ignored =
      BindRepeating(IgnoreResult(&Counter::Get), counter.GetWeakPtr());
  weak_ignored.Run();
}

TEST(BindTest, ReentrantDestructionWhileRunning) {
  // A callback that destroys its own holder keeps running safely.
  auto holder = std::make_unique<RepeatingClosure>();
  int calls = 0;
  *holder = BindRepeating(
      [](std::unique_ptr<RepeatingClosure>* holder, int* calls) {
        holder->reset();
        ++*calls;
      },
      &holder, &calls);
  // The run empties `holder`, so the closure is called through a raw pointer, which must not be
  // used afterwards.
  RepeatingClosure* raw = holder.get();
  raw->Run();
  EXPECT_EQ(1, calls);
  EXPECT_EQ(nullptr, holder);
}

TEST(CallbackHelpersTest, DoNothingAndNullCallback) {
  OnceCallback<void(int, const std::string&)> once = DoNothing();
  std::move(once).Run(1, "x");
  RepeatingCallback<void(std::unique_ptr<int>)> repeating = DoNothing();
  repeating.Run(std::make_unique<int>(1));

  OnceCallback<int(int)> null_once = NullCallback();
  EXPECT_TRUE(null_once.is_null());
  EXPECT_FALSE(null_once);
  RepeatingClosure null_repeating = NullCallback();
  EXPECT_TRUE(null_repeating.is_null());
}

TEST(CallbackHelpersTest, SplitOnceCallbackRunsOnlyTheFirst) {
  std::vector<int> seen;
  auto [first, second] =
      SplitOnceCallback(BindOnce([](std::vector<int>* seen, int v) { seen->push_back(v); }, &seen));
  // Runs the second half first to show that order of running decides, not position in the pair: 2
  // is recorded and the later 1 is dropped.
  std::move(second).Run(2);
  std::move(first).Run(1);
  EXPECT_EQ(std::vector<int>{2}, seen);
}

TEST(CallbackHelpersTest, ScopedClosureRunner) {
  int runs = 0;
  {
    ScopedClosureRunner runner(BindOnce([](int* r) { ++*r; }, &runs));
    ScopedClosureRunner moved = std::move(runner);
    // Moving releases the closure from the source, so of the two destructors just one has
    // something to run.
    EXPECT_FALSE(runner);
  }
  EXPECT_EQ(1, runs);
  {
    ScopedClosureRunner runner(BindOnce([](int* r) { ++*r; }, &runs));
    OnceClosure released = runner.Release();
    EXPECT_FALSE(released.is_null());
  }
  // Still 1: the runner had nothing left to run, and destroying `released` does not run it.
  EXPECT_EQ(1, runs);
}

}  // namespace
}  // namespace base
