// printf-style formatting into std::string.
#ifndef BASE_STRINGS_STRINGPRINTF_H_
#define BASE_STRINGS_STRINGPRINTF_H_

#include <cstdarg>
#include <string>

namespace base {

// The attribute lets the compiler check the arguments: the format is parameter 1 and the values
// start at parameter 2.
[[nodiscard]] std::string StringPrintf(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
// The 0 means only the format itself is checked, since a va_list hides its values.
[[nodiscard]] std::string StringPrintV(const char* format, va_list ap)
    __attribute__((format(printf, 1, 0)));
void StringAppendF(std::string* dst, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void StringAppendV(std::string* dst, const char* format, va_list ap)
    __attribute__((format(printf, 2, 0)));

}  // namespace base

#endif  // BASE_STRINGS_STRINGPRINTF_H_
