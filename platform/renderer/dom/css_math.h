// CSS math functions (calc(), min(), max(), clamp()) as computed values
// give them: one length in px, or one number, where every term is known.
// Terms are numbers, percentages and dimensions; `+` and `-` need white
// space around them, as CSS Values has it; `*` takes a number on one
// side and `/` a number on its right. Nested parentheses and functions
// go up to kMaxCssMathDepth deep and an expression up to
// kMaxCssMathLength bytes; past either, and for anything it cannot
// type, the value is refused and stays as written.
#ifndef RENDERER_DOM_CSS_MATH_H_
#define RENDERER_DOM_CSS_MATH_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace dom {

inline constexpr size_t kMaxCssMathDepth = 32;
inline constexpr size_t kMaxCssMathLength = 4096;

// A dimension or percentage token ("2em", "10%") in px; nothing where the
// caller cannot resolve it.
using CssMathLengthPx = std::function<std::optional<double>(std::string_view token)>;

// Whether `token` is a call of a math function.
bool IsCssMathFunction(std::string_view token);

// The length in px of `token`, a math function call whose result is a
// length; nothing where it is not one or a term is unknown.
[[nodiscard]] std::optional<double> CssMathLength(std::string_view token,
                                                  const CssMathLengthPx& length_px);

// The number `token` gives, a math function call of numbers only.
[[nodiscard]] std::optional<double> CssMathNumber(std::string_view token);

}  // namespace dom

#endif  // RENDERER_DOM_CSS_MATH_H_
