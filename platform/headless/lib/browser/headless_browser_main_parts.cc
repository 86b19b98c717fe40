/*
 * Drives one shell run through the stages of the browser's main loop. The context and shell are
 * made and started before the loop, and OnShellDone records the exit code and ends the loop. The
 * run may finish before the loop exists or while it is running, and `done_` and `quit_main_loop_`
 * cover the two cases.
 */
#include "headless/lib/browser/headless_browser_main_parts.h"

#include <cstdio>
#include <utility>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "content/public/common/result_codes.h"
#include "headless/lib/browser/headless_browser_context.h"
#include "headless/lib/browser/headless_shell.h"

namespace headless {

HeadlessBrowserMainParts::HeadlessBrowserMainParts(HeadlessShellOptions options)
    : options_(std::move(options)) {}

HeadlessBrowserMainParts::~HeadlessBrowserMainParts() = default;

int HeadlessBrowserMainParts::PreMainMessageLoopRun() {
  browser_context_ = std::make_unique<HeadlessBrowserContext>();
  shell_ = std::make_unique<HeadlessShell>(
      browser_context_.get(), options_, stdout,
      base::BindOnce(&HeadlessBrowserMainParts::OnShellDone, weak_factory_.GetWeakPtr()));
  shell_->Start();
  // Reports only that startup went through; the run's own result is kept in `exit_code_`.
  return content::RESULT_CODE_NORMAL_EXIT;
}

void HeadlessBrowserMainParts::WillRunMainMessageLoop(std::unique_ptr<base::RunLoop>& run_loop) {
  // The shell already finished, perhaps within Start(). Dropping the loop keeps the process from
  // waiting for a quit that has already passed.
  if (done_) {
    run_loop.reset();
    return;
  }
  quit_main_loop_ = run_loop->QuitClosure();
}

void HeadlessBrowserMainParts::OnShellDone(int exit_code) {
  done_ = true;
  exit_code_ = exit_code;
  // The shell is inside one of its own callbacks: the loop ends after it.
  if (quit_main_loop_) {
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE,
                                                                std::move(quit_main_loop_));
  }
}

void HeadlessBrowserMainParts::PostMainMessageLoopRun() {
  // The tab before its context, both while the threads still run.
  shell_.reset();
  // The shell was given a bare pointer to this context, so the context may go only now; its
  // download manager is shut down while the context is still whole.
  if (browser_context_) {
    browser_context_->ShutdownDownloadManager();
    browser_context_.reset();
  }
}

}  // namespace headless
