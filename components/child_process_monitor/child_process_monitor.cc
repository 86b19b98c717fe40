#include "components/child_process_monitor/child_process_monitor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"

namespace child_process_monitor {
namespace {

// The write ends of every monitor's pipe, plus one (0 is a free slot); the
// handler reads the slots, the monitors fill and clear them under the
// registration lock.
std::atomic<int> g_write_ends[ChildProcessMonitor::kMaxMonitors];
std::mutex g_registration_lock;
int g_monitor_count = 0;

// How long a child gets to end after SIGTERM before it is killed.
constexpr base::TimeDelta kTerminationGrace = base::Seconds(60);

void SigChildHandler(int) {
  const int saved_errno = errno;
  const char byte = 0;
  // Non-blocking: with a full pipe the byte is dropped, the thread is awake
  // anyway.
  for (std::atomic<int>& slot : g_write_ends) {
    const int fd = slot.load(std::memory_order_acquire) - 1;
    if (fd >= 0) {
      [[maybe_unused]] ssize_t written = write(fd, &byte, 1);
    }
  }
  errno = saved_errno;
}

void SetCloseOnExec(int fd) {
  const int flags = fcntl(fd, F_GETFD);
  if (flags == -1) {
    LOG(INFO) << "get fd flags errno:" << errno;
    return;
  }
  if (fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == -1) {
    LOG(INFO) << "set fd flags errno:" << errno;
  }
}

void SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags == -1) {
    LOG(INFO) << "get flags errno:" << errno;
    return;
  }
  if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) == -1) {
    LOG(INFO) << "set flags errno:" << errno;
  }
}

void InstallHandler(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGCHLD, &action, nullptr);
}

// Reaps `pid` when it has ended; absent while it runs.
std::optional<base::ProcessId> ReapIfEnded(base::ProcessId pid) {
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid, &status, WNOHANG);
  } while (result < 0 && errno == EINTR);
  if (result <= 0) {
    return std::nullopt;
  }
  if (WIFSIGNALED(status) && WCOREDUMP(status)) {
    LOG(INFO) << "child(" << result << ") coredumped";
  } else if (WIFSIGNALED(status)) {
    LOG(INFO) << "child(" << result << ") got terminated by signal " << WTERMSIG(status);
  } else if (WIFEXITED(status)) {
    LOG(INFO) << "child(" << result << ") exit (" << WEXITSTATUS(status) << ")";
  }
  return result;
}

// Runs on the monitor thread: sleeps in the pipe read until SIGCHLD arrives,
// then asks only about the watched child. Absent when the pipe closed or
// failed, so that the owner keeps the child instead of taking it for ended.
std::optional<base::ProcessId> WaitForChildEnd(int read_end, base::ProcessId pid) {
  // The child may have ended before the first byte could be read.
  if (std::optional<base::ProcessId> ended = ReapIfEnded(pid)) {
    return ended;
  }
  char buffer[512];
  while (true) {
    const ssize_t n = read(read_end, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return std::nullopt;
    }
    if (std::optional<base::ProcessId> ended = ReapIfEnded(pid)) {
      return ended;
    }
  }
}

}  // namespace

ChildProcessMonitor::ChildProcessMonitor()
    : thread_(std::make_unique<base::Thread>("child_monitor_thread")) {
  int fds[2];
  if (pipe(fds) == -1) {
    LOG(INFO) << "pipehack errno:" << errno;
  } else {
    read_end_ = fds[0];
    write_end_ = fds[1];
    SetCloseOnExec(read_end_);
    SetCloseOnExec(write_end_);
    SetNonBlocking(write_end_);
  }
  {
    std::lock_guard<std::mutex> lock(g_registration_lock);
    if (write_end_ >= 0) {
      for (int i = 0; i < kMaxMonitors; ++i) {
        if (g_write_ends[i].load() == 0) {
          slot_ = i;
          g_write_ends[i].store(write_end_ + 1, std::memory_order_release);
          break;
        }
      }
      LOG_IF(ERROR, slot_ < 0) << "too many child process monitors";
    }
    if (g_monitor_count++ == 0) {
      InstallHandler(SigChildHandler);
    }
  }
  CHECK(thread_->Start()) << "child_monitor_thread did not start";
}

ChildProcessMonitor::~ChildProcessMonitor() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  {
    std::lock_guard<std::mutex> lock(g_registration_lock);
    if (slot_ >= 0) {
      g_write_ends[slot_].store(0, std::memory_order_release);
    }
    if (--g_monitor_count == 0) {
      InstallHandler(SIG_DFL);
    }
  }
  // With the write end closed, a thread blocked in its read sees the end of
  // the pipe and returns; its reply is dropped below.
  if (write_end_ != -1) {
    close(write_end_);
    write_end_ = -1;
  }
  if (child_.IsValid()) {
    // The child's children are listed before the child ends: once it has,
    // they belong to init and no longer show it as their parent.
    const std::vector<base::ProcessId> grandchildren = base::GetChildProcessIds(child_.Pid());
    child_.Terminate(kTerminationGrace);
    for (base::ProcessId pid : grandchildren) {
      base::Process(pid).Terminate(kTerminationGrace);
    }
    child_.Close();
  }
  weak_factory_.InvalidateWeakPtrs();
  thread_->Stop();
  thread_.reset();
  if (read_end_ != -1) {
    close(read_end_);
    read_end_ = -1;
  }
}

void ChildProcessMonitor::Start(base::Process child, EndCallback on_end) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DCHECK(!child_.IsValid());
  const base::ProcessId pid = child.Pid();
  child_ = std::move(child);
  thread_->task_runner()->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&WaitForChildEnd, read_end_, pid),
      base::BindOnce(&ChildProcessMonitor::OnChildEnded, weak_factory_.GetWeakPtr(),
                     std::move(on_end)));
}

void ChildProcessMonitor::OnChildEnded(EndCallback on_end,
                                       std::optional<base::ProcessId> ended) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!ended) {
    // The watch could not go on; the child stays ours and is ended with us.
    LOG(INFO) << "child(" << child_.Pid() << ") no longer watched";
    return;
  }
  child_.Close();
  std::move(on_end).Run(*ended);
}

}  // namespace child_process_monitor
