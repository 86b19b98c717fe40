/*
 * Captures log messages through the handler hook to check level filtering, lazy evaluation of
 * streamed values, and the abort on a failed check.
 */
#include "base/logging.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace logging {
namespace {

// The handler is a plain function pointer and cannot carry state, so it finds the running test's
// vector through this global.
std::vector<std::string>* g_captured = nullptr;

bool Capture(LogSeverity, const char*, int, const std::string& message) {
  g_captured->push_back(message);
  return true;
}

class LoggingTest : public testing::Test {
 protected:
  void SetUp() override {
    g_captured = &captured_;
    SetLogMessageHandler(&Capture);
  }
  void TearDown() override {
    // The handler goes first, so Capture is no longer installed once g_captured is null. The
    // levels are process-wide and would otherwise leak into later tests.
    SetLogMessageHandler(nullptr);
    SetVlogLevel(0);
    SetMinLogLevel(LOGGING_INFO);
    g_captured = nullptr;
  }
  std::vector<std::string> captured_;
};

TEST_F(LoggingTest, VerboseMessagesFollowTheVlogLevel) {
  VLOG(1) << "hidden";
  SetVlogLevel(1);
  VLOG(1) << "shown";
  VLOG(2) << "hidden";
  ASSERT_EQ(captured_.size(), 1u);
  EXPECT_EQ(captured_[0], "shown");
}

TEST_F(LoggingTest, MinLevelDropsLowerSeverities) {
  SetMinLogLevel(LOGGING_ERROR);
  LOG(WARNING) << "dropped";
  LOG(ERROR) << "kept";
  ASSERT_EQ(captured_.size(), 1u);
  EXPECT_EQ(captured_[0], "kept");
}

TEST_F(LoggingTest, UnloggedStreamsAreNotEvaluated) {
  int evaluations = 0;
  auto count = [&] { return ++evaluations; };
  // The macro's conditional skips the whole stream expression, so count() never runs.
  VLOG(3) << count();
  LOG_IF(INFO, false) << count();
  CHECK(true) << count();
  EXPECT_EQ(evaluations, 0);
}

// Does not use the fixture: with Capture installed, the text would not reach standard error, where
// EXPECT_DEATH looks for it.
TEST(LoggingDeathTest, FailedCheckAbortsWithTheCondition) {
  EXPECT_DEATH(CHECK(1 + 1 == 3) << "math", "Check failed: 1 \\+ 1 == 3. math");
}

}  // namespace
}  // namespace logging
