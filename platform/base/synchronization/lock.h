// A mutex. Prefer AutoLock to pairing Acquire() and Release() by hand.
//
//   base::Lock lock_;
//   int count_ GUARDED_BY(lock_);
//   ...
//   base::AutoLock auto_lock(lock_);
//   ++count_;
#ifndef BASE_SYNCHRONIZATION_LOCK_H_
#define BASE_SYNCHRONIZATION_LOCK_H_

#include <atomic>
#include <mutex>

#include "base/logging.h"
#include "base/thread_annotations.h"

namespace base {

// Wraps std::mutex and, where DCHECK_IS_ON(), also records which thread holds it. Acquire(), a
// successful Try() and Release() update that record while the mutex is held, and the two assert
// methods compare it with the calling thread. ConditionVariable is a friend because it hands
// mutex_ to a standard wait and has to keep the record true across it. The scoped classes keep a
// reference or pointer, so the Lock must outlive them.
class ConditionVariable;

class LOCKABLE Lock {
 public:
  Lock() = default;
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  ~Lock() = default;

  void Acquire() EXCLUSIVE_LOCK_FUNCTION() {
    mutex_.lock();
    MarkOwned();
  }
  void Release() UNLOCK_FUNCTION() {
    // The mark is cleared first: once the mutex is unlocked another thread may store its own tag,
    // and a late null would erase it.
    MarkReleased();
    mutex_.unlock();
  }
  [[nodiscard]] bool Try() EXCLUSIVE_TRYLOCK_FUNCTION(true) {
    if (!mutex_.try_lock()) {
      return false;
    }
    MarkOwned();
    return true;
  }

  // DCHECKs that the calling thread holds the lock.
  void AssertAcquired() const ASSERT_EXCLUSIVE_LOCK() {
#if DCHECK_IS_ON()
    // Relaxed order is enough, as a thread stores only its own tag: a stale read may show null or
    // another thread's tag, but no false match.
    DCHECK(owner_.load(std::memory_order_relaxed) == CurrentThreadTag())
        << "the lock is not held by this thread";
#endif
  }
  void AssertNotHeld() const {
#if DCHECK_IS_ON()
    DCHECK(owner_.load(std::memory_order_relaxed) != CurrentThreadTag())
        << "the lock is held by this thread";
#endif
  }

 private:
  friend class ConditionVariable;

  static const void* CurrentThreadTag() {
    // Each live thread has its own copy, so the address identifies the thread; the value is not
    // used.
    static thread_local char tag;
    return &tag;
  }
  void MarkOwned() {
#if DCHECK_IS_ON()
    owner_.store(CurrentThreadTag(), std::memory_order_relaxed);
#endif
  }
  void MarkReleased() {
#if DCHECK_IS_ON()
    owner_.store(nullptr, std::memory_order_relaxed);
#endif
  }

  std::mutex mutex_;
#if DCHECK_IS_ON()
  std::atomic<const void*> owner_{nullptr};
#endif
};

class SCOPED_LOCKABLE AutoLock {
 public:
  explicit AutoLock(Lock& lock) EXCLUSIVE_LOCK_FUNCTION(lock) : lock_(lock) { lock_.Acquire(); }
  AutoLock(const AutoLock&) = delete;
  AutoLock& operator=(const AutoLock&) = delete;
  ~AutoLock() UNLOCK_FUNCTION() { lock_.Release(); }

 private:
  Lock& lock_;
};

// Releases a held lock for its scope.
class AutoUnlock {
 public:
  explicit AutoUnlock(Lock& lock) : lock_(lock) {
    lock_.AssertAcquired();
    lock_.Release();
  }
  AutoUnlock(const AutoUnlock&) = delete;
  AutoUnlock& operator=(const AutoUnlock&) = delete;
  // Blocks until the lock is free again. Guarded state may have changed during the scope and must
  // be read afresh.
  ~AutoUnlock() { lock_.Acquire(); }

 private:
  Lock& lock_;
};

// Holds the lock only when constructed with a non-null pointer.
class AutoLockMaybe {
 public:
  explicit AutoLockMaybe(Lock* lock) : lock_(lock) {
    if (lock_) {
      lock_->Acquire();
    }
  }
  AutoLockMaybe(const AutoLockMaybe&) = delete;
  AutoLockMaybe& operator=(const AutoLockMaybe&) = delete;
  ~AutoLockMaybe() {
    if (lock_) {
      lock_->Release();
    }
  }

 private:
  Lock* lock_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_LOCK_H_
