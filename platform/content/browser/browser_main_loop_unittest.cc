/*
 * Checks the order in which BrowserMainLoop calls its main parts, once for a full run and once for
 * a start-up that fails at its first step. Parts that write each call into a vector are handed to
 * the loop, and the vector is compared after Run() returns. The parts also check, in passing, that
 * the UI thread is bound and that the thread pool exists when it should.
 */
#include "content/browser/browser_main_loop.h"

#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "content/public/browser/browser_main_parts.h"
#include "content/public/browser/browser_thread.h"
#include "gtest/gtest.h"

namespace content {
namespace {

// Writes to a vector owned by the test, because the loop destroys its parts during shutdown,
// before the test reads the steps.
class RecordingParts : public BrowserMainParts {
 public:
  explicit RecordingParts(std::vector<std::string>* steps) : steps_(steps) {}

  int PreEarlyInitialization() override {
    steps_->push_back("PreEarlyInitialization");
    return pre_early_result;
  }
  void PostEarlyInitialization() override {
    steps_->push_back("PostEarlyInitialization");
  }
  void ToolkitInitialized() override { steps_->push_back("ToolkitInitialized"); }
  void PreCreateMainMessageLoop() override {
    steps_->push_back("PreCreateMainMessageLoop");
  }
  void PostCreateMainMessageLoop() override {
    steps_->push_back("PostCreateMainMessageLoop");
  }
  int PreCreateThreads() override {
    steps_->push_back("PreCreateThreads");
    return RESULT_CODE_NORMAL_EXIT;
  }
  void PostCreateThreads() override {
    steps_->push_back("PostCreateThreads");
    // Holds because start-up binds the current thread's runner as the UI thread before it calls
    // any of the parts.
    EXPECT_TRUE(BrowserThread::CurrentlyOn(BrowserThread::UI));
  }
  int PreMainMessageLoopRun() override {
    steps_->push_back("PreMainMessageLoopRun");
    // Work posted before the loop runs inside it.
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&RecordingParts::Record,
                                  base::Unretained(this), "posted task"));
    return RESULT_CODE_NORMAL_EXIT;
  }
  void WillRunMainMessageLoop(std::unique_ptr<base::RunLoop>& run_loop) override {
    steps_->push_back("WillRunMainMessageLoop");
    // Nothing else here quits the loop, so without this Run() would not return.
    run_loop->QuitWhenIdle();
  }
  void OnFirstIdle() override { steps_->push_back("OnFirstIdle"); }
  void PreShutdown() override { steps_->push_back("PreShutdown"); }
  void PostMainMessageLoopRun() override {
    steps_->push_back("PostMainMessageLoopRun");
    // The pool outlives this step: shutdown stops and clears it only afterwards, which the null
    // check in PostDestroyThreads confirms.
    EXPECT_NE(nullptr, base::ThreadPoolInstance::Get());
  }
  void PostDestroyThreads() override {
    steps_->push_back("PostDestroyThreads");
    // Holds only if the loop made the pool itself. A pool left over from elsewhere in the process
    // would not be the loop's to clear, and this would fail.
    EXPECT_EQ(nullptr, base::ThreadPoolInstance::Get());
  }

  void Record(const char* what) { steps_->push_back(what); }

  int pre_early_result = RESULT_CODE_NORMAL_EXIT;

 private:
  std::vector<std::string>* steps_;
};

TEST(BrowserMainLoopTest, RunsThePartsInOrderAndShutsDownWhenIdle) {
  base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
  std::vector<std::string> steps;
  BrowserMainLoop loop(MainFunctionParams(&command_line),
                       std::make_unique<RecordingParts>(&steps));
  EXPECT_EQ(RESULT_CODE_NORMAL_EXIT, loop.Run());
  // "posted task" comes before "OnFirstIdle" because PreMainMessageLoopRun posts it before the
  // loop posts OnFirstIdle, and the runner keeps posting order.
  EXPECT_EQ((std::vector<std::string>{
                "PreEarlyInitialization", "PostEarlyInitialization",
                "ToolkitInitialized", "PreCreateMainMessageLoop",
                "PostCreateMainMessageLoop", "PreCreateThreads",
                "PostCreateThreads", "PreMainMessageLoopRun",
                "WillRunMainMessageLoop", "posted task", "OnFirstIdle",
                "PreShutdown", "PostMainMessageLoopRun", "PostDestroyThreads"}),
            steps);
  // Shutdown destroys the executor that start-up made, and the thread's default runner goes with
  // it.
  EXPECT_FALSE(base::SingleThreadTaskRunner::HasCurrentDefault());
}

TEST(BrowserMainLoopTest, AFailedStepSkipsToShutdownWithItsCode) {
  base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
  std::vector<std::string> steps;
  auto parts = std::make_unique<RecordingParts>(&steps);
  // Any value other than RESULT_CODE_NORMAL_EXIT would do. It is set before the parts are moved
  // into the loop.
  parts->pre_early_result = 21;
  BrowserMainLoop loop(MainFunctionParams(&command_line), std::move(parts));
  EXPECT_EQ(21, loop.Run());
  // The main loop and the later start-up steps are skipped, but all three shutdown hooks still
  // run. The pool's threads were not started yet, so shutdown starts them just to shut the pool
  // down.
  EXPECT_EQ((std::vector<std::string>{"PreEarlyInitialization", "PreShutdown",
                                      "PostMainMessageLoopRun",
                                      "PostDestroyThreads"}),
            steps);
}

}  // namespace
}  // namespace content
