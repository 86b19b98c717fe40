/*
 * Turns a command line into the options of one run, or into a message and an exit code.
 * Unsupported switches are checked first, then the number of targets, the URL and the timeout; the
 * first check that fails decides the error.
 */
#include "headless/lib/browser/headless_shell_options.h"

#include <charconv>
#include <string_view>

#include "content/public/common/result_codes.h"
#include "headless/public/headless_shell_switches.h"

namespace headless {
namespace {

constexpr char kDefaultTarget[] = "about:blank";
// A day: longer waits are no timeout anyone means.
constexpr int64_t kMaxTimeoutMs = 24 * 60 * 60 * 1000;

base::unexpected<HeadlessShellUsageError> UsageError(std::string message, int exit_code) {
  return base::unexpected(HeadlessShellUsageError{std::move(message), exit_code});
}

}  // namespace

base::expected<HeadlessShellOptions, HeadlessShellUsageError> ReadHeadlessShellOptions(
    const base::CommandLine& command_line) {
  for (const char* unsupported : switches::kUnsupportedSwitches) {
    if (command_line.HasSwitch(unsupported)) {
      return UsageError(std::string("--") + unsupported + " is not supported by this headless shell.",
                        content::RESULT_CODE_UNSUPPORTED_PARAM);
    }
  }
  const base::CommandLine::StringVector& args = command_line.GetArgs();
  if (args.size() > 1) {
    return UsageError("Multiple targets are not supported in headless mode.",
                      content::RESULT_CODE_UNSUPPORTED_PARAM);
  }
  HeadlessShellOptions options;
  const std::string target = args.empty() ? std::string(kDefaultTarget) : args[0];
  options.url = GURL(target);
  if (!options.url.is_valid()) {
    return UsageError("Not a URL: " + target, content::RESULT_CODE_KILLED);
  }
  options.dump_dom = command_line.HasSwitch(switches::kDumpDom);
  if (command_line.HasSwitch(switches::kTimeout)) {
    const std::string text = command_line.GetSwitchValueASCII(switches::kTimeout);
    int64_t ms = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // from_chars stops at the first character it cannot use, so the end must be checked too:
    // "12ms" yields 12 but leaves "ms" unread. An empty value or one too large for int64_t sets
    // error instead.
    if (error != std::errc() || end != text.data() + text.size() || ms <= 0 ||
        ms > kMaxTimeoutMs) {
      return UsageError("--timeout=" + text + " is not a number of milliseconds.",
                        content::RESULT_CODE_KILLED);
    }
    // Without the switch the timeout stays unset, and the shell then arms no timer.
    options.timeout = base::Milliseconds(ms);
  }
  return options;
}

}  // namespace headless
