#include "content/browser/browser_main.h"

#include <charconv>
#include <string>

#include "base/apple/bundle_locations.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "content/public/common/content_paths.h"
#include "content/public/common/content_switches.h"
#include "content/public/common/result_codes.h"

namespace content {

int BrowserMain(MainFunctionParams parameters) {
  const base::CommandLine& command_line = *parameters.command_line;
  VLOG(1) << "BrowserMain: framework bundle "
          << base::apple::FrameworkBundlePath() << ", bundle id "
          << base::apple::BaseBundleID() << ", child processes from "
          << GetChildProcessExePath();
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
  // Nothing runs yet: the browser's start-up and main loop come with the
  // browser layer.
  VLOG(1) << "BrowserMain: nothing to run";
  return RESULT_CODE_NORMAL_EXIT;
}

}  // namespace content
