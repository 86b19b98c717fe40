/*
 * Adapts the JSON reader and writer to the serializer interfaces for text held in memory. The
 * Serialize overloads share one template that turns the object's settings into writer options and
 * fills the caller's string. Deserialize parses the whole text anew on each call and turns the
 * reader's result into a pointer plus optional error outputs. Neither class owns the text it works
 * on.
 */
#include "base/json/json_string_value_serializer.h"

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"

namespace base {

JSONStringValueSerializer::JSONStringValueSerializer(std::string* json_string)
    : json_string_(json_string) {}

JSONStringValueSerializer::~JSONStringValueSerializer() = default;

template <typename Node>
bool JSONStringValueSerializer::SerializeInternal(const Node& root,
                                                  bool omit_binary_values) {
  // A null target string makes serializing fail rather than crash.
  if (!json_string_) return false;
  int options = 0;
  if (omit_binary_values) options |= JSONWriter::OPTIONS_OMIT_BINARY_VALUES;
  if (pretty_print_) options |= JSONWriter::OPTIONS_PRETTY_PRINT;
  return JSONWriter::WriteWithOptions(root, options, json_string_);
}

bool JSONStringValueSerializer::Serialize(const Value& root) {
  return SerializeInternal(root, false);
}
bool JSONStringValueSerializer::Serialize(const Value::Dict& root) {
  return SerializeInternal(root, false);
}
bool JSONStringValueSerializer::Serialize(const Value::List& root) {
  return SerializeInternal(root, false);
}
bool JSONStringValueSerializer::SerializeAndOmitBinaryValues(
    const Value& root) {
  return SerializeInternal(root, true);
}

JSONStringValueDeserializer::JSONStringValueDeserializer(
    std::string_view json_string, int options)
    : json_string_(json_string), options_(options) {}

JSONStringValueDeserializer::~JSONStringValueDeserializer() = default;

std::unique_ptr<Value> JSONStringValueDeserializer::Deserialize(
    int* error_code, std::string* error_message) {
  JSONReader::Result result =
      JSONReader::ReadAndReturnValueWithError(json_string_, options_);
  if (!result.has_value()) {
    // Either output pointer may be null. On success the code is set but the message is left as it
    // was, so the caller should go by the returned pointer or the code.
    if (error_code) *error_code = kErrorCodeInvalidFormat;
    if (error_message) *error_message = result.error().ToString();
    return nullptr;
  }
  if (error_code) *error_code = kErrorCodeNoError;
  return std::make_unique<Value>(std::move(*result));
}

}  // namespace base
