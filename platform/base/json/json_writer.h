// Writes base::Value trees as JSON text.
//
// Dictionary keys come out in sorted order. Doubles that hold a whole number
// keep a ".0" so they read back as doubles (unless
// OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION). Binary values cannot be written:
// the write fails unless OPTIONS_OMIT_BINARY_VALUES drops them.
#ifndef BASE_JSON_JSON_WRITER_H_
#define BASE_JSON_JSON_WRITER_H_

#include <cstddef>
#include <optional>
#include <string>

#include "base/values.h"

namespace base {

class JSONWriter {
 public:
  enum Options {
    // Binary values (and dictionary entries holding them) are left out
    // instead of failing the write.
    OPTIONS_OMIT_BINARY_VALUES = 1 << 0,
    // Whole-number doubles are written like integers ("1" rather than "1.0").
    OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION = 1 << 1,
    // Line breaks and three-space indentation; the text ends with a line
    // break.
    OPTIONS_PRETTY_PRINT = 1 << 2,
  };

  // Nesting deeper than this is refused.
  static constexpr size_t kDefaultMaxDepth = 200;

  JSONWriter() = delete;

  // Compact JSON. Returns false (and leaves partial output) for a binary
  // value or nesting deeper than |max_depth|.
  [[nodiscard]] static bool Write(const Value& node, std::string* json,
                                  size_t max_depth = kDefaultMaxDepth);
  [[nodiscard]] static bool Write(const Value::Dict& node, std::string* json,
                                  size_t max_depth = kDefaultMaxDepth);
  [[nodiscard]] static bool Write(const Value::List& node, std::string* json,
                                  size_t max_depth = kDefaultMaxDepth);

  [[nodiscard]] static bool WriteWithOptions(
      const Value& node, int options, std::string* json,
      size_t max_depth = kDefaultMaxDepth);
  [[nodiscard]] static bool WriteWithOptions(
      const Value::Dict& node, int options, std::string* json,
      size_t max_depth = kDefaultMaxDepth);
  [[nodiscard]] static bool WriteWithOptions(
      const Value::List& node, int options, std::string* json,
      size_t max_depth = kDefaultMaxDepth);
};

// The JSON text, or nullopt when the value cannot be written.
std::optional<std::string> WriteJson(const Value& node,
                                     size_t max_depth =
                                         JSONWriter::kDefaultMaxDepth);
std::optional<std::string> WriteJson(const Value::Dict& node,
                                     size_t max_depth =
                                         JSONWriter::kDefaultMaxDepth);
std::optional<std::string> WriteJson(const Value::List& node,
                                     size_t max_depth =
                                         JSONWriter::kDefaultMaxDepth);
std::optional<std::string> WriteJsonWithOptions(
    const Value& node, int options,
    size_t max_depth = JSONWriter::kDefaultMaxDepth);
std::optional<std::string> WriteJsonWithOptions(
    const Value::Dict& node, int options,
    size_t max_depth = JSONWriter::kDefaultMaxDepth);
std::optional<std::string> WriteJsonWithOptions(
    const Value::List& node, int options,
    size_t max_depth = JSONWriter::kDefaultMaxDepth);

}  // namespace base

#endif  // BASE_JSON_JSON_WRITER_H_
