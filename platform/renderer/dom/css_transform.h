// Computed transforms: a transform value's functions (CSS Transforms 1 and
// 2: matrix, matrix3d, translate*, scale*, rotate*, skew*, perspective)
// multiplied left to right into the one matrix getComputedStyle gives, as
// "matrix(a, b, c, d, e, f)" where the result is 2D and "matrix3d(...)" of
// its sixteen values (column by column) where it is not. Numbers are
// written with up to six significant digits.
//
// A value this cannot make a matrix of is refused: a function it does not
// know, a wrong number of arguments, a length the caller cannot give in
// px (a percentage needs the box; a math function is a length the caller
// resolves or refuses), a product past the range of
// doubles, or more than kMaxTransformFunctions functions (a page writes
// the list; past that it is left as written).
#ifndef RENDERER_DOM_CSS_TRANSFORM_H_
#define RENDERER_DOM_CSS_TRANSFORM_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dom {

inline constexpr size_t kMaxTransformFunctions = 256;

// A length token ("2em", "10px", "0") in px; nothing where it is not one
// the caller can resolve.
using TransformLengthPx = std::function<std::optional<double>(std::string_view token)>;

// The matrix of the transform list `value` (not "none", which has none),
// serialised; nothing where it is refused (see above).
[[nodiscard]] std::optional<std::string> TransformMatrixText(std::string_view value,
                                                             const TransformLengthPx& length_px);

}  // namespace dom

#endif  // RENDERER_DOM_CSS_TRANSFORM_H_
