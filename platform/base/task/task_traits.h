// Traits of thread-pool tasks:
//
//   base::ThreadPool::PostTask(
//       FROM_HERE, {base::MayBlock(), base::TaskPriority::BEST_EFFORT,
//                   base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN},
//       base::BindOnce(&WriteFile, path, data));
//
// Defaults: USER_BLOCKING priority, SKIP_ON_SHUTDOWN, may not block.
#ifndef BASE_TASK_TASK_TRAITS_H_
#define BASE_TASK_TASK_TRAITS_H_

#include <cstdint>

namespace base {

// Higher priorities run first when workers are scarce.
enum class TaskPriority : uint8_t {
  LOWEST = 0,
  BEST_EFFORT = LOWEST,
  USER_VISIBLE,
  USER_BLOCKING,
  HIGHEST = USER_BLOCKING,
};

// What happens to a task when the pool shuts down.
enum class TaskShutdownBehavior : uint8_t {
  // Not run once shutdown starts; shutdown does not wait for it if running.
  // (Here shutdown still joins its thread, so a running one finishes.)
  CONTINUE_ON_SHUTDOWN,
  // Not run once shutdown starts; shutdown waits for it if it is running.
  SKIP_ON_SHUTDOWN,
  // Always run if posted before shutdown; shutdown waits for it. Delayed
  // tasks are never BLOCK_SHUTDOWN: they are skipped after shutdown starts.
  BLOCK_SHUTDOWN,
};

// The task may block (file I/O, waiting on a socket).
struct MayBlock {};

// The task may wait on WaitableEvents and join threads.
struct WithBaseSyncPrimitives {};

enum class ThreadPolicy : uint8_t { PREFER_BACKGROUND, MUST_USE_FOREGROUND };

class TaskTraits {
 public:
  constexpr TaskTraits() = default;

  template <typename... Args>
  constexpr TaskTraits(Args... args) {  // NOLINT: brace-initialised at call sites
    (Apply(args), ...);
  }

  constexpr TaskPriority priority() const { return priority_; }
  constexpr bool priority_set_explicitly() const { return priority_set_explicitly_; }
  constexpr TaskShutdownBehavior shutdown_behavior() const { return shutdown_behavior_; }
  constexpr bool may_block() const { return may_block_; }
  constexpr bool with_base_sync_primitives() const { return with_base_sync_primitives_; }
  constexpr ThreadPolicy thread_policy() const { return thread_policy_; }

  constexpr void UpdatePriority(TaskPriority priority) {
    priority_ = priority;
    priority_set_explicitly_ = true;
  }

  constexpr bool operator==(const TaskTraits& other) const {
    return priority_ == other.priority_ && shutdown_behavior_ == other.shutdown_behavior_ &&
           may_block_ == other.may_block_ &&
           with_base_sync_primitives_ == other.with_base_sync_primitives_ &&
           thread_policy_ == other.thread_policy_;
  }

 private:
  constexpr void Apply(TaskPriority priority) { UpdatePriority(priority); }
  constexpr void Apply(TaskShutdownBehavior behavior) { shutdown_behavior_ = behavior; }
  constexpr void Apply(MayBlock) { may_block_ = true; }
  constexpr void Apply(WithBaseSyncPrimitives) { with_base_sync_primitives_ = true; }
  constexpr void Apply(ThreadPolicy policy) { thread_policy_ = policy; }

  TaskPriority priority_ = TaskPriority::USER_BLOCKING;
  bool priority_set_explicitly_ = false;
  TaskShutdownBehavior shutdown_behavior_ = TaskShutdownBehavior::SKIP_ON_SHUTDOWN;
  bool may_block_ = false;
  bool with_base_sync_primitives_ = false;
  ThreadPolicy thread_policy_ = ThreadPolicy::PREFER_BACKGROUND;
};

}  // namespace base

#endif  // BASE_TASK_TASK_TRAITS_H_
