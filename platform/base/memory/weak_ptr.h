// Weak pointers: references that become null when their target is
// destroyed or invalidates them.
//
//   class Loader {
//    public:
//     void Start() {
//       runner_->PostTask(FROM_HERE, base::BindOnce(&Loader::OnDone,
//                                                   weak_factory_.GetWeakPtr()));
//     }
//    private:
//     void OnDone();
//     base::WeakPtrFactory<Loader> weak_factory_{this};  // last member
//   };
//
// A WeakPtr must be dereferenced, and its factory invalidated, on one
// sequence (the one of the first dereference). WeakPtrs may be copied and
// passed to other sequences freely. Declare the factory as the last member so
// that weak pointers are invalidated before the other members are destroyed.
#ifndef BASE_MEMORY_WEAK_PTR_H_
#define BASE_MEMORY_WEAK_PTR_H_

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "base/sequence_checker.h"

namespace base {

template <typename T>
class WeakPtr;
template <typename T>
class WeakPtrFactory;

namespace internal {

class WeakReference {
 public:
  // Shared by the owner and every reference; records invalidation.
  class Flag : public RefCountedThreadSafe<Flag> {
   public:
    Flag();

    void Invalidate();
    bool IsValid() const;
    bool MaybeValid() const;
    void DetachFromSequence();
    void BindToCurrentSequence();

   private:
    friend class RefCountedThreadSafe<Flag>;
    ~Flag();

    SequenceChecker sequence_checker_;
    std::atomic<bool> invalidated_{false};
  };

  WeakReference();
  explicit WeakReference(const scoped_refptr<Flag>& flag);
  ~WeakReference();
  WeakReference(const WeakReference& other);
  WeakReference& operator=(const WeakReference& other);
  WeakReference(WeakReference&& other) noexcept;
  WeakReference& operator=(WeakReference&& other) noexcept;

  void Reset();
  // Sequence-checked.
  bool IsValid() const;
  // Any sequence; may be stale when true.
  bool MaybeValid() const;

 private:
  scoped_refptr<const Flag> flag_;
};

class WeakReferenceOwner {
 public:
  WeakReferenceOwner();
  ~WeakReferenceOwner();
  WeakReferenceOwner(const WeakReferenceOwner&) = delete;
  WeakReferenceOwner& operator=(const WeakReferenceOwner&) = delete;

  WeakReference GetRef() const;
  bool HasRefs() const { return !flag_->HasOneRef(); }
  void Invalidate();
  void InvalidateAndDoom();
  void BindToCurrentSequence();

 private:
  scoped_refptr<WeakReference::Flag> flag_;
};

}  // namespace internal

template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(std::nullptr_t) {}  // NOLINT

  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakPtr(const WeakPtr<U>& other) : ref_(other.ref_), ptr_(other.ptr_) {}  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakPtr(WeakPtr<U>&& other) noexcept  // NOLINT
      : ref_(std::move(other.ref_)), ptr_(std::exchange(other.ptr_, nullptr)) {}

  T* get() const { return ref_.IsValid() ? ptr_ : nullptr; }

  T& operator*() const {
    CHECK(ref_.IsValid()) << "dereferenced an invalidated WeakPtr";
    return *ptr_;
  }
  T* operator->() const {
    CHECK(ref_.IsValid()) << "dereferenced an invalidated WeakPtr";
    return ptr_;
  }
  explicit operator bool() const { return get() != nullptr; }

  void reset() {
    ref_.Reset();
    ptr_ = nullptr;
  }

  // False when the target is certainly gone; callable from any sequence.
  bool MaybeValid() const { return ref_.MaybeValid(); }

  // True when this pointed at an object that has since been invalidated.
  bool WasInvalidated() const { return ptr_ && !ref_.IsValid(); }

 private:
  template <typename U>
  friend class WeakPtr;
  friend class WeakPtrFactory<std::remove_const_t<T>>;

  WeakPtr(internal::WeakReference&& ref, T* ptr) : ref_(std::move(ref)), ptr_(ptr) {}

  internal::WeakReference ref_;
  T* ptr_ = nullptr;
};

template <class T>
bool operator==(const WeakPtr<T>& weak_ptr, std::nullptr_t) {
  return !weak_ptr;
}
template <class T>
bool operator!=(const WeakPtr<T>& weak_ptr, std::nullptr_t) {
  return !!weak_ptr;
}

// Hands out WeakPtrs to the object it is a member of.
template <class T>
class WeakPtrFactory {
 public:
  explicit WeakPtrFactory(T* ptr) : ptr_(ptr) {}
  WeakPtrFactory(const WeakPtrFactory&) = delete;
  WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;
  ~WeakPtrFactory() = default;

  WeakPtr<T> GetWeakPtr() const { return WeakPtr<T>(owner_.GetRef(), ptr_); }
  WeakPtr<T> GetMutableWeakPtr() const { return GetWeakPtr(); }

  // Invalidates every WeakPtr handed out so far; later ones are valid.
  void InvalidateWeakPtrs() { owner_.Invalidate(); }

  // Invalidates every WeakPtr, including any handed out later.
  void InvalidateWeakPtrsAndDoom() { owner_.InvalidateAndDoom(); }

  bool HasWeakPtrs() const { return owner_.HasRefs(); }

  // Binds the pointers to the current sequence before any is handed out.
  void BindToCurrentSequence() { owner_.BindToCurrentSequence(); }

 private:
  internal::WeakReferenceOwner owner_;
  T* ptr_;
};

}  // namespace base

#endif  // BASE_MEMORY_WEAK_PTR_H_
