// Text helpers of the filter syntax: UTF-8 decoding and validation, white
// space (the Unicode White_Space property), case mapping and the IDNA
// conversion of host names. All texts are UTF-8.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_UNICODE_TEXT_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_UNICODE_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "components/talvex_shields/engine/padded_text.h"

namespace adblock {

// Where a byte sequence stops being valid UTF-8.
struct Utf8Error {
  size_t valid_up_to = 0;  // byte index of the first invalid sequence
  std::string Describe() const;
};

// Returns nothing when `bytes` is valid UTF-8, else where it fails.
[[nodiscard]] std::optional<Utf8Error> validate_utf8(std::string_view bytes);

// Decodes the scalar value at `text[*pos]` of valid UTF-8 and advances *pos.
char32_t decode_utf8(std::string_view text, size_t* pos);

// Appends the UTF-8 form of `c`.
void append_utf8(std::string* out, char32_t c);

// The Unicode White_Space property.
bool is_unicode_white_space(char32_t c);

// Removes White_Space characters at both ends.
std::string_view trim_white_space(std::string_view text);

// Whether `text` holds a White_Space character.
bool contains_white_space(std::string_view text);

// Unicode word character (Alphabetic, Mark, Decimal_Number,
// Connector_Punctuation, Join_Control).
bool is_unicode_word_char(char32_t c);

// Alphabetic or numeric (Nd, Nl, No) property.
bool is_unicode_alphanumeric(char32_t c);

inline bool is_ascii(std::string_view text) {
  // Eight bytes at a time: any high bit means a non-ASCII byte. The last
  // bytes are read as a word (or two half words, or three bytes) that ends
  // at the text's end, going over bytes read already.
  const char* p = text.data();
  const size_t n = text.size();
  uint64_t bits = 0;
  if (n >= 8) {
    uint64_t word;
    for (size_t i = 0; i + 8 <= n; i += 8) {
      __builtin_memcpy(&word, p + i, 8);
      bits |= word;
    }
    __builtin_memcpy(&word, p + n - 8, 8);
    bits |= word;
  } else if (n >= 4) {
    uint32_t low, high;
    __builtin_memcpy(&low, p, 4);
    __builtin_memcpy(&high, p + n - 4, 4);
    bits = low | high;
  } else if (n > 0) {
    bits = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) |
           static_cast<unsigned char>(p[n - 1]);
  }
  return (bits & 0x8080808080808080ULL) == 0;
}

// Whether the `n` bytes at `a` and at `b` are alike, compared a word at a
// time (the last word overlapping the one before) with no call: host names
// and anchored texts are short. Nothing outside the `n` bytes is read.
inline bool same_bytes(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    uint64_t x, y;
    for (size_t i = 0; i + 8 < n; i += 8) {
      __builtin_memcpy(&x, a + i, 8);
      __builtin_memcpy(&y, b + i, 8);
      if (x != y) return false;
    }
    __builtin_memcpy(&x, a + n - 8, 8);
    __builtin_memcpy(&y, b + n - 8, 8);
    return x == y;
  }
  if (n >= 4) {
    uint32_t x, y, u, v;
    __builtin_memcpy(&x, a, 4);
    __builtin_memcpy(&y, b, 4);
    __builtin_memcpy(&u, a + n - 4, 4);
    __builtin_memcpy(&v, b + n - 4, 4);
    return ((x ^ y) | (u ^ v)) == 0;
  }
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Whether `a` and `b` are the same text, by same_bytes().
inline bool same_text(std::string_view a, std::string_view b) {
  return a.size() == b.size() && same_bytes(a.data(), b.data(), a.size());
}

inline char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Lowercases ASCII letters only.
std::string ascii_lowercase(std::string_view text);
// The same into `out` (its buffer reused); true when `text` is all ASCII,
// which the same pass finds out.
bool ascii_lowercase_into(std::string_view text, std::string* out);
bool ascii_lowercase_into(std::string_view text, PaddedText* out);
// The same into `text.size()` bytes at `dst`, which must not overlap `text`.
bool ascii_lowercase_to(std::string_view text, char* dst);
// What the pass that lowercases a URL finds out about it besides.
struct LowercasedUrlFacts {
  bool is_ascii = false;
  // Whether a "*" is among its bytes (none in most URLs: no token can then
  // be one that a "*" beside it drops).
  bool has_star = true;
};
// The same as ascii_lowercase_to(), and `text` copied as it is into
// `text.size()` bytes at `copy`, in one pass that also finds `text`'s facts.
LowercasedUrlFacts ascii_lowercase_and_copy(std::string_view text, char* dst, char* copy);

// Full Unicode lowercase mapping (language-independent).
std::string unicode_lowercase(std::string_view text);

// UTS 46 ToASCII as URL hosts use it (non-transitional, no hyphen or DNS
// length checks). Nothing when the name has no ASCII form.
[[nodiscard]] std::optional<std::string> idna_to_ascii(std::string_view name);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_UNICODE_TEXT_H_
