// Tests that need an outside program (openssl, protoc, psl, a packaged
// list) skip without it on a developer's machine, but fail where the test
// command runs them: it installs every such program, so a missing one there
// is a broken set-up, not a reason to pass quietly.
//
//   if (!HaveCrxTools()) {
//     SKIP_OR_FAIL_WITHOUT_TOOL("openssl is missing");
//   }
#ifndef BASE_TEST_REQUIRED_TOOL_H_
#define BASE_TEST_REQUIRED_TOOL_H_

#include <cstdlib>

#include "gtest/gtest.h"

namespace base::test {

// The test command sets this; a developer running a binary by hand does not.
inline constexpr char kRequireTestToolsVariable[] = "TALVEX_REQUIRE_TEST_TOOLS";

inline bool TestToolsAreRequired() {
  const char* value = std::getenv(kRequireTestToolsVariable);
  return value && *value && *value != '0';
}

}  // namespace base::test

// Ends the current test: a failure when tools are required, else a skip.
#define SKIP_OR_FAIL_WITHOUT_TOOL(reason)                                          \
  do {                                                                             \
    if (::base::test::TestToolsAreRequired()) {                                    \
      GTEST_FAIL() << (reason) << " (" << ::base::test::kRequireTestToolsVariable \
                   << " is set: the test command installs it)";                   \
    }                                                                              \
    GTEST_SKIP() << (reason);                                                      \
  } while (0)

#endif  // BASE_TEST_REQUIRED_TOOL_H_
