// Where blocking calls are allowed (see scoped_blocking_call.h).
#ifndef BASE_THREADING_THREAD_RESTRICTIONS_H_
#define BASE_THREADING_THREAD_RESTRICTIONS_H_

#include "base/location.h"

namespace base {

// DCHECKs that the current thread may block.
void AssertBlockingAllowed();

// Forbids blocking on the current thread from now on (a UI-like thread).
void DisallowBlocking();

// Allows blocking in its scope.
class ScopedAllowBlocking {
 public:
  explicit ScopedAllowBlocking(const Location& from_here = Location::Current());
  ScopedAllowBlocking(const ScopedAllowBlocking&) = delete;
  ScopedAllowBlocking& operator=(const ScopedAllowBlocking&) = delete;
  ~ScopedAllowBlocking();

 private:
  bool previous_;
};

class ScopedAllowBlockingForTesting : public ScopedAllowBlocking {};

namespace internal {
// Used by the thread pool around each task.
class ScopedBlockingAllowedForTask {
 public:
  explicit ScopedBlockingAllowedForTask(bool allowed);
  ScopedBlockingAllowedForTask(const ScopedBlockingAllowedForTask&) = delete;
  ScopedBlockingAllowedForTask& operator=(const ScopedBlockingAllowedForTask&) = delete;
  ~ScopedBlockingAllowedForTask();

 private:
  bool previous_;
};
}  // namespace internal

}  // namespace base

#endif  // BASE_THREADING_THREAD_RESTRICTIONS_H_
