/*
 * Converts whole strings between UTF-8 and UTF-16 by looping over the single code point reader and
 * writer. Errors do not stop the loop: the reader supplies U+FFFD, and the pointer overloads
 * report the failure that the view overloads drop.
 */
#include "base/strings/utf_string_conversions.h"

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace base {

bool UTF8ToUTF16(const char* src, size_t src_len, std::u16string* output) {
  output->clear();
  // Enough for the whole result, as no byte yields more than one UTF-16 unit.
  output->reserve(src_len);
  bool well_formed = true;
  // The reader leaves i on the last byte it used, so ++i reaches the next sequence.
  for (size_t i = 0; i < src_len; ++i) {
    uint32_t code_point;
    if (!ReadUnicodeCharacter(src, src_len, &i, &code_point)) {
      well_formed = false;
    }
    WriteUnicodeCharacter(code_point, output);
  }
  return well_formed;
}

bool UTF16ToUTF8(const char16_t* src, size_t src_len, std::string* output) {
  output->clear();
  // Only a starting size: one unit can need three bytes.
  output->reserve(src_len);
  bool well_formed = true;
  for (size_t i = 0; i < src_len; ++i) {
    uint32_t code_point;
    if (!ReadUnicodeCharacter(src, src_len, &i, &code_point)) {
      well_formed = false;
    }
    WriteUnicodeCharacter(code_point, output);
  }
  return well_formed;
}

std::u16string UTF8ToUTF16(std::string_view utf8) {
  std::u16string result;
  (void)UTF8ToUTF16(utf8.data(), utf8.size(), &result);
  return result;
}

std::string UTF16ToUTF8(std::u16string_view utf16) {
  std::string result;
  (void)UTF16ToUTF8(utf16.data(), utf16.size(), &result);
  return result;
}

std::u16string ASCIIToUTF16(std::string_view ascii) {
  DCHECK(IsStringASCII(ascii));
  return std::u16string(ascii.begin(), ascii.end());
}

std::string UTF16ToASCII(std::u16string_view utf16) {
  DCHECK(IsStringASCII(utf16));
  std::string result;
  result.reserve(utf16.size());
  // The narrowing cast keeps the value only for ASCII units.
  for (char16_t c : utf16) result.push_back(static_cast<char>(c));
  return result;
}

}  // namespace base
