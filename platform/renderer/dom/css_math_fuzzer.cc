// A page's math functions as computed style takes them: every input ends
// in a refusal or in one finite number, never a crash, and an input of
// only nested parentheses past the depth limit is refused without deep
// recursion.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "renderer/dom/css_math.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::optional<double> length =
      dom::CssMathLength(input, [](std::string_view token) -> std::optional<double> {
        const std::string text(token);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        const std::string_view unit(end);
        if (end == text.c_str()) {
          return std::nullopt;
        }
        if (unit == "px") return value;
        if (unit == "em") return value * 16;
        if (unit == "%") return value * 3;
        return std::nullopt;
      });
  if (length && !std::isfinite(*length)) {
    __builtin_trap();
  }
  const std::optional<double> number = dom::CssMathNumber(input);
  if (number && !std::isfinite(*number)) {
    __builtin_trap();
  }
  return 0;
}
