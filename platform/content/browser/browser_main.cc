#include "content/browser/browser_main.h"

#include <charconv>
#include <string>

#include "base/apple/bundle_locations.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_executor.h"
#include "content/public/common/content_paths.h"
#include "content/public/common/content_switches.h"
#include "content/public/common/result_codes.h"

namespace content {

int BrowserMain(MainFunctionParams parameters) {
  const base::CommandLine& command_line = *parameters.command_line;
  if (VLOG_IS_ON(1)) {
    base::FilePath child_process_exe;
    (void)base::PathService::Get(CHILD_PROCESS_EXE, &child_process_exe);
    VLOG(1) << "BrowserMain: framework bundle "
            << base::apple::FrameworkBundlePath() << ", bundle id "
            << base::apple::BaseBundleID() << ", child processes from "
            << child_process_exe;
  }
  if (command_line.HasSwitch(switches::kBrowserExitCodeForTesting)) {
    std::string text =
        command_line.GetSwitchValueASCII(switches::kBrowserExitCodeForTesting);
    int code = 0;
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), code);
    if (error == std::errc() && end == text.data() + text.size()) {
      VLOG(1) << "BrowserMain: exiting with " << code << " for testing";
      return code;
    }
    LOG(ERROR) << "BrowserMain: ignoring --"
               << switches::kBrowserExitCodeForTesting << "=" << text
               << ": not a number";
  }
  // The browser's main thread runs its tasks until none is left. Start-up
  // posts nothing yet: the browser layer brings its own steps.
  base::SingleThreadTaskExecutor main_thread_executor(base::MessagePumpType::UI);
  base::RunLoop().RunUntilIdle();
  VLOG(1) << "BrowserMain: nothing left to run";
  return RESULT_CODE_NORMAL_EXIT;
}

}  // namespace content
