#include "redoze/browser/shutdown_signal_handlers_posix.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/single_thread_task_runner.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Written to the pipe to stop the watcher; no signal has number 0.
constexpr unsigned char kStopWatcher = 0;

std::atomic<int> g_pipe_write_fd{-1};
int g_pipe_read_fd = -1;
std::thread* g_watcher = nullptr;

void SignalHandler(int signal_number) {
  // Only async-signal-safe calls here.
  const int saved_errno = errno;
  const int fd = g_pipe_write_fd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const unsigned char byte = static_cast<unsigned char>(signal_number);
    [[maybe_unused]] ssize_t written = write(fd, &byte, 1);
  }
  // A second signal of this kind ends the process at once.
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigaction(signal_number, &action, nullptr);
  errno = saved_errno;
}

void WatchPipe(int read_fd, base::RepeatingCallback<void(int)> callback,
               scoped_refptr<base::SingleThreadTaskRunner> task_runner) {
  for (;;) {
    unsigned char byte = 0;
    ssize_t got = read(read_fd, &byte, 1);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got != 1 || byte == kStopWatcher) {
      return;
    }
    task_runner->PostTask(FROM_HERE, base::BindOnce(callback, int{byte}));
  }
}

}  // namespace

void InstallShutdownSignalHandlers(
    base::RepeatingCallback<void(int)> shutdown_callback,
    scoped_refptr<base::SingleThreadTaskRunner> task_runner) {
  if (g_watcher) {
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    LOG(ERROR) << "InstallShutdownSignalHandlers: no pipe; signals end the "
                  "process the default way";
    return;
  }
  g_pipe_read_fd = fds[0];
  g_pipe_write_fd.store(fds[1]);
  g_watcher = new std::thread(&WatchPipe, fds[0], std::move(shutdown_callback),
                              std::move(task_runner));
  struct sigaction action = {};
  action.sa_handler = &SignalHandler;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kSignals) {
    sigaction(signal_number, &action, nullptr);
  }
}

void UninstallShutdownSignalHandlers() {
  if (!g_watcher) {
    return;
  }
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  for (int signal_number : kSignals) {
    sigaction(signal_number, &action, nullptr);
  }
  const int write_fd = g_pipe_write_fd.exchange(-1);
  const unsigned char stop = kStopWatcher;
  [[maybe_unused]] ssize_t written = write(write_fd, &stop, 1);
  g_watcher->join();
  delete g_watcher;
  g_watcher = nullptr;
  close(write_fd);
  close(g_pipe_read_fd);
  g_pipe_read_fd = -1;
}
