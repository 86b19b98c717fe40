/*
 * Tests weak pointers through small structs that own a factory: how pointers turn null on
 * destruction or invalidation, convert to a base type, and are counted as outstanding. The death
 * test covers dereferencing after the target is gone.
 */
#include "base/memory/weak_ptr.h"

#include <memory>

#include "gtest/gtest.h"

namespace base {
namespace {

struct Base {
  virtual ~Base() = default;
  int value = 1;
};
struct Derived : Base {
  WeakPtrFactory<Derived> weak_factory{this};
};

// The factory comes last so that it is destroyed first, before the data its pointers lead to.
struct Target {
  int value = 3;
  WeakPtrFactory<Target> weak_factory{this};
};

TEST(WeakPtrTest, NullsWhenTargetIsDestroyed) {
  WeakPtr<Target> weak;
  EXPECT_FALSE(weak);
  EXPECT_EQ(nullptr, weak.get());
  {
    Target target;
    weak = target.weak_factory.GetWeakPtr();
    ASSERT_TRUE(weak);
    EXPECT_EQ(3, weak->value);
    EXPECT_EQ(&target, weak.get());
    EXPECT_TRUE(target.weak_factory.HasWeakPtrs());
  }
  EXPECT_FALSE(weak);
  EXPECT_EQ(nullptr, weak.get());
  // Destruction only marks the shared flag; the weak pointer keeps its raw address, which is how
  // it tells invalidated from never set.
  EXPECT_TRUE(weak.WasInvalidated());
  EXPECT_FALSE(weak.MaybeValid());
  EXPECT_TRUE(weak == nullptr);
}

TEST(WeakPtrTest, InvalidateAffectsOnlyExistingPointers) {
  Target target;
  WeakPtr<Target> before = target.weak_factory.GetWeakPtr();
  WeakPtr<Target> copy = before;
  target.weak_factory.InvalidateWeakPtrs();
  EXPECT_FALSE(before);
  EXPECT_FALSE(copy);
  // Both old pointers still exist but hold the replaced flag, so they no longer count.
  EXPECT_FALSE(target.weak_factory.HasWeakPtrs());

  WeakPtr<Target> after = target.weak_factory.GetWeakPtr();
  EXPECT_TRUE(after);

  target.weak_factory.InvalidateWeakPtrsAndDoom();
  EXPECT_FALSE(after);
  EXPECT_FALSE(target.weak_factory.GetWeakPtr());
}

TEST(WeakPtrTest, ConvertsToBaseAndResets) {
  Derived derived;
  WeakPtr<Base> base = derived.weak_factory.GetWeakPtr();
  ASSERT_TRUE(base);
  EXPECT_EQ(1, base->value);
  WeakPtr<const Base> const_base = base;
  EXPECT_TRUE(const_base);
  base.reset();
  EXPECT_FALSE(base);
  // Reset also clears the raw address, so nothing is left to report as invalidated.
  EXPECT_FALSE(base.WasInvalidated()) << "reset is not invalidation";
  // The converted copy holds its own reference to the flag.
  EXPECT_TRUE(const_base);
}

TEST(WeakPtrTest, HasWeakPtrsTracksOutstandingPointers) {
  Target target;
  EXPECT_FALSE(target.weak_factory.HasWeakPtrs());
  {
    WeakPtr<Target> weak = target.weak_factory.GetWeakPtr();
    EXPECT_TRUE(target.weak_factory.HasWeakPtrs());
  }
  EXPECT_FALSE(target.weak_factory.HasWeakPtrs());
}

TEST(WeakPtrDeathTest, DereferencingAnInvalidatedPointerCrashes) {
  // This style runs the death test in a freshly started process instead of continuing from a plain
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto target = std::make_unique<Target>();
  WeakPtr<Target> weak = target->weak_factory.GetWeakPtr();
  target.reset();
  EXPECT_DEATH(static_cast<void>(weak->value), "invalidated WeakPtr");
}

}  // namespace
}  // namespace base
