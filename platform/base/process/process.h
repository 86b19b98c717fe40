// A handle to a child process started by this process, and launching one.
// POSIX only. Every wait is bounded; nothing here throws or aborts on a
// failing system call: failures come back as values.
#ifndef BASE_PROCESS_PROCESS_H_
#define BASE_PROCESS_PROCESS_H_

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/time/time.h"

namespace base {

using ProcessId = pid_t;
inline constexpr ProcessId kNullProcessId = 0;

class Process {
 public:
  Process() = default;
  explicit Process(ProcessId pid) : pid_(pid) {}
  Process(Process&& other) noexcept : pid_(other.pid_) { other.pid_ = kNullProcessId; }
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() = default;

  bool IsValid() const { return pid_ > 0; }
  ProcessId Pid() const { return pid_; }
  // Forgets the process without ending it.
  void Close() { pid_ = kNullProcessId; }

  // Waits up to `timeout` for a child of this process to end and reaps it;
  // the exit code (128 + signal when a signal ended it). Absent on time-out
  // or when the process is not our child any more.
  std::optional<int> WaitForExitWithTimeout(TimeDelta timeout) const;
  // SIGTERM, then SIGKILL when it has not ended within `grace`; reaps it.
  // True once the process is gone.
  bool Terminate(TimeDelta grace) const;

 private:
  ProcessId pid_ = kNullProcessId;
};

struct LaunchOptions {
  // Set on top of (or replacing) the current environment's variables.
  std::map<std::string, std::string> environment;
  // The child's standard output goes to /dev/null (unless captured).
  bool silence_stdout = false;
  // Descriptors of this process the child gets under other numbers
  // (source, target), applied in order after the settings above.
  std::vector<std::pair<int, int>> fds_to_remap;
};

// Starts argv[0] (a path, not searched) with `argv`; an invalid Process when
// it cannot be started.
Process LaunchProcess(const std::vector<std::string>& argv, const LaunchOptions& options);

struct AppOutput {
  int exit_code = -1;
  std::string output;
};
// Runs the program to its end and captures its standard output, at most
// `max_output` bytes; absent when it cannot start, runs longer than
// `timeout` (it is then killed) or writes more than `max_output`.
std::optional<AppOutput> GetAppOutputWithTimeout(const std::vector<std::string>& argv,
                                                 const LaunchOptions& options,
                                                 TimeDelta timeout, size_t max_output);

// Reads `fd` until its writers close it, `deadline` passes or more than
// `max_output` bytes arrive. `complete` is true only for the first.
struct PipeReadResult {
  std::string data;
  bool complete = false;
};
PipeReadResult ReadPipeUntilClosed(int fd, TimeTicks deadline, size_t max_output);

// Whether `pid` runs (an ended process not yet reaped does not).
bool IsProcessAlive(ProcessId pid);

// The parent process id of `pid` as the system lists it; absent when `pid`
// does not run.
std::optional<ProcessId> GetParentProcessId(ProcessId pid);
// The processes whose parent is `parent`.
std::vector<ProcessId> GetChildProcessIds(ProcessId parent);
// The executable path of a running process (absent when unreadable).
std::optional<std::string> GetProcessExecutable(ProcessId pid);
// The command line of a running process, one entry per argument.
std::vector<std::string> GetProcessCommandLine(ProcessId pid);

}  // namespace base

#endif  // BASE_PROCESS_PROCESS_H_
