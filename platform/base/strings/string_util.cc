/*
 * Provides the ASCII-only text helpers: case folding, comparison, trimming, joining, replacing and
 * character checks. Most of the work is in templates shared by the 8-bit and UTF-16 overloads,
 * which only pick the types. Trimming and prefix or suffix tests work on views without copying,
 * and the forms with an output string copy the result at the end. The UTF-8 checks rely on an
 * outside decoder to step through the bytes.
 */
#include "base/strings/string_util.h"

#include <algorithm>

#include "base/strings/utf_string_conversion_utils.h"

namespace base {
namespace {

template <typename Str, typename View>
Str ToLowerImpl(View str) {
  Str result;
  result.reserve(str.size());
  for (auto c : str) result.push_back(ToLowerASCII(c));
  return result;
}

template <typename Str, typename View>
Str ToUpperImpl(View str) {
  Str result;
  result.reserve(str.size());
  for (auto c : str) result.push_back(ToUpperASCII(c));
  return result;
}

// Comparing sizes first is what keeps b[i] in range in the loop.
template <typename View>
bool EqualsCaseInsensitiveImpl(View a, View b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLowerASCII(a[i]) != ToLowerASCII(b[i])) return false;
  }
  return true;
}

// An empty search_for matches any string, including an empty one.
template <typename View>
bool StartsWithImpl(View str, View search_for, CompareCase case_sensitivity) {
  if (search_for.size() > str.size()) return false;
  View source = str.substr(0, search_for.size());
  if (case_sensitivity == CompareCase::SENSITIVE) return source == search_for;
  return EqualsCaseInsensitiveImpl(source, search_for);
}

template <typename View>
bool EndsWithImpl(View str, View search_for, CompareCase case_sensitivity) {
  // Without this check the subtraction below would wrap around for a search_for longer than str,
  // and substr would throw.
  if (search_for.size() > str.size()) return false;
  View source = str.substr(str.size() - search_for.size());
  if (case_sensitivity == CompareCase::SENSITIVE) return source == search_for;
  return EqualsCaseInsensitiveImpl(source, search_for);
}

// Finds the first and last characters to keep and returns that part of input as a view. When
// nothing is left it returns a default View, whose data pointer is null and not a position in
// input, so callers must not compare pointers on an empty result.
template <typename View>
View TrimImpl(View input, View trim_chars, TrimPositions positions) {
  size_t begin = 0;
  size_t end = input.size();
  if (positions & TRIM_LEADING) {
    begin = input.find_first_not_of(trim_chars);
    if (begin == View::npos) return View();
  }
  if (positions & TRIM_TRAILING) {
    size_t last = input.find_last_not_of(trim_chars);
    if (last == View::npos) return View();
    end = last + 1;
  }
  // Reached with begin == end only when input is empty and neither end was to be trimmed.
  if (begin >= end) return View();
  return input.substr(begin, end - begin);
}

template <typename Str, typename View>
Str JoinImpl(const auto& parts, View separator) {
  Str result;
  // A flag is used because an empty result does not prove that no part has been added: joining ""
  // and "a" with "," must give ",a".
  bool first = true;
  for (const auto& part : parts) {
    if (!first) result.append(separator);
    result.append(part);
    first = false;
  }
  return result;
}

// Edits str in place. Neither view may point into *str, because replacing text can move or
// overwrite its characters. A start_offset past the end finds nothing and leaves str as it was.
template <typename Str, typename View>
void ReplaceImpl(Str* str, size_t start_offset, View find_this,
                 View replace_with, bool replace_all) {
  // An empty pattern matches at every position, so replacing all of them would never finish.
  if (find_this.empty()) return;
  size_t pos = start_offset;
  while ((pos = str->find(find_this.data(), pos, find_this.size())) !=
         Str::npos) {
    str->replace(pos, find_this.size(), replace_with.data(),
                 replace_with.size());
    // Continues after the inserted text so that it is not searched again. Replacing "a" with "aa"
    // in "aba" therefore gives "aabaa" and stops.
    pos += replace_with.size();
    if (!replace_all) return;
  }
}

}  // namespace

std::string ToLowerASCII(std::string_view str) {
  return ToLowerImpl<std::string>(str);
}
std::u16string ToLowerASCII(std::u16string_view str) {
  return ToLowerImpl<std::u16string>(str);
}
std::string ToUpperASCII(std::string_view str) {
  return ToUpperImpl<std::string>(str);
}
std::u16string ToUpperASCII(std::u16string_view str) {
  return ToUpperImpl<std::u16string>(str);
}

bool EqualsCaseInsensitiveASCII(std::string_view a, std::string_view b) {
  return EqualsCaseInsensitiveImpl(a, b);
}
bool EqualsCaseInsensitiveASCII(std::u16string_view a, std::u16string_view b) {
  return EqualsCaseInsensitiveImpl(a, b);
}

// Both sides are folded, so upper-case letters in lowercase_ascii match too.
bool LowerCaseEqualsASCII(std::string_view str,
                          std::string_view lowercase_ascii) {
  return EqualsCaseInsensitiveImpl(str, lowercase_ascii);
}

// Orders by the first differing character after folding to lower case. If one string is a prefix
// of the other, the shorter comes first: "ab" against "ABC" gives -1.
int CompareCaseInsensitiveASCII(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and sort before ASCII. The cast
    // puts them after it on every platform.
    unsigned char lower_a = static_cast<unsigned char>(ToLowerASCII(a[i]));
    unsigned char lower_b = static_cast<unsigned char>(ToLowerASCII(b[i]));
    if (lower_a != lower_b) return lower_a < lower_b ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool StartsWith(std::string_view str, std::string_view search_for,
                CompareCase case_sensitivity) {
  return StartsWithImpl(str, search_for, case_sensitivity);
}
bool StartsWith(std::u16string_view str, std::u16string_view search_for,
                CompareCase case_sensitivity) {
  return StartsWithImpl(str, search_for, case_sensitivity);
}
bool EndsWith(std::string_view str, std::string_view search_for,
              CompareCase case_sensitivity) {
  return EndsWithImpl(str, search_for, case_sensitivity);
}
bool EndsWith(std::u16string_view str, std::u16string_view search_for,
              CompareCase case_sensitivity) {
  return EndsWithImpl(str, search_for, case_sensitivity);
}

std::string_view TrimWhitespaceASCII(std::string_view input,
                                     TrimPositions positions) {
  return TrimImpl(input, std::string_view(kWhitespaceASCII), positions);
}
std::u16string_view TrimWhitespaceASCII(std::u16string_view input,
                                        TrimPositions positions) {
  return TrimImpl(input, std::u16string_view(kWhitespaceASCIIAs16), positions);
}

// Returns which ends lost characters. The output is assigned last and from a temporary copy, so
// input may be a view of *output itself.
TrimPositions TrimWhitespaceASCII(std::string_view input,
                                  TrimPositions positions,
                                  std::string* output) {
  std::string_view trimmed = TrimWhitespaceASCII(input, positions);
  int result = TRIM_NONE;
  if (!input.empty()) {
    // Everything was trimmed, so the view no longer points into input and the pointer tests below
    // would mean nothing. The requested positions are reported instead.
    if (trimmed.empty()) {
      result = positions;
    } else {
      if (trimmed.data() != input.data()) result |= TRIM_LEADING;
      if (trimmed.data() + trimmed.size() != input.data() + input.size()) {
        result |= TRIM_TRAILING;
      }
    }
  }
  *output = std::string(trimmed);
  return static_cast<TrimPositions>(result);
}

bool TrimString(std::string_view input, std::string_view trim_chars,
                std::string* output) {
  std::string_view trimmed = TrimImpl(input, trim_chars, TRIM_ALL);
  // Trimming only removes characters, so a different size is enough to show a change. It is taken
  // before the output is written, since input may view that string.
  bool changed = trimmed.size() != input.size();
  *output = std::string(trimmed);
  return changed;
}

std::string_view TrimString(std::string_view input,
                            std::string_view trim_chars,
                            TrimPositions positions) {
  return TrimImpl(input, trim_chars, positions);
}

// Turns each inner run of white space into one space and drops the runs at both ends. With
// trim_sequences_with_line_breaks, an inner run containing a line break vanishes entirely: "a \n
// b" gives "ab" when set and "a b" otherwise.
std::string CollapseWhitespaceASCII(std::string_view text,
                                    bool trim_sequences_with_line_breaks) {
  std::string result;
  result.reserve(text.size());
  bool in_whitespace = true;  // Drops leading white space.
  bool saw_line_break = false;
  for (char c : text) {
    if (IsAsciiWhitespace(c)) {
      if (!in_whitespace) {
        in_whitespace = true;
        result.push_back(' ');
      }
      if (trim_sequences_with_line_breaks && !saw_line_break &&
          (c == '\n' || c == '\r')) {
        saw_line_break = true;
      }
    } else {
      // The space was added when the run began, before a line break could be known to follow, so
      // it is taken back here. A leading run added no space, hence the check for an empty result.
      if (in_whitespace && saw_line_break && !result.empty() &&
          result.back() == ' ') {
        result.pop_back();
      }
      in_whitespace = false;
      saw_line_break = false;
      result.push_back(c);
    }
  }
  // A run at the end of the text has left one space behind. All-white-space input has added
  // nothing, so there is nothing to remove.
  if (in_whitespace && !result.empty() && result.back() == ' ') {
    result.pop_back();
  }
  return result;
}

bool IsStringUTF8(std::string_view str) {
  for (size_t i = 0; i < str.size(); ++i) {
    uint32_t code_point;
    // The index is passed by address so that the decoder can move it over a multi-byte character.
    // The loop's own ++i then steps to the next one, which relies on the decoder leaving i on the
    // last byte it used.
    if (!ReadUnicodeCharacter(str.data(), str.size(), &i, &code_point) ||
        !IsValidCharacter(code_point)) {
      return false;
    }
  }
  return true;
}

// Accepts whatever decodes, without the IsValidCharacter test that IsStringUTF8 adds.
bool IsStringUTF8AllowingNoncharacters(std::string_view str) {
  for (size_t i = 0; i < str.size(); ++i) {
    uint32_t code_point;
    if (!ReadUnicodeCharacter(str.data(), str.size(), &i, &code_point)) {
      return false;
    }
  }
  return true;
}

bool IsStringASCII(std::string_view str) {
  return std::all_of(str.begin(), str.end(), [](char c) {
    // Without the cast, a signed char holding 0x80 or more would be negative and pass as ASCII.
    return static_cast<unsigned char>(c) < 0x80;
  });
}

bool IsStringASCII(std::u16string_view str) {
  return std::all_of(str.begin(), str.end(),
                     [](char16_t c) { return c < 0x80; });
}

// True for an empty input, whatever characters holds.
bool ContainsOnlyChars(std::string_view input, std::string_view characters) {
  return input.find_first_not_of(characters) == std::string_view::npos;
}

std::string JoinString(const std::vector<std::string>& parts,
                       std::string_view separator) {
  return JoinImpl<std::string>(parts, separator);
}
std::string JoinString(const std::vector<std::string_view>& parts,
                       std::string_view separator) {
  return JoinImpl<std::string>(parts, separator);
}
std::string JoinString(std::initializer_list<std::string_view> parts,
                       std::string_view separator) {
  return JoinImpl<std::string>(parts, separator);
}
std::u16string JoinString(const std::vector<std::u16string>& parts,
                          std::u16string_view separator) {
  return JoinImpl<std::u16string>(parts, separator);
}

void ReplaceSubstringsAfterOffset(std::string* str, size_t start_offset,
                                  std::string_view find_this,
                                  std::string_view replace_with) {
  ReplaceImpl(str, start_offset, find_this, replace_with, true);
}
void ReplaceSubstringsAfterOffset(std::u16string* str, size_t start_offset,
                                  std::u16string_view find_this,
                                  std::u16string_view replace_with) {
  ReplaceImpl(str, start_offset, find_this, replace_with, true);
}
void ReplaceFirstSubstringAfterOffset(std::string* str, size_t start_offset,
                                      std::string_view find_this,
                                      std::string_view replace_with) {
  ReplaceImpl(str, start_offset, find_this, replace_with, false);
}

// Puts the whole of replace_with in place of each listed character: "a/b" with "/" and "--" gives
// "a--b". The text is built in a local string and moved out last, so input may view *output. The
// result is true if a listed character was found, even when its replacement is identical.
bool ReplaceChars(std::string_view input, std::string_view replace_chars,
                  std::string_view replace_with, std::string* output) {
  std::string result;
  result.reserve(input.size());
  bool replaced = false;
  for (char c : input) {
    if (replace_chars.find(c) != std::string_view::npos) {
      result.append(replace_with);
      replaced = true;
    } else {
      result.push_back(c);
    }
  }
  *output = std::move(result);
  return replaced;
}

bool RemoveChars(std::string_view input, std::string_view remove_chars,
                 std::string* output) {
  // An empty replacement deletes each match.
  return ReplaceChars(input, remove_chars, std::string_view(), output);
}

// Sizes str so that a C-style function can write length_with_null characters, terminator included:
// 6 gives a size of 5, and the final null lands on the string's own terminator. length_with_null
// must be at least 1, as 0 would wrap to a huge size. The pointer is good only until the string is
// next resized or reallocated.
char* WriteInto(std::string* str, size_t length_with_null) {
  str->resize(length_with_null - 1);
  return str->data();
}

}  // namespace base
