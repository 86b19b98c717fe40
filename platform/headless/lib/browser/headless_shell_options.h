// What one run of the headless shell is asked to do, read from its command
// line.
#ifndef HEADLESS_LIB_BROWSER_HEADLESS_SHELL_OPTIONS_H_
#define HEADLESS_LIB_BROWSER_HEADLESS_SHELL_OPTIONS_H_

#include <optional>
#include <string>

#include "base/command_line.h"
#include "base/time/time.h"
#include "base/types/expected.h"
#include "url/gurl.h"

namespace headless {

struct HeadlessShellOptions {
  GURL url;
  bool dump_dom = false;
  std::optional<base::TimeDelta> timeout;
};

// Why a command line asks for no run: the message to log and the exit code.
struct HeadlessShellUsageError {
  std::string message;
  int exit_code;
};

// The run `command_line` asks for. A target that is no valid URL and a
// timeout that is no positive number of milliseconds
// are errors with RESULT_CODE_KILLED; two targets or a switch the shell
// does not serve are RESULT_CODE_UNSUPPORTED_PARAM.
base::expected<HeadlessShellOptions, HeadlessShellUsageError> ReadHeadlessShellOptions(
    const base::CommandLine& command_line);

}  // namespace headless

#endif  // HEADLESS_LIB_BROWSER_HEADLESS_SHELL_OPTIONS_H_
