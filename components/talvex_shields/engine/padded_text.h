// A text kept with zero bytes after its end, so that a reader may load a
// whole word or a 64-byte block starting anywhere inside it (and the byte
// after that block) without a bounds check: the request record keeps its URL
// and lowercased URL this way for the tokenizer, the byte-pair set and the
// matcher's padded search.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_PADDED_TEXT_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_PADDED_TEXT_H_

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace adblock {

class PaddedText {
 public:
  // Zero bytes after the text's last byte.
  static constexpr size_t kPadding = 72;

  PaddedText() : buffer_(kPadding, 0) {}

  const char* data() const { return buffer_.data(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {buffer_.data(), size_}; }
  operator std::string_view() const { return view(); }

  // Room for a text of `size` bytes without a later allocation.
  void Reserve(size_t size) {
    if (buffer_.size() < size + kPadding) buffer_.resize(size + kPadding);
  }

  // Makes the text `size` bytes long and zeroes the padding after them;
  // returns where the caller writes those bytes (their old contents are
  // left as they were).
  char* Resize(size_t size) {
    Reserve(size);
    size_ = size;
    std::memset(buffer_.data() + size, 0, kPadding);
    return buffer_.data();
  }

  friend bool operator==(const PaddedText& a, const PaddedText& b) {
    return a.view() == b.view();
  }

 private:
  std::vector<char> buffer_;  // at least size_ + kPadding bytes
  size_t size_ = 0;
};

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_PADDED_TEXT_H_
