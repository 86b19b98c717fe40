// The type-erased core shared by every callback: a reference-counted bind
// state holding the functor and bound arguments, and plain function pointers
// that invoke, destroy and query it. Function pointers instead of virtual
// methods keep the instantiated code per bound type small.
#ifndef BASE_FUNCTIONAL_CALLBACK_INTERNAL_H_
#define BASE_FUNCTIONAL_CALLBACK_INTERNAL_H_

#include <atomic>
#include <utility>

namespace base::internal {

class BindStateBase {
 public:
  using InvokeFuncStorage = void (*)();
  enum CancellationQueryMode { kIsCancelled, kMaybeValid };
  using DestructorFn = void (*)(const BindStateBase*);
  using QueryCancellationFn = bool (*)(const BindStateBase*, CancellationQueryMode);

  BindStateBase(const BindStateBase&) = delete;
  BindStateBase& operator=(const BindStateBase&) = delete;

  void AddRef() const { ref_count_.fetch_add(1, std::memory_order_relaxed); }
  void Release() const {
    if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      destructor_(this);
    }
  }

  bool IsCancelled() const { return query_cancellation_(this, kIsCancelled); }
  bool MaybeValid() const { return query_cancellation_(this, kMaybeValid); }
  InvokeFuncStorage polymorphic_invoke() const { return polymorphic_invoke_; }

 protected:
  BindStateBase(InvokeFuncStorage polymorphic_invoke, DestructorFn destructor,
                QueryCancellationFn query_cancellation)
      : polymorphic_invoke_(polymorphic_invoke),
        destructor_(destructor),
        query_cancellation_(query_cancellation) {}
  ~BindStateBase() = default;

 private:
  mutable std::atomic<int> ref_count_{0};
  InvokeFuncStorage polymorphic_invoke_;
  DestructorFn destructor_;
  QueryCancellationFn query_cancellation_;
};

// An owning reference to a bind state.
class BindStateRef {
 public:
  BindStateRef() = default;
  explicit BindStateRef(BindStateBase* state) : state_(state) {
    if (state_) {
      state_->AddRef();
    }
  }
  BindStateRef(const BindStateRef& other) : BindStateRef(other.state_) {}
  BindStateRef(BindStateRef&& other) noexcept
      : state_(std::exchange(other.state_, nullptr)) {}
  BindStateRef& operator=(BindStateRef other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~BindStateRef() {
    if (state_) {
      state_->Release();
    }
  }

  BindStateBase* get() const { return state_; }
  explicit operator bool() const { return state_ != nullptr; }

 private:
  BindStateBase* state_ = nullptr;
};

// Holds the bind state of a OnceCallback or RepeatingCallback.
class CallbackBase {
 public:
  bool is_null() const { return !bind_state_; }
  explicit operator bool() const { return !is_null(); }

  // True when the callback is bound to a target that is gone (a method bound
  // to an invalidated WeakPtr). Must be called on the target's sequence.
  bool IsCancelled() const { return bind_state_ && bind_state_.get()->IsCancelled(); }

  // False when the callback is certainly cancelled; may be called from any
  // sequence, but a true result can be stale.
  bool MaybeValid() const { return bind_state_ && bind_state_.get()->MaybeValid(); }

  void Reset() { bind_state_ = BindStateRef(); }

 protected:
  CallbackBase() = default;
  explicit CallbackBase(BindStateBase* state) : bind_state_(state) {}
  CallbackBase(const CallbackBase&) = default;
  CallbackBase& operator=(const CallbackBase&) = default;
  CallbackBase(CallbackBase&&) noexcept = default;
  CallbackBase& operator=(CallbackBase&&) noexcept = default;
  ~CallbackBase() = default;

  static BindStateRef TakeState(CallbackBase&& other) {
    return std::move(other.bind_state_);
  }

  bool EqualsInternal(const CallbackBase& other) const {
    return bind_state_.get() == other.bind_state_.get();
  }

  BindStateRef bind_state_;
};

// Running a null callback is a bug in the caller.
[[noreturn]] void CrashOnNullCallbackRun();

}  // namespace base::internal

#endif  // BASE_FUNCTIONAL_CALLBACK_INTERNAL_H_
