/*
 * Splits tokens into top-level rules in two passes. The first pairs block openers with their
 * closers on a stack; the second walks the tokens and uses those indices to jump over nested
 * blocks. The rules hold spans into the caller's tokens, which must outlive the returned list.
 */
#include "components/talvex_shields/engine/css/css_rule_list.h"

namespace adblock::css {

namespace {

bool Opens(TokenType type) {
  return type == TokenType::kFunction || type == TokenType::kOpenParen ||
         type == TokenType::kOpenSquare || type == TokenType::kOpenCurly;
}

TokenType CloserOf(TokenType opener) {
  switch (opener) {
    case TokenType::kOpenSquare:
      return TokenType::kCloseSquare;
    case TokenType::kOpenCurly:
      return TokenType::kCloseCurly;
    default:
      return TokenType::kCloseParen;
  }
}

}  // namespace

std::vector<uint32_t> find_block_ends(std::span<const Token> tokens) {
  const uint32_t size = static_cast<uint32_t>(tokens.size());
  std::vector<uint32_t> ends(tokens.size(), size);
  std::vector<uint32_t> open;
  for (uint32_t i = 0; i < size; ++i) {
    TokenType type = tokens[i].type;
    if (Opens(type)) {
      open.push_back(i);
    } else if (!open.empty() && type == CloserOf(tokens[open.back()].type)) {
      ends[open.back()] = i;
      open.pop_back();
    }
  }
  return ends;
}

CssRuleList consume_stylesheet(std::span<const Token> tokens) {
  CssRuleList list;
  const std::vector<uint32_t> ends = find_block_ends(tokens);
  const size_t size = tokens.size();
  size_t i = 0;
  while (i < size) {
    const Token& token = tokens[i];
    if (token.type == TokenType::kWhitespace || token.type == TokenType::kCdo ||
        token.type == TokenType::kCdc) {
      ++i;
      continue;
    }
    CssRule rule;
    size_t prelude_start = i;
    if (token.type == TokenType::kAtKeyword) {
      rule.kind = CssRule::Kind::kAtRule;
      rule.at_name = token.value;
      prelude_start = ++i;
      while (i < size && tokens[i].type != TokenType::kSemicolon &&
             tokens[i].type != TokenType::kOpenCurly) {
        // Jumping past a nested block hides its ";" and "{": in "@x (a;b);" the prelude ends at
        // the last ";".
        i = Opens(tokens[i].type) ? ends[i] + 1 : i + 1;
      }
      // An unclosed block has ends[i] == size, so the jump lands on size + 1, which would give a
      // prelude running past the tokens.
      i = std::min(i, size);
      rule.prelude = tokens.subspan(prelude_start, i - prelude_start);
      if (i < size && tokens[i].type == TokenType::kOpenCurly) {
        rule.has_block = true;
        size_t end = ends[i];
        // Without a closer, end is size and the block takes all that follows: with "{" at index 2
        // of 5 tokens it is subspan(3, 2).
        rule.block = tokens.subspan(i + 1, end - i - 1);
        i = std::min(end + 1, size);
      } else if (i < size) {
        ++i;  // the ";"
      }
      list.rules.push_back(rule);
      continue;
    }
    while (i < size && tokens[i].type != TokenType::kOpenCurly) {
      i = Opens(tokens[i].type) ? ends[i] + 1 : i + 1;
    }
    if (i >= size) {
      list.had_error = true;
      break;
    }
    rule.prelude = tokens.subspan(prelude_start, i - prelude_start);
    rule.has_block = true;
    size_t end = ends[i];
    rule.block = tokens.subspan(i + 1, end - i - 1);
    i = std::min(end + 1, size);
    list.rules.push_back(rule);
  }
  return list;
}

}  // namespace adblock::css
