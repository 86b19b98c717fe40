// A TaskRunner whose tasks run one at a time, in posting order (delayed
// tasks by run time), each seeing the effects of the ones before.
//
// GetCurrentDefault() is the runner of the sequence the caller runs on: set
// while a sequence's task runs, and for the lifetime of a thread's loop.
#ifndef BASE_TASK_SEQUENCED_TASK_RUNNER_H_
#define BASE_TASK_SEQUENCED_TASK_RUNNER_H_

#include <memory>

#include "base/task/task_runner.h"

namespace base {

class SequencedTaskRunner : public TaskRunner {
 public:
  // Makes `task_runner` the current default for this thread while in scope.
  class CurrentDefaultHandle {
   public:
    explicit CurrentDefaultHandle(scoped_refptr<SequencedTaskRunner> task_runner);
    CurrentDefaultHandle(const CurrentDefaultHandle&) = delete;
    CurrentDefaultHandle& operator=(const CurrentDefaultHandle&) = delete;
    ~CurrentDefaultHandle();

   private:
    scoped_refptr<SequencedTaskRunner> task_runner_;
    CurrentDefaultHandle* previous_;
    friend class SequencedTaskRunner;
  };

  // Non-nestable tasks never run inside a nested RunLoop.
  bool PostNonNestableTask(const Location& from_here, OnceClosure task);
  virtual bool PostNonNestableDelayedTask(const Location& from_here, OnceClosure task,
                                          TimeDelta delay) = 0;

  // True when the caller runs on this runner's sequence.
  virtual bool RunsTasksInCurrentSequence() const = 0;

  // Destroys `object` on this sequence. If the task cannot be posted, the
  // object is destroyed where the dropped task is.
  template <class T>
  bool DeleteSoon(const Location& from_here, const T* object) {
    return PostNonNestableTask(
        from_here, BindOnce([](std::unique_ptr<const T>) {}, std::unique_ptr<const T>(object)));
  }
  template <class T, class D>
  bool DeleteSoon(const Location& from_here, std::unique_ptr<T, D> object) {
    return PostNonNestableTask(from_here,
                               BindOnce([](std::unique_ptr<T, D>) {}, std::move(object)));
  }

  // Drops the reference `object` on this sequence.
  template <class T>
  void ReleaseSoon(const Location& from_here, scoped_refptr<T>&& object) {
    if (!object) {
      return;
    }
    PostNonNestableTask(from_here, BindOnce([](scoped_refptr<T>) {}, std::move(object)));
  }

  // The runner of the current sequence; CHECKs that there is one.
  static const scoped_refptr<SequencedTaskRunner>& GetCurrentDefault();
  static bool HasCurrentDefault();

 protected:
  ~SequencedTaskRunner() override = default;
};

// Deleter for std::unique_ptr of objects that must die on a given sequence.
struct OnTaskRunnerDeleter {
  explicit OnTaskRunnerDeleter(scoped_refptr<SequencedTaskRunner> task_runner);
  ~OnTaskRunnerDeleter();
  OnTaskRunnerDeleter(OnTaskRunnerDeleter&&);
  OnTaskRunnerDeleter& operator=(OnTaskRunnerDeleter&&);

  template <typename T>
  void operator()(const T* ptr) {
    if (!ptr) {
      return;
    }
    if (task_runner_->RunsTasksInCurrentSequence()) {
      delete ptr;
    } else {
      task_runner_->DeleteSoon(FROM_HERE, ptr);
    }
  }

  scoped_refptr<SequencedTaskRunner> task_runner_;
};

}  // namespace base

#endif  // BASE_TASK_SEQUENCED_TASK_RUNNER_H_
