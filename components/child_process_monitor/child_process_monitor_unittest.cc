/*
 * Launches real /bin/sh children and checks what a monitor reports, what it leaves running and
 * what it ends. A test hands its child to Start, then either waits on a TestFuture for the
 * reported id or runs the loop for a fixed time to show that no report comes. Pids are copied out
 * before the process object is moved into the monitor, so they can still be probed afterwards.
 */
#include "components/child_process_monitor/child_process_monitor.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"

namespace child_process_monitor {
namespace {

class ChildProcessMonitorTest : public testing::Test {
 protected:
  // Runs the loop for `delay` (the monitor's thread may post meanwhile).
  void RunFor(base::TimeDelta delay) {
    base::RunLoop loop;
    // The loop keeps running tasks posted to this sequence until the delayed quit arrives, so a
    // wrong report would be delivered in this time and not stay queued.
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, loop.QuitClosure(),
                                                                   delay);
    loop.Run();
  }

  static base::Process Shell(const std::string& script) {
    return base::LaunchProcess({"/bin/sh", "-c", script}, {});
  }

  static bool IsRunning(base::ProcessId pid) { return base::IsProcessAlive(pid); }

  // Gives the test sequence its default task runner, which RunFor needs. As a fixture member it
  // outlives the monitors that are local to a test body.
  base::test::TaskEnvironment task_environment_;
};

TEST_F(ChildProcessMonitorTest, TheEndOfTheChildIsReportedOnceWithItsId) {
  // A late exit with a non-zero code, a death by signal, and an exit that may come before Start is
  // even called.
  const char* scripts[] = {"sleep 0.2; exit 3", "kill -9 $$", "exit 0"};
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    // Built before the launch, so the SIGCHLD handler is in place however early the shell ends.
    ChildProcessMonitor monitor;
    base::Process child = Shell(script);
    ASSERT_TRUE(child.IsValid());
    const base::ProcessId pid = child.Pid();
    base::test::TestFuture<base::ProcessId> ended;
    monitor.Start(std::move(child), ended.GetCallback());
    EXPECT_EQ(ended.Get(), pid);
    EXPECT_EQ(monitor.child_pid(), base::kNullProcessId);
  }
}

TEST_F(ChildProcessMonitorTest, OtherChildrenEndingDoNotEndTheWatch) {
  ChildProcessMonitor monitor;
  base::Process child = Shell("sleep 30");
  const base::ProcessId pid = child.Pid();
  bool reported = false;
  monitor.Start(std::move(child),
                base::BindOnce([](bool* reported, base::ProcessId) { *reported = true; },
                               &reported));
  // Short commands of the owner raise SIGCHLD several times.
  for (int i = 0; i < 5; ++i) {
    base::Process other = Shell("exit 0");
    // An exit code comes back here only if the monitor left this child to be reaped by its owner.
    ASSERT_TRUE(other.WaitForExitWithTimeout(base::Seconds(5)).has_value());
  }
  RunFor(base::Milliseconds(300));
  EXPECT_FALSE(reported);
  EXPECT_EQ(monitor.child_pid(), pid);
  EXPECT_TRUE(IsRunning(pid));
}

TEST_F(ChildProcessMonitorTest, DestroyingTheMonitorEndsTheChildAndItsChildren) {
  base::ProcessId child_pid = 0;
  std::vector<base::ProcessId> grandchildren;
  bool reported = false;
  {
    ChildProcessMonitor monitor;
    // The grandchild ignores the child's end; only the monitor ends it.
    base::Process child = Shell("sleep 60 & sleep 60 & wait");
    child_pid = child.Pid();
    monitor.Start(std::move(child),
                  base::BindOnce([](bool* reported, base::ProcessId) { *reported = true; },
                                 &reported));
    // Polls for up to 200 * 10 ms = 2 s, because the shell needs time to start both sleeps.
    for (int i = 0; i < 200 && grandchildren.size() < 2; ++i) {
      usleep(10 * 1000);
      grandchildren = base::GetChildProcessIds(child_pid);
    }
    ASSERT_EQ(grandchildren.size(), 2u);
  }
  // Would run a report posted before the monitor was destroyed; none may reach the callback.
  RunFor(base::Milliseconds(100));
  EXPECT_FALSE(reported);
  EXPECT_FALSE(IsRunning(child_pid));
  for (base::ProcessId pid : grandchildren) {
    // Orphans are reaped by another process, so a killed one can stay visible for a moment; allow
    // 100 * 10 ms = 1 s.
    for (int i = 0; i < 100 && IsRunning(pid); ++i) {
      usleep(10 * 1000);
    }
    EXPECT_FALSE(IsRunning(pid)) << pid;
  }
  // The default disposition is back.
  struct sigaction action = {};
  // A null new action only reads the current one.
  sigaction(SIGCHLD, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
}

TEST_F(ChildProcessMonitorTest, AWatchThatCannotGoOnKeepsTheChildToEndIt) {
  base::ProcessId pid = 0;
  bool reported = false;
  {
    ChildProcessMonitor monitor;
    base::Process child = Shell("sleep 60");
    pid = child.Pid();
    monitor.Start(std::move(child),
                  base::BindOnce([](bool* reported, base::ProcessId) { *reported = true; },
                                 &reported));
    // Closing the pipe's only write end makes the monitor's read fail.
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // dup2 closes the write end but keeps its number open on /dev/null, so later uses of that
    // number by the handler or the monitor cannot hit an unrelated descriptor.
    ASSERT_GE(dup2(null_fd, monitor.signal_pipe_write_end_for_testing()), 0);
    close(null_fd);
    RunFor(base::Milliseconds(300));
    EXPECT_FALSE(reported);
    EXPECT_EQ(monitor.child_pid(), pid);
    EXPECT_TRUE(IsRunning(pid));
  }
  EXPECT_FALSE(IsRunning(pid));
  EXPECT_FALSE(reported);
}

TEST_F(ChildProcessMonitorTest, AFullPipeNeverBlocksTheSignalHandler) {
  ChildProcessMonitor monitor;
  // No watch runs: nothing drains the pipe. Far more signals than it holds.
  for (int i = 0; i < 100000; ++i) {
    // raise returns only after the handler has run, so a blocking write to a full pipe would hang
    // the test here.
    raise(SIGCHLD);
  }
  base::Process child = Shell("exit 0");
  const base::ProcessId pid = child.Pid();
  base::test::TestFuture<base::ProcessId> ended;
  monitor.Start(std::move(child), ended.GetCallback());
  // The pipe may have no room for this child's own signal; the bytes already in it must be enough
  // to wake the watch.
  EXPECT_EQ(ended.Get(), pid);
}

TEST_F(ChildProcessMonitorTest, TwoMonitorsEachReportOnlyTheirOwnChild) {
  ChildProcessMonitor first;
  ChildProcessMonitor second;
  base::Process short_lived = Shell("sleep 0.2");
  base::Process long_lived = Shell("sleep 60");
  const base::ProcessId short_pid = short_lived.Pid();
  const base::ProcessId long_pid = long_lived.Pid();
  base::test::TestFuture<base::ProcessId> ended;
  bool long_reported = false;
  first.Start(std::move(short_lived), ended.GetCallback());
  second.Start(std::move(long_lived),
               base::BindOnce([](bool* reported, base::ProcessId) { *reported = true; },
                              &long_reported));
  // The short child's SIGCHLD reaches both monitors, so the second one is woken too and must find
  // its own child still running.
  EXPECT_EQ(ended.Get(), short_pid);
  RunFor(base::Milliseconds(200));
  EXPECT_FALSE(long_reported);
  EXPECT_TRUE(IsRunning(long_pid));
}

}  // namespace
}  // namespace child_process_monitor
