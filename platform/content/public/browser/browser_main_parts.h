// The embedder's steps of the browser process's start and shutdown. The
// browser main loop calls them on the main (UI) thread in this order:
//
//   PreEarlyInitialization, PostEarlyInitialization, ToolkitInitialized,
//   PreCreateMainMessageLoop, PostCreateMainMessageLoop, PreCreateThreads,
//   PostCreateThreads, PreMainMessageLoopRun,
//   [ShouldInterceptMainMessageLoopRun, WillRunMainMessageLoop, the loop,
//   OnFirstIdle while it runs], PreShutdown, PostMainMessageLoopRun,
//   PostDestroyThreads.
//
// A step that returns a result code other than RESULT_CODE_NORMAL_EXIT ends
// start-up: the loop skips ahead to shutdown and the process exits with it.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_MAIN_PARTS_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_MAIN_PARTS_H_

#include <memory>

#include "content/public/common/result_codes.h"

namespace base {
class RunLoop;
}

namespace content {

class BrowserMainParts {
 public:
  BrowserMainParts() = default;
  BrowserMainParts(const BrowserMainParts&) = delete;
  BrowserMainParts& operator=(const BrowserMainParts&) = delete;
  virtual ~BrowserMainParts() = default;

  virtual int PreEarlyInitialization() { return RESULT_CODE_NORMAL_EXIT; }
  virtual void PostEarlyInitialization() {}
  virtual void ToolkitInitialized() {}
  virtual void PreCreateMainMessageLoop() {}
  virtual void PostCreateMainMessageLoop() {}
  virtual int PreCreateThreads() { return RESULT_CODE_NORMAL_EXIT; }
  virtual void PostCreateThreads() {}
  virtual int PreMainMessageLoopRun() { return RESULT_CODE_NORMAL_EXIT; }

  // False: the parts ran the loop themselves (or need none); the main loop
  // goes straight to shutdown.
  virtual bool ShouldInterceptMainMessageLoopRun() { return true; }
  // The run loop about to run as the main loop; the parts may keep its quit
  // closure or replace the loop (a null loop is not run).
  virtual void WillRunMainMessageLoop(std::unique_ptr<base::RunLoop>& run_loop) {}
  // The main loop has run out of immediate work for the first time.
  virtual void OnFirstIdle() {}

  // After the main loop has returned, before anything is torn down. Work
  // that needs the whole browser (clearing data on exit) runs here.
  virtual void PreShutdown() {}
  virtual void PostMainMessageLoopRun() {}
  virtual void PostDestroyThreads() {}

  // The process's exit code once start-up went through: work the main loop
  // ran may have failed. Asked after PostMainMessageLoopRun.
  virtual int GetResultCodeAfterRun() { return RESULT_CODE_NORMAL_EXIT; }
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_MAIN_PARTS_H_
