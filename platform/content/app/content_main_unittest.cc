/*
 * Drives ContentMain with a delegate that logs each hook and can supply an exit code at three of
 * them. Comparing the log with the returned code shows both how far start-up went and which step
 * chose the result. The command line and the verbose level are process-wide, so the fixture resets
 * them between tests, and the command line before each run as well.
 */
#include "content/public/app/content_main.h"

#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/logging.h"
#include "content/public/app/content_main_delegate.h"
#include "content/public/common/result_codes.h"
#include "gtest/gtest.h"

namespace content {
namespace {

// Records the hooks the loop calls and can end the process at any of them.
class RecordingDelegate : public ContentMainDelegate {
 public:
  std::optional<int> BasicStartupComplete() override {
    steps.push_back("BasicStartupComplete");
    return basic_startup_exit;
  }
  void PreSandboxStartup() override { steps.push_back("PreSandboxStartup"); }
  void SandboxInitialized(const std::string& process_type) override {
    steps.push_back("SandboxInitialized:" + process_type);
  }
  std::optional<int> PostEarlyInitialization(InvokedIn invoked_in) override {
    steps.push_back(invoked_in == InvokedIn::kBrowserProcess
                        ? "PostEarlyInitialization:browser"
                        : "PostEarlyInitialization:child");
    return post_early_exit;
  }
  std::variant<int, MainFunctionParams> RunProcess(
      const std::string& process_type,
      MainFunctionParams main_function_params) override {
    steps.push_back("RunProcess:" + process_type);
    if (run_process_exit) {
      return *run_process_exit;
    }
    // Handing the parameters back, rather than an int, lets ContentMain pick the main function for
    // the process type.
    return main_function_params;
  }
  void ProcessExiting(const std::string& process_type) override {
    steps.push_back("ProcessExiting:" + process_type);
  }

  std::vector<std::string> steps;
  std::optional<int> basic_startup_exit;
  std::optional<int> post_early_exit;
  std::optional<int> run_process_exit;
};

class ContentMainTest : public testing::Test {
 protected:
  // ContentMain keeps a command line that is already initialized, so one left by another test
  // would hide this test's arguments.
  void SetUp() override { base::CommandLine::Reset(); }
  void TearDown() override {
    base::CommandLine::Reset();
    logging::SetVlogLevel(0);
  }

  int Run(std::vector<const char*> argv) { return RunWith(delegate_, argv); }

  int RunWith(RecordingDelegate& delegate, std::vector<const char*> argv) {
    // Needed per run, not just per test: a test that runs twice would otherwise see its first
    // arguments again.
    base::CommandLine::Reset();
    ContentMainParams params(&delegate);
    params.argc = static_cast<int>(argv.size());
    params.argv = argv.data();
    return ContentMain(params);
  }

  RecordingDelegate delegate_;
};

// A browser process has no type switch, so its type is empty and nothing follows the colon in the
// recorded steps.
TEST_F(ContentMainTest, BrowserProcessRunsEveryHookInOrder) {
  EXPECT_EQ(RESULT_CODE_NORMAL_EXIT, Run({"browser"}));
  EXPECT_EQ((std::vector<std::string>{
                "BasicStartupComplete", "PreSandboxStartup",
                "SandboxInitialized:", "PostEarlyInitialization:browser",
                "RunProcess:", "ProcessExiting:"}),
            delegate_.steps);
}

TEST_F(ContentMainTest, ProcessTypeComesFromTheTypeSwitch) {
  EXPECT_EQ(RESULT_CODE_NORMAL_EXIT, Run({"helper", "--type=renderer"}));
  EXPECT_EQ((std::vector<std::string>{
                "BasicStartupComplete", "PreSandboxStartup",
                "SandboxInitialized:renderer", "PostEarlyInitialization:child",
                "RunProcess:renderer", "ProcessExiting:renderer"}),
            delegate_.steps);
}

// The delegate returns the parameters, so the type reaches RunProcessMain, which maps it to the
// error code. ProcessExiting still runs afterwards.
TEST_F(ContentMainTest, UnknownProcessTypeIsAnExitCodeNotACrash) {
  EXPECT_EQ(RESULT_CODE_BAD_PROCESS_TYPE, Run({"helper", "--type=bogus"}));
  EXPECT_EQ("ProcessExiting:bogus", delegate_.steps.back());
}

TEST_F(ContentMainTest, ExitCodesFromHooksEndTheProcessEarly) {
  RecordingDelegate at_basic_startup;
  at_basic_startup.basic_startup_exit = 7;
  EXPECT_EQ(7, RunWith(at_basic_startup, {"browser"}));
  // This exit comes before any content client is set, so no other hook is called.
  EXPECT_EQ((std::vector<std::string>{"BasicStartupComplete"}),
            at_basic_startup.steps);

  RecordingDelegate at_post_early;
  at_post_early.post_early_exit = 8;
  EXPECT_EQ(8, RunWith(at_post_early, {"browser"}));
  // Leaving here skips RunProcess and ProcessExiting, so this hook is the last one recorded.
  EXPECT_EQ("PostEarlyInitialization:browser", at_post_early.steps.back());

  RecordingDelegate at_run_process;
  at_run_process.run_process_exit = 9;
  // An int from RunProcess is final: 9 is returned instead of RESULT_CODE_BAD_PROCESS_TYPE, since
  // RunProcessMain is not consulted for the bogus type.
  EXPECT_EQ(9, RunWith(at_run_process, {"helper", "--type=bogus"}));
  EXPECT_EQ("ProcessExiting:bogus", at_run_process.steps.back());
}

TEST_F(ContentMainTest, BrowserExitCodeForTesting) {
  EXPECT_EQ(24, Run({"browser", "--browser-exit-code-for-testing=24"}));
  EXPECT_EQ(RESULT_CODE_NORMAL_EXIT,
            Run({"browser", "--browser-exit-code-for-testing=junk"}));
}

TEST_F(ContentMainTest, VerboseSwitchSetsTheVlogLevel) {
  Run({"browser", "--v=2"});
  EXPECT_EQ(2, logging::GetVlogLevel());
  // Back to zero, so that the next check can tell an ignored switch from a level left at 2.
  logging::SetVlogLevel(0);
  // The text -1 parses as a number but is rejected for being negative, which leaves the level
  // unchanged.
  Run({"browser", "--v=-1"});
  EXPECT_EQ(0, logging::GetVlogLevel());
}

TEST_F(ContentMainTest, KeepsACommandLineAlreadySetUp) {
  const char* argv[] = {"browser", "--type=utility"};
  ASSERT_TRUE(base::CommandLine::Init(2, argv));
  const char* other[] = {"other", "--type=bogus"};
  // Calls ContentMain directly, because Run would reset the command line set up above.
  ContentMainParams params(&delegate_);
  params.argc = 2;
  params.argv = other;
  EXPECT_EQ(RESULT_CODE_NORMAL_EXIT, ContentMain(params));
  // The type is that of the first line, utility; had `other` been used, the exit code would be
  // RESULT_CODE_BAD_PROCESS_TYPE.
  EXPECT_EQ("ProcessExiting:utility", delegate_.steps.back());
}

}  // namespace
}  // namespace content
