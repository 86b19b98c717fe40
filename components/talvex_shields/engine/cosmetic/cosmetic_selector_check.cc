/*
 * Decides whether a filter's text is one CSS selector list and, if so, returns it in canonical
 * form. A lone class, id or tag name is returned at once. Anything else gets a marker block
 * appended and is parsed as a stylesheet, so text that closes the rule or opens another shows up
 * as a wrong block or an extra rule. The prelude of the one remaining rule is then parsed as a
 * selector list, with CosmeticSelectorPolicy settling custom pseudo-classes, pseudo-elements and
 * namespace prefixes. The result is written from the parsed form, and a refusal at any step ends
 * in an empty optional.
 */
#include "components/talvex_shields/engine/cosmetic/cosmetic_selector_check.h"

#include <algorithm>

#include "base/strings/string_util.h"
#include "components/talvex_shields/engine/unicode_text.h"
#include "components/talvex_shields/engine/css/css_rule_list.h"
#include "components/talvex_shields/engine/css/css_serializer.h"
#include "components/talvex_shields/engine/css/css_tokenizer.h"
#include "components/talvex_shields/engine/css/selector_serializer.h"

namespace adblock {

namespace {

// The text between the braces has to equal kMarker, which check_marker_block compares with. If
// only one of the two changes, every selector that needs parsing is refused.
constexpr std::string_view kMarkerBlock = "{mock-stylesheet-marker}";
constexpr std::string_view kMarker = "mock-stylesheet-marker";

// The procedural operators of other filter syntaxes. A selector that uses
// one cannot be handed to a page as CSS.
constexpr std::string_view kProceduralOperators[] = {
    "if",           "xpath",          "if-not",
    "upward",       "remove",         "subject",
    "-abp-has",     "has-text",       "properties",
    "watch-attr",   "remove-attr",    "matches-css",
    "matches-attr", "matches-path",   "nth-ancestor",
    "remove-class", "matches-media",  "-abp-contains",
    "min-text-length", "-abp-properties", "matches-css-after",
    "matches-css-before",
};

// "^[#.]?[A-Za-z_][\w-]*$": a lone class, id or tag name.
bool IsSimpleSelector(std::string_view selector) {
  size_t i = 0;
  if (i < selector.size() && (selector[i] == '#' || selector[i] == '.')) ++i;
  // Empty text and a bare "." or "#" stop here and are left to the full parse.
  if (i >= selector.size()) return false;
  char first = selector[i];
  // A leading digit or hyphen needs the parser to decide: it accepts ".-x" but refuses "#1".
  if (!(base::IsAsciiAlpha(first) || first == '_')) {
    return false;
  }
  ++i;
  // Only ASCII so far; the rest may hold any word character.
  for (char32_t c : css::decode_utf8_lossy(selector.substr(i))) {
    if (c != '-' && !is_unicode_word_char(c)) return false;
  }
  return true;
}

bool IsCharsetRule(const css::CssRule& rule) {
  if (rule.kind != css::CssRule::Kind::kAtRule) return false;
  const std::string& name = rule.at_name;
  static constexpr std::string_view kCharset = "charset";
  // The size test keeps std::equal inside kCharset. OR with 0x20 turns 'C' (0x43) into 'c' (0x63),
  // so "@CHARSET" matches as well.
  return name.size() == kCharset.size() &&
         std::equal(name.begin(), name.end(), kCharset.begin(),
                    [](char a, char b) { return (a | 0x20) == b; });
}

}  // namespace

std::optional<css::CustomPseudo> CosmeticSelectorPolicy::parse_pseudo_class(
    std::string_view name) const {
  return css::CustomPseudo{std::string(name), std::nullopt};
}

std::optional<css::CustomPseudo>
CosmeticSelectorPolicy::parse_functional_pseudo_class(
    std::string_view name, std::span<const css::Token> arguments) const {
  return refuse_procedural_pseudo_class(name, arguments);
}

std::optional<css::CustomPseudo> CosmeticSelectorPolicy::parse_pseudo_element(
    std::string_view name,
    std::optional<std::span<const css::Token>> arguments) const {
  css::CustomPseudo pseudo{std::string(name), std::nullopt};
  if (arguments) {
    pseudo.arguments = capture_arguments(*arguments);
    // Passing on an empty result here would turn refused arguments into a pseudo-element that has
    // none.
    if (!pseudo.arguments) return std::nullopt;
  }
  return pseudo;
}

bool CosmeticSelectorPolicy::is_namespace_prefix_declared(
    std::string_view prefix) const {
  // With no prefix declared, "ns|div" is refused, while "*|div" and "|div" name no prefix and
  // still pass.
  return false;
}

std::optional<css::CustomPseudo>
CosmeticSelectorPolicy::refuse_procedural_pseudo_class(
    std::string_view name, std::span<const css::Token> arguments) const {
  std::string_view kept_name = name;
  // This test has to precede the list search, because "-abp-has" is also in the list and would be
  // refused there.
  if (extended_syntax_ && name == "-abp-has") {
    kept_name = "has";
  } else if (std::find(std::begin(kProceduralOperators),
                       std::end(kProceduralOperators),
                       name) != std::end(kProceduralOperators)) {
    return std::nullopt;
  }
  std::optional<std::string> captured = capture_arguments(arguments);
  if (!captured) return std::nullopt;
  return css::CustomPseudo{std::string(kept_name), std::move(captured)};
}

std::optional<std::string> capture_arguments(
    std::span<const css::Token> arguments) {
  for (const css::Token& token : arguments) {
    switch (token.type) {
      case css::TokenType::kOpenCurly:
      case css::TokenType::kCloseCurly:
      case css::TokenType::kSemicolon:
      case css::TokenType::kBadString:
      case css::TokenType::kBadUrl:
        return std::nullopt;
      case css::TokenType::kString:
      case css::TokenType::kUrl:
        // An open string or url runs on to the end of the sheet: in "div:has('a" it takes in the
        // appended marker block too.
        if (token.unterminated) return std::nullopt;
        break;
      case css::TokenType::kDelim:
        // A valid escape becomes part of a name or string token, so a backslash left as a
        // delimiter escapes nothing.
        if (token.delim == '\\') return std::nullopt;
        break;
      default:
        break;
    }
  }
  std::string text;
  css::serialize_tokens(arguments, text);
  return text;
}

bool check_marker_block(std::span<const css::Token> block) {
  bool seen_marker = false;
  for (const css::Token& token : block) {
    if (token.type == css::TokenType::kWhitespace) continue;
    if (seen_marker || token.type != css::TokenType::kIdent ||
        token.value != kMarker) {
      return false;
    }
    seen_marker = true;
  }
  // Still false for an empty or blank block, which is therefore refused.
  return seen_marker;
}

std::optional<std::string> check_cosmetic_selector(std::string_view selector,
                                                   bool extended_syntax) {
  // 1. A lone class, id or tag name needs no parsing.
  if (IsSimpleSelector(selector)) return std::string(selector);

  // 2. Parse the selector as the prelude of a rule whose block is a marker.
  std::string sheet;
  sheet.reserve(selector.size() + kMarkerBlock.size());
  // The selector comes first, so a block of its own pushes the marker into a second rule:
  // "div{color:red}" yields two rules where one is expected.
  sheet.append(selector);
  sheet.append(kMarkerBlock);
  const std::vector<css::Token> tokens = css::tokenize_css(sheet);
  const css::CssRuleList rules = css::consume_stylesheet(tokens);

  // 3. One leading @charset rule is skipped; any other at-rule is refused.
  size_t first = 0;
  // For '@charset "utf-8";div' first becomes 1 and two rules are expected. A second @charset makes
  // three and is refused.
  if (!rules.rules.empty() && IsCharsetRule(rules.rules[0])) first = 1;
  // 8. Exactly one rule, and no error after it.
  if (rules.had_error || rules.rules.size() != first + 1) return std::nullopt;
  const css::CssRule& rule = rules.rules[first];
  if (rule.kind != css::CssRule::Kind::kQualifiedRule) return std::nullopt;

  // 4. The block must be the marker.
  if (!check_marker_block(rule.block)) return std::nullopt;

  // 5.-7. The prelude must be a selector list under the product's policy.
  CosmeticSelectorPolicy policy(extended_syntax);
  std::optional<css::SelectorList> list =
      css::parse_selector_list(rule.prelude, policy);
  if (!list) return std::nullopt;

  // 9. The canonical text.
  std::string canonical;
  canonical.reserve(selector.size());
  css::serialize_selector_list(*list, canonical);
  return canonical;
}

}  // namespace adblock
