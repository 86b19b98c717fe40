/*
 * Formats a source location as text; a null function name leaves nothing before the '@'.
 */
#include "base/location.h"

namespace base {

std::string Location::ToString() const {
  if (!has_source_info()) {
    return "unknown";
  }
  std::string result = function_name_ ? function_name_ : "";
  result += '@';
  result += file_name_;
  result += ':';
  result += std::to_string(line_);
  return result;
}

}  // namespace base
