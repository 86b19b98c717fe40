#include "components/cbor/values.h"

#include <utility>

#include "base/logging.h"

namespace cbor {

Value::Value() = default;
Value::Value(int64_t integer)
    : type_(integer >= 0 ? Type::UNSIGNED : Type::NEGATIVE), integer_(integer) {}
Value::Value(BinaryValue bytes) : type_(Type::BYTE_STRING), bytes_(std::move(bytes)) {}
Value::Value(std::string text) : type_(Type::STRING), text_(std::move(text)) {}
Value::Value(ArrayValue array) : type_(Type::ARRAY), array_(std::move(array)) {}
Value::Value(MapValue map) : type_(Type::MAP), map_(std::move(map)) {}
Value::Value(SimpleValue simple) : type_(Type::SIMPLE_VALUE), simple_(simple) {}
Value::Value(bool boolean)
    : type_(Type::SIMPLE_VALUE),
      simple_(boolean ? SimpleValue::TRUE_VALUE : SimpleValue::FALSE_VALUE) {}
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

Value Value::Clone() const {
  switch (type_) {
    case Type::UNSIGNED:
    case Type::NEGATIVE:
      return Value(integer_);
    case Type::BYTE_STRING:
      return Value(bytes_);
    case Type::STRING:
      return Value(text_);
    case Type::ARRAY: {
      ArrayValue copy;
      for (const Value& item : array_) copy.push_back(item.Clone());
      return Value(std::move(copy));
    }
    case Type::MAP: {
      MapValue copy;
      for (const auto& [key, item] : map_) copy.emplace(key.Clone(), item.Clone());
      return Value(std::move(copy));
    }
    case Type::SIMPLE_VALUE:
      return Value(simple_);
    case Type::NONE:
      return Value();
  }
  return Value();
}

int64_t Value::GetInteger() const {
  CHECK(is_integer());
  return integer_;
}
const Value::BinaryValue& Value::GetBytestring() const {
  CHECK(is_bytestring());
  return bytes_;
}
const std::string& Value::GetString() const {
  CHECK(is_string());
  return text_;
}
const Value::ArrayValue& Value::GetArray() const {
  CHECK(is_array());
  return array_;
}
const Value::MapValue& Value::GetMap() const {
  CHECK(is_map());
  return map_;
}
Value::SimpleValue Value::GetSimpleValue() const {
  CHECK(is_simple());
  return simple_;
}

bool Value::Less::operator()(const Value& a, const Value& b) const {
  // Major type first, then (for the keys that matter) length, then content.
  if (a.type_ != b.type_) return a.type_ < b.type_;
  switch (a.type_) {
    case Type::UNSIGNED:
      return a.integer_ < b.integer_;
    case Type::NEGATIVE:
      return a.integer_ > b.integer_;
    case Type::BYTE_STRING:
      if (a.bytes_.size() != b.bytes_.size()) return a.bytes_.size() < b.bytes_.size();
      return a.bytes_ < b.bytes_;
    case Type::STRING:
      if (a.text_.size() != b.text_.size()) return a.text_.size() < b.text_.size();
      return a.text_ < b.text_;
    case Type::SIMPLE_VALUE:
      return a.simple_ < b.simple_;
    case Type::ARRAY:
    case Type::MAP:
    case Type::NONE:
      // Not used as keys: the reader refuses them.
      return false;
  }
  return false;
}

}  // namespace cbor
