// The task loop of one thread: runs the thread's queue for RunLoop, waits on
// a condition variable between tasks (or, under mock time, for the clock to
// move), and offers the queue as a SingleThreadTaskRunner.
//
// Created on the thread it serves. The thread's sequence token is the
// queue's, so code running on the thread outside tasks (a test body, a
// thread's start-up) is on the same sequence as the tasks.
#ifndef BASE_TASK_INTERNAL_THREAD_LOOP_H_
#define BASE_TASK_INTERNAL_THREAD_LOOP_H_

#include <condition_variable>
#include <mutex>
#include <optional>

#include "base/memory/scoped_refptr.h"
#include "base/profiler/stack_sampling_profiler.h"
#include "base/run_loop.h"
#include "base/task/internal/task_queue.h"
#include "base/task/single_thread_task_runner.h"

namespace base::internal {

class ThreadTaskRunner : public SingleThreadTaskRunner {
 public:
  explicit ThreadTaskRunner(scoped_refptr<TaskQueue> queue);

  bool PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay) override;
  bool PostNonNestableDelayedTask(const Location& from_here, OnceClosure task,
                                  TimeDelta delay) override;
  bool RunsTasksInCurrentSequence() const override;

 private:
  ~ThreadTaskRunner() override;

  const scoped_refptr<TaskQueue> queue_;
};

class ThreadLoop : public RunLoop::Delegate, public TaskQueue::Executor {
 public:
  // Consulted when the loop has nothing runnable (the mock-time environment
  // moves the clock from here). `nested` when the loop runs inside a task.
  // Returns true when it made progress.
  class IdleHandler {
   public:
    virtual bool OnIdle(bool nested) = 0;

   protected:
    virtual ~IdleHandler() = default;
  };

  // Makes a new queue on the current thread's sequence.
  ThreadLoop();
  // Adopts `queue` and its `task_runner`, made earlier for this thread; the
  // caller has set the thread's sequence token to the queue's.
  ThreadLoop(scoped_refptr<TaskQueue> queue, scoped_refptr<SingleThreadTaskRunner> task_runner);
  ThreadLoop(const ThreadLoop&) = delete;
  ThreadLoop& operator=(const ThreadLoop&) = delete;
  // Shuts the queue down; pending tasks are destroyed on this thread.
  ~ThreadLoop() override;

  const scoped_refptr<SingleThreadTaskRunner>& task_runner() const { return task_runner_; }
  TaskQueue* queue() const { return queue_.get(); }

  // With a handler set, the loop also wakes on activity anywhere in the
  // process (so the handler can see the process become idle).
  void SetIdleHandler(IdleHandler* handler) { idle_handler_ = handler; }

  // Destroys every pending task (on this thread) and rejects later posts.
  void ShutdownQueue();

  // RunLoop::Delegate:
  void Run(bool application_tasks_allowed, TimeDelta timeout) override;
  void Quit() override;
  void EnsureWorkScheduled() override;

  // TaskQueue::Executor:
  void ScheduleQueue(TaskQueue* queue) override;
  void ScheduleWakeUp(TaskQueue* queue, TimeTicks run_time) override;

 private:
  void WaitForWork(uint64_t activity_epoch);

  const scoped_refptr<TaskQueue> queue_;
  const scoped_refptr<SingleThreadTaskRunner> task_runner_;

  std::mutex lock_;
  std::condition_variable cv_;
  bool work_pending_ = false;  // guarded by lock_

  bool quit_ = false;
  int nesting_depth_ = 0;
  // Which task runs now, for a sampling profiler of this thread.
  RunningTaskSlot* const running_task_slot_ = RunningTaskSlot::ForCurrentThread();
  IdleHandler* idle_handler_ = nullptr;
};

}  // namespace base::internal

#endif  // BASE_TASK_INTERNAL_THREAD_LOOP_H_
