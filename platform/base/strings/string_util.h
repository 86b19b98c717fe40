// ASCII-oriented string helpers: trimming, case folding, prefix tests,
// joining, replacing, and UTF-8 validity checks.
#ifndef BASE_STRINGS_STRING_UTIL_H_
#define BASE_STRINGS_STRING_UTIL_H_

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// The ASCII white space characters: tab, line feed, vertical tab, form feed,
// carriage return and space.
inline constexpr char kWhitespaceASCII[] = "\t\n\v\f\r ";
inline constexpr char16_t kWhitespaceASCIIAs16[] = u"\t\n\v\f\r ";

enum TrimPositions {
  TRIM_NONE = 0,
  TRIM_LEADING = 1 << 0,
  TRIM_TRAILING = 1 << 1,
  TRIM_ALL = TRIM_LEADING | TRIM_TRAILING,
};

enum class CompareCase {
  SENSITIVE,
  INSENSITIVE_ASCII,
};

constexpr bool IsAsciiWhitespace(char32_t c) {
  return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' ||
         c == '\v';
}
constexpr bool IsAsciiAlpha(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsAsciiUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLower(char32_t c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiAlphaNumeric(char32_t c) {
  return IsAsciiAlpha(c) || IsAsciiDigit(c);
}
constexpr bool IsAsciiPrintable(char32_t c) { return c >= ' ' && c <= '~'; }
constexpr bool IsHexDigit(char32_t c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The value of a hex digit; 0 for anything else.
constexpr int HexDigitToInt(char32_t c) {
  if (IsAsciiDigit(c)) return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return 0;
}

constexpr char ToLowerASCII(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}
constexpr char16_t ToLowerASCII(char16_t c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + ('a' - 'A')) : c;
}
constexpr char ToUpperASCII(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}
constexpr char16_t ToUpperASCII(char16_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char16_t>(c - ('a' - 'A')) : c;
}

std::string ToLowerASCII(std::string_view str);
std::u16string ToLowerASCII(std::u16string_view str);
std::string ToUpperASCII(std::string_view str);
std::u16string ToUpperASCII(std::u16string_view str);

bool EqualsCaseInsensitiveASCII(std::string_view a, std::string_view b);
bool EqualsCaseInsensitiveASCII(std::u16string_view a, std::u16string_view b);
// Compares |str| with the lower-case ASCII |lowercase_ascii|.
bool LowerCaseEqualsASCII(std::string_view str, std::string_view lowercase_ascii);
// Negative, zero or positive like strcmp, ignoring ASCII case.
int CompareCaseInsensitiveASCII(std::string_view a, std::string_view b);

bool StartsWith(std::string_view str, std::string_view search_for,
                CompareCase case_sensitivity = CompareCase::SENSITIVE);
bool StartsWith(std::u16string_view str, std::u16string_view search_for,
                CompareCase case_sensitivity = CompareCase::SENSITIVE);
bool EndsWith(std::string_view str, std::string_view search_for,
              CompareCase case_sensitivity = CompareCase::SENSITIVE);
bool EndsWith(std::u16string_view str, std::u16string_view search_for,
              CompareCase case_sensitivity = CompareCase::SENSITIVE);

// Views of |input| without the ASCII white space at the given ends.
std::string_view TrimWhitespaceASCII(std::string_view input,
                                     TrimPositions positions);
std::u16string_view TrimWhitespaceASCII(std::u16string_view input,
                                        TrimPositions positions);
// Writes |input| without leading/trailing ASCII white space to |output|;
// returns which ends were trimmed.
TrimPositions TrimWhitespaceASCII(std::string_view input,
                                  TrimPositions positions,
                                  std::string* output);

// Removes any of |trim_chars| from both ends. Returns true when something
// was removed. |output| may alias |input|'s storage.
bool TrimString(std::string_view input, std::string_view trim_chars,
                std::string* output);
std::string_view TrimString(std::string_view input,
                            std::string_view trim_chars,
                            TrimPositions positions);

// Trims white space at both ends and turns every inner run of white space
// into one space. Runs that contain a line break are removed entirely when
// |trim_sequences_with_line_breaks| is set.
std::string CollapseWhitespaceASCII(std::string_view text,
                                    bool trim_sequences_with_line_breaks);

bool IsStringUTF8(std::string_view str);
// Like IsStringUTF8, but also accepts noncharacters (U+FDD0.., U+xFFFE/F).
bool IsStringUTF8AllowingNoncharacters(std::string_view str);
bool IsStringASCII(std::string_view str);
bool IsStringASCII(std::u16string_view str);

bool ContainsOnlyChars(std::string_view input, std::string_view characters);

std::string JoinString(const std::vector<std::string>& parts,
                       std::string_view separator);
std::string JoinString(const std::vector<std::string_view>& parts,
                       std::string_view separator);
std::string JoinString(std::initializer_list<std::string_view> parts,
                       std::string_view separator);
std::u16string JoinString(const std::vector<std::u16string>& parts,
                          std::u16string_view separator);

// Replaces every occurrence of |find_this| at or after |start_offset|.
// An empty |find_this| changes nothing.
void ReplaceSubstringsAfterOffset(std::string* str, size_t start_offset,
                                  std::string_view find_this,
                                  std::string_view replace_with);
void ReplaceSubstringsAfterOffset(std::u16string* str, size_t start_offset,
                                  std::u16string_view find_this,
                                  std::u16string_view replace_with);
void ReplaceFirstSubstringAfterOffset(std::string* str, size_t start_offset,
                                      std::string_view find_this,
                                      std::string_view replace_with);
// Replaces each of |replace_chars| in |input| with |replace_with|; returns
// true when something was replaced.
bool ReplaceChars(std::string_view input, std::string_view replace_chars,
                  std::string_view replace_with, std::string* output);
bool RemoveChars(std::string_view input, std::string_view remove_chars,
                 std::string* output);

// Resizes |str| to |length_with_null| - 1 bytes and returns its buffer, for
// C functions that fill a buffer.
char* WriteInto(std::string* str, size_t length_with_null);

}  // namespace base

#endif  // BASE_STRINGS_STRING_UTIL_H_
