/*
 * Launches the child with one pipe as both its output streams, drains that pipe, then asks for the
 * exit code, all against a single deadline fixed before the launch. Reading comes before waiting
 * because a child that has filled the pipe blocks until somebody empties it.
 */
#include "components/ipfs/command_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "base/time/time.h"

namespace ipfs {

std::optional<std::string> GetCommandOutputWithTimeout(const std::vector<std::string>& argv,
                                                       base::LaunchOptions options,
                                                       int timeout_seconds) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + base::Seconds(timeout_seconds);
  // 1.
  int fds[2];
  // O_CLOEXEC keeps both ends from leaking into programs launched meanwhile on other threads,
  // which would hold the pipe open.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return std::nullopt;
  }
  const int read_end = fds[0];
  const int write_end = fds[1];
  // 2.
  options.fds_to_remap.emplace_back(write_end, STDOUT_FILENO);
  options.fds_to_remap.emplace_back(write_end, STDERR_FILENO);
  // 3.
  base::Process process = base::LaunchProcess(argv, options);
  // 4. Only the child may hold the write end, or the read never ends.
  close(write_end);
  if (!process.IsValid()) {
    close(read_end);
    return std::nullopt;
  }
  base::PipeReadResult read = base::ReadPipeUntilClosed(read_end, deadline, kMaxCommandOutput);
  close(read_end);
  // 5.
  const base::TimeDelta left = deadline - base::TimeTicks::Now();
  // An incomplete read skips the wait and goes straight to termination. Time already used up
  // counts as zero, not as a negative wait.
  std::optional<int> exit_code =
      read.complete ? process.WaitForExitWithTimeout(left > base::TimeDelta() ? left
                                                                              : base::TimeDelta())
                    : std::nullopt;
  if (!exit_code) {
    process.Terminate(base::Seconds(1));
    return std::nullopt;
  }
  // 6.
  if (*exit_code != 0) {
    return std::nullopt;
  }
  return std::move(read.data);
}

}  // namespace ipfs
