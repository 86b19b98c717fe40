// A SequencedTaskRunner whose tasks all run on one thread.
#ifndef BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_
#define BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_

#include "base/task/sequenced_task_runner.h"

namespace base {

class SingleThreadTaskRunner : public SequencedTaskRunner {
 public:
  // Makes `task_runner` the current default (single-thread and sequenced)
  // for this thread while in scope.
  class CurrentDefaultHandle {
   public:
    explicit CurrentDefaultHandle(scoped_refptr<SingleThreadTaskRunner> task_runner);
    CurrentDefaultHandle(const CurrentDefaultHandle&) = delete;
    CurrentDefaultHandle& operator=(const CurrentDefaultHandle&) = delete;
    ~CurrentDefaultHandle();

   private:
    scoped_refptr<SingleThreadTaskRunner> task_runner_;
    CurrentDefaultHandle* previous_;
    SequencedTaskRunner::CurrentDefaultHandle sequenced_handle_;
    friend class SingleThreadTaskRunner;
  };

  bool BelongsToCurrentThread() const { return RunsTasksInCurrentSequence(); }

  // The runner of the current thread; CHECKs that there is one.
  static const scoped_refptr<SingleThreadTaskRunner>& GetCurrentDefault();
  static bool HasCurrentDefault();

 protected:
  ~SingleThreadTaskRunner() override = default;
};

}  // namespace base

#endif  // BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_
