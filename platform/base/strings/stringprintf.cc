/*
 * Formats printf-style arguments into a std::string. The other functions all hand their va_list to
 * StringAppendV, which tries a stack buffer first and formats again on the heap when the text does
 * not fit.
 */
#include "base/strings/stringprintf.h"

#include <cstdio>
#include <vector>

namespace base {

void StringAppendV(std::string* dst, const char* format, va_list ap) {
  char stack_buffer[256];
  va_list copy;
  // vsnprintf consumes the list it is given, so each pass works on a copy.
  va_copy(copy, ap);
  int needed = vsnprintf(stack_buffer, sizeof(stack_buffer), format, copy);
  va_end(copy);
  if (needed < 0) return;  // Encoding error: nothing is appended.
  // The count excludes the terminator: 255 characters fit here, 256 take the heap path.
  if (static_cast<size_t>(needed) < sizeof(stack_buffer)) {
    dst->append(stack_buffer, static_cast<size_t>(needed));
    return;
  }
  std::vector<char> heap_buffer(static_cast<size_t>(needed) + 1);
  va_copy(copy, ap);
  int written = vsnprintf(heap_buffer.data(), heap_buffer.size(), format, copy);
  va_end(copy);
  if (written >= 0) {
    dst->append(heap_buffer.data(),
                std::min(static_cast<size_t>(written), heap_buffer.size() - 1));
  }
}

std::string StringPrintV(const char* format, va_list ap) {
  std::string result;
  StringAppendV(&result, format, ap);
  return result;
}

std::string StringPrintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string result;
  StringAppendV(&result, format, ap);
  va_end(ap);
  return result;
}

void StringAppendF(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  StringAppendV(dst, format, ap);
  va_end(ap);
}

}  // namespace base
