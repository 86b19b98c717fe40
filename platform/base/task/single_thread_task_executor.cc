#include "base/task/single_thread_task_executor.h"

#include "base/task/internal/thread_loop.h"

namespace base {

SingleThreadTaskExecutor::SingleThreadTaskExecutor(MessagePumpType type)
    : type_(type),
      loop_(std::make_unique<internal::ThreadLoop>()),
      current_default_(
          std::make_unique<SingleThreadTaskRunner::CurrentDefaultHandle>(loop_->task_runner())) {}

SingleThreadTaskExecutor::~SingleThreadTaskExecutor() {
  // Pending tasks are destroyed while the runner is still current, so their
  // destructors can post (the posts are dropped).
  loop_->ShutdownQueue();
  current_default_.reset();
  loop_.reset();
}

const scoped_refptr<SingleThreadTaskRunner>& SingleThreadTaskExecutor::task_runner() const {
  return loop_->task_runner();
}

}  // namespace base
