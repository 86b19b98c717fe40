// Marks a scope that may block (file I/O, waiting on the network). Blocking
// is allowed on threads the process owns and in thread-pool tasks posted
// with base::MayBlock(); elsewhere in the pool it is a bug the DCHECK
// reports.
#ifndef BASE_THREADING_SCOPED_BLOCKING_CALL_H_
#define BASE_THREADING_SCOPED_BLOCKING_CALL_H_

#include "base/location.h"

namespace base {

enum class BlockingType { MAY_BLOCK, WILL_BLOCK };

class ScopedBlockingCall {
 public:
  ScopedBlockingCall(const Location& from_here, BlockingType blocking_type);
  ScopedBlockingCall(const ScopedBlockingCall&) = delete;
  ScopedBlockingCall& operator=(const ScopedBlockingCall&) = delete;
  ~ScopedBlockingCall();
};

}  // namespace base

#endif  // BASE_THREADING_SCOPED_BLOCKING_CALL_H_
