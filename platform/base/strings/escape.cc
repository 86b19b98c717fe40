/*
 * Decodes percent-escapes in one pass from left to right, and escapes text for HTML. An escaped
 * ASCII byte is judged by the caller's rules; a higher byte must start a complete UTF-8 character
 * that is not on the spoofing list. Whatever fails is copied in its escaped form. Decoded output
 * is not scanned again, so one call removes one level of escaping: "%2541" can become "%41" but
 * not "A".
 */
#include "base/strings/escape.h"

#include <optional>

namespace base {
namespace {

std::optional<uint8_t> HexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

// The byte of the escape at `text[i]` ("%XY"), if it is one.
std::optional<uint8_t> EscapedByteAt(std::string_view text, size_t i) {
  // The length is tested before `text[i]`, so an `i` past the end is allowed; EscapedUtf8At()
  // relies on that. In "100%", i is 3 and 5 >= 4, so the "%" is no escape.
  if (i + 2 >= text.size() || text[i] != '%') {
    return std::nullopt;
  }
  std::optional<uint8_t> high = HexValue(text[i + 1]);
  std::optional<uint8_t> low = HexValue(text[i + 2]);
  if (!high || !low) {
    return std::nullopt;
  }
  return static_cast<uint8_t>(*high * 16 + *low);
}

bool IsUnreservedOrHarmless(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~' || c == '!' || c == '\'' || c == '(' ||
         c == ')' || c == '*';
}

bool MayUnescapeAscii(uint8_t c, UnescapeRule::Type rules) {
  if (c < 0x20 || c == 0x7F) {
    return false;  // Control characters stay escaped.
  }
  if (c == ' ') {
    return rules & UnescapeRule::SPACES;
  }
  if (c == '/' || c == '\\') {
    return rules & UnescapeRule::PATH_SEPARATORS;
  }
  if (IsUnreservedOrHarmless(c)) {
    return true;
  }
  // What gets here is the remaining printable ASCII, such as "%", "&", "+" and double quotes.
  return rules & UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS;
}

// Code points that are invisible or change the text's direction: decoding
// them would let one URL pass for another.
bool IsSpoofingCodePoint(uint32_t cp) {
  return cp == 0x00AD || cp == 0x034F || cp == 0x061C || cp == 0x115F || cp == 0x1160 ||
         cp == 0x17B4 || cp == 0x17B5 || (cp >= 0x180B && cp <= 0x180E) ||
         (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x206F) || cp == 0x3164 || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         cp == 0xFEFF || cp == 0xFFA0 || (cp >= 0xFFF0 && cp <= 0xFFF8) ||
         (cp >= 0x1D173 && cp <= 0x1D17A) || (cp >= 0xE0000 && cp <= 0xE0FFF) ||
         cp == 0x1F50F || cp == 0x1F510 || cp == 0x1F512 || cp == 0x1F513;
}

// A UTF-8 sequence decoded from consecutive escapes starting at `i`: its
// bytes and how many characters of `text` it spans; none when the escapes
// do not form one valid, harmless character.
std::optional<std::pair<std::string, size_t>> EscapedUtf8At(std::string_view text, size_t i) {
  // For "%C3%A9" the lead byte gives length 2 and cp = 3; the next byte adds its low six bits, (3
  // << 6) | 0x29 = 0xE9. The result is two bytes spanning six characters.
  std::optional<uint8_t> lead = EscapedByteAt(text, i);
  if (!lead) return std::nullopt;
  size_t length = 0;
  uint32_t cp = 0;
  if ((*lead & 0xE0) == 0xC0) {
    length = 2;
    cp = *lead & 0x1F;
  } else if ((*lead & 0xF0) == 0xE0) {
    length = 3;
    cp = *lead & 0x0F;
  } else if ((*lead & 0xF8) == 0xF0) {
    length = 4;
    cp = *lead & 0x07;
  } else {
    return std::nullopt;
  }
  std::string bytes(1, static_cast<char>(*lead));
  for (size_t k = 1; k < length; ++k) {
    std::optional<uint8_t> next = EscapedByteAt(text, i + 3 * k);
    if (!next || (*next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (*next & 0x3F);
    bytes.push_back(static_cast<char>(*next));
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  const uint32_t min_for_length[] = {0, 0, 0x80, 0x800, 0x10000};
  // "%E0%80%AF" decodes to 0x2F, below the 0x800 that a three-byte form must reach, so it cannot
  // smuggle in a "/" past the path separator rule.
  if (cp < min_for_length[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    return std::nullopt;
  }
  if (IsSpoofingCodePoint(cp)) return std::nullopt;
  return std::make_pair(std::move(bytes), 3 * length);
}

}  // namespace

std::string UnescapeURLComponent(std::string_view escaped_text, UnescapeRule::Type rules) {
  std::string result;
  // Enough for the whole result, as decoding never lengthens the text.
  result.reserve(escaped_text.size());
  for (size_t i = 0; i < escaped_text.size();) {
    const char c = escaped_text[i];
    // Only a literal plus is replaced. An escaped one, "%2B", goes through the rules below and
    // comes out as "%2B" or "+".
    if (c == '+' && (rules & UnescapeRule::REPLACE_PLUS_WITH_SPACE)) {
      result.push_back(' ');
      ++i;
      continue;
    }
    std::optional<uint8_t> byte = EscapedByteAt(escaped_text, i);
    if (!byte) {
      result.push_back(c);
      ++i;
      continue;
    }
    if (*byte < 0x80) {
      if (MayUnescapeAscii(*byte, rules)) {
        result.push_back(static_cast<char>(*byte));
      } else {
        result.append(escaped_text.substr(i, 3));
      }
      i += 3;
      continue;
    }
    if (auto utf8 = EscapedUtf8At(escaped_text, i)) {
      result.append(utf8->first);
      i += utf8->second;
      continue;
    }
    // Steps over this one escape only, so the next is tried afresh: in "%C3%28" the "%C3" stays
    // and "%28" becomes "(".
    result.append(escaped_text.substr(i, 3));
    i += 3;
  }
  return result;
}

std::string EscapeForHTML(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Each input character is looked at once, so the "&" of an inserted reference is not escaped
  // again.
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace base
