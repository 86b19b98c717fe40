// Waits in a test for a callback's result:
//
//   base::test::TestFuture<int, std::string> future;
//   service.Fetch(future.GetCallback());
//   EXPECT_EQ(200, future.Get<0>());     // runs the main loop until called
//
//   base::test::TestFuture<void> done;
//   service.Flush(done.GetCallback());
//   EXPECT_TRUE(done.Wait());
//
// The callbacks must run on the future's sequence; from elsewhere use
// GetSequenceBoundCallback(). Under mock time, waiting moves the clock to the
// next delayed task when everything is idle.
#ifndef BASE_TEST_TEST_FUTURE_H_
#define BASE_TEST_TEST_FUTURE_H_

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/run_loop.h"
#include "base/sequence_checker.h"
#include "base/task/bind_post_task.h"
#include "base/task/sequenced_task_runner.h"

namespace base::test {

template <typename... Types>
class TestFuture {
 public:
  using TupleType = std::tuple<std::remove_cv_t<std::remove_reference_t<Types>>...>;

  TestFuture() = default;
  TestFuture(const TestFuture&) = delete;
  TestFuture& operator=(const TestFuture&) = delete;
  ~TestFuture() = default;

  // Waits until the value arrives; true once it has.
  [[nodiscard]] bool Wait() {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    if (values_) {
      return true;
    }
    RunLoop run_loop;
    quit_ = run_loop.QuitClosure();
    run_loop.Run();
    quit_.Reset();
    return values_.has_value();
  }

  bool IsReady() const { return values_.has_value(); }

  OnceCallback<void(Types...)> GetCallback() {
    return BindOnce(&TestFuture::SetValue, weak_factory_.GetWeakPtr());
  }
  RepeatingCallback<void(Types...)> GetRepeatingCallback() {
    return BindRepeating(&TestFuture::SetValue, weak_factory_.GetWeakPtr());
  }
  // A callback that may run on any sequence.
  RepeatingCallback<void(Types...)> GetSequenceBoundCallback() {
    return BindPostTask(SequencedTaskRunner::GetCurrentDefault(), GetRepeatingCallback());
  }

  // Sets the value as the callback would. Setting it twice is a bug unless
  // Clear() or Take() ran in between.
  void SetValue(Types... values) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    CHECK(!values_) << "TestFuture got a second value before the first was taken";
    values_.emplace(std::forward<Types>(values)...);
    if (quit_) {
      quit_.Run();
    }
  }

  // The value, waiting for it first.
  template <size_t I>
  const auto& Get() {
    CHECK(Wait()) << "TestFuture never got its value";
    return std::get<I>(*values_);
  }
  decltype(auto) Get() {
    CHECK(Wait()) << "TestFuture never got its value";
    if constexpr (sizeof...(Types) == 1) {
      return static_cast<const std::tuple_element_t<0, TupleType>&>(std::get<0>(*values_));
    } else {
      return static_cast<const TupleType&>(*values_);
    }
  }

  // Moves the value out; the future can then take another.
  auto Take() {
    CHECK(Wait()) << "TestFuture never got its value";
    TupleType values = std::move(*values_);
    values_.reset();
    if constexpr (sizeof...(Types) == 1) {
      return std::get<0>(std::move(values));
    } else {
      return values;
    }
  }

  void Clear() { values_.reset(); }

 private:
  std::optional<TupleType> values_;
  RepeatingClosure quit_;
  SEQUENCE_CHECKER(sequence_checker_);
  WeakPtrFactory<TestFuture> weak_factory_{this};
};

// A future for callbacks without arguments.
template <>
class TestFuture<void> {
 public:
  TestFuture() = default;
  TestFuture(const TestFuture&) = delete;
  TestFuture& operator=(const TestFuture&) = delete;

  [[nodiscard]] bool Wait() { return future_.Wait(); }
  bool IsReady() const { return future_.IsReady(); }
  OnceClosure GetCallback() { return BindOnce(&TestFuture::SetValue, weak_factory_.GetWeakPtr()); }
  RepeatingClosure GetRepeatingCallback() {
    return BindRepeating(&TestFuture::SetValue, weak_factory_.GetWeakPtr());
  }
  RepeatingClosure GetSequenceBoundCallback() {
    return BindPostTask(SequencedTaskRunner::GetCurrentDefault(), GetRepeatingCallback());
  }
  void SetValue() { future_.SetValue(true); }
  bool Get() { return future_.Get(); }
  void Clear() { future_.Clear(); }

 private:
  TestFuture<bool> future_;
  WeakPtrFactory<TestFuture> weak_factory_{this};
};

}  // namespace base::test

#endif  // BASE_TEST_TEST_FUTURE_H_
