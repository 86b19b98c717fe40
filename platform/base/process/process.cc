/*
 * Starts child processes, collects their output and exit codes, ends them, and looks up processes
 * through /proc. Both launch functions go through Spawn(); GetAppOutputWithTimeout() then drains a
 * pipe, waits, and terminates a child that does not finish in time. Waiting is polling: waitpid()
 * without blocking, then a short sleep, until a deadline. A child's status can be collected once,
 * so the call that reaps it leaves no exit code for later ones.
 */
#include "base/process/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/strings/string_number_conversions.h"

extern char** environ;

namespace base {
namespace {

constexpr TimeDelta kPollInterval = Milliseconds(10);

// Follows the shell's convention: a child ended by signal 9 gives 128 + 9 = 137.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  if (WIFSIGNALED(status)) {
    return 128 + WTERMSIG(status);
  }
  return -1;
}

pid_t WaitPidNoHang(pid_t pid, int* status) {
  pid_t result;
  do {
    result = waitpid(pid, status, WNOHANG);
  } while (result < 0 && errno == EINTR);
  return result;
}

void SleepFor(TimeDelta delta) {
  usleep(static_cast<useconds_t>(delta.InMicroseconds()));
}

// "NAME=value" entries: the current environment with `overrides` applied.
std::vector<std::string> BuildEnvironment(const std::map<std::string, std::string>& overrides) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string text(*entry);
    const size_t eq = text.find('=');
    // An overridden name must not appear twice: with LANG=C as an override, an inherited LANG=en
    // is dropped here and LANG=C is added below.
    if (eq != std::string::npos && overrides.count(text.substr(0, eq))) {
      continue;
    }
    entries.push_back(std::move(text));
  }
  for (const auto& [name, value] : overrides) {
    entries.push_back(name + "=" + value);
  }
  return entries;
}

// The pointers lead into `texts`, which must outlive them and stay unchanged. The closing null
// ends the array for posix_spawn().
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Spawns with stdout sent to `stdout_fd` (-1 keeps ours; -2 /dev/null).
ProcessId Spawn(const std::vector<std::string>& argv, const LaunchOptions& options,
                int stdout_fd) {
  if (argv.empty() || argv[0].empty()) {
    return kNullProcessId;
  }
  std::vector<std::string> args = argv;
  std::vector<std::string> env = BuildEnvironment(options.environment);
  std::vector<char*> arg_pointers = PointersTo(args);
  std::vector<char*> env_pointers = PointersTo(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_fd >= 0) {
    // The duplicate on stdout does not carry close-on-exec, so it survives into the new program
    // even when the original is O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, stdout_fd, STDOUT_FILENO);
  } else if (stdout_fd == -2) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // File actions run in the order they were added, so a remap onto stdout wins over the choice
  // above.
  for (const auto& [source, target] : options.fds_to_remap) {
    posix_spawn_file_actions_adddup2(&actions, source, target);
  }
  // The child starts with default signal handling and no blocked signals,
  // whatever this process installed.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all_signals;
  sigset_t no_signals;
  sigfillset(&all_signals);
  sigemptyset(&no_signals);
  posix_spawnattr_setsigdefault(&attributes, &all_signals);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = kNullProcessId;
  // Takes argv[0] as a path, without searching PATH. Errors come back as the result, not through
  // errno.
  const int result = posix_spawn(&pid, args[0].c_str(), &actions, &attributes,
                                 arg_pointers.data(), env_pointers.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result == 0 ? pid : kNullProcessId;
}

std::string ReadSmallFile(const std::string& path, size_t limit) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  char buffer[4096];
  while (in && text.size() < limit) {
    in.read(buffer, sizeof(buffer));
    text.append(buffer, static_cast<size_t>(in.gcount()));
  }
  return text;
}

// Reaps `pid` when it is our child; for another process, waits until the
// system no longer lists it.
bool WaitUntilGone(pid_t pid, TimeDelta timeout) {
  const TimeTicks deadline = TimeTicks::Now() + timeout;
  while (true) {
    int status = 0;
    const pid_t result = WaitPidNoHang(pid, &status);
    if (result == pid) {
      return true;
    }
    // waitpid() fails for a process that is not our child, which leaves IsProcessAlive() to
    // decide. A result of 0 is a child still running.
    if (result < 0 && !IsProcessAlive(pid)) {
      return true;
    }
    if (TimeTicks::Now() >= deadline) {
      return false;
    }
    SleepFor(kPollInterval);
  }
}

}  // namespace

bool IsProcessAlive(ProcessId pid) {
  // Signal 0 only probes. Zero and negative pids would address process groups, so they are refused
  // first. A failure other than ESRCH, such as EPERM, still means the process exists.
  if (pid <= 0 || (kill(pid, 0) != 0 && errno == ESRCH)) {
    return false;
  }
  // An ended process that its parent has not reaped yet still has an entry.
  const std::string stat = ReadSmallFile("/proc/" + NumberToString(pid) + "/stat", 4096);
  const size_t close_paren = stat.rfind(')');
  return close_paren == std::string::npos || stat.compare(close_paren, 3, ") Z") != 0;
}

Process& Process::operator=(Process&& other) noexcept {
  // A self-move would otherwise clear the pid. The process held before is neither waited for nor
  // ended.
  if (this != &other) {
    pid_ = other.pid_;
    other.pid_ = kNullProcessId;
  }
  return *this;
}

std::optional<int> Process::WaitForExitWithTimeout(TimeDelta timeout) const {
  if (!IsValid()) {
    return std::nullopt;
  }
  const TimeTicks deadline = TimeTicks::Now() + timeout;
  while (true) {
    int status = 0;
    const pid_t result = WaitPidNoHang(pid_, &status);
    if (result == pid_) {
      return ExitCodeOf(status);
    }
    // Tested after the wait call, so a zero timeout still checks once. A result below 0 means
    // there is no such child to reap.
    if (result < 0 || TimeTicks::Now() >= deadline) {
      return std::nullopt;
    }
    SleepFor(kPollInterval);
  }
}

// Asks with SIGTERM, waits for `grace`, then forces with SIGKILL and waits up to 5 more seconds.
// Reaping here discards the exit status.
bool Process::Terminate(TimeDelta grace) const {
  if (!IsValid()) {
    return false;
  }
  if (kill(pid_, SIGTERM) != 0 && errno == ESRCH) {
    WaitPidNoHang(pid_, nullptr);
    return true;
  }
  if (WaitUntilGone(pid_, grace)) {
    return true;
  }
  kill(pid_, SIGKILL);
  return WaitUntilGone(pid_, Seconds(5));
}

PipeReadResult ReadPipeUntilClosed(int fd, TimeTicks deadline, size_t max_output) {
  PipeReadResult result;
  char buffer[4096];
  while (true) {
    const TimeDelta left = deadline - TimeTicks::Now();
    if (left <= TimeDelta()) {
      return result;
    }
    pollfd entry{fd, POLLIN, 0};
    // With 0.4 ms left, whole milliseconds would give a timeout of 0 and end the read early; the +
    // 1 rounds up.
    const int ready = poll(&entry, 1, static_cast<int>(left.InMilliseconds()) + 1);
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      return result;
    }
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    // End of file comes only when every write end is closed, including copies inherited by the
    // child's own children.
    if (n == 0) {
      result.complete = true;
      return result;
    }
    if (n < 0) {
      return result;
    }
    result.data.append(buffer, static_cast<size_t>(n));
    // Exactly `max_output` bytes still fit: with a limit of 10, it is the 11th byte that ends the
    // read before `complete` is set.
    if (result.data.size() > max_output) {
      return result;
    }
  }
}

Process LaunchProcess(const std::vector<std::string>& argv, const LaunchOptions& options) {
  return Process(Spawn(argv, options, options.silence_stdout ? -2 : -1));
}

std::optional<AppOutput> GetAppOutputWithTimeout(const std::vector<std::string>& argv,
                                                 const LaunchOptions& options,
                                                 TimeDelta timeout, size_t max_output) {
  int fds[2];
  // Close-on-exec keeps the write end out of other programs started meanwhile, which would hold
  // the pipe open.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return std::nullopt;
  }
  Process process(Spawn(argv, options, fds[1]));
  // Our own copy must go, or the read below would not see end of file.
  close(fds[1]);
  if (!process.IsValid()) {
    close(fds[0]);
    return std::nullopt;
  }
  AppOutput result;
  const TimeTicks deadline = TimeTicks::Now() + timeout;
  PipeReadResult read = ReadPipeUntilClosed(fds[0], deadline, max_output);
  const bool overflow = !read.complete && read.data.size() > max_output;
  result.output = std::move(read.data);
  close(fds[0]);
  const TimeDelta left = deadline - TimeTicks::Now();
  std::optional<int> exit_code =
      overflow ? std::nullopt
               : process.WaitForExitWithTimeout(left > TimeDelta() ? left : TimeDelta());
  if (!exit_code) {
    process.Terminate(Seconds(1));
    return std::nullopt;
  }
  result.exit_code = *exit_code;
  return result;
}

std::optional<ProcessId> GetParentProcessId(ProcessId pid) {
  const std::string stat = ReadSmallFile("/proc/" + NumberToString(pid) + "/stat", 4096);
  // "pid (comm) state ppid ...": comm may hold blanks and parentheses.
  const size_t close_paren = stat.rfind(')');
  if (close_paren == std::string::npos) {
    return std::nullopt;
  }
  // For "12 (a) b) S 7 ..." the text after the last parenthesis is " S 7 ...", which gives 7.
  std::istringstream rest(stat.substr(close_paren + 1));
  std::string state;
  ProcessId parent = kNullProcessId;
  if (!(rest >> state >> parent)) {
    return std::nullopt;
  }
  return parent;
}

std::vector<ProcessId> GetChildProcessIds(ProcessId parent) {
  std::vector<ProcessId> children;
  DIR* proc = opendir("/proc");
  if (!proc) {
    return children;
  }
  while (dirent* entry = readdir(proc)) {
    int pid = 0;
    if (!StringToInt(entry->d_name, &pid) || pid <= 0) {
      continue;
    }
    // A process that ended since readdir() yields no value, which equals no pid, so it is left
    // out.
    if (GetParentProcessId(pid) == parent) {
      children.push_back(pid);
    }
  }
  closedir(proc);
  return children;
}

std::optional<std::string> GetProcessExecutable(ProcessId pid) {
  char buffer[4096];
  const std::string link = "/proc/" + NumberToString(pid) + "/exe";
  const ssize_t n = readlink(link.c_str(), buffer, sizeof(buffer) - 1);
  if (n <= 0) {
    return std::nullopt;
  }
  return std::string(buffer, static_cast<size_t>(n));
}

std::vector<std::string> GetProcessCommandLine(ProcessId pid) {
  const std::string text = ReadSmallFile("/proc/" + NumberToString(pid) + "/cmdline", 65536);
  std::vector<std::string> args;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    args.push_back(text.substr(start, end - start));
    // Steps over the null. For "ls", null, "-l", null, `start` goes 0, 3, 6 and stops at the size,
    // so no empty argument is added at the end.
    start = end + 1;
  }
  return args;
}

}  // namespace base
