// A parser of CSS selector lists (type, universal, id, class and attribute
// selectors, the four combinators, standard structural pseudo-classes, the
// An+B pseudo-classes, :not(), :is(), :where(), :host, ::part(), ::slotted()
// and pseudo-elements). What lies outside that grammar is decided by a
// SelectorParserPolicy supplied by the caller.
//
// Pure functions over their arguments: safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_SELECTOR_PARSER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_SELECTOR_PARSER_H_

#include <optional>
#include <span>
#include <string_view>

#include "components/talvex_shields/engine/css/css_tokenizer.h"
#include "components/talvex_shields/engine/css/selector.h"

namespace adblock::css {

// Answers the parser's questions about what the standard grammar leaves
// open. Each answer returns the component to keep, or nothing to refuse the
// whole selector.
class SelectorParserPolicy {
 public:
  virtual ~SelectorParserPolicy() = default;

  // ":name" where name is not a standard pseudo-class.
  [[nodiscard]] virtual std::optional<CustomPseudo> parse_pseudo_class(
      std::string_view name) const = 0;

  // ":name(arguments)" where name is not a standard functional pseudo-class.
  // `arguments` are the tokens between the parentheses.
  [[nodiscard]] virtual std::optional<CustomPseudo>
  parse_functional_pseudo_class(std::string_view name,
                                std::span<const Token> arguments) const = 0;

  // "::name" or "::name(arguments)" (and the four legacy single-colon
  // pseudo-elements), except the functional ::part() and ::slotted().
  [[nodiscard]] virtual std::optional<CustomPseudo> parse_pseudo_element(
      std::string_view name,
      std::optional<std::span<const Token>> arguments) const = 0;

  // Whether "prefix|" names a declared namespace.
  [[nodiscard]] virtual bool is_namespace_prefix_declared(
      std::string_view prefix) const = 0;
};

// Parses `tokens` (a rule's prelude) as a selector list. Every member must
// parse; :is() and :where() lists are forgiving (a member that does not parse
// is dropped). Returns nothing when the list is refused.
[[nodiscard]] std::optional<SelectorList> parse_selector_list(
    std::span<const Token> tokens, const SelectorParserPolicy& policy);

}  // namespace adblock::css

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_SELECTOR_PARSER_H_
