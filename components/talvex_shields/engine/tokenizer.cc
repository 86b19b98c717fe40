#include "components/talvex_shields/engine/tokenizer.h"

#include <array>

#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

constexpr std::array<bool, 128> MakeAsciiTokenTable() {
  std::array<bool, 128> table{};
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
  table['%'] = true;
  return table;
}
constexpr std::array<bool, 128> kAsciiTokenChar = MakeAsciiTokenTable();

}  // namespace

void tokenize_text(std::string_view text, SkipFirstToken skip_first,
                   SkipLastToken skip_last, std::vector<uint64_t>* tokens) {
  constexpr size_t kNoToken = static_cast<size_t>(-1);
  size_t token_start = kNoToken;
  // The separator before the current token; 0 stands for none yet.
  char32_t previous_separator = 0;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    if (tokens->size() >= kMaxTokens) return;
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    size_t next = i + 1;
    bool is_token_char;
    char32_t c = byte;
    if (byte < 0x80) {
      is_token_char = kAsciiTokenChar[byte];
    } else {
      next = i;
      c = decode_utf8(text, &next);
      is_token_char = is_unicode_alphanumeric(c);
    }
    if (is_token_char) {
      if (token_start == kNoToken) token_start = i;
    } else {
      if (token_start != kNoToken) {
        const size_t length = i - token_start;
        const bool drop =
            (skip_first == SkipFirstToken::kYes && token_start == 0) ||
            length < 2 || c == '*' || previous_separator == '*';
        if (!drop) tokens->push_back(seahash(text.substr(token_start, length)));
        token_start = kNoToken;
      }
      previous_separator = c;
    }
    i = next;
  }
  if (token_start != kNoToken && tokens->size() < kMaxTokens) {
    const size_t length = n - token_start;
    const bool drop = skip_last == SkipLastToken::kYes || length < 2 ||
                      previous_separator == '*';
    if (!drop) tokens->push_back(seahash(text.substr(token_start, length)));
  }
}

void url_tokens(std::string_view lowercased_url, std::vector<uint64_t>* tokens) {
  tokens->clear();
  tokenize_text(lowercased_url, SkipFirstToken::kNo, SkipLastToken::kNo, tokens);
  tokens->push_back(0);
}

}  // namespace adblock
