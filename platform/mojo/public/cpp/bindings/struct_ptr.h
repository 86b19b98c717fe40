// Owning, nullable pointer to a generated record or union, with deep Clone
// and value equality. Move-only.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_
#define MOJO_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_

#include <cstddef>
#include <memory>
#include <utility>

namespace mojo {

template <typename S>
class StructPtr {
 public:
  using Struct = S;

  StructPtr() = default;
  StructPtr(std::nullptr_t) {}  // NOLINT: null converts implicitly, as for pointers.
  template <typename... Args>
  explicit StructPtr(std::in_place_t, Args&&... args)
      : ptr_(new S(std::forward<Args>(args)...)) {}
  StructPtr(StructPtr&&) noexcept = default;
  StructPtr& operator=(StructPtr&&) noexcept = default;
  StructPtr(const StructPtr&) = delete;
  StructPtr& operator=(const StructPtr&) = delete;
  ~StructPtr() = default;

  S* get() const { return ptr_.get(); }
  S& operator*() const { return *ptr_; }
  S* operator->() const { return ptr_.get(); }
  explicit operator bool() const { return ptr_ != nullptr; }
  bool is_null() const { return ptr_ == nullptr; }
  void reset() { ptr_.reset(); }

  StructPtr Clone() const { return ptr_ ? ptr_->Clone() : StructPtr(); }
  bool Equals(const StructPtr& other) const {
    if (!ptr_ || !other.ptr_)
      return !ptr_ && !other.ptr_;
    return ptr_->Equals(*other.ptr_);
  }
  friend bool operator==(const StructPtr& a, const StructPtr& b) { return a.Equals(b); }

 private:
  std::unique_ptr<S> ptr_;
};

// Small records are held the same way here.
template <typename S>
using InlinedStructPtr = StructPtr<S>;

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_
