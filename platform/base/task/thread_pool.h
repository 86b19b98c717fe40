// Posts tasks to the process's thread pool.
//
//   base::ThreadPool::PostTaskAndReplyWithResult(
//       FROM_HERE, {base::MayBlock()},
//       base::BindOnce(&ReadListFromDisk, path),
//       base::BindOnce(&ListLoader::OnListRead, weak_factory_.GetWeakPtr()));
//
// PostTask runs tasks in parallel; CreateSequencedTaskRunner gives a
// sequence whose tasks run one at a time in order, on any worker. Replies go
// to the posting sequence and are dropped when it is gone. A pool must exist
// (a TaskEnvironment in tests); posting after its shutdown drops the task.
#ifndef BASE_TASK_THREAD_POOL_H_
#define BASE_TASK_THREAD_POOL_H_

#include <utility>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/task_runner.h"
#include "base/task/task_traits.h"
#include "base/time/time.h"

namespace base {

// How CreateSingleThreadTaskRunner picks a thread.
enum class SingleThreadTaskRunnerThreadMode {
  SHARED,     // one thread shared by every such runner
  DEDICATED,  // a thread of its own
};

class ThreadPool {
 public:
  ThreadPool() = delete;

  static bool PostTask(const Location& from_here, OnceClosure task);
  static bool PostTask(const Location& from_here, const TaskTraits& traits, OnceClosure task);
  static bool PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay);
  static bool PostDelayedTask(const Location& from_here, const TaskTraits& traits,
                              OnceClosure task, TimeDelta delay);

  static bool PostTaskAndReply(const Location& from_here, OnceClosure task, OnceClosure reply);
  static bool PostTaskAndReply(const Location& from_here, const TaskTraits& traits,
                               OnceClosure task, OnceClosure reply);

  template <template <typename> class TaskCallbackType,
            template <typename> class ReplyCallbackType, typename TaskReturnType,
            typename ReplyArgType>
  static bool PostTaskAndReplyWithResult(const Location& from_here,
                                         TaskCallbackType<TaskReturnType()> task,
                                         ReplyCallbackType<void(ReplyArgType)> reply) {
    return PostTaskAndReplyWithResult(from_here, TaskTraits(), std::move(task),
                                      std::move(reply));
  }
  template <template <typename> class TaskCallbackType,
            template <typename> class ReplyCallbackType, typename TaskReturnType,
            typename ReplyArgType>
  static bool PostTaskAndReplyWithResult(const Location& from_here, const TaskTraits& traits,
                                         TaskCallbackType<TaskReturnType()> task,
                                         ReplyCallbackType<void(ReplyArgType)> reply) {
    return CreateTaskRunner(traits)->PostTaskAndReplyWithResult(from_here, std::move(task),
                                                                std::move(reply));
  }

  static scoped_refptr<TaskRunner> CreateTaskRunner(const TaskTraits& traits);
  static scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunner(const TaskTraits& traits);
  static scoped_refptr<SingleThreadTaskRunner> CreateSingleThreadTaskRunner(
      const TaskTraits& traits,
      SingleThreadTaskRunnerThreadMode thread_mode = SingleThreadTaskRunnerThreadMode::SHARED);
};

}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_H_
