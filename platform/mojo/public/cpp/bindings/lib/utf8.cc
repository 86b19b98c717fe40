/*
 * Checks that text is well-formed UTF-8 and counts strings that fail. The check and the counter
 * are separate functions, so the caller decides what a bad string means.
 */
#include "mojo/public/cpp/bindings/lib/utf8.h"

#include "base/metrics/histogram_functions.h"

namespace mojo {
namespace internal {

bool IsValidUTF8(std::string_view text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    uint8_t c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    uint32_t code_point;
    // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code_point = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code_point = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code_point = c & 0x07;
    } else {
      return false;
    }
    // Keeps p[i + k] inside the text when a sequence is cut short.
    if (n - i < length)
      return false;
    for (size_t k = 1; k < length; ++k) {
      uint8_t continuation = p[i + k];
      if ((continuation & 0xC0) != 0x80)
        return false;
      code_point = (code_point << 6) | (continuation & 0x3F);
    }
    // Refuses overlong forms and surrogates: E0 80 80 decodes to 0, below 0x800.
    if ((length == 3 && code_point < 0x800) || (length == 4 && code_point < 0x10000) ||
        code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

void RecordInvalidUTF8String() {
  base::UmaHistogramBoolean("Mojo.InvalidUTF8String", false);
}

}  // namespace internal
}  // namespace mojo
