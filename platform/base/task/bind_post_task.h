// Wraps a callback so that running it posts the call to a task runner:
//
//   loader->Start(base::BindPostTaskToCurrentDefault(
//       base::BindOnce(&Fetcher::OnLoaded, weak_factory_.GetWeakPtr())));
//
// The returned callback may run on any sequence; the wrapped one always runs
// (and is destroyed, if never run) on `task_runner`. Only callbacks returning
// void can be wrapped.
#ifndef BASE_TASK_BIND_POST_TASK_H_
#define BASE_TASK_BIND_POST_TASK_H_

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/task_runner.h"

namespace base {

namespace internal {

template <typename CallbackType>
class BindPostTaskTrampoline {
 public:
  BindPostTaskTrampoline(scoped_refptr<TaskRunner> task_runner, const Location& location,
                         CallbackType callback)
      : task_runner_(std::move(task_runner)),
        location_(location),
        callback_(std::move(callback)) {}
  BindPostTaskTrampoline(const BindPostTaskTrampoline&) = delete;
  BindPostTaskTrampoline& operator=(const BindPostTaskTrampoline&) = delete;

  ~BindPostTaskTrampoline() {
    if (callback_) {
      // Never ran: the callback still dies on its own sequence.
      task_runner_->PostTask(location_, BindOnce([](CallbackType) {}, std::move(callback_)));
    }
  }

  template <typename... Args>
  void RunOnce(Args... args) {
    task_runner_->PostTask(location_,
                           BindOnce(std::move(callback_), std::forward<Args>(args)...));
  }

  template <typename... Args>
  void RunRepeating(Args... args) {
    task_runner_->PostTask(location_, BindOnce(callback_, std::forward<Args>(args)...));
  }

 private:
  const scoped_refptr<TaskRunner> task_runner_;
  const Location location_;
  CallbackType callback_;
};

}  // namespace internal

template <typename... Args>
OnceCallback<void(Args...)> BindPostTask(scoped_refptr<TaskRunner> task_runner,
                                         OnceCallback<void(Args...)> callback,
                                         const Location& location = Location::Current()) {
  using Trampoline = internal::BindPostTaskTrampoline<OnceCallback<void(Args...)>>;
  return BindOnce(&Trampoline::template RunOnce<Args...>,
                  std::make_unique<Trampoline>(std::move(task_runner), location,
                                               std::move(callback)));
}

template <typename... Args>
RepeatingCallback<void(Args...)> BindPostTask(scoped_refptr<TaskRunner> task_runner,
                                              RepeatingCallback<void(Args...)> callback,
                                              const Location& location = Location::Current()) {
  using Trampoline = internal::BindPostTaskTrampoline<RepeatingCallback<void(Args...)>>;
  return BindRepeating(&Trampoline::template RunRepeating<Args...>,
                       Owned(new Trampoline(std::move(task_runner), location,
                                            std::move(callback))));
}

// Posts to the sequence that is current where this is called.
template <typename Callback>
auto BindPostTaskToCurrentDefault(Callback callback,
                                  const Location& location = Location::Current()) {
  return BindPostTask(SequencedTaskRunner::GetCurrentDefault(), std::move(callback), location);
}

}  // namespace base

#endif  // BASE_TASK_BIND_POST_TASK_H_
