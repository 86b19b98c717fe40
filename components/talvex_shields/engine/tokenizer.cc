#include "components/talvex_shields/engine/tokenizer.h"

#include <array>

#include "base/strings/string_util.h"
#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

constexpr std::array<bool, 128> MakeAsciiTokenTable() {
  std::array<bool, 128> table{};
  for (char32_t c = 0; c < table.size(); ++c) {
    table[c] = base::IsAsciiAlphaNumeric(c) || c == '%';
  }
  return table;
}
constexpr std::array<bool, 128> kAsciiTokenChar = MakeAsciiTokenTable();

}  // namespace

void tokenize_text(std::string_view text, SkipFirstToken skip_first,
                   SkipLastToken skip_last, std::vector<uint64_t>* tokens) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  // Whether the character at `i` is a token character; `next` is where the
  // one after it starts and `c` what it is.
  auto classify = [&](size_t i, size_t* next, char32_t* c) {
    if (s[i] < 0x80) {
      *next = i + 1;
      *c = s[i];
      return kAsciiTokenChar[s[i]];
    }
    size_t pos = i;
    *c = decode_utf8(text, &pos);
    *next = pos;
    return is_unicode_alphanumeric(*c);
  };
  // The separator before the current token; 0 stands for none yet.
  char32_t previous_separator = 0;
  size_t i = 0;
  while (i < n) {
    // Once the list is full nothing more is added.
    if (tokens->size() >= kMaxTokens) return;
    size_t next;
    char32_t c;
    if (!classify(i, &next, &c)) {
      previous_separator = c;
      i = next;
      continue;
    }
    // A run of token characters.
    const size_t token_start = i;
    i = next;
    bool ended_by_separator = false;
    char32_t separator = 0;
    while (i < n) {
      if (!classify(i, &next, &c)) {
        ended_by_separator = true;
        separator = c;
        break;
      }
      i = next;
    }
    const size_t length = i - token_start;
    bool drop;
    if (ended_by_separator) {
      drop = (skip_first == SkipFirstToken::kYes && token_start == 0) || length < 2 ||
             separator == '*' || previous_separator == '*';
    } else {
      // The text's last token: skip-first plays no part here.
      drop = skip_last == SkipLastToken::kYes || length < 2 || previous_separator == '*';
    }
    if (!drop) tokens->push_back(seahash(text.substr(token_start, length)));
    if (ended_by_separator) {
      previous_separator = separator;
      i = next;
    }
  }
}

namespace {

// Each byte as the URL tokenizer's fast path sees it.
enum class ByteClass : uint8_t { kSeparator, kToken, kNotAscii };
constexpr std::array<ByteClass, 256> MakeByteClasses() {
  std::array<ByteClass, 256> table{};
  for (size_t c = 0; c < table.size(); ++c) {
    table[c] = c >= 0x80 ? ByteClass::kNotAscii
               : kAsciiTokenChar[c] ? ByteClass::kToken
                                    : ByteClass::kSeparator;
  }
  return table;
}
constexpr std::array<ByteClass, 256> kByteClasses = MakeByteClasses();

// tokenize_text() with neither token skipped, for a text of ASCII bytes
// only: a token is dropped when shorter than two bytes or when the byte just
// before or after it is "*". False, with `tokens` cleared, at the first
// byte that is not ASCII.
bool AsciiUrlTokens(std::string_view text, std::vector<uint64_t>* tokens) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    while (i < n && kByteClasses[s[i]] == ByteClass::kSeparator) ++i;
    if (i == n) break;
    if (kByteClasses[s[i]] == ByteClass::kNotAscii) {
      tokens->clear();
      return false;
    }
    const size_t start = i;
    while (i < n && kByteClasses[s[i]] == ByteClass::kToken) ++i;
    if (i < n && kByteClasses[s[i]] == ByteClass::kNotAscii) {
      tokens->clear();
      return false;
    }
    const bool starred = (start > 0 && s[start - 1] == '*') || (i < n && s[i] == '*');
    if (i - start < 2 || starred) continue;
    if (tokens->size() >= kMaxTokens) return true;
    tokens->push_back(seahash(text.substr(start, i - start)));
  }
  return true;
}

}  // namespace

void url_tokens(std::string_view lowercased_url, std::vector<uint64_t>* tokens) {
  tokens->clear();
  if (!AsciiUrlTokens(lowercased_url, tokens)) {
    tokenize_text(lowercased_url, SkipFirstToken::kNo, SkipLastToken::kNo, tokens);
  }
  tokens->push_back(0);
}

}  // namespace adblock
