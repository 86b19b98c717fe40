/*
 * Converts script values to mojo message bytes and back, steered at run time by JSON descriptions
 * of structs, unions, enums and interfaces. MojomDescriptors::Add() parses those into process-wide
 * tables, which have to hold a type before a message naming it is written or read.
 * WriteMojomParams() runs a Writer over the message's encoder and ReadMojomParams() runs a Reader
 * over its validation context; both start at a record and recurse through Slot() by each field's
 * kind. Pipes pass through the caller's MojomEndpointTable in both directions. The Writer reports
 * failure as a pending script exception, the Reader as text with no exception left pending.
 */
#include "renderer/frame/mojom_script_codec.h"

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/Object.h>

#include <cmath>
#include <limits>
#include <utility>

#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "mojo/public/cpp/bindings/lib/handle_serialization.h"
#include "mojo/public/cpp/bindings/lib/serialization.h"
#include "renderer/bindings/script_context.h"

namespace content {
namespace {

using Dict = base::Value::Dict;
using mojo::internal::Encoder;
using mojo::internal::ValidationContext;

// More than any page sends or gets: a longer array or map is refused.
constexpr uint32_t kMaxElements = 1u << 20;
// Nesting of records in records, as the validators allow.
constexpr int kMaxDepth = 100;
// 2^53: integers up to it are exact in a script number.
constexpr double kMaxSafeInteger = 9007199254740992.0;

// A kind is a small dictionary: "t" is its tag, "n" whether null is allowed, "r" the name of the
// struct, union, enum or interface it refers to, "e" and "f" an array's element kind and fixed
// length, "k" and "v" a map's key and value kinds. The reference returned points into `kind`, or
// at a static that is never freed, so it holds for as long as the kind does.
const std::string& Tag(const Dict& kind) {
  static const std::string* const empty = new std::string();
  const std::string* tag = kind.FindString("t");
  return tag ? *tag : *empty;
}
bool Nullable(const Dict& kind) { return kind.FindBool("n").value_or(false); }
const std::string& Ref(const Dict& kind) {
  static const std::string* const empty = new std::string();
  const std::string* ref = kind.FindString("r");
  return ref ? *ref : *empty;
}

bool IsScalarTag(const std::string& tag) {
  return tag == "bool" || tag == "int8" || tag == "uint8" || tag == "int16" || tag == "uint16" ||
         tag == "int32" || tag == "uint32" || tag == "int64" || tag == "uint64" ||
         tag == "float" || tag == "double";
}

// The size of a kind's slot in an array (and, but for bools, in a union's
// value or a struct).
size_t SlotSize(const Dict& kind) {
  const std::string& t = Tag(kind);
  // A bool's one byte serves bounds checks and union values; arrays of bools pack eight to a byte
  // and their callers never multiply by this.
  if (t == "bool" || t == "int8" || t == "uint8") return 1;
  if (t == "int16" || t == "uint16") return 2;
  if (t == "int32" || t == "uint32" || t == "float" || t == "enum") return 4;
  if (t == "int64" || t == "uint64" || t == "double") return 8;
  // A union lies inline in its container, header and value together, where strings, arrays, maps
  // and structs leave only an 8-byte pointer.
  if (t == "union") return mojo::internal::kUnionSize;
  if (t == "remote" || t == "associated_remote") return 8;
  if (t == "receiver" || t == "associated_receiver" || t == "message_pipe") return 4;
  return 8;  // pointers
}

struct IntRange {
  double low, high;
};
// For integer tags only: whatever is not listed gets the range of uint64, so float and double have
// to be dealt with before this is called. The 64-bit ranges stop at 2^53 because they bound script
// numbers; larger values come in as decimal strings and skip this check.
IntRange RangeOf(const std::string& t) {
  if (t == "int8") return {-128, 127};
  if (t == "uint8") return {0, 255};
  if (t == "int16") return {-32768, 32767};
  if (t == "uint16") return {0, 65535};
  if (t == "int32") return {-2147483648.0, 2147483647.0};
  if (t == "uint32") return {0, 4294967295.0};
  if (t == "int64") return {-kMaxSafeInteger, kMaxSafeInteger};
  return {0, kMaxSafeInteger};  // uint64
}

// False too when the description has no list of values, which makes a non-extensible enum of that
// sort refuse everything.
bool HasEnumValue(const Dict& description, int64_t value) {
  if (const base::Value::List* values = description.FindList("values")) {
    for (const base::Value& known : *values) {
      if (known.is_int() && known.GetInt() == value) {
        return true;
      }
    }
  }
  return false;
}

// -- writing ------------------------------------------------------------------

class Writer {
 public:
  // Made for one message and given up after the first failure: a call that returns false leaves
  // its exception pending and the encoder partly written.
  Writer(JSContext* cx, MojomEndpointTable& endpoints, Encoder& encoder)
      : cx_(cx), endpoints_(endpoints), encoder_(encoder) {}

  // The record at a new object; its fields from `fields` (by name) or, when
  // `args` is given, from the arguments in order.
  bool Record(const Dict& record, JS::HandleObject fields, const JS::HandleValueArray* args,
              const std::string& path, size_t* offset_out) {
    // The root record counts as 1, so 100 nested records pass and the 101st fails. This is what
    // ends the recursion for an object that refers to itself through a field of its own struct
    // type.
    if (++depth_ > kMaxDepth) {
      return Fail(path, "nests too deeply");
    }
    // A record without a size is taken as its 8-byte header alone: the size word, then a version
    // word that is written as 0.
    const int size = record.FindInt("size").value_or(8);
    // The record is allocated before its fields are visited, and whatever they point to is
    // allocated after it in the same encoder. Slots are therefore kept as offsets, not addresses.
    const size_t offset = encoder_.Allocate(static_cast<size_t>(size));
    encoder_.Put<uint32_t>(offset, static_cast<uint32_t>(size));
    encoder_.Put<uint32_t>(offset + 4, 0);
    const base::Value::List* list = record.FindList("fields");
    size_t index = 0;
    if (list) {
      for (const base::Value& entry : *list) {
        const Dict& field = entry.GetDict();
        const std::string* name = field.FindString("name");
        const Dict* kind = field.FindDict("kind");
        if (!name || !kind) {
          return Fail(path, "has a broken description");
        }
        const std::string script_name = MojomScriptName(*name);
        JS::RootedValue value(cx_);
        // Arguments are matched by position: a missing one stays undefined, which only a nullable
        // field accepts, and surplus ones are ignored. Named fields are read with an ordinary
        // property get, which may run a page's getter; if that throws, its exception is passed on
        // unchanged.
        if (args) {
          if (index < args->length()) {
            value.set((*args)[index]);
          }
        } else if (!JS_GetProperty(cx_, fields, script_name.c_str(), &value)) {
          return false;
        }
        ++index;
        const std::string where = path.empty() ? script_name : path + "." + script_name;
        // Field offsets count from the start of the record, header included: a field at 8 in a
        // record placed at 32 is written at 40.
        const size_t slot = offset + static_cast<size_t>(field.FindInt("offset").value_or(0));
        const int bit = field.FindInt("bit").value_or(0);
        if (std::optional<int> flag_offset = field.FindInt("flag_offset")) {
          // A nullable scalar: a presence bit and the value.
          const bool present = !value.isNullOrUndefined();
          // The presence bit is written in both cases. An absent value then skips Slot(), which
          // would refuse null for a scalar, and its value bytes stay as they were allocated.
          encoder_.SetBit(offset + static_cast<size_t>(*flag_offset),
                          field.FindInt("flag_bit").value_or(0), present);
          if (!present) {
            continue;
          }
        }
        if (!Slot(*kind, value, slot, bit, /*in_struct=*/true, where)) {
          return false;
        }
      }
    }
    // Lowered only on success, since no Writer goes on after a failure. Sibling records are thus
    // counted at the same depth, not added up.
    --depth_;
    *offset_out = offset;
    return true;
  }

 private:
  // Throws a TypeError that names the place in the argument, such as "'filter.items[2]' must be a
  // number (int32)"; an empty path, the root, reads as "The value". Returns false, so that callers
  // can return it directly.
  bool Fail(const std::string& path, const std::string& what) {
    return script::ThrowError(cx_, JSEXN_TYPEERR,
                              (path.empty() ? std::string("The value") : "'" + path + "'") +
                                  " " + what);
  }

  // Checks a numeric value and leaves it in the output that fits its tag: `big` for int64, `ubig`
  // for uint64, `out` for the others. A 64-bit value given as a string never touches `out`, so
  // callers have to pick the output by tag.
  bool Number(JS::HandleValue value, const std::string& tag, const std::string& path,
              double* out, int64_t* big, uint64_t* ubig) {
    // Strings are taken for 64-bit kinds because a script number cannot hold them all.
    // Reader::SetInteger() hands large values out as decimal text, and this lets a page send the
    // same text back.
    if ((tag == "int64" || tag == "uint64") && value.isString()) {
      const std::string text = script::ToUtf8(cx_, value.toString());
      if (tag == "int64" ? base::StringToInt64(text, big) : base::StringToUint64(text, ubig)) {
        return true;
      }
      return Fail(path, "is not a decimal " + tag);
    }
    if (!value.isNumber()) {
      return Fail(path, "must be a number (" + tag + ")");
    }
    const double number = value.toNumber();
    // Returns before the finite test below, so NaN and the infinities are accepted for
    // floating-point kinds.
    if (tag == "float" || tag == "double") {
      *out = number;
      return true;
    }
    const IntRange range = RangeOf(tag);
    // Nothing is rounded or wrapped: for uint8, 255 passes while 256, -1 and 1.5 are refused. The
    // narrowing casts in Scalar() depend on this check, as converting a double outside the
    // target's range is undefined.
    if (!std::isfinite(number) || number != std::trunc(number) || number < range.low ||
        number > range.high) {
      return Fail(path, "is not an integer in the range of " + tag);
    }
    *out = number;
    if (tag == "int64") *big = static_cast<int64_t>(number);
    if (tag == "uint64") *ubig = static_cast<uint64_t>(number);
    return true;
  }

  // Writes one bool or number in place. `bit` counts only for a bool in a struct, where several
  // share a byte; elsewhere `slot` alone says where the value goes.
  bool Scalar(const Dict& kind, JS::HandleValue value, size_t slot, int bit, bool in_struct,
              const std::string& path) {
    const std::string& t = Tag(kind);
    if (t == "bool") {
      // No truthiness: 0, "" or undefined is an error for a bool, not false.
      if (!value.isBoolean()) {
        return Fail(path, "must be a boolean");
      }
      if (in_struct) {
        encoder_.SetBit(slot, bit, value.toBoolean());
      } else {
        encoder_.Put<uint8_t>(slot, value.toBoolean() ? 1 : 0);
      }
      return true;
    }
    double number = 0;
    int64_t big = 0;
    uint64_t ubig = 0;
    if (!Number(value, t, path, &number, &big, &ubig)) {
      return false;
    }
    if (t == "int8") encoder_.Put<int8_t>(slot, static_cast<int8_t>(number));
    else if (t == "uint8") encoder_.Put<uint8_t>(slot, static_cast<uint8_t>(number));
    else if (t == "int16") encoder_.Put<int16_t>(slot, static_cast<int16_t>(number));
    else if (t == "uint16") encoder_.Put<uint16_t>(slot, static_cast<uint16_t>(number));
    else if (t == "int32") encoder_.Put<int32_t>(slot, static_cast<int32_t>(number));
    else if (t == "uint32") encoder_.Put<uint32_t>(slot, static_cast<uint32_t>(number));
    else if (t == "int64") encoder_.Put<int64_t>(slot, big);
    else if (t == "uint64") encoder_.Put<uint64_t>(slot, ubig);
    else if (t == "float") encoder_.Put<float>(slot, static_cast<float>(number));
    else encoder_.Put<double>(slot, number);
    return true;
  }

  // Writes one value of any kind at `slot`. Scalars, enums, endpoints and inline unions are stored
  // there directly; strings, arrays, maps and structs are first built elsewhere in the message and
  // the slot then gets a pointer to them.
  bool Slot(const Dict& kind, JS::HandleValue value, size_t slot, int bit, bool in_struct,
            const std::string& path) {
    const std::string& t = Tag(kind);
    const bool nullable = Nullable(kind);
    if (IsScalarTag(t)) {
      return Scalar(kind, value, slot, bit, in_struct, path);
    }
    if (t == "enum") {
      const Dict* description = MojomDescriptors::Get().FindEnum(Ref(kind));
      if (!description || !value.isNumber()) {
        return Fail(path, "must be a number (an enum value)");
      }
      const double number = value.toNumber();
      // NaN fails the first comparison, as it is unequal to itself, and the infinities fail the
      // range, so the cast below gets only whole numbers that fit in 32 bits.
      if (number != std::trunc(number) || number < -2147483648.0 || number > 2147483647.0) {
        return Fail(path, "is not an enum value");
      }
      const int64_t known = static_cast<int64_t>(number);
      // An extensible enum lets any 32-bit integer through, known or not; for the others a value
      // has to be listed.
      if (!description->FindBool("extensible").value_or(false) &&
          !HasEnumValue(*description, known)) {
        return Fail(path, "is not a value of " + Ref(kind));
      }
      encoder_.Put<int32_t>(slot, static_cast<int32_t>(known));
      return true;
    }
    if (t == "remote" || t == "receiver") {
      if (value.isNullOrUndefined()) {
        if (!nullable) {
          return Fail(path, "is required (an endpoint of " + Ref(kind) + ")");
        }
        // A null endpoint has to be written out, unlike a null pointer: 0 is the index of the
        // message's first handle, so a slot left at zero would name that one.
        encoder_.Put<uint32_t>(slot, mojo::internal::kEncodedInvalidHandle);
        return true;
      }
      std::string error;
      // The table checks the value against the wanted interface and direction and gives up the
      // endpoint, whose pipe then moves into the message.
      std::optional<MojomEndpoint> endpoint =
          endpoints_.Take(cx_, value, Ref(kind), t == "receiver", &error);
      if (!endpoint) {
        // Take() may fail with a script exception already pending; that one is kept, and only
        // otherwise is its error text thrown with the path.
        return JS_IsExceptionPending(cx_) ? false : Fail(path, error);
      }
      encoder_.Put<uint32_t>(slot, encoder_.AttachHandle(std::move(endpoint->pipe)));
      if (t == "remote") {
        // A remote's slot is 8 bytes, the handle index and a second word sent as 0; a receiver's
        // is the 4-byte index alone.
        encoder_.Put<uint32_t>(slot + 4, 0);
      }
      return true;
    }
    if (t == "associated_remote" || t == "associated_receiver" || t == "message_pipe") {
      return Fail(path, "is of a kind internal pages cannot send");
    }
    if (t == "union") {
      return UnionAt(kind, value, slot, path);
    }
    // Out of line: null is a zero pointer.
    if (value.isNullOrUndefined()) {
      // Nothing is written for null, so this relies on the encoder handing out zeroed bytes; the
      // null unions below do the same.
      return nullable ? true : Fail(path, "is required");
    }
    size_t target = 0;
    if (t == "string") {
      if (!value.isString()) {
        return Fail(path, "must be a string");
      }
      const std::string text = script::ToUtf8(cx_, value.toString());
      target = mojo::internal::WriteStringObject(text, encoder_);
    } else if (t == "array") {
      if (!ArrayObject(kind, value, path, &target)) return false;
    } else if (t == "map") {
      if (!MapObject(kind, value, path, &target)) return false;
    } else if (t == "struct") {
      const Dict* record = MojomDescriptors::Get().FindStruct(Ref(kind));
      if (!record) {
        return Fail(path, "has no description");
      }
      if (!value.isObject()) {
        return Fail(path, "must be an object (" + Ref(kind) + ")");
      }
      JS::RootedObject object(cx_, &value.toObject());
      if (!Record(*record, object, nullptr, path, &target)) return false;
    } else {
      return Fail(path, "has an unknown kind");
    }
    // The pointer goes in last, once the target is complete and its offset known.
    encoder_.EncodePointer(slot, target);
    return true;
  }

  // Writes a union at `slot`, which is kUnionSize bytes long whether it lies inline or was
  // allocated for a nested union. The script form is an object with exactly one of the described
  // fields, such as {text: "a"}.
  bool UnionAt(const Dict& kind, JS::HandleValue value, size_t slot, const std::string& path) {
    if (value.isNullOrUndefined()) {
      return Nullable(kind) ? true : Fail(path, "is required");
    }
    const Dict* description = MojomDescriptors::Get().FindUnion(Ref(kind));
    if (!description || !value.isObject()) {
      return Fail(path, "must be an object with one field of " + Ref(kind));
    }
    JS::RootedObject object(cx_, &value.toObject());
    const Dict* chosen = nullptr;
    std::string chosen_name;
    if (const base::Value::List* fields = description->FindList("fields")) {
      for (const base::Value& entry : *fields) {
        const std::string* name = entry.GetDict().FindString("name");
        if (!name) continue;
        const std::string script_name = MojomScriptName(*name);
        bool has = false;
        // Own properties only, and presence is what counts, not the value: {a: 1, b: undefined}
        // sets two fields and is refused. Properties the description does not know are not
        // noticed, so an object holding only those ends in "sets no field".
        if (!JS_HasOwnProperty(cx_, object, script_name.c_str(), &has)) {
          return false;
        }
        if (has) {
          if (chosen) {
            return Fail(path, "sets more than one field of " + Ref(kind));
          }
          chosen = &entry.GetDict();
          chosen_name = script_name;
        }
      }
    }
    if (!chosen) {
      return Fail(path, "sets no field of " + Ref(kind));
    }
    JS::RootedValue field_value(cx_);
    if (!JS_GetProperty(cx_, object, chosen_name.c_str(), &field_value)) {
      return false;
    }
    const Dict* field_kind = chosen->FindDict("kind");
    if (!field_kind) {
      return Fail(path, "has a broken description");
    }
    // The size word marks the union as present, since the Reader takes a size of 0 for null. The
    // tag says which field follows, and its value starts at byte 8.
    encoder_.Put<uint32_t>(slot, mojo::internal::kUnionSize);
    encoder_.Put<uint32_t>(slot + 4, static_cast<uint32_t>(chosen->FindInt("tag").value_or(0)));
    const std::string where = path + "." + chosen_name;
    if (Tag(*field_kind) == "union") {
      // A union in a union travels out of line.
      if (field_value.isNullOrUndefined()) {
        return Nullable(*field_kind) ? true : Fail(where, "is required");
      }
      // Only 8 bytes are left for the value after the header, too few for a whole union, so the
      // inner one is allocated apart and a pointer to it takes the place of the value.
      const size_t target = encoder_.Allocate(mojo::internal::kUnionSize);
      encoder_.EncodePointer(slot + 8, target);
      return UnionAt(*field_kind, field_value, target, where);
    }
    // `in_struct` is false because a bool in a union fills a byte of its own and is not packed as
    // a bit.
    return Slot(*field_kind, field_value, slot + 8, 0, /*in_struct=*/false, where);
  }

  // Checks the array and its length, then copies its elements out before anything is written.
  // Holes come out as undefined and are refused unless the element kind is nullable and not a
  // scalar.
  bool ArrayObject(const Dict& kind, JS::HandleValue value, const std::string& path,
                   size_t* target) {
    bool is_array = false;
    if (!value.isObject()) {
      return Fail(path, "must be an array");
    }
    JS::RootedObject array(cx_, &value.toObject());
    if (!JS::IsArrayObject(cx_, array, &is_array)) return false;
    if (!is_array) {
      return Fail(path, "must be an array");
    }
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx_, array, &length)) return false;
    if (length > kMaxElements) {
      return Fail(path, "has too many elements");
    }
    const std::optional<int> fixed = kind.FindInt("f");
    if (fixed && static_cast<uint32_t>(*fixed) != length) {
      return Fail(path, "must have " + base::NumberToString(*fixed) + " elements");
    }
    const Dict* elem = kind.FindDict("e");
    if (!elem) {
      return Fail(path, "has a broken description");
    }
    // Getting an element can run a page's getter, which might change the array. With all values
    // first copied into a rooted vector, the count written always matches the elements written,
    // and the garbage collector keeps them alive.
    JS::RootedValueVector values(cx_);
    JS::RootedValue element(cx_);
    for (uint32_t i = 0; i < length; ++i) {
      if (!JS_GetElement(cx_, array, i, &element) || !values.append(element)) return false;
    }
    return ElementsObject(*elem, values, path, target);
  }

  // Writes the array object: a word for its size in bytes, header included, a word for the count,
  // then the elements. Also used for the two halves of a map.
  bool ElementsObject(const Dict& elem, JS::HandleValueVector values, const std::string& path,
                      size_t* target) {
    const bool bits = Tag(elem) == "bool";
    const size_t count = values.length();
    // Ten bools take (10 + 7) / 8 = 2 bytes, an object of 10; three int32 take 12, an object of
    // 20. Both callers hold the count to kMaxElements, which keeps the total well inside the
    // 32-bit size word.
    const size_t element_bytes = bits ? (count + 7) / 8 : count * SlotSize(elem);
    const size_t offset = encoder_.Allocate(8 + element_bytes);
    encoder_.Put<uint32_t>(offset, static_cast<uint32_t>(8 + element_bytes));
    encoder_.Put<uint32_t>(offset + 4, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
      const std::string where = path + "[" + base::NumberToString(i) + "]";
      if (bits) {
        if (!values[i].isBoolean()) {
          return Fail(where, "must be a boolean");
        }
        // Element 10 goes to the second byte (10 / 8 = 1) as its bit 2 (10 % 8).
        encoder_.SetBit(offset + 8 + i / 8, static_cast<int>(i % 8), values[i].toBoolean());
      } else if (!Slot(elem, values[i], offset + 8 + i * SlotSize(elem), 0, false, where)) {
        return false;
      }
    }
    *target = offset;
    return true;
  }

  // A map is sent as a 24-byte record pointing to two arrays of equal length, keys and values,
  // paired by position. An empty map still gets both arrays, as the Reader refuses a null pointer
  // for either.
  bool MapObject(const Dict& kind, JS::HandleValue value, const std::string& path,
                 size_t* target) {
    const Dict* key_kind = kind.FindDict("k");
    const Dict* value_kind = kind.FindDict("v");
    if (!key_kind || !value_kind || !value.isObject()) {
      return Fail(path, "must be an object");
    }
    JS::RootedObject object(cx_, &value.toObject());
    JS::Rooted<JS::IdVector> ids(cx_, JS::IdVector(cx_));
    // Lists the object's own enumerable properties with string names; inherited ones and symbols
    // are left out.
    if (!JS_Enumerate(cx_, object, &ids)) return false;
    if (ids.length() > kMaxElements) {
      return Fail(path, "has too many entries");
    }
    const bool string_keys = Tag(*key_kind) == "string";
    // Entries are collected in full before the first allocation, since reading them may run
    // getters. Each pass of the loop appends to both vectors or fails, which keeps them in step.
    JS::RootedValueVector keys(cx_);
    JS::RootedValueVector values(cx_);
    JS::RootedValue id_value(cx_);
    JS::RootedValue entry(cx_);
    JS::RootedId id(cx_);
    for (size_t i = 0; i < ids.length(); ++i) {
      id = ids[i];
      if (!JS_IdToValue(cx_, id, &id_value)) return false;
      JS::RootedString name(cx_, JS::ToString(cx_, id_value));
      if (!name) return false;
      JS::RootedValue key(cx_, JS::StringValue(name));
      // Property names are strings in script, so for other key kinds the name is parsed back to a
      // number. The key kind's own check follows in ElementsObject(): "1.5" parses here but is
      // then refused for an int32 key.
      if (!string_keys) {
        double number = 0;
        if (!base::StringToDouble(script::ToUtf8(cx_, name), &number)) {
          return Fail(path, "has a key that is not a number");
        }
        key.setNumber(number);
      }
      if (!JS_GetPropertyById(cx_, object, id, &entry) || !keys.append(key) ||
          !values.append(entry)) {
        return false;
      }
    }
    const size_t offset = encoder_.Allocate(24);
    encoder_.Put<uint32_t>(offset, 24);
    encoder_.Put<uint32_t>(offset + 4, 0);
    size_t key_array = 0;
    size_t value_array = 0;
    // Errors name entries by position, not by key: "'m (keys)[0]'" for the first key of `m`,
    // "'m[0]'" for its value.
    if (!ElementsObject(*key_kind, keys, path + " (keys)", &key_array)) return false;
    encoder_.EncodePointer(offset + 8, key_array);
    if (!ElementsObject(*value_kind, values, path, &value_array)) return false;
    encoder_.EncodePointer(offset + 16, value_array);
    *target = offset;
    return true;
  }

  JSContext* const cx_;
  MojomEndpointTable& endpoints_;
  Encoder& encoder_;
  int depth_ = 0;
};

// -- reading ------------------------------------------------------------------

class Reader {
 public:
  // The context does the bounds, pointer and claim checks on the message's bytes; the message
  // itself is needed for string data and to move handles out.
  Reader(JSContext* cx, MojomEndpointTable& endpoints, ValidationContext& context,
         mojo::Message* message)
      : cx_(cx), endpoints_(endpoints), context_(context), message_(message) {}

  // Checks a record's header at `offset` and builds a plain object with one property per described
  // field. `out` is set before the fields are read, so after a failure it may hold a half-filled
  // object.
  bool Record(const Dict& record, size_t offset, JS::MutableHandleObject out) {
    mojo::internal::ScopedObjectDepth depth(context_);
    const int size = record.FindInt("size").value_or(8);
    if (!depth.ok() || !context_.ValidateStructHeader(offset, static_cast<uint32_t>(size))) {
      return Fail("bad record header");
    }
    out.set(JS_NewPlainObject(cx_));
    if (!out) {
      return Fail("out of memory");
    }
    if (const base::Value::List* list = record.FindList("fields")) {
      for (const base::Value& entry : *list) {
        const Dict& field = entry.GetDict();
        const std::string* name = field.FindString("name");
        const Dict* kind = field.FindDict("kind");
        if (!name || !kind) {
          return Fail("broken description");
        }
        JS::RootedValue value(cx_);
        const size_t slot = offset + static_cast<size_t>(field.FindInt("offset").value_or(0));
        bool present = true;
        // The flag offset counts from the record's start and names one byte: with flag bit 2, a
        // byte of 5 (binary 101) gives (5 >> 2) & 1 = 1, present. An absent value becomes null,
        // and its value bytes are not looked at.
        if (std::optional<int> flag_offset = field.FindInt("flag_offset")) {
          present = (context_.Get<uint8_t>(offset + static_cast<size_t>(*flag_offset)) >>
                     field.FindInt("flag_bit").value_or(0)) & 1;
        }
        if (!present) {
          value.setNull();
        } else if (!Slot(*kind, slot, field.FindInt("bit").value_or(0), true, &value)) {
          return false;
        }
        // Defined, not set, so that a setter on Object.prototype does not run and a field named
        // like an inherited property still becomes the object's own.
        if (!JS_DefineProperty(cx_, out, MojomScriptName(*name).c_str(), value,
                               JSPROP_ENUMERATE)) {
          return Fail("out of memory");
        }
      }
    }
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  // Keeps the first reason, which comes from the innermost place: a bad pointer inside a struct
  // stays "bad pointer" although the struct's caller adds "bad record". An engine exception is
  // cleared because the caller is told through the text instead.
  bool Fail(std::string why) {
    if (error_.empty()) {
      error_ = std::move(why);
    }
    JS_ClearPendingException(cx_);
    return false;
  }

  // Exact numbers stay numbers; larger ones come as decimal text.
  template <typename T>
  bool SetInteger(T number, JS::MutableHandleValue out) {
    const double as_double = static_cast<double>(number);
    // The comparison is strict because 2^53 + 1 rounds to 2^53 as a double: 9007199254740991 comes
    // as a number, 9007199254740992 and 9007199254740993 as text. A page therefore has to expect
    // either type from a 64-bit field.
    if (std::fabs(as_double) < kMaxSafeInteger) {
      out.setNumber(as_double);
      return true;
    }
    JSString* text = script::NewString(cx_, base::NumberToString(number));
    if (!text) {
      return Fail("out of memory");
    }
    out.setString(text);
    return true;
  }

  // The counterpart of Writer::Slot(): turns the value at `slot` into a script value, following a
  // pointer where the kind lies out of line. `bit` and `in_struct` matter for bools only.
  bool Slot(const Dict& kind, size_t slot, int bit, bool in_struct, JS::MutableHandleValue out) {
    const std::string& t = Tag(kind);
    const bool nullable = Nullable(kind);
    // Covers the scalar, handle or pointer read below. A union is longer than the 8 bytes checked
    // here, so UnionAt() checks its full size again.
    if (!context_.InBounds(slot, SlotSize(kind) > 8 ? 8 : SlotSize(kind))) {
      return Fail("slot outside the message");
    }
    if (t == "bool") {
      out.setBoolean(in_struct ? ((context_.Get<uint8_t>(slot) >> bit) & 1)
                               : context_.Get<uint8_t>(slot) != 0);
      return true;
    }
    if (t == "int8") { out.setInt32(context_.Get<int8_t>(slot)); return true; }
    if (t == "uint8") { out.setInt32(context_.Get<uint8_t>(slot)); return true; }
    if (t == "int16") { out.setInt32(context_.Get<int16_t>(slot)); return true; }
    if (t == "uint16") { out.setInt32(context_.Get<uint16_t>(slot)); return true; }
    if (t == "int32") { out.setInt32(context_.Get<int32_t>(slot)); return true; }
    // Half of the uint32 range does not fit an int32 value, hence the double: 4294967295 would
    // come out as -1 otherwise.
    if (t == "uint32") { out.setNumber(static_cast<double>(context_.Get<uint32_t>(slot))); return true; }
    if (t == "int64") return SetInteger(context_.Get<int64_t>(slot), out);
    if (t == "uint64") return SetInteger(context_.Get<uint64_t>(slot), out);
    if (t == "float") { out.setNumber(static_cast<double>(context_.Get<float>(slot))); return true; }
    if (t == "double") { out.setNumber(context_.Get<double>(slot)); return true; }
    if (t == "enum") {
      const Dict* description = MojomDescriptors::Get().FindEnum(Ref(kind));
      const int32_t value = context_.Get<int32_t>(slot);
      if (!description) {
        return Fail("undescribed enum");
      }
      // An unlisted value fails the whole message unless the enum is extensible. Then it becomes
      // the enum's default where the description gives one, and otherwise reaches the page as the
      // number it is.
      if (!HasEnumValue(*description, value)) {
        if (!description->FindBool("extensible").value_or(false)) {
          return Fail("unknown value of " + Ref(kind));
        }
        if (std::optional<int> fallback = description->FindInt("default")) {
          out.setInt32(*fallback);
          return true;
        }
      }
      out.setInt32(value);
      return true;
    }
    if (t == "remote" || t == "receiver") {
      const uint32_t index = context_.Get<uint32_t>(slot);
      if (index == mojo::internal::kEncodedInvalidHandle) {
        if (!nullable) {
          return Fail("missing endpoint");
        }
        out.setNull();
        return true;
      }
      // Both tests have to pass before the index is used on the handle list. The handle is then
      // moved out, so its pipe belongs to the endpoint and no longer to the message.
      if (!context_.ClaimHandle(index) || index >= message_->mutable_handles()->size()) {
        return Fail("bad handle");
      }
      MojomEndpoint endpoint{Ref(kind), t == "receiver",
                             std::move((*message_->mutable_handles())[index])};
      JSObject* wrapped = endpoints_.Wrap(cx_, std::move(endpoint));
      if (!wrapped) {
        return Fail("out of memory");
      }
      out.setObject(*wrapped);
      return true;
    }
    if (t == "associated_remote" || t == "associated_receiver" || t == "message_pipe") {
      return Fail("a kind internal pages cannot take");
    }
    if (t == "union") {
      return UnionAt(kind, slot, /*pointer=*/false, out);
    }
    // ReadPointer() has three outcomes: `ok` false for a malformed pointer, no value for a null
    // one, and otherwise the target's offset in the message.
    bool ok = true;
    std::optional<size_t> target = context_.ReadPointer(slot, &ok);
    if (!ok) {
      return Fail("bad pointer");
    }
    if (!target) {
      if (!nullable) {
        return Fail("unexpected null");
      }
      out.setNull();
      return true;
    }
    if (t == "string") {
      mojo::internal::ScopedObjectDepth depth(context_);
      uint32_t count = 0;
      if (!depth.ok() || !mojo::internal::ReadArrayHeader(context_, *target, 8, 0, &count)) {
        return Fail("bad string");
      }
      // `count` is in bytes of UTF-8 and the text starts after the 8-byte array header. The script
      // string is made from UTF-16, so its length can differ from `count`.
      std::string bytes(reinterpret_cast<const char*>(message_->data()) + *target + 8, count);
      const std::u16string text = base::UTF8ToUTF16(bytes);
      JSString* string = JS_NewUCStringCopyN(cx_, text.data(), text.size());
      if (!string) {
        return Fail("out of memory");
      }
      out.setString(string);
      return true;
    }
    if (t == "array") {
      const Dict* elem = kind.FindDict("e");
      mojo::internal::ScopedObjectDepth depth(context_);
      // A missing element kind or too deep a nesting returns false without a reason of its own; an
      // enclosing struct field or ReadMojomParams() then supplies a general one.
      return elem && depth.ok() && Elements(*elem, *target, kind.FindInt("f").value_or(0), out);
    }
    if (t == "map") {
      return MapAt(kind, *target, out);
    }
    if (t == "struct") {
      const Dict* record = MojomDescriptors::Get().FindStruct(Ref(kind));
      JS::RootedObject object(cx_);
      if (!record || !Record(*record, *target, &object)) {
        return Fail("bad record");
      }
      out.setObject(*object);
      return true;
    }
    return Fail("unknown kind");
  }

  // Reads a union inline at `slot` or, with `pointer`, at the place the slot points to, as for a
  // union inside a union. The result is an object with the one chosen field, the form
  // Writer::UnionAt() takes.
  bool UnionAt(const Dict& kind, size_t slot, bool pointer, JS::MutableHandleValue out) {
    size_t inline_slot = slot;
    // Held in an optional because only an out-of-line union is a nesting level of its own, and
    // that level has to last until its value has been read.
    std::optional<mojo::internal::ScopedObjectDepth> depth;
    if (pointer) {
      bool ok = true;
      std::optional<size_t> target = context_.ReadPointer(slot, &ok);
      if (!ok) {
        return Fail("bad pointer");
      }
      if (!target) {
        if (!Nullable(kind)) return Fail("unexpected null");
        out.setNull();
        return true;
      }
      depth.emplace(context_);
      // An out-of-line union claims its bytes as an object of its own; an inline one is part of
      // the container that holds it.
      if (!depth->ok() || !context_.ClaimMemory(*target, mojo::internal::kUnionSize)) {
        return Fail("bad union");
      }
      inline_slot = *target;
    }
    if (!context_.InBounds(inline_slot, mojo::internal::kUnionSize)) {
      return Fail("union outside the message");
    }
    // An inline union has no pointer that could be null, so a size word of 0 says it.
    const uint32_t size = context_.Get<uint32_t>(inline_slot);
    if (size == 0) {
      if (!pointer && !Nullable(kind)) return Fail("unexpected null");
      out.setNull();
      return true;
    }
    if (size != mojo::internal::kUnionSize) {
      return Fail("bad union header");
    }
    const Dict* description = MojomDescriptors::Get().FindUnion(Ref(kind));
    const uint32_t tag = context_.Get<uint32_t>(inline_slot + 4);
    const Dict* chosen = nullptr;
    if (description) {
      if (const base::Value::List* fields = description->FindList("fields")) {
        for (const base::Value& entry : *fields) {
          // A field described without a tag matches nothing here, not even tag 0, as an empty
          // optional equals no number.
          if (entry.GetDict().FindInt("tag") == static_cast<int>(tag)) {
            chosen = &entry.GetDict();
          }
        }
      }
    }
    const Dict* field_kind = chosen ? chosen->FindDict("kind") : nullptr;
    const std::string* name = chosen ? chosen->FindString("name") : nullptr;
    if (!field_kind || !name) {
      return Fail("unknown union tag");
    }
    JS::RootedValue value(cx_);
    const bool ok = Tag(*field_kind) == "union"
                        ? UnionAt(*field_kind, inline_slot + 8, /*pointer=*/true, &value)
                        : Slot(*field_kind, inline_slot + 8, 0, false, &value);
    if (!ok) {
      return false;
    }
    JS::RootedObject object(cx_, JS_NewPlainObject(cx_));
    if (!object ||
        !JS_DefineProperty(cx_, object, MojomScriptName(*name).c_str(), value, JSPROP_ENUMERATE)) {
      return Fail("out of memory");
    }
    out.setObject(*object);
    return true;
  }

  // Reads an array object into a script array. `fixed` is the length the description demands, or 0
  // where it gives none, as for the halves of a map.
  bool Elements(const Dict& elem, size_t offset, int fixed, JS::MutableHandleValue out) {
    const bool bits = Tag(elem) == "bool";
    const uint64_t element_bits = bits ? 1 : SlotSize(elem) * 8;
    uint32_t count = 0;
    if (!mojo::internal::ReadArrayHeader(context_, offset, element_bits,
                                         static_cast<uint32_t>(fixed), &count)) {
      return Fail("bad array header");
    }
    // Checked before the script array is made, since it is created at its full length.
    if (count > kMaxElements) {
      return Fail("too many elements");
    }
    JS::RootedObject array(cx_, JS::NewArrayObject(cx_, count));
    if (!array) {
      return Fail("out of memory");
    }
    JS::RootedValue value(cx_);
    for (uint32_t i = 0; i < count; ++i) {
      if (bits) {
        // The reverse of the Writer's packing: element 10 is bit 2 of the second byte after the
        // header.
        value.setBoolean((context_.Get<uint8_t>(offset + 8 + i / 8) >> (i % 8)) & 1);
      } else if (!Slot(elem, offset + 8 + size_t{i} * SlotSize(elem), 0, false, &value)) {
        return false;
      }
      // Defined, not set: a setter a page put on Array.prototype never sees
      // the value.
      if (!JS_DefineElement(cx_, array, i, value, JSPROP_ENUMERATE)) {
        return Fail("out of memory");
      }
    }
    out.setObject(*array);
    return true;
  }

  // Reads the key array and the value array in full, then joins them by position into a plain
  // object. Keys become property names, so an int32 key 7 is found under "7".
  bool MapAt(const Dict& kind, size_t offset, JS::MutableHandleValue out) {
    mojo::internal::ScopedObjectDepth depth(context_);
    const Dict* key_kind = kind.FindDict("k");
    const Dict* value_kind = kind.FindDict("v");
    if (!depth.ok() || !key_kind || !value_kind ||
        !context_.ValidateStructHeaderExact(offset, 24)) {
      return Fail("bad map");
    }
    bool ok = true;
    std::optional<size_t> key_array = context_.ReadPointer(offset + 8, &ok);
    if (!ok || !key_array) return Fail("bad map keys");
    JS::RootedValue keys(cx_);
    {
      // Each half has its own scope, so keys and values count as siblings one level below the map,
      // not as nested in one another.
      mojo::internal::ScopedObjectDepth key_depth(context_);
      if (!key_depth.ok() || !Elements(*key_kind, *key_array, 0, &keys)) return false;
    }
    std::optional<size_t> value_array = context_.ReadPointer(offset + 16, &ok);
    if (!ok || !value_array) return Fail("bad map values");
    JS::RootedValue values(cx_);
    {
      mojo::internal::ScopedObjectDepth value_depth(context_);
      if (!value_depth.ok() || !Elements(*value_kind, *value_array, 0, &values)) return false;
    }
    JS::RootedObject key_list(cx_, &keys.toObject());
    JS::RootedObject value_list(cx_, &values.toObject());
    uint32_t key_count = 0, value_count = 0;
    // Lengths have to agree before the arrays are paired, as an index past the end of the shorter
    // would quietly give undefined.
    if (!JS::GetArrayLength(cx_, key_list, &key_count) ||
        !JS::GetArrayLength(cx_, value_list, &value_count) || key_count != value_count) {
      return Fail("map arrays differ in size");
    }
    JS::RootedObject map(cx_, JS_NewPlainObject(cx_));
    if (!map) return Fail("out of memory");
    JS::RootedValue key(cx_);
    JS::RootedValue value(cx_);
    for (uint32_t i = 0; i < key_count; ++i) {
      if (!JS_GetElement(cx_, key_list, i, &key) || !JS_GetElement(cx_, value_list, i, &value)) {
        return Fail("out of memory");
      }
      JS::RootedString name(cx_, JS::ToString(cx_, key));
      JS::RootedId id(cx_);
      // Defining by id makes even a key such as "__proto__" an ordinary property and leaves the
      // object's prototype alone. When a key comes twice, the later value replaces the earlier.
      if (!name || !JS_StringToId(cx_, name, &id) ||
          !JS_DefinePropertyById(cx_, map, id, value, JSPROP_ENUMERATE)) {
        return Fail("out of memory");
      }
    }
    out.setObject(*map);
    return true;
  }

  JSContext* const cx_;
  MojomEndpointTable& endpoints_;
  ValidationContext& context_;
  mojo::Message* const message_;
  std::string error_;
};

}  // namespace

// Turns a described name into the one scripts use: "max_item_count" and "Max_item_count" both
// become "maxItemCount". Writer and Reader both go through this, so a change here renames every
// field that pages see.
std::string MojomScriptName(std::string_view name) {
  std::string out;
  bool upper = false;
  for (char c : name) {
    if (c == '_') {
      // A leading underscore is dropped without raising the next letter ("_id" gives "id"), and a
      // trailing one vanishes. A digit after an underscore uses up the flag: "v_2x" gives "v2x".
      upper = !out.empty();
      continue;
    }
    if (out.empty()) {
      out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    } else if (upper) {
      out.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    } else {
      out.push_back(c);
    }
    upper = false;
  }
  return out;
}

// Names in the order of the description, the order in which WriteMojomParams() matches positional
// arguments. A field without a name is left out.
std::vector<std::string> MojomFieldNames(const base::Value::Dict& record) {
  std::vector<std::string> names;
  if (const base::Value::List* list = record.FindList("fields")) {
    for (const base::Value& entry : *list) {
      if (const std::string* name = entry.GetDict().FindString("name")) {
        names.push_back(MojomScriptName(*name));
      }
    }
  }
  return names;
}

// A plain search through the methods; null for an ordinal that is not described, or whose method
// Add() left out.
const MojomDescriptors::Method* MojomDescriptors::Interface::FindByOrdinal(
    uint32_t ordinal) const {
  for (const Method& method : methods) {
    if (method.ordinal == ordinal) {
      return &method;
    }
  }
  return nullptr;
}

// static
MojomDescriptors& MojomDescriptors::Get() {
  // Never destroyed, so the description pointers handed out by the Find methods stay good until
  // the process ends.
  static MojomDescriptors* const descriptors = new MojomDescriptors();
  return *descriptors;
}

// Parses one document and adds its types to the tables. Where a name is already known its first
// description stands, so pointers already given out keep their meaning.
bool MojomDescriptors::Add(std::string_view json) {
  base::AutoLock hold(lock_);
  if (added_.count(json.data())) {
    return true;
  }
  // Failing here leaves no trace in the tables, nor in added_, so a later call with the same text
  // parses it again.
  std::optional<base::Value> parsed = base::JSONReader::Read(json);
  if (!parsed || !parsed->is_dict()) {
    LOG(ERROR) << "MojomDescriptors: a description that does not parse";
    return false;
  }
  added_.insert(json.data());
  // The tables point into the parsed document instead of copying from it. Holding it by unique_ptr
  // keeps its address fixed while documents_ grows, so a document must not be removed or altered
  // afterwards.
  documents_.push_back(std::make_unique<Dict>(std::move(parsed->GetDict())));
  const Dict& document = *documents_.back();
  for (const char* section : {"structs", "unions", "enums"}) {
    auto& table = std::string_view(section) == "structs"  ? structs_
                  : std::string_view(section) == "unions" ? unions_
                                                          : enums_;
    if (const Dict* entries = document.FindDict(section)) {
      for (const auto [name, value] : *entries) {
        if (value.is_dict()) {
          table.emplace(name, &value.GetDict());
        }
      }
    }
  }
  // Interfaces come after the structs of the same document because methods are resolved to struct
  // pointers right here. Structs that live in another document have to be added before the
  // interface that uses them.
  if (const Dict* interfaces = document.FindDict("interfaces")) {
    for (const auto [name, value] : *interfaces) {
      if (!value.is_dict() || interfaces_.count(name)) {
        continue;
      }
      Interface entry;
      entry.name = name;
      if (const base::Value::List* methods = value.GetDict().FindList("methods")) {
        for (const base::Value& m : *methods) {
          const Dict& method = m.GetDict();
          Method described;
          const std::string* method_name = method.FindString("name");
          const std::string* params = method.FindString("params");
          described.name = method_name ? *method_name : std::string();
          described.ordinal = static_cast<uint32_t>(method.FindInt("ordinal").value_or(0));
          // Null both for a name that was not given and for one that is not in the table, so a
          // method without a response simply has a null one.
          auto found = [&](const std::string* name) -> const Dict* {
            auto it = name ? structs_.find(*name) : structs_.end();
            return it == structs_.end() ? nullptr : it->second;
          };
          described.params = found(params);
          described.response = found(method.FindString("response"));
          // A method whose parameter struct is not known is dropped, and FindByOrdinal() will not
          // find it.
          if (described.params) {
            entry.methods.push_back(std::move(described));
          }
        }
      }
      interfaces_.emplace(name, std::move(entry));
    }
  }
  return true;
}

// The lock covers the lookup only and the caller reads the entry after it is released, which works
// because entries are not changed once they are in the table.
const MojomDescriptors::Interface* MojomDescriptors::FindInterface(const std::string& name) const {
  base::AutoLock hold(lock_);
  auto it = interfaces_.find(name);
  return it == interfaces_.end() ? nullptr : &it->second;
}
const base::Value::Dict* MojomDescriptors::FindStruct(const std::string& name) const {
  base::AutoLock hold(lock_);
  auto it = structs_.find(name);
  return it == structs_.end() ? nullptr : it->second;
}
const base::Value::Dict* MojomDescriptors::FindUnion(const std::string& name) const {
  base::AutoLock hold(lock_);
  auto it = unions_.find(name);
  return it == unions_.end() ? nullptr : it->second;
}
const base::Value::Dict* MojomDescriptors::FindEnum(const std::string& name) const {
  base::AutoLock hold(lock_);
  auto it = enums_.find(name);
  return it == enums_.end() ? nullptr : it->second;
}

// Writes either a reply (`from_object`: one object whose properties are the fields) or a call
// (positional arguments). On false a script exception is pending and the message is not fit to
// send, as it may be half written.
bool WriteMojomParams(JSContext* cx, const base::Value::Dict& params,
                      const JS::HandleValueArray& args, bool from_object,
                      MojomEndpointTable& endpoints, mojo::Message* message) {
  Writer writer(cx, endpoints, message->encoder());
  size_t offset = 0;
  if (from_object) {
    JS::RootedValue first(cx, args.length() ? args[0] : JS::UndefinedValue());
    JS::RootedObject object(cx);
    if (first.isObject()) {
      object = &first.toObject();
    } else if (first.isNullOrUndefined()) {
      // A reply of null or undefined counts as an empty object, so a response with no required
      // fields can be given by returning nothing; a required field then fails under its own name.
      object = JS_NewPlainObject(cx);
    } else {
      return script::ThrowError(cx, JSEXN_TYPEERR, "The reply must be an object");
    }
    return object && writer.Record(params, object, nullptr, std::string(), &offset);
  }
  JS::RootedObject none(cx);
  return writer.Record(params, none, &args, std::string(), &offset);
}

// Reads the record at the start of the payload into `object`. Checking goes along with reading, so
// on false `object` may be partly filled and handles may already have left the message; callers
// have to go by the result and `error`.
bool ReadMojomParams(JSContext* cx, const base::Value::Dict& params, mojo::Message* message,
                     MojomEndpointTable& endpoints, JS::MutableHandleObject object,
                     std::string* error) {
  ValidationContext context(message->data(), message->data_num_bytes(),
                            message->payload_offset(), message->mutable_handles()->size(), 0,
                            nullptr, std::string());
  Reader reader(cx, endpoints, context, message);
  if (!reader.Record(params, message->payload_offset(), object)) {
    *error = reader.error().empty() ? "does not validate" : reader.error();
    return false;
  }
  return true;
}

}  // namespace content
