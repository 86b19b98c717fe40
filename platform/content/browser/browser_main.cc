/*
 * Runs the browser process: it either returns early with an exit code given on the command line,
 * or hands the embedder's main parts to a BrowserMainLoop and returns that loop's result. The
 * early return comes before any main parts exist, so no start-up or shutdown step runs for it.
 */
#include "content/browser/browser_main.h"

#include <charconv>
#include <memory>
#include <string>

#include "base/apple/bundle_locations.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "content/browser/browser_main_loop.h"
#include "content/public/browser/browser_main_parts.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/common/content_client.h"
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
    // The whole value must be a number that fits an int. "21" returns 21; "21x" stops at the x,
    // short of the end, and an empty or overflowing value sets an error. Those are logged, and the
    // browser starts as usual.
    if (error == std::errc() && end == text.data() + text.size()) {
      VLOG(1) << "BrowserMain: exiting with " << code << " for testing";
      return code;
    }
    LOG(ERROR) << "BrowserMain: ignoring --"
               << switches::kBrowserExitCodeForTesting << "=" << text
               << ": not a number";
  }
  // The embedder's main parts drive start-up, the main loop and shutdown.
  ContentBrowserClient* browser_client =
      GetContentClient() ? GetContentClient()->browser() : nullptr;
  // Null without a content client or browser client, or if the client makes no parts.
  // BrowserMainLoop then supplies parts of its own, which end the loop once it is idle.
  std::unique_ptr<BrowserMainParts> parts =
      browser_client ? browser_client->CreateBrowserMainParts(
                           /*is_integration_test=*/false)
                     : nullptr;
  BrowserMainLoop main_loop(parameters, std::move(parts));
  int result = main_loop.Run();
  VLOG(1) << "BrowserMain: nothing left to run; exiting with " << result;
  return result;
}

}  // namespace content
