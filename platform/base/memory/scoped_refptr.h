// A smart pointer to an object with an intrusive reference count (AddRef() /
// Release()), such as classes derived from base::RefCounted or
// base::RefCountedThreadSafe. Use only where ownership is truly shared;
// std::unique_ptr is the default.
#ifndef BASE_MEMORY_SCOPED_REFPTR_H_
#define BASE_MEMORY_SCOPED_REFPTR_H_

#include <cstddef>
#include <type_traits>
#include <utility>

template <class T>
class scoped_refptr;

namespace base {

// Takes a new reference to `ptr`.
template <typename T>
scoped_refptr<T> WrapRefCounted(T* ptr) {
  return scoped_refptr<T>(ptr);
}

}  // namespace base

template <class T>
class scoped_refptr {
 public:
  using element_type = T;

  constexpr scoped_refptr() = default;
  constexpr scoped_refptr(std::nullptr_t) {}
  scoped_refptr(T* p) : ptr_(p) {  // NOLINT: implicit like the real thing
    if (ptr_) {
      AddRef(ptr_);
    }
  }
  scoped_refptr(const scoped_refptr& r) : scoped_refptr(r.ptr_) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  scoped_refptr(const scoped_refptr<U>& r) : scoped_refptr(r.get()) {}
  scoped_refptr(scoped_refptr&& r) noexcept : ptr_(std::exchange(r.ptr_, nullptr)) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  scoped_refptr(scoped_refptr<U>&& r) noexcept : ptr_(r.release_internal()) {}

  ~scoped_refptr() {
    if (ptr_) {
      Release(ptr_);
    }
  }

  scoped_refptr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  scoped_refptr& operator=(T* p) { return *this = scoped_refptr(p); }
  scoped_refptr& operator=(scoped_refptr r) noexcept {
    swap(r);
    return *this;
  }

  T* get() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  void reset() { scoped_refptr().swap(*this); }

  // Gives up the reference without releasing it; the caller must balance it.
  [[nodiscard]] T* release() { return std::exchange(ptr_, nullptr); }

  void swap(scoped_refptr& r) noexcept { std::swap(ptr_, r.ptr_); }

  template <typename U>
  bool operator==(const scoped_refptr<U>& rhs) const {
    return ptr_ == rhs.get();
  }
  template <typename U>
  bool operator==(const U* rhs) const {
    return ptr_ == rhs;
  }
  bool operator==(std::nullptr_t) const { return ptr_ == nullptr; }
  template <typename U>
  bool operator<(const scoped_refptr<U>& rhs) const {
    return ptr_ < rhs.get();
  }

  // Internal: used by the converting move constructor.
  T* release_internal() { return std::exchange(ptr_, nullptr); }

 private:
  // Non-inline helpers let T be incomplete where the pointer is declared.
  static void AddRef(T* ptr) { ptr->AddRef(); }
  static void Release(T* ptr) { ptr->Release(); }

  T* ptr_ = nullptr;
};

#endif  // BASE_MEMORY_SCOPED_REFPTR_H_
