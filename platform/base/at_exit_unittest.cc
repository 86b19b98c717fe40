/*
 * Checks callback order by having callbacks append letters to a string that is then compared
 * whole. Managers live in inner blocks, so their destructors have run by the time the final string
 * is compared.
 */
#include "base/at_exit.h"

#include <string>

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace base {
namespace {

OnceClosure Append(std::string* log, char mark) {
  // Only the pointer is bound, so the string must outlive the manager that holds the callback.
  return BindOnce([](std::string* log, char mark) { log->push_back(mark); }, log, mark);
}

TEST(AtExitManagerTest, CallbacksRunNewestFirstWhenTheManagerEnds) {
  std::string log;
  {
    AtExitManager manager;
    EXPECT_TRUE(AtExitManager::RegisterCallback(Append(&log, 'a')));
    EXPECT_TRUE(AtExitManager::RegisterCallback(Append(&log, 'b')));
    // A callback that registers another: that one runs in the same pass.
    EXPECT_TRUE(AtExitManager::RegisterCallback(BindOnce(
        [](std::string* log) {
          log->push_back('c');
          AtExitManager::RegisterCallback(Append(log, 'd'));
        },
        &log)));
    EXPECT_EQ("", log);
  }
  // 'd' is registered while 'c' runs, which makes it the newest entry, ahead of 'b' and 'a'.
  EXPECT_EQ("cdba", log);
}

TEST(AtExitManagerTest, AnInnerManagerShadowsTheOuterOneUntilItEnds) {
  std::string log;
  {
    AtExitManager outer;
    AtExitManager::RegisterCallback(Append(&log, 'o'));
    {
      AtExitManager inner;
      AtExitManager::RegisterCallback(Append(&log, 'i'));
    }
    EXPECT_EQ("i", log);
    // The outer one is the process's manager again.
    AtExitManager::RegisterCallback(Append(&log, 'p'));
    // Runs 'p', then 'o', and empties the list, so only 'q' is left for the destructor.
    AtExitManager::ProcessCallbacksNow();
    EXPECT_EQ("ipo", log);
    AtExitManager::RegisterCallback(Append(&log, 'q'));
  }
  EXPECT_EQ("ipoq", log);
}

TEST(AtExitManagerTest, WithoutAManagerNothingIsKept) {
  std::string log;
  // This needs a process with no live manager; the callback is dropped, so the manager made below
  // has nothing to run.
  EXPECT_FALSE(AtExitManager::RegisterCallback(Append(&log, 'x')));
  AtExitManager::ProcessCallbacksNow();
  {
    AtExitManager manager;
  }
  EXPECT_EQ("", log);
}

}  // namespace
}  // namespace base
