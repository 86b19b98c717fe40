// Machinery behind base::BindOnce / base::BindRepeating. Not for direct use.
//
// A bound callback stores its functor and bound arguments in a BindState.
// FunctorTraits says how to call a functor (function pointer, method,
// lambda, callback), BindUnwrapTraits turns stored wrappers (Unretained,
// Owned, RetainedRef, Passed) back into arguments, and the Invoker is the
// function the callback calls through its type-erased pointer.
#ifndef BASE_FUNCTIONAL_BIND_INTERNAL_H_
#define BASE_FUNCTIONAL_BIND_INTERNAL_H_

#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"

namespace base {

// The declaration is enough here because IsWeakReceiver just matches the type by name. The weak
// branches in BindState and Invoker need the full definition, but they are instantiated where a
// WeakPtr is actually bound.
template <typename T>
class WeakPtr;

namespace internal {

// Being noreturn lets PassedWrapper::Take() call this on its failure path and carry on without a
// return value for that branch.
[[noreturn]] void CrashOnPassedTakenTwice();

// ---- Argument wrappers ----------------------------------------------------

template <typename T>
class UnretainedWrapper {
 public:
  explicit UnretainedWrapper(T* o) : ptr_(o) {}
  T* get() const { return ptr_; }

 private:
  // Not owned and not checked. If the pointee dies before the callback's last run, the callback
  // receives a dangling pointer.
  T* ptr_;
};

template <typename T>
class RetainedRefWrapper {
 public:
  explicit RetainedRefWrapper(T* o) : ptr_(o) {}
  // Taking the reference by value and moving it in means that a caller who gives up a
  // scoped_refptr hands over its reference instead of adding another.
  explicit RetainedRefWrapper(scoped_refptr<T> o) : ptr_(std::move(o)) {}
  T* get() const { return ptr_.get(); }

 private:
  scoped_refptr<T> ptr_;
};

template <typename T, typename Deleter = std::default_delete<T>>
class OwnedWrapper {
 public:
  explicit OwnedWrapper(T* o) : ptr_(o) {}
  explicit OwnedWrapper(std::unique_ptr<T, Deleter>&& ptr) : ptr_(std::move(ptr)) {}
  T* get() const { return ptr_.get(); }

 private:
  // Lives as long as the bind state, not as long as one run. A RepeatingCallback therefore passes
  // the same live object on each run, and the object is deleted when the last copy of the callback
  // lets go of the state.
  std::unique_ptr<T, Deleter> ptr_;
};

// Moves a move-only value into the call of a RepeatingCallback; the callback
// may then run only once.
template <typename T>
class PassedWrapper {
 public:
  explicit PassedWrapper(T&& scoper) : scoper_(std::move(scoper)) {}
  PassedWrapper(PassedWrapper&& other) noexcept
      : is_valid_(other.is_valid_), scoper_(std::move(other.scoper_)) {}
  // Const because Invoker::Run() sees the bind state as const, which is also why both members are
  // mutable. The flag is cleared before the value leaves, so a second call crashes instead of
  // handing out a moved-from value.
  T Take() const {
    if (!is_valid_) {
      CrashOnPassedTakenTwice();
    }
    is_valid_ = false;
    return std::move(scoper_);
  }

 private:
  mutable bool is_valid_ = true;
  mutable T scoper_;
};

// Marks a functor whose result is to be dropped. The work happens in the FunctorTraits
// specialization for this type, which reports a void return type and forwards the call to
// `functor_`.
template <typename T>
struct IgnoreResultHelper {
  explicit IgnoreResultHelper(T functor) : functor_(std::move(functor)) {}
  explicit operator bool() const { return !!functor_; }
  T functor_;
};

// Default for arguments bound without a wrapper: they pass through with the value category of the
// stored tuple. Under RunOnce() the functor gets an rvalue and may move from it; under Run() it
// gets a const lvalue. A std::unique_ptr parameter taken by value thus works with BindOnce, but
// needs Passed() with BindRepeating.
template <typename T>
struct BindUnwrapTraits {
  template <typename U>
  static U&& Unwrap(U&& o) {
    return std::forward<U>(o);
  }
};
template <typename T>
struct BindUnwrapTraits<UnretainedWrapper<T>> {
  static T* Unwrap(const UnretainedWrapper<T>& o) { return o.get(); }
};
template <typename T>
struct BindUnwrapTraits<RetainedRefWrapper<T>> {
  static T* Unwrap(const RetainedRefWrapper<T>& o) { return o.get(); }
};
template <typename T, typename D>
struct BindUnwrapTraits<OwnedWrapper<T, D>> {
  static T* Unwrap(const OwnedWrapper<T, D>& o) { return o.get(); }
};
// Unlike the other wrappers this one returns by value, because the stored object is given away
// during the call.
template <typename T>
struct BindUnwrapTraits<PassedWrapper<T>> {
  static T Unwrap(const PassedWrapper<T>& o) { return o.Take(); }
};

// True just for WeakPtr itself. BindImpl tests the decayed type of the first bound argument, so
// references and const do not hide a WeakPtr.
template <typename T>
struct IsWeakReceiver : std::false_type {};
template <typename T>
struct IsWeakReceiver<WeakPtr<T>> : std::true_type {};

// ---- Functor traits ---------------------------------------------------------

template <typename Callable>
struct ExtractCallableRunTypeImpl;
// Strips the class from the type of an operator() and leaves a plain signature: for `[](int a, int
// b) { return a + b; }` the result is int(int, int).
#define TALVEX_CALLABLE_RUN_TYPE(quals)                                \
  template <typename R, typename C, typename... Args>                 \
  struct ExtractCallableRunTypeImpl<R (C::*)(Args...) quals> {        \
    using Type = R(Args...);                                          \
  };
// Const covers ordinary lambdas and the empty qualifier covers mutable ones. The noexcept forms
// are needed because noexcept is part of the function type since C++17 and would otherwise match
// nothing.
TALVEX_CALLABLE_RUN_TYPE()
TALVEX_CALLABLE_RUN_TYPE(const)
TALVEX_CALLABLE_RUN_TYPE(noexcept)
TALVEX_CALLABLE_RUN_TYPE(const noexcept)
#undef TALVEX_CALLABLE_RUN_TYPE

template <typename RunType>
struct RunTypeReturn;
template <typename R, typename... Args>
struct RunTypeReturn<R(Args...)> {
  using Type = R;
};

// Left undefined on purpose of the lookup below: a functor that matches no specialization fails to
// compile. This includes generic lambdas and overloaded operator(), since the address of their
// operator() cannot be taken without picking one.
template <typename Functor, typename SFINAE = void>
struct FunctorTraits;

// Lambdas and other objects with a single, non-overloaded operator().
template <typename Functor>
struct FunctorTraits<Functor, std::void_t<decltype(&Functor::operator())>> {
  using RunType = typename ExtractCallableRunTypeImpl<decltype(&Functor::operator())>::Type;
  using ReturnType = typename RunTypeReturn<RunType>::Type;
  static constexpr bool is_method = false;
  static constexpr bool is_callback = false;

  template <typename RunFunctor, typename... RunArgs>
  static ReturnType Invoke(RunFunctor&& functor, RunArgs&&... args) {
    return std::forward<RunFunctor>(functor)(std::forward<RunArgs>(args)...);
  }
};

// Free functions, with BindImpl having decayed a function name to a pointer first. RunType lists
// the full parameter list; MakeUnboundRunType later removes the bound ones.
#define TALVEX_FUNCTION_TRAITS(quals)                                   \
  template <typename R, typename... Args>                               \
  struct FunctorTraits<R (*)(Args...) quals> {                          \
    using RunType = R(Args...);                                         \
    using ReturnType = R;                                               \
    static constexpr bool is_method = false;                            \
    static constexpr bool is_callback = false;                          \
    template <typename Function, typename... RunArgs>                   \
    static R Invoke(Function&& function, RunArgs&&... args) {           \
      return function(std::forward<RunArgs>(args)...);                  \
    }                                                                   \
  };
TALVEX_FUNCTION_TRAITS()
TALVEX_FUNCTION_TRAITS(noexcept)
#undef TALVEX_FUNCTION_TRAITS

#define TALVEX_METHOD_TRAITS(quals, receiver)                                 \
  template <typename R, typename Receiver, typename... Args>                  \
  struct FunctorTraits<R (Receiver::*)(Args...) quals> {                      \
    using RunType = R(receiver*, Args...);                                    \
    using ReturnType = R;                                                     \
    static constexpr bool is_method = true;                                   \
    static constexpr bool is_callback = false;                                \
    template <typename Method, typename ReceiverPtr, typename... RunArgs>     \
    static R Invoke(Method method, ReceiverPtr&& receiver_ptr,                \
                    RunArgs&&... args) {                                      \
      return ((*receiver_ptr).*method)(std::forward<RunArgs>(args)...);       \
    }                                                                         \
  };
TALVEX_METHOD_TRAITS(, Receiver)
TALVEX_METHOD_TRAITS(const, const Receiver)
TALVEX_METHOD_TRAITS(noexcept, Receiver)
TALVEX_METHOD_TRAITS(const noexcept, const Receiver)
#undef TALVEX_METHOD_TRAITS

template <typename T>
struct FunctorTraits<IgnoreResultHelper<T>> {
  using Inner = FunctorTraits<T>;
  // Rewrites the inner signature to return void while keeping its parameters. That lets a
  // value-returning method be bound to a WeakPtr, because the void check in Invoker::RunImpl looks
  // at this rewritten type.
  template <typename RunType>
  struct VoidRunType;
  template <typename R, typename... Args>
  struct VoidRunType<R(Args...)> {
    using Type = void(Args...);
  };
  using RunType = typename VoidRunType<typename Inner::RunType>::Type;
  using ReturnType = void;
  // Passed on from the wrapped functor so that BindImpl still applies its receiver checks and weak
  // handling to IgnoreResult(&Class::Method).
  static constexpr bool is_method = Inner::is_method;
  static constexpr bool is_callback = false;

  template <typename Helper, typename... RunArgs>
  static void Invoke(Helper&& helper, RunArgs&&... args) {
    // Forwarding the helper before reading `functor_` keeps its value category, so a wrapped
    // OnceCallback arrives as the rvalue its Run() demands.
    Inner::Invoke(std::forward<Helper>(helper).functor_, std::forward<RunArgs>(args)...);
  }
};

template <typename R, typename... Args>
struct FunctorTraits<OnceCallback<R(Args...)>> {
  using RunType = R(Args...);
  using ReturnType = R;
  static constexpr bool is_method = false;
  static constexpr bool is_callback = true;
  static constexpr bool is_once = true;

  template <typename Callback, typename... RunArgs>
  static R Invoke(Callback&& callback, RunArgs&&... args) {
    // OnceCallback::Run() compiles just for a non-const rvalue. RunOnce() supplies one by moving
    // the functor out of the state; Run() has a const state and could not.
    return std::forward<Callback>(callback).Run(std::forward<RunArgs>(args)...);
  }
};

template <typename R, typename... Args>
struct FunctorTraits<RepeatingCallback<R(Args...)>> {
  using RunType = R(Args...);
  using ReturnType = R;
  static constexpr bool is_method = false;
  static constexpr bool is_callback = true;
  static constexpr bool is_once = false;

  template <typename Callback, typename... RunArgs>
  static R Invoke(Callback&& callback, RunArgs&&... args) {
    // Picks the Run() overload by value category: from RunOnce() the inner callback is an rvalue
    // and is consumed, from Run() it is a const lvalue and stays usable.
    return std::forward<Callback>(callback).Run(std::forward<RunArgs>(args)...);
  }
};

// Most traits have no `is_once` member, so the test has to tolerate its absence. A missing member
// and a false one both fall back to this primary template.
template <typename Traits, typename = void>
struct IsOnceCallbackFunctor : std::false_type {};
template <typename Traits>
struct IsOnceCallbackFunctor<Traits, std::enable_if_t<Traits::is_once>> : std::true_type {};

// ---- Run types ----------------------------------------------------------------

template <typename... Types>
struct TypeList {};

template <std::size_t n, typename List>
struct DropTypeListItem;
// Peels one type per step until n reaches 0. Dropping 1 from TypeList<int, int> inherits from
// DropTypeListItem<0, TypeList<int>>, whose Type is TypeList<int>.
template <std::size_t n, typename T, typename... List>
struct DropTypeListItem<n, TypeList<T, List...>> : DropTypeListItem<n - 1, TypeList<List...>> {};
template <typename T, typename... List>
struct DropTypeListItem<0, TypeList<T, List...>> {
  using Type = TypeList<T, List...>;
};
// Needed when all parameters are bound: the list is then empty, and the specialization above
// requires at least one type.
template <>
struct DropTypeListItem<0, TypeList<>> {
  using Type = TypeList<>;
};

template <typename R, typename List>
struct MakeFunctionType;
template <typename R, typename... Args>
struct MakeFunctionType<R, TypeList<Args...>> {
  using Type = R(Args...);
};

template <typename RunType, std::size_t num_bound>
struct MakeUnboundRunType;
// Computes the signature the finished callback exposes. For int(int, int) with one argument bound
// it is int(int); with two bound it is int(). For methods the receiver counts as the first
// parameter, so it takes up one of the bound arguments.
template <typename R, typename... Args, std::size_t num_bound>
struct MakeUnboundRunType<R(Args...), num_bound> {
  static_assert(num_bound <= sizeof...(Args), "Too many arguments bound.");
  using Type = typename MakeFunctionType<
      R, typename DropTypeListItem<num_bound, TypeList<Args...>>::Type>::Type;
};

// ---- Bind state and invoker -----------------------------------------------------

template <bool is_weak_method, typename Functor, typename... BoundArgs>
struct BindState final : BindStateBase {
  static constexpr bool kIsWeakMethod = is_weak_method;
  static constexpr std::size_t kNumBound = sizeof...(BoundArgs);

  // The base class is given plain function pointers for invoking, destroying and querying, so code
  // holding a BindStateBase can work without knowing this type. Functor and arguments are
  // forwarded, so rvalues are moved into the state and lvalues are copied.
  template <typename ForwardFunctor, typename... ForwardBoundArgs>
  BindState(InvokeFuncStorage invoke, ForwardFunctor&& functor, ForwardBoundArgs&&... args)
      : BindStateBase(invoke, &Destroy, &QueryCancellationTraits),
        functor_(std::forward<ForwardFunctor>(functor)),
        bound_args_(std::forward<ForwardBoundArgs>(args)...) {}

  Functor functor_;
  // BindImpl supplies decayed types, so nothing is stored as a reference and a string literal is
  // stored as a const char*. A literal that feeds a std::string parameter is therefore converted
  // at each run, not at bind time.
  std::tuple<BoundArgs...> bound_args_;

 private:
  // Private so that deletion goes through Destroy(), which the base class calls by pointer.
  ~BindState() = default;

  // Casts back to the concrete type before deleting, so that the functor and the bound arguments
  // are destroyed too.
  static void Destroy(const BindStateBase* self) {
    delete static_cast<const BindState*>(self);
  }

  // Answers two different questions, selected by `mode`. A weak method asks its receiver, a
  // wrapped callback forwards the question to the inner callback, and other functors cannot be
  // cancelled: they answer false to kIsCancelled and true otherwise.
  static bool QueryCancellationTraits(const BindStateBase* base,
                                      CancellationQueryMode mode) {
    const auto* state = static_cast<const BindState*>(base);
    if constexpr (kIsWeakMethod) {
      const auto& receiver = std::get<0>(state->bound_args_);
      return mode == kIsCancelled ? !receiver : receiver.MaybeValid();
    } else if constexpr (FunctorTraits<Functor>::is_callback) {
      return mode == kIsCancelled ? state->functor_.IsCancelled()
                                  : state->functor_.MaybeValid();
    } else {
      return mode != kIsCancelled;
    }
  }
};

template <typename Traits, typename StateType, typename UnboundRunType>
struct Invoker;

template <typename Traits, typename StateType, typename R, typename... UnboundArgs>
struct Invoker<Traits, StateType, R(UnboundArgs...)> {
  // Entry point for OnceCallback. The moves here are just casts; members are moved from when the
  // call's arguments are built. The state itself stays alive because OnceCallback::Run() holds a
  // reference until this returns.
  static R RunOnce(BindStateBase* base, UnboundArgs&&... unbound_args) {
    auto* state = static_cast<StateType*>(base);
    return RunImpl(std::move(state->functor_), std::move(state->bound_args_),
                   std::make_index_sequence<StateType::kNumBound>(),
                   std::forward<UnboundArgs>(unbound_args)...);
  }

  // Entry point for RepeatingCallback. The state is treated as const so that one run cannot use up
  // what the next one needs.
  static R Run(BindStateBase* base, UnboundArgs&&... unbound_args) {
    const auto* state = static_cast<const StateType*>(base);
    return RunImpl(state->functor_, state->bound_args_,
                   std::make_index_sequence<StateType::kNumBound>(),
                   std::forward<UnboundArgs>(unbound_args)...);
  }

 private:
  template <typename Functor, typename BoundTuple, std::size_t... indices>
  static R RunImpl(Functor&& functor, BoundTuple&& bound, std::index_sequence<indices...>,
                   UnboundArgs&&... unbound_args) {
    using Tuple = std::decay_t<BoundTuple>;
    if constexpr (StateType::kIsWeakMethod) {
      // A dropped call has no value to return, so a weak method has to return void.
      static_assert(std::is_void_v<R>,
                    "WeakPtrs can only bind to methods without return values.");
      // Checked before any argument is unwrapped, so a dropped call does not take the value out of
      // a PassedWrapper.
      if (!std::get<0>(bound)) {
        return;
      }
    }
    // Bound arguments come first, then those given to Run(). Forwarding `bound` repeatedly in the
    // expansion is fine, because each std::get moves from its own element and leaves the others
    // alone.
    return Traits::Invoke(
        std::forward<Functor>(functor),
        BindUnwrapTraits<std::tuple_element_t<indices, Tuple>>::Unwrap(
            std::get<indices>(std::forward<BoundTuple>(bound)))...,
        std::forward<UnboundArgs>(unbound_args)...);
  }
};

template <typename T>
struct IsRawPointerReceiver : std::is_pointer<T> {};

// Gives void for an empty pack, so BindImpl can name Receiver even when nothing is bound and the
// receiver assertion can then report the problem.
template <typename... Args>
struct FirstType {
  using Type = void;
};
template <typename First, typename... Rest>
struct FirstType<First, Rest...> {
  using Type = First;
};

// Works out the types, rejects bad combinations at compile time, then allocates a BindState and
// wraps it in the matching callback type. With Add(int, int) and one bound argument of 2,
// StateType stores the pointer and the 2, UnboundRunType is int(int), and the callback later runs
// Add(2, x).
template <bool is_once, typename Functor, typename... Args>
auto BindImpl(Functor&& functor, Args&&... args) {
  using FunctorType = std::decay_t<Functor>;
  using Traits = FunctorTraits<FunctorType>;
  using Receiver = std::decay_t<typename FirstType<Args...>::Type>;
  // Both conditions matter: a WeakPtr bound as the first argument of a lambda or free function is
  // an ordinary argument, and the functor runs even after the target is gone.
  constexpr bool kIsWeakMethod = Traits::is_method && IsWeakReceiver<Receiver>::value;

  if constexpr (Traits::is_method) {
    static_assert(sizeof...(Args) > 0, "A method needs a receiver as its first bound argument.");
    static_assert(!std::is_pointer_v<Receiver>,
                  "Receivers may not be raw pointers. Use base::Unretained() when the "
                  "lifetime is guaranteed, or bind a WeakPtr.");
  }
  if constexpr (!is_once) {
    static_assert(!IsOnceCallbackFunctor<Traits>::value,
                  "BindRepeating cannot bind a OnceCallback; use BindOnce.");
  }

  using StateType = BindState<kIsWeakMethod, FunctorType, std::decay_t<Args>...>;
  using UnboundRunType =
      typename MakeUnboundRunType<typename Traits::RunType, sizeof...(Args)>::Type;
  using InvokerType = Invoker<Traits, StateType, UnboundRunType>;

  if constexpr (is_once) {
    using CallbackType = OnceCallback<UnboundRunType>;
    // Assigning to a typed pointer first makes the compiler check that the invoker matches what
    // the callback will call. The cast that follows erases the type, and Run() casts back to this
    // same PolymorphicInvoke type before calling.
    typename CallbackType::PolymorphicInvoke invoke = &InvokerType::RunOnce;
    return CallbackType(new StateType(reinterpret_cast<BindStateBase::InvokeFuncStorage>(invoke),
                                      std::forward<Functor>(functor),
                                      std::forward<Args>(args)...));
  } else {
    using CallbackType = RepeatingCallback<UnboundRunType>;
    typename CallbackType::PolymorphicInvoke invoke = &InvokerType::Run;
    return CallbackType(new StateType(reinterpret_cast<BindStateBase::InvokeFuncStorage>(invoke),
                                      std::forward<Functor>(functor),
                                      std::forward<Args>(args)...));
  }
}

}  // namespace internal
}  // namespace base

#endif  // BASE_FUNCTIONAL_BIND_INTERNAL_H_
