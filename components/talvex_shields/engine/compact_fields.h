// Fields that cost a filter record as little as possible.
//
// The engine holds about a hundred thousand network filters, nearly all of
// which leave most of their optional fields empty. A std::optional keeps the
// whole value inline (40 bytes for a string), so the empty fields dominated
// the engine's memory. These two types read like std::optional:
//   BoxedOptional<T>  one pointer; the value, when present, on the heap.
//   CompactText       a string view whose bytes the field owns; absent when
//                     its data pointer is null. For texts that are present
//                     in most records (the host name of "||host^" rules).
//   CompactTextList   a list of texts behind one pointer; nothing allocated
//                     while it is empty (the pattern of most filters).
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COMPACT_FIELDS_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COMPACT_FIELDS_H_

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/logging.h"

namespace adblock {

template <typename T>
class BoxedOptional {
 public:
  BoxedOptional() = default;
  BoxedOptional(std::nullopt_t) {}  // NOLINT: reads like std::optional
  template <typename U = T>
    requires(std::is_constructible_v<T, U &&> &&
             !std::is_same_v<std::remove_cvref_t<U>, BoxedOptional> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t>)
  BoxedOptional(U&& value)  // NOLINT: reads like std::optional
      : value_(std::make_unique<T>(std::forward<U>(value))) {}
  BoxedOptional(const std::optional<T>& value) {  // NOLINT
    if (value) value_ = std::make_unique<T>(*value);
  }
  BoxedOptional(std::optional<T>&& value) {  // NOLINT
    if (value) value_ = std::make_unique<T>(std::move(*value));
  }

  BoxedOptional(const BoxedOptional& other)
      : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
  BoxedOptional(BoxedOptional&&) noexcept = default;
  BoxedOptional& operator=(const BoxedOptional& other) {
    if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
    return *this;
  }
  BoxedOptional& operator=(BoxedOptional&&) noexcept = default;
  BoxedOptional& operator=(std::nullopt_t) {
    value_.reset();
    return *this;
  }
  template <typename U = T>
    requires(std::is_constructible_v<T, U &&> &&
             !std::is_same_v<std::remove_cvref_t<U>, BoxedOptional> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t>)
  BoxedOptional& operator=(U&& value) {
    value_ = std::make_unique<T>(std::forward<U>(value));
    return *this;
  }
  ~BoxedOptional() = default;

  bool has_value() const { return value_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  const T& operator*() const { return *value_; }
  T& operator*() { return *value_; }
  const T* operator->() const { return value_.get(); }
  T* operator->() { return value_.get(); }
  const T& value() const {
    CHECK(value_);
    return *value_;
  }
  T& value() {
    CHECK(value_);
    return *value_;
  }
  template <typename U>
  T value_or(U&& fallback) const {
    return value_ ? *value_ : static_cast<T>(std::forward<U>(fallback));
  }
  template <typename... Args>
  T& emplace(Args&&... args) {
    value_ = std::make_unique<T>(std::forward<Args>(args)...);
    return *value_;
  }
  void reset() { value_.reset(); }

  friend bool operator==(const BoxedOptional& a, const BoxedOptional& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a.has_value() || *a == *b;
  }
  friend bool operator==(const BoxedOptional& a, std::nullopt_t) { return !a.has_value(); }

 private:
  std::unique_ptr<T> value_;
};

class CompactText {
 public:
  CompactText() = default;
  CompactText(std::nullopt_t) {}  // NOLINT: reads like std::optional
  CompactText(std::string_view text) { Assign(text); }  // NOLINT
  CompactText(const std::string& text) { Assign(text); }  // NOLINT
  CompactText(const char* text) { Assign(text); }  // NOLINT
  CompactText(const std::optional<std::string>& text) {  // NOLINT
    if (text) Assign(*text);
  }

  CompactText(const CompactText& other) {
    if (other) Assign(*other);
  }
  CompactText(CompactText&& other) noexcept : view_(std::exchange(other.view_, {})) {}
  CompactText& operator=(const CompactText& other) {
    if (this != &other) {
      Free();
      if (other) Assign(*other);
    }
    return *this;
  }
  CompactText& operator=(CompactText&& other) noexcept {
    if (this != &other) {
      Free();
      view_ = std::exchange(other.view_, {});
    }
    return *this;
  }
  CompactText& operator=(std::nullopt_t) {
    Free();
    return *this;
  }
  CompactText& operator=(std::string_view text) {
    Free();
    Assign(text);
    return *this;
  }
  CompactText& operator=(const std::string& text) { return *this = std::string_view(text); }
  CompactText& operator=(const char* text) { return *this = std::string_view(text); }
  ~CompactText() { Free(); }

  bool has_value() const { return view_.data() != nullptr; }
  explicit operator bool() const { return has_value(); }
  const std::string_view& operator*() const { return view_; }
  const std::string_view* operator->() const { return &view_; }
  const std::string_view& value() const {
    CHECK(has_value());
    return view_;
  }
  std::string_view value_or(std::string_view fallback) const {
    return has_value() ? view_ : fallback;
  }
  void reset() { Free(); }

  friend bool operator==(const CompactText& a, const CompactText& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a.has_value() || *a == *b;
  }
  friend bool operator==(const CompactText& a, std::nullopt_t) { return !a.has_value(); }

 private:
  // A present empty text points here; nothing is allocated for it.
  static constexpr char kEmpty[1] = "";

  void Assign(std::string_view text) {
    if (text.empty()) {
      view_ = std::string_view(kEmpty, 0);
      return;
    }
    char* bytes = new char[text.size()];
    std::memcpy(bytes, text.data(), text.size());
    view_ = std::string_view(bytes, text.size());
  }
  void Free() {
    if (!view_.empty()) delete[] view_.data();
    view_ = {};
  }

  std::string_view view_;
};

class CompactTextList {
 public:
  using const_iterator = std::vector<std::string>::const_iterator;

  CompactTextList() = default;
  CompactTextList(std::vector<std::string> texts) { *this = std::move(texts); }  // NOLINT
  CompactTextList(const CompactTextList& other)
      : texts_(other.texts_ ? std::make_unique<std::vector<std::string>>(*other.texts_)
                            : nullptr) {}
  CompactTextList(CompactTextList&&) noexcept = default;
  CompactTextList& operator=(const CompactTextList& other) {
    if (this != &other) *this = CompactTextList(other);
    return *this;
  }
  CompactTextList& operator=(CompactTextList&&) noexcept = default;
  CompactTextList& operator=(std::vector<std::string> texts) {
    if (texts.empty()) {
      texts_.reset();
    } else {
      texts.shrink_to_fit();
      texts_ = std::make_unique<std::vector<std::string>>(std::move(texts));
    }
    return *this;
  }
  ~CompactTextList() = default;

  size_t size() const { return texts_ ? texts_->size() : 0; }
  bool empty() const { return size() == 0; }
  const std::string& operator[](size_t index) const { return (*texts_)[index]; }
  const std::string& front() const { return texts_->front(); }
  const_iterator begin() const { return texts_ ? texts_->cbegin() : const_iterator(); }
  const_iterator end() const { return texts_ ? texts_->cend() : const_iterator(); }
  void push_back(std::string text) {
    if (!texts_) texts_ = std::make_unique<std::vector<std::string>>();
    texts_->push_back(std::move(text));
  }
  void clear() { texts_.reset(); }

  friend bool operator==(const CompactTextList& a, const CompactTextList& b) {
    if (a.empty() || b.empty()) return a.empty() == b.empty();
    return *a.texts_ == *b.texts_;
  }

 private:
  std::unique_ptr<std::vector<std::string>> texts_;
};

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COMPACT_FIELDS_H_
