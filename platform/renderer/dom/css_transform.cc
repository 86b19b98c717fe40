/*
 * Turns the text of a transform list into one serialised 4x4 matrix. TransformMatrixText() cuts
 * the text into `name(arguments)` pieces, has FunctionMatrix() build a matrix for each, and
 * multiplies them in the order written. The small readers for numbers, factors and angles return
 * nothing on bad input, and one such failure refuses the whole list. Lengths go to the caller's
 * callback, the only source of px values. Nothing is kept between calls.
 */
#include "renderer/dom/css_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "base/strings/string_util.h"
#include "renderer/dom/css_shorthands.h"

namespace dom {
namespace {

// Column-major, as matrix3d() lists it: m[column * 4 + row].
using Matrix = std::array<double, 16>;

// Each function starts from this and overwrites only the entries it affects, so a 2D function
// leaves the z row and column alone.
Matrix Identity() {
  Matrix m{};
  m[0] = m[5] = m[10] = m[15] = 1;
  return m;
}

// In the product a * b, b acts on a point first. The order matters: translate by 10 times scale by
// 2 gives out[12] = 10, the other way round gives 20.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) {
        sum += a[k * 4 + row] * b[column * 4 + k];
      }
      out[column * 4 + row] = sum;
    }
  }
  return out;
}

// A plain number (no unit), or nothing.
std::optional<double> NumberOf(std::string_view token) {
  // strtod() needs a terminating NUL, which a string_view does not promise.
  const std::string text(token);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The end must be the last character, so "10px" is refused. Empty text needs its own test, as
  // strtod() would stop at its end and give 0. "1e999" overflows to infinity and is refused too.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// A number or a percentage as a factor (scale(50%) is scale(0.5)).
std::optional<double> FactorOf(std::string_view token) {
  if (token.ends_with('%')) {
    std::optional<double> percent = NumberOf(token.substr(0, token.size() - 1));
    return percent ? std::optional<double>(*percent / 100) : std::nullopt;
  }
  return NumberOf(token);
}

// An angle in radians: deg, rad, grad, turn, or a bare zero.
std::optional<double> AngleOf(std::string_view token) {
  const std::string lower = base::ToLowerASCII(token);
  // "grad" must come before "rad", which is its ending: otherwise "100grad" would be read as
  // "100g" in radians and refused. As it is, 100 * pi / 200 gives pi / 2.
  static constexpr std::pair<std::string_view, double> kUnits[] = {
      {"grad", std::numbers::pi / 200}, {"turn", 2 * std::numbers::pi},
      {"deg", std::numbers::pi / 180},  {"rad", 1}};
  for (const auto& [unit, factor] : kUnits) {
    if (std::string_view(lower).ends_with(unit)) {
      std::optional<double> value = NumberOf(std::string_view(lower).substr(0, lower.size() - unit.size()));
      return value ? std::optional<double>(*value * factor) : std::nullopt;
    }
  }
  std::optional<double> value = NumberOf(lower);
  return value && *value == 0 ? value : std::nullopt;
}

// The matrix of one function `name(arguments)`, or nothing.
std::optional<Matrix> FunctionMatrix(std::string_view name, const std::vector<std::string_view>& args,
                                     const TransformLengthPx& length_px) {
  Matrix m = Identity();
  const size_t count = args.size();
  // Fills `out` from index 0 with args[from, to) in px. It does no bounds check of its own, so the
  // argument count has to be tested before the call.
  auto lengths = [&](size_t from, size_t to, double* out) {
    for (size_t i = from; i < to; ++i) {
      std::optional<double> px = length_px(args[i]);
      if (!px) {
        return false;
      }
      out[i - from] = *px;
    }
    return true;
  };
  auto factors = [&](double* out) {
    for (size_t i = 0; i < count; ++i) {
      std::optional<double> factor = FactorOf(args[i]);
      if (!factor) {
        return false;
      }
      out[i] = *factor;
    }
    return true;
  };
  // Sized for matrix3d(), the longest argument list.
  double v[16] = {};
  if (name == "matrix" || name == "matrix3d") {
    const size_t wanted = name == "matrix" ? 6 : 16;
    // Tested before the loop writes, so v[] cannot be overrun.
    if (count != wanted) {
      return std::nullopt;
    }
    for (size_t i = 0; i < count; ++i) {
      std::optional<double> number = NumberOf(args[i]);
      if (!number) {
        return std::nullopt;
      }
      v[i] = *number;
    }
    if (name == "matrix") {
      // The six values fill the x and y rows of columns 0, 1 and 3: matrix(1, 0, 0, 1, 10, 20)
      // puts 10 in m[12] and 20 in m[13], the translation.
      m[0] = v[0], m[1] = v[1], m[4] = v[2], m[5] = v[3], m[12] = v[4], m[13] = v[5];
    } else {
      std::copy(std::begin(v), std::end(v), m.begin());
    }
    return m;
  }
  if (name == "translate" || name == "translatex" || name == "translatey" || name == "translatez" ||
      name == "translate3d") {
    const bool pair = name == "translate";
    // lengths() stands last so that it runs only once the count is known to be right, at most
    // three here.
    if ((pair && (count < 1 || count > 2)) || (name == "translate3d" && count != 3) ||
        (!pair && name != "translate3d" && count != 1) || !lengths(0, count, v)) {
      return std::nullopt;
    }
    if (name == "translatey") {
      m[13] = v[0];
    } else if (name == "translatez") {
      m[14] = v[0];
    } else {
      m[12] = v[0], m[13] = count > 1 ? v[1] : 0, m[14] = count > 2 ? v[2] : 0;
    }
    return m;
  }
  if (name == "scale" || name == "scalex" || name == "scaley" || name == "scalez" || name == "scale3d") {
    if ((name == "scale" && (count < 1 || count > 2)) || (name == "scale3d" && count != 3) ||
        (name != "scale" && name != "scale3d" && count != 1) || !factors(v)) {
      return std::nullopt;
    }
    if (name == "scale") {
      // A single factor serves both axes: scale(2) sets m[0] and m[5] to 2 and leaves z at 1.
      m[0] = v[0], m[5] = count > 1 ? v[1] : v[0];
    } else if (name == "scalex") {
      m[0] = v[0];
    } else if (name == "scaley") {
      m[5] = v[0];
    } else if (name == "scalez") {
      m[10] = v[0];
    } else {
      m[0] = v[0], m[5] = v[1], m[10] = v[2];
    }
    return m;
  }
  if (name == "rotate" || name == "rotatez" || name == "rotatex" || name == "rotatey") {
    std::optional<double> angle = count == 1 ? AngleOf(args[0]) : std::nullopt;
    if (!angle) {
      return std::nullopt;
    }
    // For rotate(90deg), c is about 0 and s is 1, so m[1] = 1 and m[4] = -1: the x axis turns onto
    // the y axis.
    const double c = std::cos(*angle), s = std::sin(*angle);
    if (name == "rotatex") {
      m[5] = c, m[6] = s, m[9] = -s, m[10] = c;
    } else if (name == "rotatey") {
      m[0] = c, m[2] = -s, m[8] = s, m[10] = c;
    } else {
      m[0] = c, m[1] = s, m[4] = -s, m[5] = c;
    }
    return m;
  }
  if (name == "rotate3d") {
    // Each value is read only if the one before it was, so testing `z` alone covers all four and
    // the count.
    std::optional<double> angle = count == 4 ? AngleOf(args[3]) : std::nullopt;
    std::optional<double> x = angle ? NumberOf(args[0]) : std::nullopt;
    std::optional<double> y = x ? NumberOf(args[1]) : std::nullopt;
    std::optional<double> z = y ? NumberOf(args[2]) : std::nullopt;
    if (!z) {
      return std::nullopt;
    }
    const double length = std::sqrt(*x * *x + *y * *y + *z * *z);
    if (length == 0) {
      // No axis: the identity, as browsers take it.
      return m;
    }
    const double ux = *x / length, uy = *y / length, uz = *z / length;
    // Half-angle form: 2 * sc is the sine of the full angle and 1 - 2 * sq its cosine. With the
    // axis (0, 0, 1) and 90deg both are 0.5, giving m[0] = 0, m[1] = 1 and m[4] = -1, as
    // rotate(90deg) does.
    const double s = std::sin(*angle / 2), sc = s * std::cos(*angle / 2), sq = s * s;
    m[0] = 1 - 2 * (uy * uy + uz * uz) * sq;
    m[1] = 2 * (ux * uy * sq + uz * sc);
    m[2] = 2 * (ux * uz * sq - uy * sc);
    m[4] = 2 * (ux * uy * sq - uz * sc);
    m[5] = 1 - 2 * (ux * ux + uz * uz) * sq;
    m[6] = 2 * (uy * uz * sq + ux * sc);
    m[8] = 2 * (ux * uz * sq + uy * sc);
    m[9] = 2 * (uy * uz * sq - ux * sc);
    m[10] = 1 - 2 * (ux * ux + uy * uy) * sq;
    return m;
  }
  if (name == "skew" || name == "skewx" || name == "skewy") {
    if ((name == "skew" && (count < 1 || count > 2)) || (name != "skew" && count != 1)) {
      return std::nullopt;
    }
    std::optional<double> first = AngleOf(args[0]);
    std::optional<double> second = count > 1 ? AngleOf(args[1]) : std::optional<double>(0);
    if (!first || !second) {
      return std::nullopt;
    }
    // skewx shares the branch below with skew: its missing second angle is 0, whose tangent leaves
    // m[1] at 0.
    if (name == "skewy") {
      m[1] = std::tan(*first);
    } else {
      m[4] = std::tan(*first);
      m[1] = std::tan(*second);
    }
    return m;
  }
  if (name == "perspective") {
    if (count != 1) {
      return std::nullopt;
    }
    if (base::ToLowerASCII(args[0]) == "none") {
      return m;
    }
    std::optional<double> depth = length_px(args[0]);
    if (!depth || *depth < 0) {
      return std::nullopt;
    }
    // A depth of zero is taken as the smallest, 1px.
    m[11] = -1 / std::max(*depth, 1.0);
    // The nonzero m[11] makes the result 3D: perspective(100px) stores -0.01.
    return m;
  }
  return std::nullopt;
}

// Tiny values become a plain "0", which hides rounding noise such as the 6e-17 that cos(90deg)
// gives, and also drops the sign of a negative zero.
std::string FormatNumber(double value) {
  if (std::abs(value) < 5e-7) {
    return "0";
  }
  char text[32];
  std::snprintf(text, sizeof(text), "%.6g", value);
  return text;
}

}  // namespace

std::optional<std::string> TransformMatrixText(std::string_view value,
                                               const TransformLengthPx& length_px) {
  Matrix matrix = Identity();
  size_t functions = 0;
  size_t at = 0;
  // At the top of each round `at` is just past the last function's closing parenthesis, or at the
  // start.
  while (true) {
    while (at < value.size() && base::IsAsciiWhitespace(value[at])) {
      ++at;
    }
    if (at == value.size()) {
      break;
    }
    const size_t open = value.find('(', at);
    // The function's own closing parenthesis: an argument may be a math
    // function (a length the caller resolves).
    size_t close = std::string_view::npos;
    if (open != std::string_view::npos) {
      // In "translate(calc(1px + 2px), 3px)" the first ")" takes the depth from 2 to 1 and only
      // the last one reaches 0.
      size_t depth = 0;
      for (size_t i = open; i < value.size(); ++i) {
        if (value[i] == '(') {
          ++depth;
        } else if (value[i] == ')' && --depth == 0) {
          close = i;
          break;
        }
      }
    }
    // Also catches text with no "(" left, as the "x" in "scale(2) x", since `close` was never set.
    if (close == std::string_view::npos || ++functions > kMaxTransformFunctions) {
      return std::nullopt;
    }
    const std::string name = base::ToLowerASCII(base::TrimWhitespaceASCII(value.substr(at, open - at),
                                                                          base::TRIM_ALL));
    // A stray ")" after a function lands in the next name: "scale(2)) scale(3)" gives ") scale".
    if (name.find('(') != std::string::npos || name.find(')') != std::string::npos) {
      return std::nullopt;
    }
    const std::string_view inner = value.substr(open + 1, close - open - 1);
    std::vector<std::string_view> args = SplitValue(inner, ',');
    std::optional<Matrix> step = FunctionMatrix(name, args, length_px);
    if (!step) {
      return std::nullopt;
    }
    matrix = Multiply(matrix, *step);
    at = close + 1;
  }
  // Empty or blank text is refused, not taken as the identity.
  if (functions == 0) {
    return std::nullopt;
  }
  const Matrix& m = matrix;
  if (!std::all_of(m.begin(), m.end(), [](double entry) { return std::isfinite(entry); })) {
    // Past the doubles (scale(1e300) scale(1e300)): no value a page can
    // read back.
    return std::nullopt;
  }
  // Decided on the final product, not on the function names: translatez(0px) alone still gives
  // matrix().
  const bool is_2d = m[2] == 0 && m[3] == 0 && m[6] == 0 && m[7] == 0 && m[8] == 0 && m[9] == 0 &&
                     m[10] == 1 && m[11] == 0 && m[14] == 0 && m[15] == 1;
  std::string out;
  if (is_2d) {
    for (int index : {0, 1, 4, 5, 12, 13}) {
      out += (out.empty() ? "matrix(" : ", ") + FormatNumber(m[index]);
    }
  } else {
    for (double entry : m) {
      out += (out.empty() ? "matrix3d(" : ", ") + FormatNumber(entry);
    }
  }
  return out + ")";
}

}  // namespace dom
