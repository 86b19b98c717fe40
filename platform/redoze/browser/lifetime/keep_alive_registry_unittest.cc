/*
 * Checks that a queued callback waits for the last of two overlapping keep-alives, using a run
 * counter on the real process-wide registry.
 */
#include "redoze/browser/lifetime/keep_alive_registry.h"

#include <memory>

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace {

TEST(KeepAliveRegistryTest, WaitsForTheLastKeepAlive) {
  KeepAliveRegistry* registry = KeepAliveRegistry::GetInstance();
  // The registry is shared by the process, so a keep-alive leaked by another test would break the
  // counts below.
  ASSERT_FALSE(registry->IsKeepingAlive());
  int runs = 0;
  registry->RunWhenNotKeepingAlive(base::BindOnce([](int* runs) { ++*runs; }, &runs));
  EXPECT_EQ(1, runs);  // Nothing keeps the browser alive: at once.

  auto first = std::make_unique<ScopedKeepAlive>(KeepAliveOrigin::kTesting);
  auto second = std::make_unique<ScopedKeepAlive>(KeepAliveOrigin::kCommandLinePage);
  registry->RunWhenNotKeepingAlive(base::BindOnce([](int* runs) { ++*runs; }, &runs));
  // The count goes from 2 to 1, so the callback stays queued.
  first.reset();
  EXPECT_EQ(1, runs);
  EXPECT_TRUE(registry->IsKeepingAlive());
  second.reset();
  EXPECT_EQ(2, runs);
  EXPECT_FALSE(registry->IsKeepingAlive());

  // Each step runs once, not again at a later release.
  { ScopedKeepAlive again(KeepAliveOrigin::kTesting); }
  EXPECT_EQ(2, runs);
}

}  // namespace
