// The headless shell's main parts: once threads exist they make the context
// and start the shell's one run; the main loop runs until the run is done,
// whose exit code is the process's.
#ifndef HEADLESS_LIB_BROWSER_HEADLESS_BROWSER_MAIN_PARTS_H_
#define HEADLESS_LIB_BROWSER_HEADLESS_BROWSER_MAIN_PARTS_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/browser_main_parts.h"
#include "headless/lib/browser/headless_shell_options.h"

namespace headless {

class HeadlessBrowserContext;
class HeadlessShell;

class HeadlessBrowserMainParts : public content::BrowserMainParts {
 public:
  explicit HeadlessBrowserMainParts(HeadlessShellOptions options);
  ~HeadlessBrowserMainParts() override;

  int PreMainMessageLoopRun() override;
  void WillRunMainMessageLoop(std::unique_ptr<base::RunLoop>& run_loop) override;
  void PostMainMessageLoopRun() override;
  int GetResultCodeAfterRun() override { return exit_code_; }

 private:
  void OnShellDone(int exit_code);

  const HeadlessShellOptions options_;
  std::unique_ptr<HeadlessBrowserContext> browser_context_;
  std::unique_ptr<HeadlessShell> shell_;
  base::OnceClosure quit_main_loop_;
  bool done_ = false;
  int exit_code_ = 0;
  base::WeakPtrFactory<HeadlessBrowserMainParts> weak_factory_{this};
};

}  // namespace headless

#endif  // HEADLESS_LIB_BROWSER_HEADLESS_BROWSER_MAIN_PARTS_H_
