/*
 * Scans CSS text in one pass and answers false at the first thing that breaks its rules. Selectors
 * and declarations share one scanner and differ only in whether a bare ";" is allowed; it steps
 * over escapes, strings and comments and keeps a stack of open brackets. Plain names use a
 * separate test on single bytes.
 */
#include "components/talvex_shields/engine/css/css_text_check.h"

#include "base/strings/string_util.h"

namespace adblock::css {

namespace {

constexpr size_t kMaxBrackets = 64;

bool IsNewline(char c) { return c == '\n' || c == '\r' || c == '\f'; }

bool StaysInRule(std::string_view text, bool allow_semicolon) {
  char open[kMaxBrackets];
  size_t depth = 0;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const char c = text[i];
    switch (c) {
      case '\\':
        // An escape: the next character is part of a name.
        if (i + 1 >= n || IsNewline(text[i + 1])) return false;
        i += 2;
        continue;
      case '"':
      case '\'': {
        size_t k = i + 1;
        while (k < n && text[k] != c) {
          if (IsNewline(text[k])) return false;
          // An escaped quote does not end the string; a backslash as the last character takes k
          // past n and is refused below.
          k += text[k] == '\\' ? 2 : 1;
        }
        if (k >= n) return false;
        i = k + 1;
        continue;
      }
      case '/':
        if (i + 1 < n && text[i + 1] == '*') {
          size_t end = text.find("*/", i + 2);
          if (end == std::string_view::npos) return false;
          i = end + 2;
          continue;
        }
        break;
      case '{':
      case '}':
        return false;
      case ';':
        if (!allow_semicolon) return false;
        break;
      case '(':
      case '[':
        // The 65th nested bracket is refused, which keeps the write inside the array.
        if (depth == kMaxBrackets) return false;
        // Storing the expected closer lets "a[x)" fail on a direct comparison.
        open[depth++] = c == '(' ? ')' : ']';
        break;
      case ')':
      case ']':
        if (depth == 0 || open[depth - 1] != c) return false;
        --depth;
        break;
      default:
        break;
    }
    ++i;
  }
  return depth == 0;
}

}  // namespace

bool selector_text_stays_in_rule(std::string_view selector) {
  return StaysInRule(selector, /*allow_semicolon=*/false);
}

bool declarations_text_stays_in_rule(std::string_view declarations) {
  return StaysInRule(declarations, /*allow_semicolon=*/true);
}

bool is_plain_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    // char may be signed, which would make non-ASCII bytes negative and fail the 0x80 test.
    const unsigned char u = static_cast<unsigned char>(c);
    const bool ok = u >= 0x80 || base::IsAsciiAlphaNumeric(u) || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace adblock::css
