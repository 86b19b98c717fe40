// The headless shell's own switches.
#ifndef HEADLESS_PUBLIC_HEADLESS_SHELL_SWITCHES_H_
#define HEADLESS_PUBLIC_HEADLESS_SHELL_SWITCHES_H_

namespace headless::switches {

// Write the loaded page's markup to standard output.
inline constexpr char kDumpDom[] = "dump-dom";
// Stop the load after this many milliseconds and act on what is there.
inline constexpr char kTimeout[] = "timeout";

// Asked for by callers of other headless shells; this one does not do
// them, and says so rather than silently doing something else.
inline constexpr const char* kUnsupportedSwitches[] = {
    "screenshot", "print-to-pdf", "remote-debugging-port", "remote-debugging-pipe",
    "repl",       "virtual-time-budget"};

}  // namespace headless::switches

#endif  // HEADLESS_PUBLIC_HEADLESS_SHELL_SWITCHES_H_
