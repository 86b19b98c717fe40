// Escaping of text for JSON string literals.
#ifndef BASE_JSON_STRING_ESCAPE_H_
#define BASE_JSON_STRING_ESCAPE_H_

#include <string>
#include <string_view>

namespace base {

// Appends |str| escaped for a JSON string to |dest| (with the surrounding
// quotes when |put_in_quotes|). Control characters, quotes, backslashes, '<'
// (so output can sit in an HTML script block) and U+2028/U+2029 are escaped.
// Ill-formed UTF-8 is written as U+FFFD; returns false when that happened.
bool EscapeJSONString(std::string_view str, bool put_in_quotes,
                      std::string* dest);
bool EscapeJSONString(std::u16string_view str, bool put_in_quotes,
                      std::string* dest);

std::string GetQuotedJSONString(std::string_view str);
std::string GetQuotedJSONString(std::u16string_view str);

// Escapes every byte above 0x7F as \u00XX: for binary data that is not text.
std::string EscapeBytesAsInvalidJSONString(std::string_view str,
                                           bool put_in_quotes);

}  // namespace base

#endif  // BASE_JSON_STRING_ESCAPE_H_
