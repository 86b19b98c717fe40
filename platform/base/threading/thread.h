// A thread with its own task loop; the in-process "processes" (renderers,
// utilities) and dedicated service threads run on these.
//
//   base::Thread io_thread("Talvex IO");
//   CHECK(io_thread.Start());
//   io_thread.task_runner()->PostTask(FROM_HERE, ...);
//   io_thread.Stop();   // also done by the destructor
//
// task_runner() works as soon as Start() returns. Stop() lets the tasks that
// are runnable finish, then ends the loop and joins the thread; tasks still
// pending (delayed ones) are destroyed on the thread, and later posts are
// dropped. Start/Stop are called on the owning sequence.
#ifndef BASE_THREADING_THREAD_H_
#define BASE_THREADING_THREAD_H_

#include <memory>
#include <string>
#include <thread>

#include "base/memory/scoped_refptr.h"
#include "base/message_loop/message_pump_type.h"
#include "base/sequence_checker.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"

namespace base {

class RunLoop;

namespace internal {
class TaskQueue;
}

class Thread {
 public:
  struct Options {
    Options();
    Options(MessagePumpType type, size_t size);
    Options(Options&& other);
    Options& operator=(Options&& other);
    ~Options();

    MessagePumpType message_pump_type = MessagePumpType::DEFAULT;
    size_t stack_size = 0;  // 0: the platform default
  };

  explicit Thread(const std::string& name);
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  // Calls Stop(). Subclasses that override CleanUp() must call Stop() in
  // their own destructor.
  virtual ~Thread();

  bool Start();
  bool StartWithOptions(Options options);
  // Starts and waits until Init() has run on the thread.
  bool StartAndWaitForTesting();
  // Waits until the thread runs its loop; false when it is not started.
  bool WaitUntilThreadStarted() const;

  // Runs every task posted before this call, then returns.
  void FlushForTesting();

  void Stop();
  // Asks the thread to stop once idle without waiting; Stop() still joins.
  void StopSoon();

  // Lets another sequence take over starting and stopping the thread.
  void DetachFromSequence();

  // The thread's runner; null before Start() and after Stop().
  scoped_refptr<SingleThreadTaskRunner> task_runner() const { return task_runner_; }

  const std::string& thread_name() const { return name_; }
  bool IsRunning() const;
  PlatformThreadId GetThreadId() const;

 protected:
  // Run on the thread around the loop.
  virtual void Init() {}
  virtual void Run(RunLoop* run_loop);
  virtual void CleanUp() {}

 private:
  void ThreadMain();

  const std::string name_;
  scoped_refptr<internal::TaskQueue> queue_;
  scoped_refptr<SingleThreadTaskRunner> task_runner_;
  std::unique_ptr<std::thread> thread_;
  mutable WaitableEvent started_;
  PlatformThreadId thread_id_ = kInvalidThreadId;  // written before started_
  bool stopping_ = false;
  SequenceChecker owning_sequence_checker_;
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_H_
