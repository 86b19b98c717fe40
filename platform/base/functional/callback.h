// OnceCallback<R(Args...)> and RepeatingCallback<R(Args...)>.
//
// A OnceCallback is move-only and runs at most once:
//   std::move(cb).Run(args...);   // `cb` is null afterwards
// A RepeatingCallback is copyable (copies share one bind state) and may run
// any number of times; it converts to a OnceCallback.
//
// Callbacks are made by base::BindOnce / base::BindRepeating (bind.h). A
// callback bound to a method through a WeakPtr does nothing once the target
// is gone, and reports IsCancelled().
#ifndef BASE_FUNCTIONAL_CALLBACK_H_
#define BASE_FUNCTIONAL_CALLBACK_H_

#include <cstddef>
#include <utility>

#include "base/functional/callback_forward.h"
#include "base/functional/callback_internal.h"

namespace base {

template <typename R, typename... Args>
class OnceCallback<R(Args...)> : public internal::CallbackBase {
 public:
  using ResultType = R;
  using RunType = R(Args...);
  using PolymorphicInvoke = R (*)(internal::BindStateBase*, Args&&...);

  constexpr OnceCallback() = default;
  OnceCallback(std::nullptr_t) = delete;

  explicit OnceCallback(internal::BindStateBase* bind_state)
      : internal::CallbackBase(bind_state) {}

  OnceCallback(const OnceCallback&) = delete;
  OnceCallback& operator=(const OnceCallback&) = delete;
  OnceCallback(OnceCallback&&) noexcept = default;
  OnceCallback& operator=(OnceCallback&&) noexcept = default;

  OnceCallback(RepeatingCallback<RunType> other)  // NOLINT: implicit by design
      : internal::CallbackBase(std::move(other)) {}
  OnceCallback& operator=(RepeatingCallback<RunType> other) {
    bind_state_ = TakeState(std::move(other));
    return *this;
  }

  R Run(Args... args) const& {
    static_assert(!sizeof(*this),
                  "OnceCallback::Run() may only be invoked on a non-const "
                  "rvalue, i.e. std::move(callback).Run().");
    __builtin_unreachable();
  }

  R Run(Args... args) && {
    // Move the state out first so the callback is null even if running it
    // destroys the object that held it.
    internal::BindStateRef state = std::move(bind_state_);
    if (!state) {
      internal::CrashOnNullCallbackRun();
    }
    auto invoke = reinterpret_cast<PolymorphicInvoke>(state.get()->polymorphic_invoke());
    return invoke(state.get(), std::forward<Args>(args)...);
  }
};

template <typename R, typename... Args>
class RepeatingCallback<R(Args...)> : public internal::CallbackBase {
 public:
  using ResultType = R;
  using RunType = R(Args...);
  using PolymorphicInvoke = R (*)(internal::BindStateBase*, Args&&...);

  constexpr RepeatingCallback() = default;
  RepeatingCallback(std::nullptr_t) = delete;

  explicit RepeatingCallback(internal::BindStateBase* bind_state)
      : internal::CallbackBase(bind_state) {}

  RepeatingCallback(const RepeatingCallback&) = default;
  RepeatingCallback& operator=(const RepeatingCallback&) = default;
  RepeatingCallback(RepeatingCallback&&) noexcept = default;
  RepeatingCallback& operator=(RepeatingCallback&&) noexcept = default;

  bool operator==(const RepeatingCallback& other) const {
    return EqualsInternal(other);
  }
  bool operator!=(const RepeatingCallback& other) const {
    return !EqualsInternal(other);
  }

  R Run(Args... args) const& {
    // Hold a reference while running: the callback may destroy its holder.
    internal::BindStateRef state = bind_state_;
    if (!state) {
      internal::CrashOnNullCallbackRun();
    }
    auto invoke = reinterpret_cast<PolymorphicInvoke>(state.get()->polymorphic_invoke());
    return invoke(state.get(), std::forward<Args>(args)...);
  }

  R Run(Args... args) && {
    internal::BindStateRef state = std::move(bind_state_);
    if (!state) {
      internal::CrashOnNullCallbackRun();
    }
    auto invoke = reinterpret_cast<PolymorphicInvoke>(state.get()->polymorphic_invoke());
    return invoke(state.get(), std::forward<Args>(args)...);
  }
};

}  // namespace base

#endif  // BASE_FUNCTIONAL_CALLBACK_H_
