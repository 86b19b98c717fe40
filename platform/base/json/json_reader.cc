/*
 * Thin static entry points that each run a fresh parser once over the text. ReadDict and ReadList
 * go through Read and then narrow by type, so malformed text and a document of the wrong type both
 * come back as nullopt. ReadAndReturnValueWithError drives the parser itself, because the message
 * and position have to be copied out before the local parser is destroyed.
 */
#include "base/json/json_reader.h"

#include "base/json/json_parser.h"
#include "base/strings/string_number_conversions.h"

namespace base {

std::string JSONReader::Error::ToString() const {
  return "Line: " + NumberToString(line) + ", column: " +
         NumberToString(column) + ", " + message;
}

std::optional<Value> JSONReader::Read(std::string_view json, int options,
                                      size_t max_depth) {
  internal::JSONParser parser(options, max_depth);
  return parser.Parse(json);
}

std::optional<Value::Dict> JSONReader::ReadDict(std::string_view json,
                                                int options,
                                                size_t max_depth) {
  std::optional<Value> value = Read(json, options, max_depth);
  if (!value || !value->is_dict()) return std::nullopt;
  return std::move(*value).TakeDict();
}

std::optional<Value::List> JSONReader::ReadList(std::string_view json,
                                                int options,
                                                size_t max_depth) {
  std::optional<Value> value = Read(json, options, max_depth);
  if (!value || !value->is_list()) return std::nullopt;
  return std::move(*value).TakeList();
}

JSONReader::Result JSONReader::ReadAndReturnValueWithError(
    std::string_view json, int options) {
  // There is no depth argument on this path, so it runs at the full limit of 200 levels.
  internal::JSONParser parser(options, kStackMaxDepth);
  std::optional<Value> value = parser.Parse(json);
  if (!value) {
    return unexpected(Error{parser.error_message(), parser.error_line(),
                            parser.error_column()});
  }
  return std::move(*value);
}

}  // namespace base
