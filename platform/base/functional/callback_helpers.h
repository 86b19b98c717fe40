// Small helpers around callbacks.
//
//   base::DoNothing()        converts to any callback returning void
//   base::NullCallback()     converts to a null callback of any type
//   base::SplitOnceCallback  one OnceCallback as two; whichever runs first wins
//   base::ScopedClosureRunner  runs a closure when it goes out of scope
#ifndef BASE_FUNCTIONAL_CALLBACK_HELPERS_H_
#define BASE_FUNCTIONAL_CALLBACK_HELPERS_H_

#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"

namespace base {

template <typename T>
struct IsBaseCallback : std::false_type {};
template <typename R, typename... Args>
struct IsBaseCallback<OnceCallback<R(Args...)>> : std::true_type {};
template <typename R, typename... Args>
struct IsBaseCallback<RepeatingCallback<R(Args...)>> : std::true_type {};

namespace internal {

class DoNothingCallbackTag {
 public:
  template <typename... Args>
  operator RepeatingCallback<void(Args...)>() const {  // NOLINT
    return BindRepeating([](Args... args) {});
  }
  template <typename... Args>
  operator OnceCallback<void(Args...)>() const {  // NOLINT
    return BindOnce([](Args... args) {});
  }
};

class NullCallbackTag {
 public:
  template <typename Signature>
  operator RepeatingCallback<Signature>() const {  // NOLINT
    return RepeatingCallback<Signature>();
  }
  template <typename Signature>
  operator OnceCallback<Signature>() const {  // NOLINT
    return OnceCallback<Signature>();
  }
};

template <typename Callback>
struct SplitOnceCallbackState {
  std::atomic<bool> taken{false};
  Callback callback;
};

}  // namespace internal

// A callback that does nothing, for callers that must pass one.
inline internal::DoNothingCallbackTag DoNothing() {
  return {};
}

// A null callback of whatever type the call site needs.
inline internal::NullCallbackTag NullCallback() {
  return {};
}

// Returns two callbacks sharing `callback`; the first of them to run runs it,
// the other then does nothing.
template <typename... Args>
std::pair<OnceCallback<void(Args...)>, OnceCallback<void(Args...)>> SplitOnceCallback(
    OnceCallback<void(Args...)> callback) {
  using State = internal::SplitOnceCallbackState<OnceCallback<void(Args...)>>;
  auto state = std::make_shared<State>();
  state->callback = std::move(callback);
  auto run = BindRepeating(
      [](const std::shared_ptr<State>& s, Args... args) {
        if (!s->taken.exchange(true)) {
          std::move(s->callback).Run(std::forward<Args>(args)...);
        }
      },
      state);
  return {OnceCallback<void(Args...)>(run), OnceCallback<void(Args...)>(run)};
}

// Runs its closure on destruction unless released first.
class ScopedClosureRunner {
 public:
  ScopedClosureRunner() = default;
  explicit ScopedClosureRunner(OnceClosure closure) : closure_(std::move(closure)) {}
  ScopedClosureRunner(ScopedClosureRunner&& other) noexcept
      : closure_(other.Release()) {}
  ScopedClosureRunner& operator=(ScopedClosureRunner&& other) noexcept {
    if (this != &other) {
      RunAndReset();
      closure_ = other.Release();
    }
    return *this;
  }
  ScopedClosureRunner(const ScopedClosureRunner&) = delete;
  ScopedClosureRunner& operator=(const ScopedClosureRunner&) = delete;
  ~ScopedClosureRunner() { RunAndReset(); }

  explicit operator bool() const { return !!closure_; }

  void RunAndReset() {
    if (closure_) {
      std::move(closure_).Run();
    }
  }
  void ReplaceClosure(OnceClosure closure) { closure_ = std::move(closure); }
  [[nodiscard]] OnceClosure Release() { return std::move(closure_); }

 private:
  OnceClosure closure_;
};

}  // namespace base

#endif  // BASE_FUNCTIONAL_CALLBACK_HELPERS_H_
