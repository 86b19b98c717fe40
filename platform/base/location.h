// Where a task or callback was created, for diagnostics.
//
// FROM_HERE captures the current file, function and line; it is passed to
// every PostTask so that a stuck or crashing task can be traced to its origin.
#ifndef BASE_LOCATION_H_
#define BASE_LOCATION_H_

#include <string>

namespace base {

class Location {
 public:
  constexpr Location() = default;
  constexpr Location(const char* function_name, const char* file_name, int line)
      : function_name_(function_name), file_name_(file_name), line_(line) {}

  // The caller's location (usable as a default argument).
  static constexpr Location Current(const char* function_name = __builtin_FUNCTION(),
                                    const char* file_name = __builtin_FILE(),
                                    int line = __builtin_LINE()) {
    return Location(function_name, file_name, line);
  }

  bool has_source_info() const { return file_name_ != nullptr; }
  const char* function_name() const { return function_name_; }
  const char* file_name() const { return file_name_; }
  int line_number() const { return line_; }

  // "function@file:line", or "unknown".
  std::string ToString() const;

 private:
  const char* function_name_ = nullptr;
  const char* file_name_ = nullptr;
  int line_ = -1;
};

}  // namespace base

#define FROM_HERE ::base::Location::Current()

#endif  // BASE_LOCATION_H_
