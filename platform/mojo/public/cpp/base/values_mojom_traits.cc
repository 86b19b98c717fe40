/*
 * Converts values, dictionaries and lists to their message records and back. Each call handles one
 * level: the records hold native values, so nested ones are cloned or moved whole here and not
 * converted. Sending clones because its input is const, while reading owns the record and moves
 * the contents out.
 */
#include "mojo/public/cpp/base/values_mojom_traits.h"

#include <utility>

namespace mojo {

using mojo_base::mojom::DictionaryValue;
using mojo_base::mojom::ListValue;
using mojo_base::mojom::Value;

mojo_base::mojom::ValuePtr TypemapTraits<Value, base::Value>::ToMojom(const base::Value& in) {
  switch (in.type()) {
    case base::Value::Type::NONE:
      // A null has no content, so the 0 only fills the union's member; FromMojom ignores it.
      return Value::NewNullValue(0);
    case base::Value::Type::BOOLEAN:
      return Value::NewBoolValue(in.GetBool());
    case base::Value::Type::INTEGER:
      return Value::NewIntValue(in.GetInt());
    case base::Value::Type::DOUBLE:
      return Value::NewDoubleValue(in.GetDouble());
    case base::Value::Type::STRING:
      return Value::NewStringValue(in.GetString());
    case base::Value::Type::BINARY:
      return Value::NewBinaryValue(in.GetBlob());
    case base::Value::Type::DICT:
      return Value::NewDictionaryValue(in.GetDict().Clone());
    case base::Value::Type::LIST:
      return Value::NewListValue(in.GetList().Clone());
  }
  // Reached only when the type matches no case above; the value then travels as null.
  return Value::NewNullValue(0);
}

bool TypemapTraits<Value, base::Value>::FromMojom(mojo_base::mojom::ValuePtr in,
                                                  base::Value* out) {
  // The tag alone decides the resulting type, so an integer stays an integer and is not widened to
  // a double.
  switch (in->which()) {
    case Value::Tag::kNullValue:
      *out = base::Value();
      return true;
    case Value::Tag::kBoolValue:
      *out = base::Value(in->get_bool_value());
      return true;
    case Value::Tag::kIntValue:
      *out = base::Value(in->get_int_value());
      return true;
    case Value::Tag::kDoubleValue:
      *out = base::Value(in->get_double_value());
      return true;
    // The getter's result is moved from, which is fine because `in` is owned here and dropped on
    // return.
    case Value::Tag::kStringValue:
      *out = base::Value(std::move(in->get_string_value()));
      return true;
    case Value::Tag::kBinaryValue:
      *out = base::Value(std::move(in->get_binary_value()));
      return true;
    case Value::Tag::kDictionaryValue:
      *out = base::Value(std::move(in->get_dictionary_value()));
      return true;
    case Value::Tag::kListValue:
      *out = base::Value(std::move(in->get_list_value()));
      return true;
  }
  // A tag without a case is refused, and `out` keeps its earlier value.
  return false;
}

mojo_base::mojom::DictionaryValuePtr TypemapTraits<DictionaryValue, base::Value::Dict>::ToMojom(
    const base::Value::Dict& in) {
  auto out = DictionaryValue::New();
  // emplace would keep the first of two equal keys, but a dictionary's keys are unique, so every
  // entry is carried over.
  for (auto [key, value] : in)
    out->storage.emplace(key, value.Clone());
  return out;
}

bool TypemapTraits<DictionaryValue, base::Value::Dict>::FromMojom(
    mojo_base::mojom::DictionaryValuePtr in, base::Value::Dict* out) {
  // Filled apart and then moved into `out`, so entries `out` already had are replaced, not merged.
  base::Value::Dict dict;
  for (auto& [key, value] : in->storage)
    dict.Set(key, std::move(value));
  *out = std::move(dict);
  return true;
}

mojo_base::mojom::ListValuePtr TypemapTraits<ListValue, base::Value::List>::ToMojom(
    const base::Value::List& in) {
  auto out = ListValue::New();
  out->storage.reserve(in.size());
  // Order is the list's meaning, so elements are appended in sequence here and in FromMojom.
  for (const base::Value& value : in)
    out->storage.push_back(value.Clone());
  return out;
}

bool TypemapTraits<ListValue, base::Value::List>::FromMojom(mojo_base::mojom::ListValuePtr in,
                                                            base::Value::List* out) {
  base::Value::List list;
  for (base::Value& value : in->storage)
    list.Append(std::move(value));
  *out = std::move(list);
  return true;
}

}  // namespace mojo
