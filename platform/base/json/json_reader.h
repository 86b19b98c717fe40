// Reads JSON text into base::Value.
//
// Strict by default: the input must be one JSON value (RFC 8259) in UTF-8,
// with an optional UTF-8 byte-order mark in front. Options below relax
// specific rules. Nesting deeper than 200 levels is refused. Integers that
// fit in an int become INTEGER values; any other number becomes a DOUBLE;
// numbers beyond the double range are an error. A dictionary key that
// appears twice keeps its last value.
//
// Failures are values: Read() returns nullopt, ReadAndReturnValueWithError()
// an error with a message and the 1-based line and column of the fault.
// Only the leading words of the messages are stable, e.g. "Trailing comma
// not allowed.".
#ifndef BASE_JSON_JSON_READER_H_
#define BASE_JSON_JSON_READER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/types/expected.h"
#include "base/values.h"

namespace base {

enum JSONParserOptions {
  // Standard JSON only.
  JSON_PARSE_RFC = 0,
  // A comma may follow the last element of a list or dictionary.
  JSON_ALLOW_TRAILING_COMMAS = 1 << 0,
  // Ill-formed UTF-8 and unpaired \u surrogates in strings become U+FFFD
  // instead of failing the read.
  JSON_REPLACE_INVALID_CHARACTERS = 1 << 1,
  // "// ..." to end of line and "/* ... */" count as white space.
  JSON_ALLOW_COMMENTS = 1 << 2,
  // Unescaped control characters (U+0000 to U+001F) in strings.
  JSON_ALLOW_CONTROL_CHARS = 1 << 3,
  // Unescaped CR and LF in strings (a subset of the above).
  JSON_ALLOW_NEWLINES_IN_STRINGS = 1 << 4,
  // The "\v" escape.
  JSON_ALLOW_VERT_TAB = 1 << 5,
  // "\xNN" escapes, read as the code point U+00NN.
  JSON_ALLOW_X_ESCAPES = 1 << 6,
  // The relaxations the platform's own data files have always used.
  JSON_PARSE_DUREZEVI_EXTENSIONS = JSON_ALLOW_COMMENTS |
                                   JSON_ALLOW_NEWLINES_IN_STRINGS |
                                   JSON_ALLOW_VERT_TAB | JSON_ALLOW_X_ESCAPES,
};

class JSONReader {
 public:
  // The deepest nesting any read accepts.
  static constexpr size_t kStackMaxDepth = 200;

  struct Error {
    // The fault alone, e.g. "Trailing comma not allowed.".
    std::string message;
    int line = 0;
    int column = 0;

    // "Line: 3, column: 7, Trailing comma not allowed."
    std::string ToString() const;
  };

  using Result = expected<Value, Error>;

  JSONReader() = delete;

  // The value, or nullopt for malformed input. |max_depth| above
  // kStackMaxDepth is lowered to it.
  static std::optional<Value> Read(std::string_view json,
                                   int options = JSON_PARSE_RFC,
                                   size_t max_depth = kStackMaxDepth);
  // As Read(), and nullopt also when the value is not a dictionary / list.
  static std::optional<Value::Dict> ReadDict(std::string_view json,
                                             int options = JSON_PARSE_RFC,
                                             size_t max_depth = kStackMaxDepth);
  static std::optional<Value::List> ReadList(std::string_view json,
                                             int options = JSON_PARSE_RFC,
                                             size_t max_depth = kStackMaxDepth);

  // The value, or the error with its message and position.
  static Result ReadAndReturnValueWithError(std::string_view json,
                                            int options = JSON_PARSE_RFC);
};

}  // namespace base

#endif  // BASE_JSON_JSON_READER_H_
