// A page's transform values into the matrix getComputedStyle gives: every
// input ends in a refusal or in one matrix()/matrix3d() of finite numbers
// (six or sixteen), never a crash; lengths are px, or none where the input
// is not (as a percentage needs the box).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "renderer/dom/css_transform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> matrix =
      dom::TransformMatrixText(input, [](std::string_view token) -> std::optional<double> {
        if (token.size() < 3 || !token.ends_with("px")) {
          return std::nullopt;
        }
        const std::string number(token.substr(0, token.size() - 2));
        char* end = nullptr;
        const double value = std::strtod(number.c_str(), &end);
        return end == number.c_str() + number.size() ? std::optional<double>(value) : std::nullopt;
      });
  if (!matrix) {
    return 0;
  }
  const bool is_2d = matrix->starts_with("matrix(");
  if ((!is_2d && !matrix->starts_with("matrix3d(")) || !matrix->ends_with(")")) {
    __builtin_trap();
  }
  size_t numbers = 0;
  const char* at = matrix->c_str() + (is_2d ? 7 : 9);
  while (*at && *at != ')') {
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    if (end == at || !std::isfinite(value)) {
      // (An entry past the doubles, as a huge scale of a huge scale makes,
      // is refused, never written as inf or nan.)
      __builtin_trap();
    }
    ++numbers;
    at = end;
    if (*at == ',') {
      ++at;
      while (*at == ' ') {
        ++at;
      }
    }
  }
  if (numbers != (is_2d ? 6u : 16u)) {
    __builtin_trap();
  }
  return 0;
}
