/*
 * Identifies threads by a process-wide counter, with 0 meaning "no id yet" or "not bound".
 */
#include "base/threading/thread_checker.h"

namespace base {
namespace {

std::atomic<uint64_t> g_next_thread_id{1};
thread_local uint64_t t_thread_id = 0;

uint64_t CurrentThreadId() {
  if (t_thread_id == 0) {
    t_thread_id = g_next_thread_id.fetch_add(1, std::memory_order_relaxed);
  }
  return t_thread_id;
}

}  // namespace

ThreadCheckerImpl::ThreadCheckerImpl() : bound_thread_(CurrentThreadId()) {}

bool ThreadCheckerImpl::CalledOnValidThread() const {
  uint64_t current = CurrentThreadId();
  uint64_t expected = 0;
  // Binds a detached checker to the caller; otherwise the failed exchange loads the bound id into
  // expected for the comparison below.
  if (bound_thread_.compare_exchange_strong(expected, current)) {
    return true;
  }
  return expected == current;
}

void ThreadCheckerImpl::DetachFromThread() {
  bound_thread_ = 0;
}

}  // namespace base
