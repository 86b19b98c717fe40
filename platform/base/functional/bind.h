// base::BindOnce / base::BindRepeating make callbacks from a functor and some
// leading arguments:
//
//   base::BindOnce(&Loader::OnLoaded, weak_factory_.GetWeakPtr())
//   base::BindRepeating([](int base, int x) { return base + x; }, 10)
//
// Bound arguments are copied or moved into the callback. Wrappers change how
// an argument is held:
//   base::Unretained(p)   raw pointer; the caller guarantees `p` outlives it
//   base::Owned(p)        the callback owns and deletes `p`
//   base::RetainedRef(p)  holds a reference, passes a raw pointer
//   base::Passed(&v)      moves `v` into the one run of a RepeatingCallback
//   base::IgnoreResult(f) drops the result of `f`
// A method bound to a WeakPtr does nothing once the WeakPtr is invalidated;
// such methods must return void.
#ifndef BASE_FUNCTIONAL_BIND_H_
#define BASE_FUNCTIONAL_BIND_H_

#include "base/functional/bind_internal.h"

namespace base {

template <typename Functor, typename... Args>
inline auto BindOnce(Functor&& functor, Args&&... args) {
  return internal::BindImpl<true>(std::forward<Functor>(functor), std::forward<Args>(args)...);
}

template <typename Functor, typename... Args>
inline auto BindRepeating(Functor&& functor, Args&&... args) {
  return internal::BindImpl<false>(std::forward<Functor>(functor), std::forward<Args>(args)...);
}

template <typename T>
inline internal::UnretainedWrapper<T> Unretained(T* o) {
  return internal::UnretainedWrapper<T>(o);
}

template <typename T>
inline internal::RetainedRefWrapper<T> RetainedRef(T* o) {
  return internal::RetainedRefWrapper<T>(o);
}
template <typename T>
inline internal::RetainedRefWrapper<T> RetainedRef(scoped_refptr<T> o) {
  return internal::RetainedRefWrapper<T>(std::move(o));
}

template <typename T>
inline internal::OwnedWrapper<T> Owned(T* o) {
  return internal::OwnedWrapper<T>(o);
}
template <typename T, typename Deleter>
inline internal::OwnedWrapper<T, Deleter> Owned(std::unique_ptr<T, Deleter>&& ptr) {
  return internal::OwnedWrapper<T, Deleter>(std::move(ptr));
}

template <typename T, std::enable_if_t<!std::is_lvalue_reference_v<T>>* = nullptr>
inline internal::PassedWrapper<T> Passed(T&& scoper) {
  return internal::PassedWrapper<T>(std::move(scoper));
}
template <typename T>
inline internal::PassedWrapper<T> Passed(T* scoper) {
  return internal::PassedWrapper<T>(std::move(*scoper));
}

template <typename T>
inline internal::IgnoreResultHelper<T> IgnoreResult(T data) {
  return internal::IgnoreResultHelper<T>(std::move(data));
}

}  // namespace base

#endif  // BASE_FUNCTIONAL_BIND_H_
