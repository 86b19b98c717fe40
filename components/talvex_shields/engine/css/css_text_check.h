// Fast checks that a CSS text taken from outside the selector check (a
// stored engine's rules) cannot end the rule it is written into: no brace
// outside strings, no string, comment or bracket left open.
//
// Pure functions: safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_CSS_TEXT_CHECK_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_CSS_TEXT_CHECK_H_

#include <string_view>

namespace adblock::css {

// A selector: additionally no ";" outside strings.
[[nodiscard]] bool selector_text_stays_in_rule(std::string_view selector);
// Declarations: ";" separates them.
[[nodiscard]] bool declarations_text_stays_in_rule(std::string_view declarations);
// A class or id name written after "." or "#" with no escaping: ASCII
// letters, digits, "-", "_" and non-ASCII bytes only, not empty.
[[nodiscard]] bool is_plain_name(std::string_view name);

}  // namespace adblock::css

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_CSS_TEXT_CHECK_H_
