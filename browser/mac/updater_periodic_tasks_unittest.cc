// The periodic updater task with the product's body, under mock time, with
// real agent programs (shell scripts) in temporary Library folders.
#include "browser/mac/updater_periodic_tasks.h"

#include <sys/stat.h>

#include <memory>
#include <string>

#include "base/apple/library_directories.h"
#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/process/process.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "browser/mac/sparkle_glue.h"
#include "browser/mac/test/scoped_update_bundle.h"
#include "redoze/browser/updater/scheduler.h"

namespace zelko_update {
namespace {

using base::apple::LibraryDomain;

class UpdaterPeriodicTasksTest : public testing::Test {
 protected:
  UpdaterPeriodicTasksTest() {
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    system_ = bundle_.root().Append("system-library");
    user_ = bundle_.root().Append("user-library");
    base::apple::SetLibraryDirectoryForTesting(LibraryDomain::kSystem, system_);
    base::apple::SetLibraryDirectoryForTesting(LibraryDomain::kUser, user_);
    log_ = bundle_.root().Append("launches.log");
  }
  ~UpdaterPeriodicTasksTest() override {
    updater::SetPeriodicTasks(updater::PeriodicTasks());
    base::apple::SetLibraryDirectoryForTesting(LibraryDomain::kSystem, base::FilePath());
    base::apple::SetLibraryDirectoryForTesting(LibraryDomain::kUser, base::FilePath());
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(kDisableTalvexUpdateSwitch);
  }

  // An agent that logs `name` and, when `until_stop_file`, writes its
  // process id to pid_file() and runs until the stop file exists.
  void InstallAgent(const base::FilePath& library, const char* place, const std::string& name,
                    bool until_stop_file = false) {
    const base::FilePath dir = KeystoneFolderIn(library)
                                   .Append("Contents")
                                   .Append(place)
                                   .Append("RozidoSoftwareUpdateAgent.app")
                                   .Append("Contents")
                                   .Append("MacOS");
    ASSERT_TRUE(base::CreateDirectory(dir));
    const base::FilePath agent = dir.Append("RozidoSoftwareUpdateAgent");
    std::string script = "#!/bin/sh\n";
    if (until_stop_file) {
      script += "echo $$ > '" + pid_file().value() + "'\n";
    }
    script += "echo " + name + " >> '" + log_.value() + "'\n";
    if (until_stop_file) {
      script += "while [ ! -e '" + stop_file().value() + "' ]; do sleep 0.02; done\n";
    }
    ASSERT_TRUE(base::WriteFile(agent, script));
    ASSERT_EQ(chmod(agent.value().c_str(), 0755), 0);
  }

  base::FilePath stop_file() const { return bundle_.root().Append("stop"); }
  base::FilePath pid_file() const { return bundle_.root().Append("agent.pid"); }

  // Real time passes until the agent that wrote pid_file() has ended (it
  // may still wait to be reaped); mock time does not move.
  void WaitForAgentExit() {
    std::string text;
    int pid = 0;
    ASSERT_TRUE(base::ReadFileToString(pid_file(), &text));
    ASSERT_TRUE(base::StringToInt(base::TrimWhitespaceASCII(text, base::TRIM_ALL), &pid));
    for (int i = 0; i < 6000 && base::IsProcessAlive(pid); ++i) {
      base::PlatformThread::Sleep(base::Milliseconds(5));
    }
    ASSERT_FALSE(base::IsProcessAlive(pid));
  }

  std::string Launches() {
    std::string text;
    return base::ReadFileToString(log_, &text) ? text : std::string();
  }

  // Real time passes until `expected` launches are logged (agents are real
  // programs); mock time does not move.
  void WaitForLaunches(const std::string& expected) {
    for (int i = 0; i < 1000 && Launches() != expected; ++i) {
      task_environment_.RunUntilIdle();
      base::PlatformThread::Sleep(base::Milliseconds(5));
    }
    EXPECT_EQ(Launches(), expected);
  }

  // Runs one body and tells whether it said it was done.
  bool RunOnce() {
    bool done = false;
    DoPeriodicTasks(base::BindOnce([](bool* done) { *done = true; }, &done));
    for (int i = 0; i < 400 && !done; ++i) {
      task_environment_.FastForwardBy(kAgentExitPollInterval);
      base::PlatformThread::Sleep(base::Milliseconds(5));
    }
    return done;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedUpdateBundle bundle_{ScopedUpdateBundle::Options()};
  base::FilePath system_;
  base::FilePath user_;
  base::FilePath log_;
};

TEST_F(UpdaterPeriodicTasksTest, TheMachinesAgentComesFirstHelpersBeforeResources) {
  ASSERT_TRUE(HasSparkleGlue());
  // No agent anywhere: done at once.
  EXPECT_TRUE(RunOnce());
  EXPECT_EQ(Launches(), "");

  InstallAgent(user_, "Helpers", "user-helpers");
  EXPECT_TRUE(RunOnce());
  WaitForLaunches("user-helpers\n");

  InstallAgent(system_, "Resources", "system-resources");
  EXPECT_TRUE(RunOnce());
  WaitForLaunches("user-helpers\nsystem-resources\n");

  InstallAgent(system_, "Helpers", "system-helpers");
  EXPECT_TRUE(RunOnce());
  WaitForLaunches("user-helpers\nsystem-resources\nsystem-helpers\n");
}

TEST_F(UpdaterPeriodicTasksTest, ARunningAgentHoldsBackTheNextRun) {
  InstallAgent(system_, "Helpers", "agent", /*until_stop_file=*/true);
  InstallPeriodicTasks();
  base::RunLoop loop;
  updater::SchedulePeriodicTasks();
  task_environment_.FastForwardBy(updater::kPeriodicTasksFirstDelay);
  WaitForLaunches("agent\n");
  // Still running after hours of checks: no second run.
  task_environment_.FastForwardBy(updater::kPeriodicTasksInterval * 2);
  EXPECT_EQ(Launches(), "agent\n");
  // Once it exits, the next run follows five hours after the check that saw
  // it gone.
  ASSERT_TRUE(base::WriteFile(stop_file(), ""));
  WaitForAgentExit();
  task_environment_.FastForwardBy(kAgentExitPollInterval);
  task_environment_.FastForwardBy(updater::kPeriodicTasksInterval - base::Seconds(1));
  EXPECT_EQ(Launches(), "agent\n");
  task_environment_.FastForwardBy(base::Seconds(2));
  WaitForLaunches("agent\nagent\n");
}

TEST_F(UpdaterPeriodicTasksTest, WithUpdatesOffNoAgentStartsAndTheSeriesEnds) {
  InstallAgent(system_, "Helpers", "agent");
  base::CommandLine::ForCurrentProcess()->AppendSwitch(kDisableTalvexUpdateSwitch);
  bool done = false;
  DoPeriodicTasks(base::BindOnce([](bool* done) { *done = true; }, &done));
  task_environment_.FastForwardBy(kAgentExitPollInterval * 5);
  EXPECT_FALSE(done);
  InstallPeriodicTasks();
  updater::SchedulePeriodicTasks();
  task_environment_.FastForwardBy(updater::kPeriodicTasksFirstDelay +
                                  updater::kPeriodicTasksInterval * 3);
  base::PlatformThread::Sleep(base::Milliseconds(100));
  EXPECT_EQ(Launches(), "");
}

}  // namespace
}  // namespace zelko_update
