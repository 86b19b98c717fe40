/*
 * Reads an integer from the front of a string in one pass, gathering digits in 64 bits and
 * applying the sign last.
 */
#include "renderer/dom/html_integer.h"

#include "base/strings/string_util.h"

namespace dom {

std::optional<int32_t> ParseHtmlInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && base::IsAsciiWhitespace(text[i])) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size() || !base::IsAsciiDigit(text[i])) {
    return std::nullopt;
  }
  int64_t value = 0;
  for (; i < text.size() && base::IsAsciiDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Lets 2^31 itself through, since -2147483648 fits; without the minus it is refused below.
    if (value > (int64_t{1} << 31)) {
      return std::nullopt;
    }
  }
  value = negative ? -value : value;
  if (value > INT32_MAX || value < INT32_MIN) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

}  // namespace dom
