/*
 * Turns UTF-8, UTF-16 or raw bytes into the inside of a JSON string literal, with optional quotes.
 * Both text encodings share one template that copies plain ASCII directly, decodes the rest to
 * code points and writes them as UTF-8 unless an escape is needed. Raw bytes skip decoding but use
 * the same escape table. Output is appended, so a caller's existing text stays in place.
 */
#include "base/json/string_escape.h"

#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace base {
namespace {

// Appends the escape for |code_point| when it needs one; returns false when
// it is written as itself.
bool EscapeSpecialCodePoint(uint32_t code_point, std::string* dest) {
  switch (code_point) {
    case '\b':
      dest->append("\\b");
      return true;
    case '\f':
      dest->append("\\f");
      return true;
    case '\n':
      dest->append("\\n");
      return true;
    case '\r':
      dest->append("\\r");
      return true;
    case '\t':
      dest->append("\\t");
      return true;
    case '\\':
      dest->append("\\\\");
      return true;
    case '"':
      dest->append("\\\"");
      return true;
    // '<' closes script blocks when JSON is embedded in HTML.
    case '<':
      dest->append("\\u003C");
      return true;
    // Line and paragraph separators end script lines.
    case 0x2028:
      dest->append("\\u2028");
      return true;
    case 0x2029:
      dest->append("\\u2029");
      return true;
    default:
      if (code_point < 0x20) {
        StringAppendF(dest, "\\u%04X", static_cast<unsigned>(code_point));
        return true;
      }
      return false;
  }
}

template <typename Char>
bool EscapeImpl(std::basic_string_view<Char> str, bool put_in_quotes,
                std::string* dest) {
  bool well_formed = true;
  if (put_in_quotes) dest->push_back('"');
  for (size_t i = 0; i < str.size(); ++i) {
    // A negative char turns into a huge unsigned value here, so bytes above 0x7F fail the ASCII
    // test below and go on to the decoder.
    const auto unit = static_cast<uint32_t>(str[i]);
    // Plain printable ASCII needs no decoding or escaping.
    if (unit >= 0x20 && unit < 0x80 && unit != '"' && unit != '\\' &&
        unit != '<') {
      dest->push_back(static_cast<char>(unit));
      continue;
    }
    uint32_t code_point;
    // Takes i by pointer because a character may span several units; i must end on the last unit
    // read, since the loop then adds one. Bad input only clears the flag, and the loop goes on to
    // write a replacement.
    if (!ReadUnicodeCharacter(str.data(), str.size(), &i, &code_point)) {
      well_formed = false;
    }
    if (!EscapeSpecialCodePoint(code_point, dest)) {
      WriteUnicodeCharacter(code_point, dest);
    }
  }
  if (put_in_quotes) dest->push_back('"');
  return well_formed;
}

}  // namespace

bool EscapeJSONString(std::string_view str, bool put_in_quotes,
                      std::string* dest) {
  return EscapeImpl(str, put_in_quotes, dest);
}

bool EscapeJSONString(std::u16string_view str, bool put_in_quotes,
                      std::string* dest) {
  return EscapeImpl(str, put_in_quotes, dest);
}

std::string GetQuotedJSONString(std::string_view str) {
  std::string dest;
  (void)EscapeJSONString(str, true, &dest);
  return dest;
}

std::string GetQuotedJSONString(std::u16string_view str) {
  std::string dest;
  (void)EscapeJSONString(str, true, &dest);
  return dest;
}

std::string EscapeBytesAsInvalidJSONString(std::string_view str,
                                           bool put_in_quotes) {
  std::string dest;
  if (put_in_quotes) dest.push_back('"');
  for (char c : str) {
    // Going through unsigned char keeps 0xFF at 255 instead of sign-extending it.
    uint32_t byte = static_cast<unsigned char>(c);
    if (EscapeSpecialCodePoint(byte, &dest)) continue;
    if (byte < 0x80) {
      dest.push_back(c);
    } else {
      StringAppendF(&dest, "\\u%04X", static_cast<unsigned>(byte));
    }
  }
  if (put_in_quotes) dest.push_back('"');
  return dest;
}

}  // namespace base
