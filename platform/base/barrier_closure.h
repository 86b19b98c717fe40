// A closure that runs `done_closure` after it has itself been run
// `num_closures` times (at once when `num_closures` is 0). Thread-safe.
#ifndef BASE_BARRIER_CLOSURE_H_
#define BASE_BARRIER_CLOSURE_H_

#include <atomic>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/logging.h"

namespace base {

namespace internal {

class BarrierInfo {
 public:
  BarrierInfo(int num_callbacks, OnceClosure done)
      : remaining_(num_callbacks), done_(std::move(done)) {}
  void Run() {
    int previous = remaining_.fetch_sub(1, std::memory_order_acq_rel);
    DCHECK_GT(previous, 0) << "barrier closure run too many times";
    if (previous == 1) {
      std::move(done_).Run();
    }
  }

 private:
  std::atomic<int> remaining_;
  OnceClosure done_;
};

}  // namespace internal

inline RepeatingClosure BarrierClosure(int num_closures, OnceClosure done_closure) {
  DCHECK_GE(num_closures, 0);
  if (num_closures == 0) {
    std::move(done_closure).Run();
    return BindRepeating([] {});
  }
  return BindRepeating(&internal::BarrierInfo::Run,
                       Owned(new internal::BarrierInfo(num_closures, std::move(done_closure))));
}

}  // namespace base

#endif  // BASE_BARRIER_CLOSURE_H_
