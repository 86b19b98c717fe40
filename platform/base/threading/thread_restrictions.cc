/*
 * Keeps one flag per thread that says whether blocking is disallowed. ScopedBlockingCall checks it
 * on entry, while the other scoped classes change it and restore the old value, so they must nest
 * and end on the thread they began on.
 */
#include "base/threading/thread_restrictions.h"

#include "base/logging.h"
#include "base/threading/scoped_blocking_call.h"

namespace base {
namespace {

thread_local bool t_blocking_disallowed = false;

}  // namespace

void AssertBlockingAllowed() {
  DCHECK(!t_blocking_disallowed)
      << "blocking here is not allowed: post the work to the thread pool with "
         "base::MayBlock()";
}

// Lasts for the rest of the thread's life, except inside scopes that allow blocking.
void DisallowBlocking() {
  t_blocking_disallowed = true;
}

ScopedAllowBlocking::ScopedAllowBlocking(const Location& from_here)
    : previous_(t_blocking_disallowed) {
  t_blocking_disallowed = false;
}

ScopedAllowBlocking::~ScopedAllowBlocking() {
  t_blocking_disallowed = previous_;
}

namespace internal {

ScopedBlockingAllowedForTask::ScopedBlockingAllowedForTask(bool allowed)
    : previous_(t_blocking_disallowed) {
  // Sets the flag either way, so the task's own setting replaces whatever the thread had.
  t_blocking_disallowed = !allowed;
}

ScopedBlockingAllowedForTask::~ScopedBlockingAllowedForTask() {
  t_blocking_disallowed = previous_;
}

}  // namespace internal

ScopedBlockingCall::ScopedBlockingCall(const Location& from_here, BlockingType blocking_type) {
  AssertBlockingAllowed();
}

ScopedBlockingCall::~ScopedBlockingCall() = default;

}  // namespace base
