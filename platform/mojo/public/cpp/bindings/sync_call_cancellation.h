// Ending a thread's synchronous calls from another thread.
//
// A thread waiting in a synchronous call waits for an answer another thread
// sends. When that other thread is the one about to join the waiter (a
// browser ending a renderer's thread while the renderer waits on the
// browser), neither can go on: the joining thread first cancels the
// waiter's calls, which then fail as calls over a closed pipe do.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_SYNC_CALL_CANCELLATION_H_
#define MOJO_PUBLIC_CPP_BINDINGS_SYNC_CALL_CANCELLATION_H_

#include "base/threading/platform_thread.h"

namespace mojo {

// While it lives, the synchronous calls of `thread` fail: those it waits in
// now end at once, later ones without being sent. Lifted when it goes, so a
// thread that later reuses the identifier is not affected.
class ScopedSyncCallCancellation {
 public:
  explicit ScopedSyncCallCancellation(base::PlatformThreadId thread);
  ScopedSyncCallCancellation(const ScopedSyncCallCancellation&) = delete;
  ScopedSyncCallCancellation& operator=(const ScopedSyncCallCancellation&) = delete;
  ~ScopedSyncCallCancellation();

 private:
  const base::PlatformThreadId thread_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_SYNC_CALL_CANCELLATION_H_
