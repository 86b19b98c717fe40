// Checks that an object is used on one thread (stricter than a sequence).
//
//   THREAD_CHECKER(thread_checker_);
//   DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
#ifndef BASE_THREADING_THREAD_CHECKER_H_
#define BASE_THREADING_THREAD_CHECKER_H_

#include <atomic>
#include <cstdint>

#include "base/logging.h"

namespace base {

// Bound to the thread that constructs it, until detached.
class ThreadCheckerImpl {
 public:
  ThreadCheckerImpl();
  ThreadCheckerImpl(const ThreadCheckerImpl&) = delete;
  ThreadCheckerImpl& operator=(const ThreadCheckerImpl&) = delete;

  // Not a pure query: after DetachFromThread() the first call binds the checker to its caller and
  // returns true.
  [[nodiscard]] bool CalledOnValidThread() const;
  void DetachFromThread();

 private:
  // Mutable because the const check may bind it, and atomic because the check may be made from
  // several threads at once.
  mutable std::atomic<uint64_t> bound_thread_{0};
};

#if DCHECK_IS_ON()
using ThreadChecker = ThreadCheckerImpl;
#else
// Keeps code that names the type compiling without DCHECKs; it accepts every thread.
class ThreadChecker {
 public:
  [[nodiscard]] bool CalledOnValidThread() const { return true; }
  void DetachFromThread() {}
};
#endif

}  // namespace base

#if DCHECK_IS_ON()
#define THREAD_CHECKER(name) ::base::ThreadChecker name
#define DCHECK_CALLED_ON_VALID_THREAD(name, ...) \
  CHECK((name).CalledOnValidThread()) << "called on the wrong thread. "
#define DETACH_FROM_THREAD(name) (name).DetachFromThread()
#else
// Declares no member but still takes the semicolon that follows, so the checker adds no size to
// the object.
#define THREAD_CHECKER(name) static_assert(true, "")
#define DCHECK_CALLED_ON_VALID_THREAD(name, ...) DCHECK(true)
#define DETACH_FROM_THREAD(name) static_cast<void>(0)
#endif

#endif  // BASE_THREADING_THREAD_CHECKER_H_
