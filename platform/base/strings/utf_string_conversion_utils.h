// Low-level UTF-8/UTF-16 reading and writing of single code points, shared
// by the string conversions and the JSON reader and writer.
#ifndef BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_
#define BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace base {

inline constexpr char32_t kUnicodeReplacementCharacter = 0xFFFD;

// A scalar value: not a surrogate and not above U+10FFFF.
constexpr bool IsValidCodepoint(uint32_t code_point) {
  return code_point < 0xD800u ||
         (code_point >= 0xE000u && code_point <= 0x10FFFFu);
}

// A scalar value that is not a noncharacter (U+FDD0..U+FDEF and the last two
// code points of each plane).
constexpr bool IsValidCharacter(uint32_t code_point) {
  return IsValidCodepoint(code_point) &&
         !(code_point >= 0xFDD0u && code_point <= 0xFDEFu) &&
         (code_point & 0xFFFEu) != 0xFFFEu;
}

// Decodes the UTF-8 sequence that starts at src[*char_index]. On return
// *char_index is the index of the sequence's LAST byte (so a loop's ++ moves
// past it). Returns false for a malformed, overlong, surrogate or truncated
// sequence; then *code_point is U+FFFD and *char_index covers the longest
// ill-formed prefix (at least one byte).
bool ReadUnicodeCharacter(const char* src, size_t src_len, size_t* char_index,
                          uint32_t* code_point);
// The same for UTF-16: a lone surrogate is an error.
bool ReadUnicodeCharacter(const char16_t* src, size_t src_len,
                          size_t* char_index, uint32_t* code_point);

// Appends |code_point| (which must be a valid code point; anything else is
// written as U+FFFD). Returns the number of units written.
size_t WriteUnicodeCharacter(uint32_t code_point, std::string* output);
size_t WriteUnicodeCharacter(uint32_t code_point, std::u16string* output);

// Cuts |text| to at most |max_bytes| bytes, back to the start of the UTF-8
// sequence the cut would split. Returns whether anything was cut.
bool TruncateUTF8ToByteSize(std::string& text, size_t max_bytes);

}  // namespace base

#endif  // BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_
