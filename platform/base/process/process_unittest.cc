/*
 * Starts real /bin/sh children and checks the capture, terminate and process-listing functions
 * against what their scripts do. The first test runs a table of scripts through the bounded
 * capture call. The other two hold a live child and end it before they return.
 */
#include "base/process/process.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(ProcessTest, AppOutputIsBoundedInTimeAndSize) {
  LaunchOptions options;
  options.environment["TALVEX_PROCESS_TEST"] = "from-parent";
  struct Case {
    const char* script;
    TimeDelta timeout;
    size_t cap;
    // When this is false the call must return nothing, so exit_code and output are not compared.
    bool answered;
    int exit_code;
    const char* output;
  } cases[] = {
      {"printf %s \"$TALVEX_PROCESS_TEST\"", Seconds(10), 100, true, 0, "from-parent"},
      {"echo out; exit 3", Seconds(10), 100, true, 3, "out\n"},
      // exec: a forked sleep would outlive the shell and hold this
      // process's standard error open after the test.
      {"exec sleep 30", Milliseconds(200), 100, false, 0, ""},
      {"head -c 5000 /dev/zero", Seconds(10), 1000, false, 0, ""},
      {"kill -9 $$", Seconds(10), 100, true, 128 + 9, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const TimeTicks start = TimeTicks::Now();
    std::optional<AppOutput> result =
        GetAppOutputWithTimeout({"/bin/sh", "-c", c.script}, options, c.timeout, c.cap);
    // Below both the 10-second limits and the 30-second sleep, so a call that waits out either one
    // fails here.
    EXPECT_LT(TimeTicks::Now() - start, Seconds(8));
    ASSERT_EQ(result.has_value(), c.answered);
    if (result) {
      EXPECT_EQ(result->exit_code, c.exit_code);
      EXPECT_EQ(result->output, c.output);
    }
  }
  EXPECT_FALSE(GetAppOutputWithTimeout({"/nonexistent/program"}, {}, Seconds(1), 10));
  EXPECT_FALSE(GetAppOutputWithTimeout({}, {}, Seconds(1), 10));
}

TEST(ProcessTest, TerminateEndsAChildThatIgnoresSigterm) {
  Process process = LaunchProcess({"/bin/sh", "-c", "trap '' TERM; while :; do sleep 1; done"}, {});
  ASSERT_TRUE(process.IsValid());
  // Gives the shell time to install its trap. A SIGTERM that arrived earlier would end it at once,
  // and the SIGKILL step would go untested.
  usleep(200 * 1000);
  EXPECT_FALSE(process.WaitForExitWithTimeout(Milliseconds(50)));
  EXPECT_TRUE(process.Terminate(Milliseconds(300)));
  EXPECT_FALSE(IsProcessAlive(process.Pid()));
}

TEST(ProcessTest, TheProcessListShowsParentsChildrenAndCommandLines) {
  Process shell = LaunchProcess({"/bin/sh", "-c", "sleep 30 & sleep 30 & wait"}, {});
  ASSERT_TRUE(shell.IsValid());
  // A child shows the shell's command line until it has exec'd sleep.
  std::vector<ProcessId> children;
  auto both_sleeping = [&] {
    if (children.size() < 2) return false;
    for (ProcessId child : children) {
      if (GetProcessCommandLine(child) != std::vector<std::string>{"sleep", "30"}) return false;
    }
    return true;
  };
  // Polls for at most 500 rounds of 10 ms, about five seconds. The list starts empty, so at least
  // one round runs.
  for (int i = 0; i < 500 && !both_sleeping(); ++i) {
    usleep(10 * 1000);
    children = GetChildProcessIds(shell.Pid());
  }
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(GetParentProcessId(children[0]), shell.Pid());
  EXPECT_EQ(GetProcessCommandLine(children[0]), (std::vector<std::string>{"sleep", "30"}));
  EXPECT_EQ(GetParentProcessId(shell.Pid()), getpid());
  ASSERT_TRUE(GetProcessExecutable(shell.Pid()).has_value());
  // These are the shell's children, not this process's. Once both have ended, the shell's wait
  // returns and the shell exits, which the next check relies on.
  for (ProcessId child : children) {
    EXPECT_TRUE(Process(child).Terminate(Seconds(2)));
  }
  EXPECT_TRUE(shell.WaitForExitWithTimeout(Seconds(5)).has_value());
  EXPECT_FALSE(GetParentProcessId(shell.Pid()).has_value());
}

}  // namespace
}  // namespace base
