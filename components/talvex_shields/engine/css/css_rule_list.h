// The top level of a style sheet: the rules of a token sequence, each with
// its prelude and block, following the CSS Syntax rule-list algorithm.
//
// Pure functions: no state, safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_CSS_RULE_LIST_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_CSS_RULE_LIST_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "components/talvex_shields/engine/css/css_tokenizer.h"

namespace adblock::css {

struct CssRule {
  enum class Kind : uint8_t { kAtRule, kQualifiedRule };
  Kind kind = Kind::kQualifiedRule;
  std::string at_name;  // at-rules only, as written
  std::span<const Token> prelude;
  bool has_block = false;
  std::span<const Token> block;  // the block's content, without its braces
};

struct CssRuleList {
  std::vector<CssRule> rules;
  // A qualified rule was cut off by the end of input before its block.
  bool had_error = false;
};

// For every token that opens a block ("(", "[", "{" or a function), the index
// of the token that closes it, or tokens.size() when the input ends first.
// Other entries are unused. Inside a block only its own closer ends it; other
// closers are ordinary tokens.
[[nodiscard]] std::vector<uint32_t> find_block_ends(
    std::span<const Token> tokens);

// Consumes the rules of a style sheet's top level. Whitespace, "<!--" and
// "-->" between rules are skipped.
[[nodiscard]] CssRuleList consume_stylesheet(std::span<const Token> tokens);

}  // namespace adblock::css

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_CSS_RULE_LIST_H_
