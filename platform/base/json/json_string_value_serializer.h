// ValueSerializer / ValueDeserializer over JSON text in memory.
#ifndef BASE_JSON_JSON_STRING_VALUE_SERIALIZER_H_
#define BASE_JSON_JSON_STRING_VALUE_SERIALIZER_H_

#include <memory>
#include <string>
#include <string_view>

#include "base/values.h"

namespace base {

class JSONStringValueSerializer : public ValueSerializer {
 public:
  // Writes into |json_string|, which must outlive the serializer.
  explicit JSONStringValueSerializer(std::string* json_string);
  JSONStringValueSerializer(const JSONStringValueSerializer&) = delete;
  JSONStringValueSerializer& operator=(const JSONStringValueSerializer&) =
      delete;
  ~JSONStringValueSerializer() override;

  // False for a binary value or too deep nesting.
  bool Serialize(const Value& root) override;
  bool Serialize(const Value::Dict& root) override;
  bool Serialize(const Value::List& root) override;
  // Binary values are left out instead of failing.
  [[nodiscard]] bool SerializeAndOmitBinaryValues(const Value& root);

  void set_pretty_print(bool new_value) { pretty_print_ = new_value; }
  bool pretty_print() const { return pretty_print_; }

 private:
  template <typename Node>
  bool SerializeInternal(const Node& root, bool omit_binary_values);

  std::string* const json_string_;
  bool pretty_print_ = false;
};

class JSONStringValueDeserializer : public ValueDeserializer {
 public:
  // |json_string| must outlive the deserializer. |options| are
  // JSONParserOptions.
  explicit JSONStringValueDeserializer(std::string_view json_string,
                                       int options = 0);
  JSONStringValueDeserializer(const JSONStringValueDeserializer&) = delete;
  JSONStringValueDeserializer& operator=(const JSONStringValueDeserializer&) =
      delete;
  ~JSONStringValueDeserializer() override;

  // Malformed JSON gives kErrorCodeInvalidFormat and the reader's message
  // with its position ("Line: 1, column: 5, Syntax error.").
  std::unique_ptr<Value> Deserialize(int* error_code,
                                     std::string* error_message) override;

 private:
  const std::string_view json_string_;
  const int options_;
};

}  // namespace base

#endif  // BASE_JSON_JSON_STRING_VALUE_SERIALIZER_H_
