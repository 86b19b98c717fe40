// Feature queries: the conditions of @supports and CSS.supports(), tested
// against what this renderer's cascade takes. A declaration test is true
// for a property the cascade knows (every property a CSSStyleDeclaration
// has an attribute for, and custom properties) with a value of that
// property's grammar; properties whose values are lists of many parts
// (backgrounds, grids, transforms, transitions...) take any well-formed
// value, their grammar is not checked. selector() is true for a selector
// the selector engine parses.
//
// Conditions come from pages: nesting deeper than kMaxConditionDepth is no
// condition, so the parse never recurses without bound.
#ifndef RENDERER_DOM_CSS_SUPPORTS_H_
#define RENDERER_DOM_CSS_SUPPORTS_H_

#include <optional>
#include <string_view>

namespace dom {

inline constexpr int kMaxConditionDepth = 32;

// Whether the cascade takes `property: value` (a value may end in
// "!important"). CSS-wide keywords and values holding var() are taken for
// any known property.
bool SupportsDeclaration(std::string_view property, std::string_view value);

// The value of a <supports-condition> ("(display: grid) and (not
// selector(:has(a)))"); nothing when the text is not one (an @supports
// rule with it is dropped). Unknown functions and parenthesised text that
// is neither a declaration nor a condition are false, as CSS has it.
std::optional<bool> EvaluateSupportsCondition(std::string_view condition);

// CSS.supports(conditionText): the condition, or the text wrapped in
// parentheses (a bare declaration "display: grid").
bool SupportsConditionText(std::string_view text);

// Whether `property` is one the cascade knows (see above).
bool IsKnownProperty(std::string_view property);

// Whether one component of a value is of a CSS type: "length",
// "percentage", "length-percentage", "number", "integer", "time",
// "angle", "easing" (an easing keyword or function), "color", "image",
// "string" or "ident". Math functions are taken for any numeric type.
bool IsValueOfType(std::string_view type, std::string_view token);

}  // namespace dom

#endif  // RENDERER_DOM_CSS_SUPPORTS_H_
