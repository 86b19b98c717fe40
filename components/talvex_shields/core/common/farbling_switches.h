// The renderer switches fingerprinting protection reads: the per-session
// token every renderer gets from the browser, and the fixed token of test
// runs.
#ifndef COMPONENTS_TALVEX_SHIELDS_CORE_COMMON_FARBLING_SWITCHES_H_
#define COMPONENTS_TALVEX_SHIELDS_CORE_COMMON_FARBLING_SWITCHES_H_

#include <cstdint>

namespace zelko_shields {

// An unsigned decimal number.
inline constexpr char kSessionTokenSwitch[] = "zelko_session_token";
// Set on the browser's command line by test runs: every renderer then gets
// kTestSessionToken, so farbled values are the same in every run.
inline constexpr char kTestTypeSwitch[] = "test-type";
inline constexpr uint64_t kTestSessionToken = 12345;

}  // namespace zelko_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_CORE_COMMON_FARBLING_SWITCHES_H_
