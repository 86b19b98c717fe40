// base::Value, base::Value::Dict and base::Value::List <-> the
// mojo_base.mojom value records.
#ifndef MOJO_PUBLIC_CPP_BASE_VALUES_MOJOM_TRAITS_H_
#define MOJO_PUBLIC_CPP_BASE_VALUES_MOJOM_TRAITS_H_

#include "base/values.h"
#include "mojo/public/mojom/base/values.mojom.h"

namespace mojo {

// ToMojom leaves its input untouched and copies any nested content. FromMojom takes the record
// over and may empty it; it returns false only for an unknown tag.
template <>
struct TypemapTraits<mojo_base::mojom::Value, base::Value> {
  static mojo_base::mojom::ValuePtr ToMojom(const base::Value& in);
  static bool FromMojom(mojo_base::mojom::ValuePtr in, base::Value* out);
};

// Entries keep their native value type inside the record. Reading replaces the whole of `out` and
// does not fail.
template <>
struct TypemapTraits<mojo_base::mojom::DictionaryValue, base::Value::Dict> {
  static mojo_base::mojom::DictionaryValuePtr ToMojom(const base::Value::Dict& in);
  static bool FromMojom(mojo_base::mojom::DictionaryValuePtr in, base::Value::Dict* out);
};

// Works like the dictionary's traits, with the order of the elements kept in both directions.
template <>
struct TypemapTraits<mojo_base::mojom::ListValue, base::Value::List> {
  static mojo_base::mojom::ListValuePtr ToMojom(const base::Value::List& in);
  static bool FromMojom(mojo_base::mojom::ListValuePtr in, base::Value::List* out);
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BASE_VALUES_MOJOM_TRAITS_H_
