// The framework's entry point: the launcher calls RedozeMain in every
// process it starts.
#include <string>

#include "base/command_line.h"
#include "base/logging.h"
#include "base/profiler/main_thread_stack_sampling_profiler.h"
#include "content/public/app/content_main.h"
#include "content/public/common/result_codes.h"
#include "durezevi_src/app/redoze_main_mac.h"
#include "durezevi_src/app/talvex_main_delegate.h"
#include "headless/public/headless_shell.h"

namespace {

// "--headless" (or "--headless=new") runs the browser without windows;
// "--headless=old" runs the separate headless shell instead of the browser.
constexpr char kHeadless[] = "headless";
constexpr char kOldHeadlessMode[] = "old";

bool IsHeadlessMode(const base::CommandLine& command_line) {
  return command_line.HasSwitch(kHeadless) &&
         command_line.GetSwitchValueASCII(kHeadless) != kOldHeadlessMode;
}

bool IsOldHeadlessMode(const base::CommandLine& command_line) {
  return command_line.HasSwitch(kHeadless) &&
         command_line.GetSwitchValueASCII(kHeadless) == kOldHeadlessMode;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int RedozeMain(
    int argc, const char** argv);

int RedozeMain(int argc, const char** argv) {
  // 1. The product's delegate; the content main loop borrows it.
  TalvexMainDelegate delegate;

  // 2. The content main loop's parameters and the process's command line.
  content::ContentMainParams params(&delegate);
  params.argc = argc;
  params.argv = argv;
  (void)base::CommandLine::Init(params.argc, params.argv);
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();

  // 3. Where the framework and the child-process executable lie.
  SetUpBundleOverrides();

  // 4. The main thread's start-up profile, for the life of the call.
  MainThreadStackSamplingProfiler scoped_sampling_profiler;

  // 5. Headless modes.
  if (IsHeadlessMode(command_line)) {
    if (command_line.GetArgs().size() > 1) {
      LOG(ERROR) << "Multiple targets are not supported in headless mode.";
      return content::RESULT_CODE_UNSUPPORTED_PARAM;
    }
  } else if (IsOldHeadlessMode(command_line)) {
    return headless::HeadlessShellMain(params);
  }

  // 6. The notification alerts helper only exists for the system to start;
  // it runs nothing.
  if (IsAlertsHelperProcess(command_line)) {
    return content::RESULT_CODE_NORMAL_EXIT;
  }

  // 7. Run the process. Normal exits that the platform reports with codes of
  // their own are plain successes to whoever started the process.
  int exit_code = content::ContentMain(params);
  switch (exit_code) {
    case content::RESULT_CODE_NORMAL_EXIT_UPGRADE_RELAUNCHED:
    case content::RESULT_CODE_NORMAL_EXIT_PACK_EXTENSION_SUCCESS:
    case content::RESULT_CODE_NORMAL_EXIT_AUTO_DE_ELEVATED:
      return content::RESULT_CODE_NORMAL_EXIT;
    default:
      return exit_code;
  }
}
