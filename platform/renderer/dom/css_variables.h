// var() references in a declared value, replaced by the custom properties
// they name as values are computed (CSS Custom Properties): a reference is
// `var(--name)` or `var(--name, fallback)`, where the fallback is all the
// text after the first comma at its own level (empty is a fallback too) and
// may hold references of its own. A name that has no value takes the
// fallback; with none, the whole value is invalid at computed-value time.
// Text in quotes and after a backslash is never read as a reference.
//
// Bounds (a page chooses every value and every custom property): at most
// kMaxSubstitutions references replaced, kMaxNesting references inside one
// another's values or fallbacks, and kMaxSubstitutedLength bytes written,
// for one value and everything it looks up; past any of them the value is
// invalid, as a cycle of references is.
#ifndef RENDERER_DOM_CSS_VARIABLES_H_
#define RENDERER_DOM_CSS_VARIABLES_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dom {

inline constexpr size_t kMaxSubstitutions = 10'000;
inline constexpr size_t kMaxNesting = 64;
inline constexpr size_t kMaxSubstitutedLength = 256 * 1024;

// What one computed value (and the custom properties it reaches) may still
// spend; shared by every lookup made for it.
struct SubstitutionBudget {
  size_t substitutions_left = kMaxSubstitutions;
  size_t depth = 0;
};

// The value of custom property `name` (with its own references already
// replaced), or nothing where it has none: the guaranteed-invalid value.
// A lookup may call SubstituteVariables() again with the same budget.
using CustomPropertyLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Whether `value` holds a var() reference (outside quotes).
[[nodiscard]] bool HasVariableReference(std::string_view value);

// `value` with every var() reference replaced; nothing where a reference
// finds no value and has no fallback, a var() is malformed (no custom
// property name first), or the budget runs out.
[[nodiscard]] std::optional<std::string> SubstituteVariables(std::string_view value,
                                                             const CustomPropertyLookup& lookup,
                                                             SubstitutionBudget& budget);

}  // namespace dom

#endif  // RENDERER_DOM_CSS_VARIABLES_H_
