// Fields that cost a filter record as little as possible.
//
// The engine holds about a hundred thousand network filters, nearly all of
// which leave most of their optional fields empty. A std::optional keeps the
// whole value inline (40 bytes for a string), so the empty fields dominated
// the engine's memory. These types read like std::optional or a list:
//   BoxedOptional<T>  one pointer; the value, when present, on the heap.
//   CompactText       one pointer to the text's length and bytes, which the
//                     field owns or (moved into a CompactTextPool) borrows;
//                     absent when null. For texts that are present in most
//                     records (the host name of "||host^" rules).
//   CompactTextList   a list of texts in one heap block behind one pointer;
//                     nothing allocated while it is empty (the pattern of
//                     most filters).
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COMPACT_FIELDS_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COMPACT_FIELDS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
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

namespace compact_internal {

// A text block: the length (one byte below 255, else 0xFF and four bytes),
// then the bytes.
inline size_t TextBlockSize(size_t length) {
  CHECK_LE(length, size_t{UINT32_MAX});
  return (length < 0xFF ? 1 : 5) + length;
}
inline char* WriteTextBlock(char* at, std::string_view text) {
  if (text.size() < 0xFF) {
    *at++ = static_cast<char>(text.size());
  } else {
    *at++ = static_cast<char>(0xFF);
    const uint32_t length = static_cast<uint32_t>(text.size());
    std::memcpy(at, &length, sizeof(length));
    at += sizeof(length);
  }
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  return at + text.size();
}
inline std::string_view ReadTextBlock(const char* at) {
  size_t length = static_cast<unsigned char>(*at++);
  if (length == 0xFF) {
    uint32_t long_length = 0;
    std::memcpy(&long_length, at, sizeof(long_length));
    at += sizeof(long_length);
    length = long_length;
  }
  return std::string_view(at, length);
}

// The block of a CompactText or CompactTextList: a pointer whose low bit
// is set when the block is not the field's to free (it lies in a
// CompactTextPool, or is the shared empty text's).
inline constexpr uintptr_t kBorrowed = 1;
inline const char* BlockOf(uintptr_t block) {
  return reinterpret_cast<const char*>(block & ~kBorrowed);
}
inline uintptr_t Borrowed(const char* block) {
  return reinterpret_cast<uintptr_t>(block) | kBorrowed;
}
inline bool OwnsBlock(uintptr_t block) { return block && !(block & kBorrowed); }
inline void FreeBlock(uintptr_t& block) {
  if (OwnsBlock(block)) delete[] BlockOf(block);
  block = 0;
}

// What operator-> of a field read through a view returns.
struct ViewArrow {
  std::string_view view;
  const std::string_view* operator->() const { return &view; }
};

}  // namespace compact_internal

class CompactTextPool;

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

  // A copy always owns its bytes, wherever the original's lie.
  CompactText(const CompactText& other) {
    if (other) Assign(*other);
  }
  CompactText(CompactText&& other) noexcept : block_(std::exchange(other.block_, 0)) {}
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
      block_ = std::exchange(other.block_, 0);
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

  bool has_value() const { return block_ != 0; }
  explicit operator bool() const { return has_value(); }
  std::string_view operator*() const { return compact_internal::ReadTextBlock(block()); }
  compact_internal::ViewArrow operator->() const { return {**this}; }
  std::string_view value() const {
    CHECK(has_value());
    return **this;
  }
  std::string_view value_or(std::string_view fallback) const {
    return has_value() ? **this : fallback;
  }
  void reset() { Free(); }

  friend bool operator==(const CompactText& a, const CompactText& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a.has_value() || *a == *b;
  }
  friend bool operator==(const CompactText& a, std::nullopt_t) { return !a.has_value(); }

 private:
  friend class CompactTextPool;

  // The block of every present empty text; nothing is allocated for it.
  alignas(2) static constexpr char kEmptyBlock[1] = {0};

  const char* block() const { return compact_internal::BlockOf(block_); }
  void Assign(std::string_view text) {
    if (text.empty()) {
      block_ = compact_internal::Borrowed(kEmptyBlock);
      return;
    }
    char* block = new char[compact_internal::TextBlockSize(text.size())];
    compact_internal::WriteTextBlock(block, text);
    block_ = reinterpret_cast<uintptr_t>(block);
  }
  void Free() { compact_internal::FreeBlock(block_); }

  uintptr_t block_ = 0;
};

// The texts in one block: the count, the end offset of each text in the
// bytes (all as uint32_t), then the bytes. The block is the list's own or,
// moved into a CompactTextPool, borrowed.
class CompactTextList {
 public:
  class const_iterator {
   public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    const_iterator(const CompactTextList* list, size_t index) : list_(list), index_(index) {}
    std::string_view operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }

   private:
    const CompactTextList* list_ = nullptr;
    size_t index_ = 0;
  };

  CompactTextList() = default;
  CompactTextList(const std::vector<std::string>& texts) { Build(texts); }  // NOLINT
  CompactTextList(std::initializer_list<std::string_view> texts) { Build(texts); }
  explicit CompactTextList(const std::vector<std::string_view>& texts) { Build(texts); }
  // A copy always owns its block, wherever the original's lies.
  CompactTextList(const CompactTextList& other) { Build(other); }
  CompactTextList(CompactTextList&& other) noexcept
      : block_(std::exchange(other.block_, 0)) {}
  CompactTextList& operator=(const CompactTextList& other) {
    if (this != &other) Build(other);
    return *this;
  }
  CompactTextList& operator=(CompactTextList&& other) noexcept {
    if (this != &other) {
      Free();
      block_ = std::exchange(other.block_, 0);
    }
    return *this;
  }
  CompactTextList& operator=(const std::vector<std::string>& texts) {
    Build(texts);
    return *this;
  }
  ~CompactTextList() { Free(); }

  size_t size() const { return block_ ? Word(0) : 0; }
  bool empty() const { return !block_; }
  std::string_view operator[](size_t index) const {
    const size_t count = Word(0);
    const uint32_t begin = index ? Word(index) : 0;
    const char* bytes = block() + (count + 1) * sizeof(uint32_t);
    return std::string_view(bytes + begin, Word(index + 1) - begin);
  }
  std::string_view front() const { return (*this)[0]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }
  void push_back(std::string_view text) {
    std::vector<std::string_view> texts(begin(), end());
    texts.push_back(text);
    Build(texts);
  }
  void clear() { Free(); }

  friend bool operator==(const CompactTextList& a, const CompactTextList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

 private:
  friend class CompactTextPool;

  const char* block() const { return compact_internal::BlockOf(block_); }
  uint32_t Word(size_t index) const {
    uint32_t word = 0;
    std::memcpy(&word, block() + index * sizeof(uint32_t), sizeof(word));
    return word;
  }
  size_t BlockSize() const {
    const size_t count = Word(0);
    return (count + 1) * sizeof(uint32_t) + Word(count);
  }
  void Free() { compact_internal::FreeBlock(block_); }

  // The texts may lie in the list's own block.
  template <typename Texts>
  void Build(const Texts& texts) {
    size_t count = 0;
    size_t bytes = 0;
    for (std::string_view text : texts) {
      ++count;
      bytes += text.size();
    }
    if (count == 0) {
      Free();
      return;
    }
    CHECK_LE(bytes, size_t{UINT32_MAX});
    const size_t header = (count + 1) * sizeof(uint32_t);
    char* block = new char[header + bytes];
    const uint32_t count_word = static_cast<uint32_t>(count);
    std::memcpy(block, &count_word, sizeof(count_word));
    uint32_t end = 0;
    size_t index = 1;
    for (std::string_view text : texts) {
      if (!text.empty()) std::memcpy(block + header + end, text.data(), text.size());
      end += static_cast<uint32_t>(text.size());
      std::memcpy(block + index++ * sizeof(uint32_t), &end, sizeof(end));
    }
    Free();
    block_ = reinterpret_cast<uintptr_t>(block);
  }

  uintptr_t block_ = 0;
};

// One heap block holding the bytes of many texts that live no longer than
// it does (the filters of one arena): a text moved here costs no heap block
// of its own.
class CompactTextPool {
 public:
  CompactTextPool() = default;
  // Room for exactly `bytes`, the sum of SizeFor() of the texts to come.
  explicit CompactTextPool(size_t bytes)
      : bytes_(bytes ? std::make_unique<char[]>(bytes) : nullptr), capacity_(bytes) {}
  CompactTextPool(const CompactTextPool&) = delete;
  CompactTextPool& operator=(const CompactTextPool&) = delete;
  ~CompactTextPool() = default;

  // What Adopt() takes of the pool for `text`; 0 for a text it leaves
  // alone. Blocks start at even offsets: the low bit of a pointer marks a
  // borrowed block.
  static size_t SizeFor(const CompactText& text) {
    if (!compact_internal::OwnsBlock(text.block_)) return 0;
    return Even(compact_internal::TextBlockSize((*text).size()));
  }
  static size_t SizeFor(const CompactTextList& texts) {
    if (!compact_internal::OwnsBlock(texts.block_)) return 0;
    return Even(texts.BlockSize());
  }

  // Moves the bytes of `text` (one that owns them) here; from now on `text`
  // reads them here, and must not outlive the pool.
  void Adopt(CompactText* text) {
    const size_t size = SizeFor(*text);
    if (!size) return;
    char* block = Take(size);
    compact_internal::WriteTextBlock(block, **text);
    text->Free();
    text->block_ = compact_internal::Borrowed(block);
  }
  void Adopt(CompactTextList* texts) {
    const size_t size = SizeFor(*texts);
    if (!size) return;
    char* block = Take(size);
    std::memcpy(block, texts->block(), texts->BlockSize());
    texts->Free();
    texts->block_ = compact_internal::Borrowed(block);
  }

  size_t capacity() const { return capacity_; }

 private:
  static size_t Even(size_t size) { return size + (size & 1); }
  char* Take(size_t size) {
    CHECK_LE(used_ + size, capacity_);
    char* block = bytes_.get() + used_;
    used_ += size;
    return block;
  }

  std::unique_ptr<char[]> bytes_;
  size_t capacity_ = 0;
  size_t used_ = 0;
};

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COMPACT_FIELDS_H_
