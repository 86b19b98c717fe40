// Concatenation of many pieces with one allocation.
#ifndef BASE_STRINGS_STRCAT_H_
#define BASE_STRINGS_STRCAT_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace base {

// The sizes are added up first, so the appends do not reallocate.
inline std::string StrCat(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string result;
  result.reserve(size);
  for (std::string_view piece : pieces) result.append(piece);
  return result;
}

inline std::u16string StrCat(
    std::initializer_list<std::u16string_view> pieces) {
  std::u16string result;
  for (std::u16string_view piece : pieces) result.append(piece);
  return result;
}

// Keeps what `dest` holds and adds to it. No piece may point into `*dest`: an append can move its
// buffer and leave the later views dangling.
inline void StrAppend(std::string* dest,
                      std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) dest->append(piece);
}

}  // namespace base

#endif  // BASE_STRINGS_STRCAT_H_
