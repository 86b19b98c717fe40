// A TaskRunner runs posted tasks, in no guaranteed order unless it is a
// SequencedTaskRunner. Posting is thread-safe. A task posted to a runner
// whose sequence or thread is gone is dropped (destroyed, never run) and
// PostTask returns false.
#ifndef BASE_TASK_TASK_RUNNER_H_
#define BASE_TASK_TASK_RUNNER_H_

#include <memory>
#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace base {

class TaskRunner : public RefCountedThreadSafe<TaskRunner> {
 public:
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  bool PostTask(const Location& from_here, OnceClosure task);

  // Runs `task` no sooner than `delay` from now, by TimeTicks::Now() (mock
  // time in tests).
  virtual bool PostDelayedTask(const Location& from_here, OnceClosure task,
                               TimeDelta delay) = 0;

  // Runs `task` here, then `reply` on the sequence that called this. The
  // reply is dropped when that sequence is gone by then. Returns false when
  // `task` could not be posted (the reply is then dropped too).
  bool PostTaskAndReply(const Location& from_here, OnceClosure task, OnceClosure reply);

  // Like PostTaskAndReply, passing the task's result to the reply.
  template <template <typename> class TaskCallbackType,
            template <typename> class ReplyCallbackType, typename TaskReturnType,
            typename ReplyArgType>
  bool PostTaskAndReplyWithResult(const Location& from_here,
                                  TaskCallbackType<TaskReturnType()> task,
                                  ReplyCallbackType<void(ReplyArgType)> reply);

 protected:
  friend class RefCountedThreadSafe<TaskRunner>;
  TaskRunner();
  virtual ~TaskRunner();
};

namespace internal {

template <typename ReturnType>
void ReturnAsParamAdapter(OnceCallback<ReturnType()> func, std::optional<ReturnType>* result) {
  result->emplace(std::move(func).Run());
}

template <typename TaskReturnType, typename ReplyArgType>
void ReplyAdapter(OnceCallback<void(ReplyArgType)> callback,
                  std::unique_ptr<std::optional<TaskReturnType>> result) {
  std::move(callback).Run(std::move(**result));
}

}  // namespace internal

template <template <typename> class TaskCallbackType,
          template <typename> class ReplyCallbackType, typename TaskReturnType,
          typename ReplyArgType>
bool TaskRunner::PostTaskAndReplyWithResult(const Location& from_here,
                                            TaskCallbackType<TaskReturnType()> task,
                                            ReplyCallbackType<void(ReplyArgType)> reply) {
  DCHECK(task);
  DCHECK(reply);
  // The result lives in the reply, which outlives the task.
  auto result = std::make_unique<std::optional<TaskReturnType>>();
  auto* result_ptr = result.get();
  return PostTaskAndReply(
      from_here,
      BindOnce(&internal::ReturnAsParamAdapter<TaskReturnType>,
               OnceCallback<TaskReturnType()>(std::move(task)), result_ptr),
      BindOnce(&internal::ReplyAdapter<TaskReturnType, ReplyArgType>,
               OnceCallback<void(ReplyArgType)>(std::move(reply)), std::move(result)));
}

// The free-function form used by older call sites.
template <typename TaskReturnType, typename ReplyArgType>
bool PostTaskAndReplyWithResult(TaskRunner* task_runner, const Location& from_here,
                                OnceCallback<TaskReturnType()> task,
                                OnceCallback<void(ReplyArgType)> reply) {
  return task_runner->PostTaskAndReplyWithResult(from_here, std::move(task), std::move(reply));
}

}  // namespace base

#endif  // BASE_TASK_TASK_RUNNER_H_
