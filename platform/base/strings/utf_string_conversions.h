// Conversions between UTF-8 (std::string) and UTF-16 (std::u16string).
// Ill-formed input is converted with U+FFFD in place of each bad sequence.
#ifndef BASE_STRINGS_UTF_STRING_CONVERSIONS_H_
#define BASE_STRINGS_UTF_STRING_CONVERSIONS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

std::u16string UTF8ToUTF16(std::string_view utf8);
std::string UTF16ToUTF8(std::u16string_view utf16);

// These convert as above and report whether the input was well-formed.
bool UTF8ToUTF16(const char* src, size_t src_len, std::u16string* output);
bool UTF16ToUTF8(const char16_t* src, size_t src_len, std::string* output);

// For ASCII-only text (checked in debug builds).
std::u16string ASCIIToUTF16(std::string_view ascii);
std::string UTF16ToASCII(std::u16string_view utf16);

}  // namespace base

#endif  // BASE_STRINGS_UTF_STRING_CONVERSIONS_H_
