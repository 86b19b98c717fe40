#include "components/talvex_shields/engine/cosmetic/cosmetic_action_arguments.h"

#include <vector>

#include "base/strings/string_util.h"
#include "components/talvex_shields/engine/css/css_tokenizer.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {

namespace {

// Whether declarations, placed between a rule's braces, stay inside them:
// no brace, every block closed, no string or url left open or broken.
bool StaysInsideRule(std::string_view declarations) {
  using css::TokenType;
  std::vector<TokenType> open;
  for (const css::Token& token : css::tokenize_css(declarations)) {
    switch (token.type) {
      case TokenType::kOpenCurly:
      case TokenType::kCloseCurly:
      case TokenType::kBadString:
      case TokenType::kBadUrl:
        return false;
      case TokenType::kString:
      case TokenType::kUrl:
        if (token.unterminated) return false;
        break;
      case TokenType::kFunction:
      case TokenType::kOpenParen:
        open.push_back(TokenType::kCloseParen);
        break;
      case TokenType::kOpenSquare:
        open.push_back(TokenType::kCloseSquare);
        break;
      case TokenType::kCloseParen:
      case TokenType::kCloseSquare:
        if (open.empty() || open.back() != token.type) return false;
        open.pop_back();
        break;
      default:
        break;
    }
  }
  return open.empty();
}

std::optional<CosmeticAction> NameArgument(CosmeticActionKind kind,
                                           std::string_view argument) {
  if (!argument.empty() &&
      (argument[0] == '"' || argument[0] == '\'' || argument[0] == '/')) {
    return std::nullopt;
  }
  return CosmeticAction{kind, std::string(argument)};
}

}  // namespace

std::optional<CosmeticAction> parse_style_argument(std::string_view argument) {
  if (argument.find('\\') != std::string_view::npos ||
      argument.find("url(") != std::string_view::npos ||
      argument.find("/*") != std::string_view::npos) {
    return std::nullopt;
  }
  if (!StaysInsideRule(argument)) return std::nullopt;
  return CosmeticAction{CosmeticActionKind::kStyle, std::string(argument)};
}

std::optional<CosmeticAction> parse_remove_attr_argument(
    std::string_view argument) {
  return NameArgument(CosmeticActionKind::kRemoveAttr, argument);
}

std::optional<CosmeticAction> parse_remove_class_argument(
    std::string_view argument) {
  return NameArgument(CosmeticActionKind::kRemoveClass, argument);
}

std::optional<std::string> key_from_selector(std::string_view selector) {
  if (selector.empty() || (selector[0] != '.' && selector[0] != '#'))
    return std::nullopt;

  // 1. The simple form: "." or "#", then word characters, "\" and "-".
  size_t end = 1;
  bool has_backslash = false;
  while (end < selector.size()) {
    size_t next = end;
    char32_t c = decode_utf8(selector, &next);
    if (c == '\\') {
      has_backslash = true;
    } else if (c != '-' && !is_unicode_word_char(c)) {
      break;
    }
    end = next;
  }
  if (end == 1) return std::nullopt;
  // 2. Without escapes the key is the matched text.
  if (!has_backslash) return std::string(selector.substr(0, end));

  // 3. The escaped form: each step takes, in this order of preference, a
  // hex escape ended by one space, a backslash and any one character, a
  // word character or "-". Escapes are resolved as they are taken.
  std::string key(1, selector[0]);
  size_t pos = 1;
  while (pos < selector.size()) {
    if (selector[pos] == '\\') {
      size_t digits_end = pos + 1;
      while (digits_end < selector.size() && base::IsHexDigit(selector[digits_end]))
        ++digits_end;
      if (digits_end > pos + 1 && digits_end < selector.size() &&
          selector[digits_end] == ' ') {
        uint32_t value = 0;
        for (size_t i = pos + 1; i < digits_end; ++i) {
          const uint32_t digit = static_cast<uint32_t>(base::HexDigitToInt(selector[i]));
          value = value > 0x10FFFF ? value : value * 16 + digit;
        }
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
          return std::nullopt;
        append_utf8(&key, static_cast<char32_t>(value));
        pos = digits_end + 1;
        continue;
      }
      if (pos + 1 < selector.size() && selector[pos + 1] != '\n') {
        size_t next = pos + 1;
        char32_t c = decode_utf8(selector, &next);
        append_utf8(&key, c);
        pos = next;
        continue;
      }
      break;
    }
    size_t next = pos;
    char32_t c = decode_utf8(selector, &next);
    if (c != '-' && !is_unicode_word_char(c)) break;
    key.append(selector.substr(pos, next - pos));
    pos = next;
  }
  // 4. The rest of the selector is not part of the key.
  if (key.size() == 1) return std::nullopt;
  return key;
}

}  // namespace adblock
