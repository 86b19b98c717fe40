// The arguments of the ":style(", ":remove-attr(" and ":remove-class("
// actions, and the class or id key of a selector.
//
// Pure functions: safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_ACTION_ARGUMENTS_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_ACTION_ARGUMENTS_H_

#include <optional>
#include <string>
#include <string_view>

#include "components/talvex_shields/engine/cosmetic/cosmetic_filter.h"

namespace adblock {

// Style declarations are written into style sheets, so beyond a backslash,
// "url(" and "/*", anything that could end the rule is refused: braces, a
// block or string left open, a bad string or url.
[[nodiscard]] std::optional<CosmeticAction> parse_style_argument(
    std::string_view argument);

// Refused when the argument starts with a quote or "/".
[[nodiscard]] std::optional<CosmeticAction> parse_remove_attr_argument(
    std::string_view argument);
[[nodiscard]] std::optional<CosmeticAction> parse_remove_class_argument(
    std::string_view argument);

// The key of a selector beginning with "." or "#": that character and the
// leading class or id name with CSS escapes resolved. Nothing when there is
// no name or an escape names no Unicode scalar value.
[[nodiscard]] std::optional<std::string> key_from_selector(
    std::string_view selector);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_ACTION_ARGUMENTS_H_
