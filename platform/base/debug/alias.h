// Keeps a local variable alive and in memory so that a crash report or a
// dump taken right after shows it, even in optimised builds.
//
//   DEBUG_ALIAS_FOR_CSTR(url_copy, url.spec().c_str(), 128);
//   base::debug::DumpWithoutCrashing();
#ifndef BASE_DEBUG_ALIAS_H_
#define BASE_DEBUG_ALIAS_H_

#include <cstddef>

namespace base::debug {

// Makes the compiler believe |var| is used.
void Alias(const void* var);

// Copies up to |dest_size| - 1 bytes of |src| and a terminating NUL.
void CopyCStringForAlias(char* dest, const char* src, size_t dest_size);

}  // namespace base::debug

// A local char array named |var_name| of |char_count| bytes holding the
// first char_count - 1 characters of |c_str| (cut, never overflowing).
#define DEBUG_ALIAS_FOR_CSTR(var_name, c_str, char_count)        \
  char var_name[char_count];                                      \
  ::base::debug::CopyCStringForAlias(var_name, (c_str), sizeof(var_name)); \
  ::base::debug::Alias(var_name)

#endif  // BASE_DEBUG_ALIAS_H_
