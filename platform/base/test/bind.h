// Binds a lambda, captures included, for tests:
//   auto cb = base::BindLambdaForTesting([&](int v) { seen.push_back(v); });
// Lambdas with a const call operator give a RepeatingCallback; mutable ones a
// OnceCallback.
#ifndef BASE_TEST_BIND_H_
#define BASE_TEST_BIND_H_

#include <type_traits>
#include <utility>

#include "base/functional/bind.h"

namespace base {

namespace internal {
template <typename Method>
struct IsConstCallOperator : std::false_type {};
template <typename R, typename C, typename... Args>
struct IsConstCallOperator<R (C::*)(Args...) const> : std::true_type {};
template <typename R, typename C, typename... Args>
struct IsConstCallOperator<R (C::*)(Args...) const noexcept> : std::true_type {};
}  // namespace internal

template <typename Lambda>
auto BindLambdaForTesting(Lambda&& lambda) {
  using F = std::decay_t<Lambda>;
  if constexpr (internal::IsConstCallOperator<decltype(&F::operator())>::value) {
    return BindRepeating(std::forward<Lambda>(lambda));
  } else {
    return BindOnce(std::forward<Lambda>(lambda));
  }
}

}  // namespace base

#endif  // BASE_TEST_BIND_H_
