// Owning, nullable pointer to a generated record or union, with deep Clone
// and value equality. Move-only.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_
#define MOJO_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_

#include <cstddef>
#include <utility>

namespace mojo {

// Holds a plain pointer rather than a std::unique_ptr: every translation
// unit that names a module's records instantiates this class once per
// record, and std::unique_ptr's tuple and constraint machinery made that the
// larger part of compiling a record header.
template <typename S>
class StructPtr {
 public:
  using Struct = S;

  StructPtr() = default;
  StructPtr(std::nullptr_t) {}  // NOLINT: null converts implicitly, as for pointers.
  template <typename... Args>
  explicit StructPtr(std::in_place_t, Args&&... args)
      : ptr_(new S(std::forward<Args>(args)...)) {}
  StructPtr(StructPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  StructPtr& operator=(StructPtr&& other) noexcept {
    if (this != &other) {
      S* old = std::exchange(ptr_, std::exchange(other.ptr_, nullptr));
      Delete(old);
    }
    return *this;
  }
  StructPtr(const StructPtr&) = delete;
  StructPtr& operator=(const StructPtr&) = delete;
  ~StructPtr() { Delete(ptr_); }

  S* get() const { return ptr_; }
  S& operator*() const { return *ptr_; }
  S* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  bool is_null() const { return ptr_ == nullptr; }
  void reset() { Delete(std::exchange(ptr_, nullptr)); }

  StructPtr Clone() const { return ptr_ ? ptr_->Clone() : StructPtr(); }
  bool Equals(const StructPtr& other) const {
    if (!ptr_ || !other.ptr_)
      return !ptr_ && !other.ptr_;
    return ptr_->Equals(*other.ptr_);
  }
  friend bool operator==(const StructPtr& a, const StructPtr& b) { return a.Equals(b); }

 private:
  static void Delete(S* p) {
    static_assert(sizeof(S) > 0, "StructPtr deletes a record it can see the whole of");
    delete p;
  }

  S* ptr_ = nullptr;
};

// Small records are held the same way here.
template <typename S>
using InlinedStructPtr = StructPtr<S>;

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_
