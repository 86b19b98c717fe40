/*
 * Checks both outcomes of a missing tool by changing the environment variable that chooses between
 * them.
 */
#include "base/test/required_tool.h"

#include <cstdlib>

#include "gtest/gtest-spi.h"
#include "gtest/gtest.h"

namespace base::test {
namespace {

// Stands for a test whose outside program is missing.
void NeedsAMissingTool() {
  SKIP_OR_FAIL_WITHOUT_TOOL("frobnicate is missing");
}

// The environment belongs to the whole process, so each test's changes are undone in TearDown().
class RequiredToolTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* value = std::getenv(kRequireTestToolsVariable);
    if (value) {
      saved_ = value;
    }
  }
  void TearDown() override {
    if (saved_.empty()) {
      unsetenv(kRequireTestToolsVariable);
    } else {
      setenv(kRequireTestToolsVariable, saved_.c_str(), 1);
    }
  }
  std::string saved_;
};

TEST_F(RequiredToolTest, AMissingToolFailsWhereTheTestCommandRequiresTools) {
  setenv(kRequireTestToolsVariable, "1", 1);
  // The macro returns from the function it stands in, so it is wrapped in one of its own and this
  // test carries on.
  EXPECT_FATAL_FAILURE(NeedsAMissingTool(), "frobnicate is missing");
}

TEST_F(RequiredToolTest, ElsewhereItOnlySkips) {
  // Tests the predicate, not the macro, whose GTEST_SKIP would mark this very test as skipped.
  for (const char* value : {"", "0"}) {
    setenv(kRequireTestToolsVariable, value, 1);
    EXPECT_FALSE(TestToolsAreRequired());
  }
  unsetenv(kRequireTestToolsVariable);
  EXPECT_FALSE(TestToolsAreRequired());
}

}  // namespace
}  // namespace base::test
