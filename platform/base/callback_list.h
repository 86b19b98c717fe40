// Lists of callbacks with subscriptions that unregister when destroyed.
//
//   base::RepeatingCallbackList<void(const std::string&)> on_change_;
//   base::CallbackListSubscription Subscribe(Callback cb) {
//     return on_change_.Add(std::move(cb));
//   }
//   on_change_.Notify(name);
//
// A subscription may outlive its list (it then does nothing). Callbacks may
// be added or removed while the list notifies: removed ones are skipped,
// added ones wait for the next Notify(). A OnceCallbackList drops each
// callback once it has run. Lists live on one sequence.
#ifndef BASE_CALLBACK_LIST_H_
#define BASE_CALLBACK_LIST_H_

#include <iterator>
#include <list>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"

namespace base {

// Runs its closure (removing the callback) when destroyed or reset.
class CallbackListSubscription {
 public:
  CallbackListSubscription() = default;
  explicit CallbackListSubscription(OnceClosure closure) : closure_(std::move(closure)) {}
  CallbackListSubscription(CallbackListSubscription&& other) noexcept = default;
  CallbackListSubscription& operator=(CallbackListSubscription&& other) noexcept {
    if (this != &other) {
      Run();
      closure_ = std::move(other.closure_);
    }
    return *this;
  }
  ~CallbackListSubscription() { Run(); }

  explicit operator bool() const { return !!closure_; }

 private:
  void Run() {
    if (closure_) {
      std::move(closure_).Run();
    }
  }

  OnceClosure closure_;
};

namespace internal {

template <typename CallbackType, bool is_once>
class CallbackListImpl {
 public:
  CallbackListImpl() = default;
  CallbackListImpl(const CallbackListImpl&) = delete;
  CallbackListImpl& operator=(const CallbackListImpl&) = delete;
  ~CallbackListImpl() = default;

  [[nodiscard]] CallbackListSubscription Add(CallbackType cb) {
    DCHECK(cb);
    callbacks_.push_back(std::move(cb));
    auto it = std::prev(callbacks_.end());
    return CallbackListSubscription(
        BindOnce(&CallbackListImpl::CancelCallback, weak_factory_.GetWeakPtr(), it));
  }

  // Adds a callback with no way to remove it but destroying the list.
  void AddUnsafe(CallbackType cb) { callbacks_.push_back(std::move(cb)); }

  // Runs when a subscription removes a callback.
  void set_removal_callback(const RepeatingClosure& removal_callback) {
    removal_callback_ = removal_callback;
  }

  bool empty() const {
    for (const auto& cb : callbacks_) {
      if (!cb.is_null()) {
        return false;
      }
    }
    return true;
  }

  template <typename... RunArgs>
  void Notify(RunArgs&&... args) {
    if (callbacks_.empty()) {
      return;
    }
    // Only the callbacks present now run; entries are nulled, not erased,
    // while iterating.
    auto end = std::prev(callbacks_.end());
    ++iterating_;
    WeakPtr<CallbackListImpl> weak_this = weak_factory_.GetWeakPtr();
    for (auto it = callbacks_.begin();; ++it) {
      if (!it->is_null()) {
        if constexpr (is_once) {
          CallbackType cb = std::move(*it);
          std::move(cb).Run(args...);
        } else {
          it->Run(args...);
        }
        if (!weak_this) {
          return;  // a callback destroyed the list
        }
      }
      if (it == end) {
        break;
      }
    }
    if (--iterating_ == 0) {
      Compact();
    }
  }

 private:
  void CancelCallback(typename std::list<CallbackType>::iterator it) {
    if (iterating_ > 0) {
      it->Reset();
    } else {
      callbacks_.erase(it);
    }
    if (removal_callback_) {
      removal_callback_.Run();
    }
  }

  void Compact() {
    // Once callbacks that ran are null but still own their subscriptions'
    // iterators; they are erased only when no subscription can refer to
    // them, which is the case once they are null for a OnceCallbackList.
    for (auto it = callbacks_.begin(); it != callbacks_.end();) {
      if (it->is_null() && !is_once) {
        it = callbacks_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::list<CallbackType> callbacks_;
  int iterating_ = 0;
  RepeatingClosure removal_callback_;
  WeakPtrFactory<CallbackListImpl> weak_factory_{this};
};

}  // namespace internal

template <typename Signature>
class OnceCallbackList
    : public internal::CallbackListImpl<OnceCallback<Signature>, /*is_once=*/true> {};

template <typename Signature>
class RepeatingCallbackList
    : public internal::CallbackListImpl<RepeatingCallback<Signature>, /*is_once=*/false> {};

using OnceClosureList = OnceCallbackList<void()>;
using RepeatingClosureList = RepeatingCallbackList<void()>;

}  // namespace base

#endif  // BASE_CALLBACK_LIST_H_
