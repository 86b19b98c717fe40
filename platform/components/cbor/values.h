// A decoded CBOR (RFC 8949) data item: integers (unsigned and negative, up
// to 64 bits of magnitude within int64_t), byte strings, text strings,
// arrays, maps and the simple values false, true, null and undefined.
// Floating-point values and tags are not represented.
//
// Maps are ordered by CBOR's canonical key order (shorter encodings first),
// so that writing a map is deterministic.
#ifndef COMPONENTS_CBOR_VALUES_H_
#define COMPONENTS_CBOR_VALUES_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cbor {

class Value {
 public:
  enum class Type { UNSIGNED, NEGATIVE, BYTE_STRING, STRING, ARRAY, MAP, SIMPLE_VALUE, NONE };
  enum class SimpleValue { FALSE_VALUE = 20, TRUE_VALUE = 21, NULL_VALUE = 22, UNDEFINED = 23 };

  struct Less {
    bool operator()(const Value& a, const Value& b) const;
  };

  using BinaryValue = std::vector<uint8_t>;
  using ArrayValue = std::vector<Value>;
  using MapValue = std::map<Value, Value, Less>;

  Value();
  explicit Value(int64_t integer);
  explicit Value(int integer) : Value(static_cast<int64_t>(integer)) {}
  explicit Value(BinaryValue bytes);
  explicit Value(std::string text);
  explicit Value(const char* text) : Value(std::string(text)) {}
  explicit Value(ArrayValue array);
  explicit Value(MapValue map);
  explicit Value(SimpleValue simple);
  explicit Value(bool boolean);
  Value(Value&&) noexcept;
  Value& operator=(Value&&) noexcept;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  ~Value();

  Value Clone() const;

  Type type() const { return type_; }
  bool is_none() const { return type_ == Type::NONE; }
  bool is_unsigned() const { return type_ == Type::UNSIGNED; }
  bool is_negative() const { return type_ == Type::NEGATIVE; }
  bool is_integer() const { return is_unsigned() || is_negative(); }
  bool is_bytestring() const { return type_ == Type::BYTE_STRING; }
  bool is_string() const { return type_ == Type::STRING; }
  bool is_array() const { return type_ == Type::ARRAY; }
  bool is_map() const { return type_ == Type::MAP; }
  bool is_simple() const { return type_ == Type::SIMPLE_VALUE; }

  // Each requires its type.
  int64_t GetInteger() const;
  const BinaryValue& GetBytestring() const;
  const std::string& GetString() const;
  const ArrayValue& GetArray() const;
  const MapValue& GetMap() const;
  SimpleValue GetSimpleValue() const;

 private:
  Type type_ = Type::NONE;
  int64_t integer_ = 0;
  BinaryValue bytes_;
  std::string text_;
  ArrayValue array_;
  MapValue map_;
  SimpleValue simple_ = SimpleValue::UNDEFINED;
};

}  // namespace cbor

#endif  // COMPONENTS_CBOR_VALUES_H_
