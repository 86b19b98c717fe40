// A callback taking a T that, once run `num_callbacks` times, runs
// `done_callback` with every value it received (in the order received).
// Thread-safe.
#ifndef BASE_BARRIER_CALLBACK_H_
#define BASE_BARRIER_CALLBACK_H_

#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/logging.h"

namespace base {

namespace internal {

template <typename T>
class BarrierCallbackInfo {
 public:
  BarrierCallbackInfo(size_t num_callbacks, OnceCallback<void(std::vector<T>)> done)
      : num_callbacks_(num_callbacks), done_(std::move(done)) {
    results_.reserve(num_callbacks);
  }

  template <typename Arg>
  void Run(Arg&& value) {
    OnceCallback<void(std::vector<T>)> done;
    std::vector<T> results;
    {
      std::lock_guard<std::mutex> lock(lock_);
      DCHECK_LT(results_.size(), num_callbacks_) << "barrier callback run too many times";
      results_.push_back(std::forward<Arg>(value));
      if (results_.size() != num_callbacks_) {
        return;
      }
      done = std::move(done_);
      results = std::move(results_);
    }
    std::move(done).Run(std::move(results));
  }

 private:
  std::mutex lock_;
  const size_t num_callbacks_;
  std::vector<T> results_;
  OnceCallback<void(std::vector<T>)> done_;
};

}  // namespace internal

// T may be a value type or a const reference to one (the value is copied).
// `done_callback` takes std::vector<value type>, by value or const reference.
template <typename T, typename DoneCallback>
RepeatingCallback<void(T)> BarrierCallback(size_t num_callbacks, DoneCallback done_callback) {
  using Stored = std::remove_cv_t<std::remove_reference_t<T>>;
  OnceCallback<void(std::vector<Stored>)> done = BindOnce(
      [](DoneCallback done, std::vector<Stored> results) {
        std::move(done).Run(std::move(results));
      },
      std::move(done_callback));
  if (num_callbacks == 0) {
    std::move(done).Run({});
    return BindRepeating([](T) {});
  }
  using Info = internal::BarrierCallbackInfo<Stored>;
  // Takes T itself (a move-only value moves on into the results).
  return BindRepeating([](Info* info, T value) { info->template Run<T>(std::forward<T>(value)); },
                       Owned(new Info(num_callbacks, std::move(done))));
}

}  // namespace base

#endif  // BASE_BARRIER_CALLBACK_H_
