// Gives the current thread a task loop: a SingleThreadTaskRunner that is the
// thread's current default, run by base::RunLoop. Used by a process's main
// function; tests use base::test::TaskEnvironment instead.
//
// Destroying the executor destroys every task still queued, on this thread,
// and later posts to its runner are dropped.
#ifndef BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_
#define BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_

#include <memory>

#include "base/message_loop/message_pump_type.h"
#include "base/task/single_thread_task_runner.h"

namespace base {

namespace internal {
class ThreadLoop;
}

class SingleThreadTaskExecutor {
 public:
  explicit SingleThreadTaskExecutor(MessagePumpType type = MessagePumpType::DEFAULT);
  SingleThreadTaskExecutor(const SingleThreadTaskExecutor&) = delete;
  SingleThreadTaskExecutor& operator=(const SingleThreadTaskExecutor&) = delete;
  ~SingleThreadTaskExecutor();

  const scoped_refptr<SingleThreadTaskRunner>& task_runner() const;
  MessagePumpType type() const { return type_; }

 private:
  const MessagePumpType type_;
  std::unique_ptr<internal::ThreadLoop> loop_;
  std::unique_ptr<SingleThreadTaskRunner::CurrentDefaultHandle> current_default_;
};

}  // namespace base

#endif  // BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_
