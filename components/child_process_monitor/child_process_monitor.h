// Watches one child process and reports its end on the owner's sequence.
// Destroying the monitor ends the child and the child's own children.
//
// Each monitor has a pipe that the process-wide SIGCHLD handler turns into
// readable bytes, so several monitors (one per profile's node) may watch at
// once; the handler is installed while any monitor exists.
#ifndef COMPONENTS_CHILD_PROCESS_MONITOR_CHILD_PROCESS_MONITOR_H_
#define COMPONENTS_CHILD_PROCESS_MONITOR_CHILD_PROCESS_MONITOR_H_

#include <memory>
#include <optional>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/process/process.h"
#include "base/sequence_checker.h"
#include "base/threading/thread.h"

namespace child_process_monitor {

class ChildProcessMonitor {
 public:
  using EndCallback = base::OnceCallback<void(base::ProcessId)>;

  ChildProcessMonitor();
  ChildProcessMonitor(const ChildProcessMonitor&) = delete;
  ChildProcessMonitor& operator=(const ChildProcessMonitor&) = delete;
  ~ChildProcessMonitor();

  // Takes the child and watches it; `on_end` runs on this sequence once the
  // child has ended (and been reaped). Called once per monitor.
  void Start(base::Process child, EndCallback on_end);

  // The watched child, or an invalid handle once its end was reported.
  base::ProcessId child_pid() const { return child_.Pid(); }

  // The descriptor the signal handler writes to for this monitor.
  int signal_pipe_write_end_for_testing() const { return write_end_; }

  // How many monitors may exist in a process at once.
  static constexpr int kMaxMonitors = 16;

 private:
  // `ended` is the reaped child's id, or absent when the watch could not go
  // on (the pipe closed or failed): the child is then still ours to end.
  void OnChildEnded(EndCallback on_end, std::optional<base::ProcessId> ended);

  base::Process child_;
  int read_end_ = -1;
  int write_end_ = -1;
  int slot_ = -1;
  std::unique_ptr<base::Thread> thread_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ChildProcessMonitor> weak_factory_{this};
};

}  // namespace child_process_monitor

#endif  // COMPONENTS_CHILD_PROCESS_MONITOR_CHILD_PROCESS_MONITOR_H_
