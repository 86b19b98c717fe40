// The check that every cosmetic filter's selector passes before the filter
// is kept: it decides whether the text is a selector that may be handed to
// pages and returns it in its canonical written form.
//
// Pure function: safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_SELECTOR_CHECK_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_SELECTOR_CHECK_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "components/talvex_shields/engine/css/selector_parser.h"

namespace adblock {

// `extended_syntax` is set for rules written with "#?#" or "#@?#"; it lets
// ":-abp-has(" stand for ":has(".
//
// Returns the canonical selector, or nothing when the selector is refused
// (not a selector, a procedural operator, more than one rule, an at-rule, or
// text that could close the rule it would be placed in).
[[nodiscard]] std::optional<std::string> check_cosmetic_selector(
    std::string_view selector, bool extended_syntax);

// The product's answers to the selector parser.
class CosmeticSelectorPolicy : public css::SelectorParserPolicy {
 public:
  explicit CosmeticSelectorPolicy(bool extended_syntax)
      : extended_syntax_(extended_syntax) {}

  std::optional<css::CustomPseudo> parse_pseudo_class(
      std::string_view name) const override;
  std::optional<css::CustomPseudo> parse_functional_pseudo_class(
      std::string_view name,
      std::span<const css::Token> arguments) const override;
  std::optional<css::CustomPseudo> parse_pseudo_element(
      std::string_view name,
      std::optional<std::span<const css::Token>> arguments) const override;
  bool is_namespace_prefix_declared(std::string_view prefix) const override;

  // Functional pseudo-classes outside the grammar: ":-abp-has(" becomes
  // ":has(" with extended syntax; procedural operators are refused; other
  // names are kept with their arguments as text.
  std::optional<css::CustomPseudo> refuse_procedural_pseudo_class(
      std::string_view name, std::span<const css::Token> arguments) const;

 private:
  bool extended_syntax_;
};

// Turns a function's argument tokens back into text. Refuses (returns
// nothing) arguments holding "{", "}", ";", a bad string or url, or a lone
// backslash: none belongs in a selector, and braces or semicolons could end
// the rule that the selector is written into.
[[nodiscard]] std::optional<std::string> capture_arguments(
    std::span<const css::Token> arguments);

// Whether a block holds exactly the marker identifier (whitespace aside).
[[nodiscard]] bool check_marker_block(std::span<const css::Token> block);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_SELECTOR_CHECK_H_
