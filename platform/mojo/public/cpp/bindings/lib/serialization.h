// Wire encoding of every mojom kind, used by the generated code.
//
// Each kind has a Serializer<Kind, kNullable> that knows the kind's slot in a
// struct, array or union (kSlotSize bytes), how to write a native value into
// a slot (allocating out-of-line objects after everything written so far),
// how to validate a slot of received bytes, and how to read a validated slot
// back into the native type. Out-of-line objects: strings and arrays
// (8-byte header: byte size, element count), maps (a 24-byte struct of a key
// array and a value array), structs (8-byte header: byte size, version) and
// unions nested in unions. Unions are 16 bytes inline: size (16, or 0 for
// null), tag, then the value or a pointer to it. Pointers are 64-bit offsets
// relative to their own position; 0 is null.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "mojo/public/cpp/bindings/lib/decoder.h"
#include "mojo/public/cpp/bindings/lib/encoder.h"
#include "mojo/public/cpp/bindings/lib/utf8.h"
#include "mojo/public/cpp/bindings/lib/validation_context.h"
#include "mojo/public/cpp/bindings/struct_ptr.h"

namespace mojo {

// Conversions between a typemapped record or union and its native type.
// Specializations (in the traits headers named by the .mojom definitions)
// provide:
//   static StructPtr<Record> ToMojom(const Native& in);
//   static bool FromMojom(StructPtr<Record> in, Native* out);  // false refuses
template <typename Record, typename Native>
struct TypemapTraits;

namespace internal {

// Kinds.
template <typename T>
struct ScalarKind {};
// Kinds are empty tags: they carry no data and serve to pick a Serializer specialization at
// compile time.
template <typename E>
struct EnumKind {};
struct StringKind {};
// A kFixedCount of 0 accepts any length. kElemNullable concerns the elements; whether the array
// itself may be null is the Serializer's own parameter.
template <typename Elem, bool kElemNullable, uint32_t kFixedCount = 0>
struct ArrayKind {};
template <typename Key, typename Value, bool kValueNullable>
struct MapKind {};
// The native form is StructPtr<S> for both nullable and required fields, so only validation tells
// the two apart.
template <typename S>
struct StructKind {};
// Native values of this kind pass through TypemapTraits on both ways, with an S record as the
// intermediate step.
template <typename S, typename Native>
struct MappedStructKind {};
// kPointer: a union nested in a union travels out of line.
template <typename U, bool kPointer = false>
struct UnionKind {};
template <typename U, typename Native, bool kPointer = false>
struct MappedUnionKind {};

// Generated for every record: the struct's wire size and its field code.
//   static constexpr uint32_t kWireSize;
//   static size_t Write(S& in, Encoder& encoder);            // object offset
//   static bool Validate(ValidationContext& context, size_t offset);
//   static bool Read(Decoder& decoder, size_t offset, S* out);
template <typename S>
struct StructCodec;

// Generated for every union; `slot` is the 16-byte inline union.
//   static void WriteInline(U& in, Encoder& encoder, size_t slot);
//   static bool ValidateInline(ValidationContext& context, size_t slot);
//   static bool ReadInline(Decoder& decoder, size_t slot, U* out);
template <typename U>
struct UnionCodec;

// Generated for every enum.
//   static constexpr bool kExtensible;
//   static bool IsKnownValue(int32_t value);
//   static E Normalize(int32_t value);  // unknown values of extensible enums
template <typename E>
struct EnumCodec;

// Declared without a body, so a kind that has no specialization below fails to compile as soon as
// it is used.
template <typename Kind, bool kNullable>
struct Serializer;

// Besides being the space a union takes, this is the value that a non-null union must carry in its
// own size field.
constexpr uint32_t kUnionSize = 16;

// Checks the header shared by strings and arrays, then claims the whole object. The byte size may
// exceed what the elements need, but not fall short: 9 bools at 1 bit each need 8 + (9 + 7) / 8 =
// 10 bytes. `*count` is written only on success.
inline bool ReadArrayHeader(ValidationContext& context, size_t offset, uint64_t element_bits,
                            uint32_t fixed_count, uint32_t* count) {
  // The 8 header bytes must be known to be in the message before the two reads below.
  if (!context.InBounds(offset, 8))
    return context.Fail(VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
  uint32_t num_bytes = context.Get<uint32_t>(offset);
  uint32_t num_elements = context.Get<uint32_t>(offset + 4);
  // 64-bit arithmetic: an attacker's count cannot overflow it.
  uint64_t needed = 8 + (uint64_t{num_elements} * element_bits + 7) / 8;
  if (num_bytes < needed || (fixed_count != 0 && num_elements != fixed_count))
    return context.Fail(VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER);
  // Claims the size the sender declared, not the computed minimum, so any trailing padding belongs
  // to this object too.
  if (!context.ClaimMemory(offset, num_bytes))
    return false;
  *count = num_elements;
  return true;
}

// Follows the pointer at `slot`. Returns false on error; `*target` is
// nullopt for null, which is an error unless `nullable`.
inline bool FollowPointer(ValidationContext& context, size_t slot, bool nullable,
                          const NullContext& where, std::optional<size_t>* target) {
  // A separate flag is needed because an empty target stands for a legal null; `ok` is what tells
  // a bad pointer from a null one.
  bool ok = true;
  *target = context.ReadPointer(slot, &ok);
  if (!ok)
    return false;
  if (!*target && !nullable)
    return context.FailNull(where);
  return true;
}

// -- scalars ------------------------------------------------------------------

template <typename T, bool kNullable>
struct Serializer<ScalarKind<T>, kNullable> {
  // Depends on kNullable, so it fires only if someone instantiates the nullable form.
  static_assert(!kNullable, "nullable scalars are written by their struct");
  using Native = T;
  static constexpr size_t kSlotSize = sizeof(T);
  static constexpr uint64_t kSlotBits = sizeof(T) * 8;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfPointers;
  static void Write(const T& value, Encoder& encoder, size_t slot) {
    encoder.Put<T>(slot, value);
  }
  // Every bit pattern is accepted as a T, and the slot's bytes belong to the enclosing object,
  // whose range is checked there.
  static bool Validate(ValidationContext&, size_t, const NullContext&) { return true; }
  static bool Read(Decoder& decoder, size_t slot, T* out) {
    *out = decoder.Get<T>(slot);
    return true;
  }
};

// A bool outside a struct's bit fields (in a union) is one byte.
template <bool kNullable>
struct Serializer<ScalarKind<bool>, kNullable> {
  static_assert(!kNullable, "nullable scalars are written by their struct");
  using Native = bool;
  static constexpr size_t kSlotSize = 1;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfPointers;
  static void Write(const bool& value, Encoder& encoder, size_t slot) {
    encoder.Put<uint8_t>(slot, value ? 1 : 0);
  }
  static bool Validate(ValidationContext&, size_t, const NullContext&) { return true; }
  // Any nonzero byte reads as true, so a received 2 gives the same result as 1. That is why
  // Validate has nothing to refuse.
  static bool Read(Decoder& decoder, size_t slot, bool* out) {
    *out = decoder.Get<uint8_t>(slot) != 0;
    return true;
  }
};

template <typename E, bool kNullable>
struct Serializer<EnumKind<E>, kNullable> {
  static_assert(!kNullable, "nullable enums are written by their struct");
  using Native = E;
  static constexpr size_t kSlotSize = 4;
  static constexpr uint64_t kSlotBits = 32;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfPointers;
  static void Write(const E& value, Encoder& encoder, size_t slot) {
    encoder.Put<int32_t>(slot, static_cast<int32_t>(value));
  }
  // A closed enum refuses unknown values here, before anything is read. An extensible one lets
  // them through, and Read later maps them with Normalize.
  static bool Validate(ValidationContext& context, size_t slot, const NullContext&) {
    int32_t value = context.Get<int32_t>(slot);
    if (!EnumCodec<E>::kExtensible && !EnumCodec<E>::IsKnownValue(value))
      return context.Fail(VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
    return true;
  }
  static bool Read(Decoder& decoder, size_t slot, E* out) {
    *out = EnumCodec<E>::Normalize(decoder.Get<int32_t>(slot));
    return true;
  }
};

// -- strings ------------------------------------------------------------------

size_t WriteStringObject(const std::string& value, Encoder& encoder);
// Reads a validated string object; counts invalid UTF-8.
void ReadStringObject(Decoder& decoder, size_t offset, std::string* out);

template <bool kNullable>
struct Serializer<StringKind, kNullable> {
  using Native = std::conditional_t<kNullable, std::optional<std::string>, std::string>;
  static constexpr size_t kSlotSize = 8;
  static constexpr uint64_t kSlotBits = 64;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfPointers;
  // The string object is appended first and the slot then gets its position. An absent optional
  // leaves the slot untouched, while an empty string still gets an 8-byte object, which keeps null
  // and empty distinct.
  static void Write(const Native& value, Encoder& encoder, size_t slot) {
    if constexpr (kNullable) {
      if (!value)
        return;
      encoder.EncodePointer(slot, WriteStringObject(*value, encoder));
    } else {
      encoder.EncodePointer(slot, WriteStringObject(value, encoder));
    }
  }
  // A string is checked as an array of 8-bit elements with no fixed count. Its text is not
  // examined here: bad UTF-8 does not make validation fail.
  static bool Validate(ValidationContext& context, size_t slot, const NullContext& where) {
    std::optional<size_t> target;
    if (!FollowPointer(context, slot, kNullable, where, &target))
      return false;
    if (!target)
      return true;
    ScopedObjectDepth depth(context);
    uint32_t count = 0;
    return depth.ok() && ReadArrayHeader(context, *target, 8, 0, &count);
  }
  // Expects a slot that passed Validate. In the required form a null pointer would leave `*out` as
  // it was and still return true, but validation has refused that case.
  static bool Read(Decoder& decoder, size_t slot, Native* out) {
    std::optional<size_t> target = decoder.PointerTarget(slot);
    if constexpr (kNullable) {
      if (!target) {
        out->reset();
        return true;
      }
      out->emplace();
      ReadStringObject(decoder, *target, &**out);
    } else {
      if (target)
        ReadStringObject(decoder, *target, out);
    }
    return true;
  }
};

// -- arrays -------------------------------------------------------------------

template <typename Elem, bool kElemNullable, uint32_t kFixedCount, bool kNullable>
struct Serializer<ArrayKind<Elem, kElemNullable, kFixedCount>, kNullable> {
  using ElemSerializer = Serializer<Elem, kElemNullable>;
  using ElemNative = typename ElemSerializer::Native;
  using Vector = std::vector<ElemNative>;
  using Native = std::conditional_t<kNullable, std::optional<Vector>, Vector>;
  static constexpr size_t kSlotSize = 8;
  static constexpr uint64_t kSlotBits = 64;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfPointers;
  // Bools in arrays are packed one per bit, so the array code handles them itself and bypasses the
  // element serializer, whose bool slot is a whole byte.
  static constexpr bool kBits = std::is_same_v<Elem, ScalarKind<bool>>;
  static constexpr uint64_t kElementBits = kBits ? 1 : ElemSerializer::kSlotSize * 8;

  // Writes the header and element slots and returns the object's offset. The vector is not const
  // because some element writers, such as the one for maps, move values out of it.
  static size_t WriteObject(Vector& values, Encoder& encoder) {
    size_t count = values.size();
    // Ten bools round up to 2 bytes, giving an object size of 10; three int32 values take 12
    // bytes, giving 20.
    size_t element_bytes = kBits ? (count + 7) / 8 : count * ElemSerializer::kSlotSize;
    // All slots are reserved in one block before any element is written. Elements that own
    // out-of-line objects append them afterwards, so the slots stay contiguous.
    size_t offset = encoder.Allocate(8 + element_bytes);
    encoder.Put<uint32_t>(offset, static_cast<uint32_t>(8 + element_bytes));
    encoder.Put<uint32_t>(offset + 4, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
      if constexpr (kBits) {
        encoder.SetBit(offset + 8 + i / 8, static_cast<int>(i % 8), values[i]);
      } else {
        ElemSerializer::Write(values[i], encoder, offset + 8 + i * ElemSerializer::kSlotSize);
      }
    }
    return offset;
  }

  static void Write(Native& value, Encoder& encoder, size_t slot) {
    if constexpr (kNullable) {
      if (!value)
        return;
      encoder.EncodePointer(slot, WriteObject(*value, encoder));
    } else {
      encoder.EncodePointer(slot, WriteObject(value, encoder));
    }
  }

  // Checks an array object whose offset is already known. Maps call it directly for their keys and
  // values, so the caller must open the depth scope. `count_out` may be null when the count is not
  // needed.
  static bool ValidateObject(ValidationContext& context, size_t offset, uint32_t* count_out) {
    uint32_t count = 0;
    if (!ReadArrayHeader(context, offset, kElementBits, kFixedCount, &count))
      return false;
    // Packed bits need no check of their own, since either bit value is a legal bool. Other
    // elements are checked only after the header, which proves that `count` slots fit.
    if constexpr (!kBits) {
      const NullContext where{ElemSerializer::kArrayWhere, 0};
      for (uint32_t i = 0; i < count; ++i) {
        if (!ElemSerializer::Validate(context, offset + 8 + size_t{i} * ElemSerializer::kSlotSize,
                                      where)) {
          return false;
        }
      }
    }
    if (count_out)
      *count_out = count;
    return true;
  }

  static bool Validate(ValidationContext& context, size_t slot, const NullContext& where) {
    std::optional<size_t> target;
    if (!FollowPointer(context, slot, kNullable, where, &target))
      return false;
    if (!target)
      return true;
    ScopedObjectDepth depth(context);
    return depth.ok() && ValidateObject(context, *target, nullptr);
  }

  // Must run only on a validated object. Replaces the contents of `*out`; if an element fails to
  // read, the elements before it remain there, so the caller must discard the result.
  static bool ReadObject(Decoder& decoder, size_t offset, Vector* out) {
    // Validation has checked that the elements fit in the message, so the
    // count is bounded by the message size.
    uint32_t count = decoder.Get<uint32_t>(offset + 4);
    out->clear();
    out->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      if constexpr (kBits) {
        out->push_back(decoder.GetBit(offset + 8 + i / 8, static_cast<int>(i % 8)));
      } else {
        // Value-initialized because some element readers succeed without writing when a required
        // pointer is null. It also means that the element type needs a default constructor.
        ElemNative element{};
        if (!ElemSerializer::Read(decoder, offset + 8 + size_t{i} * ElemSerializer::kSlotSize,
                                  &element)) {
          return false;
        }
        out->push_back(std::move(element));
      }
    }
    return true;
  }

  static bool Read(Decoder& decoder, size_t slot, Native* out) {
    std::optional<size_t> target = decoder.PointerTarget(slot);
    if constexpr (kNullable) {
      if (!target) {
        out->reset();
        return true;
      }
      // The optional is engaged before the elements are read, so a failure leaves it holding a
      // partial vector rather than empty.
      out->emplace();
      return ReadObject(decoder, *target, &**out);
    } else {
      if (!target)
        return true;
      return ReadObject(decoder, *target, out);
    }
  }
};

// -- maps ---------------------------------------------------------------------

template <typename Key, typename Value, bool kValueNullable, bool kNullable>
struct Serializer<MapKind<Key, Value, kValueNullable>, kNullable> {
  using Keys = Serializer<ArrayKind<Key, false>, false>;
  using Values = Serializer<ArrayKind<Value, kValueNullable>, false>;
  using KeyNative = typename Keys::ElemNative;
  using ValueNative = typename Values::ElemNative;
  using Map = std::map<KeyNative, ValueNative>;
  using Native = std::conditional_t<kNullable, std::optional<Map>, Map>;
  static constexpr size_t kSlotSize = 8;
  static constexpr uint64_t kSlotBits = 64;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfPointers;
  // An 8-byte struct header plus two 8-byte pointers: the key array at offset 8 and the value
  // array at offset 16.
  static constexpr uint32_t kMapStructSize = 24;

  // Splits the map into two parallel vectors and writes them as arrays. Keys are const inside a
  // std::map and so are copied; values are moved out, which leaves the caller's map with its keys
  // but moved-from values.
  static size_t WriteObject(Map& map, Encoder& encoder) {
    size_t offset = encoder.Allocate(kMapStructSize);
    encoder.Put<uint32_t>(offset, kMapStructSize);
    // The struct version, which is 0 for the map struct.
    encoder.Put<uint32_t>(offset + 4, 0);
    std::vector<KeyNative> keys;
    std::vector<ValueNative> values;
    keys.reserve(map.size());
    values.reserve(map.size());
    for (auto& [key, value] : map) {
      keys.push_back(key);
      values.push_back(std::move(value));
    }
    // Entry i of the key array belongs to entry i of the value array, and both follow the map's
    // key order. The receiver relies on the matching positions, not on the order being sorted.
    encoder.EncodePointer(offset + 8, Keys::WriteObject(keys, encoder));
    encoder.EncodePointer(offset + 16, Values::WriteObject(values, encoder));
    return offset;
  }

  static void Write(Native& value, Encoder& encoder, size_t slot) {
    if constexpr (kNullable) {
      if (!value)
        return;
      encoder.EncodePointer(slot, WriteObject(*value, encoder));
    } else {
      encoder.EncodePointer(slot, WriteObject(value, encoder));
    }
  }

  // Works through the map struct in the order the writer lays it out: header, key array, value
  // array, and last the comparison of their counts. Both arrays are required even for an empty
  // map, which has two arrays of zero elements.
  static bool Validate(ValidationContext& context, size_t slot, const NullContext& where) {
    std::optional<size_t> target;
    if (!FollowPointer(context, slot, kNullable, where, &target))
      return false;
    if (!target)
      return true;
    ScopedObjectDepth depth(context);
    // The size must be exactly 24, so the two pointer slots read below are inside the struct.
    if (!depth.ok() || !context.ValidateStructHeaderExact(*target, kMapStructSize))
      return false;
    bool ok = true;
    std::optional<size_t> keys = context.ReadPointer(*target + 8, &ok);
    if (!ok)
      return false;
    if (!keys)
      return context.Fail(VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null key array in map struct");
    uint32_t key_count = 0, value_count = 0;
    {
      // The block ends the key array's depth scope before the value array opens its own. The two
      // therefore count as siblings one level below the map, not as nested objects.
      ScopedObjectDepth key_depth(context);
      if (!key_depth.ok() || !Keys::ValidateObject(context, *keys, &key_count))
        return false;
    }
    std::optional<size_t> values = context.ReadPointer(*target + 16, &ok);
    if (!ok)
      return false;
    if (!values) {
      return context.Fail(VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
                          "null value array in map struct");
    }
    {
      ScopedObjectDepth value_depth(context);
      if (!value_depth.ok() || !Values::ValidateObject(context, *values, &value_count))
        return false;
    }
    // Without this check a map with three keys and two values would pass validation and be refused
    // only by ReadObject.
    if (key_count != value_count)
      return context.Fail(VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP);
    return true;
  }

  // Reads both arrays in full before touching `*out`, so a failure here leaves the passed map
  // unchanged.
  static bool ReadObject(Decoder& decoder, size_t offset, Map* out) {
    std::optional<size_t> key_array = decoder.PointerTarget(offset + 8);
    std::optional<size_t> value_array = decoder.PointerTarget(offset + 16);
    std::vector<KeyNative> keys;
    std::vector<ValueNative> values;
    if (!key_array || !value_array || !Keys::ReadObject(decoder, *key_array, &keys) ||
        !Values::ReadObject(decoder, *value_array, &values) || keys.size() != values.size()) {
      return false;
    }
    out->clear();
    // Duplicate keys are not an error and the last one wins: keys 1, 2, 1 with values a, b, c give
    // 1 = c and 2 = b, so the map may end up smaller than the arrays.
    for (size_t i = 0; i < keys.size(); ++i)
      out->insert_or_assign(std::move(keys[i]), std::move(values[i]));
    return true;
  }

  static bool Read(Decoder& decoder, size_t slot, Native* out) {
    std::optional<size_t> target = decoder.PointerTarget(slot);
    if constexpr (kNullable) {
      if (!target) {
        out->reset();
        return true;
      }
      out->emplace();
      return ReadObject(decoder, *target, &**out);
    } else {
      if (!target)
        return true;
      return ReadObject(decoder, *target, out);
    }
  }
};

// -- structs ------------------------------------------------------------------

template <typename S>
bool ValidateStructAt(ValidationContext& context, size_t slot, bool nullable,
                      const NullContext& where) {
  // Common to plain and mapped structs, because the wire form is the same for both. Only the
  // generated codec knows the fields, so it checks the struct's header and contents itself.
  std::optional<size_t> target;
  if (!FollowPointer(context, slot, nullable, where, &target))
    return false;
  if (!target)
    return true;
  ScopedObjectDepth depth(context);
  return depth.ok() && StructCodec<S>::Validate(context, *target);
}

// A struct field or element that travels by pointer and is held in a StructPtr. The generated
// StructCodec handles the fields.
template <typename S, bool kNullable>
struct Serializer<StructKind<S>, kNullable> {
  using Native = StructPtr<S>;
  static constexpr size_t kSlotSize = 8;
  static constexpr uint64_t kSlotBits = 64;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfPointers;
  static void Write(Native& value, Encoder& encoder, size_t slot) {
    if (!value)
      return;  // A missing required record is refused by the receiver.
    encoder.EncodePointer(slot, StructCodec<S>::Write(*value, encoder));
  }
  static bool Validate(ValidationContext& context, size_t slot, const NullContext& where) {
    return ValidateStructAt<S>(context, slot, kNullable, where);
  }
  // Fills a fresh record and moves it into `*out` only once every field has been read, so a failed
  // read leaves the old value in place. A null pointer resets `*out`.
  static bool Read(Decoder& decoder, size_t slot, Native* out) {
    std::optional<size_t> target = decoder.PointerTarget(slot);
    if (!target) {
      out->reset();
      return true;
    }
    Native record(std::in_place);
    if (!StructCodec<S>::Read(decoder, *target, record.get()))
      return false;
    *out = std::move(record);
    return true;
  }
};

// Same wire form as StructKind, with TypemapTraits converting at each end. Validate checks only
// the wire data; a value that the traits refuse makes Read return false instead.
template <typename S, typename N, bool kNullable>
struct Serializer<MappedStructKind<S, N>, kNullable> {
  using Native = std::conditional_t<kNullable, std::optional<N>, N>;
  static constexpr size_t kSlotSize = 8;
  static constexpr uint64_t kSlotBits = 64;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfPointers;
  static void Write(const Native& value, Encoder& encoder, size_t slot) {
    StructPtr<S> record;
    if constexpr (kNullable) {
      if (!value)
        return;
      record = TypemapTraits<S, N>::ToMojom(*value);
    } else {
      record = TypemapTraits<S, N>::ToMojom(value);
    }
    // ToMojom may yield a null record, in which case the slot is not written, just as for an
    // absent optional.
    if (record)
      encoder.EncodePointer(slot, StructCodec<S>::Write(*record, encoder));
  }
  static bool Validate(ValidationContext& context, size_t slot, const NullContext& where) {
    return ValidateStructAt<S>(context, slot, kNullable, where);
  }
  static bool Read(Decoder& decoder, size_t slot, Native* out) {
    std::optional<size_t> target = decoder.PointerTarget(slot);
    if (!target) {
      if constexpr (kNullable) {
        out->reset();
        return true;
      }
      // A required native type has no null state to store, so a null pointer is a failure here,
      // unlike in StructKind.
      return false;
    }
    StructPtr<S> record(std::in_place);
    if (!StructCodec<S>::Read(decoder, *target, record.get()))
      return false;
    // The optional form converts into a local first, so a refusal leaves `*out` alone. The
    // required form below hands `out` straight to the traits, which may have changed it before
    // refusing.
    if constexpr (kNullable) {
      N native{};
      if (!TypemapTraits<S, N>::FromMojom(std::move(record), &native))
        return false;
      *out = std::move(native);
      return true;
    } else {
      return TypemapTraits<S, N>::FromMojom(std::move(record), out);
    }
  }
};

// -- unions -------------------------------------------------------------------

// Validates a union slot (inline or, for kPointer, the pointer to it).
template <typename U>
bool ValidateUnionAt(ValidationContext& context, size_t slot, bool pointer, bool nullable,
                     const NullContext& where) {
  size_t inline_slot = slot;
  // Only a union behind a pointer adds a nesting level; an inline one is part of its parent.
  // Holding the scope in an optional outside the `if` keeps it open until ValidateInline has
  // returned.
  std::optional<ScopedObjectDepth> depth;
  if (pointer) {
    std::optional<size_t> target;
    if (!FollowPointer(context, slot, nullable, where, &target))
      return false;
    if (!target)
      return true;
    depth.emplace(context);
    // The 16 bytes must be claimed before the size field is read. An inline union needs no claim,
    // as it lies in its parent's bytes.
    if (!depth->ok() || !context.ClaimMemory(*target, kUnionSize))
      return false;
    inline_slot = *target;
  }
  uint32_t size = context.Get<uint32_t>(inline_slot);
  if (size == 0) {
    if (pointer || nullable)
      return true;
    return context.FailNull(where);
  }
  // After the null case, 16 is the only size accepted, so 8 or 24 fails whatever the tag says.
  if (size != kUnionSize)
    return context.Fail(VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
  return UnionCodec<U>::ValidateInline(context, inline_slot);
}

// Where the union's 16 bytes are, writing: in place or newly allocated.
inline size_t UnionWriteSlot(Encoder& encoder, size_t slot, bool pointer) {
  if (!pointer)
    return slot;
  // The new block's offset is returned as the slot for WriteInline, which therefore works the same
  // way for nested and inline unions.
  size_t target = encoder.Allocate(kUnionSize);
  encoder.EncodePointer(slot, target);
  return target;
}

// Where the union's 16 bytes are, reading; nullopt for a null union.
inline std::optional<size_t> UnionReadSlot(Decoder& decoder, size_t slot, bool pointer) {
  size_t inline_slot = slot;
  if (pointer) {
    std::optional<size_t> target = decoder.PointerTarget(slot);
    if (!target)
      return std::nullopt;
    inline_slot = *target;
  }
  // A union can be null in two ways, through a null pointer or through a size field of 0, and
  // callers see both as nullopt.
  if (decoder.Get<uint32_t>(inline_slot) == 0)
    return std::nullopt;
  return inline_slot;
}

// Inline unions take a 16-byte slot, while nested ones take an 8-byte pointer slot. kPointer
// selects the size here and must reach the helpers unchanged, or they would treat a pointer as a
// union header.
template <typename U, bool kPointer, bool kNullable>
struct Serializer<UnionKind<U, kPointer>, kNullable> {
  using Native = StructPtr<U>;
  static constexpr size_t kSlotSize = kPointer ? 8 : kUnionSize;
  static constexpr uint64_t kSlotBits = kSlotSize * 8;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfUnions;
  static void Write(Native& value, Encoder& encoder, size_t slot) {
    // Returns before UnionWriteSlot, so a null nested union allocates nothing.
    if (!value)
      return;
    UnionCodec<U>::WriteInline(*value, encoder, UnionWriteSlot(encoder, slot, kPointer));
  }
  static bool Validate(ValidationContext& context, size_t slot, const NullContext& where) {
    return ValidateUnionAt<U>(context, slot, kPointer, kNullable, where);
  }
  static bool Read(Decoder& decoder, size_t slot, Native* out) {
    std::optional<size_t> inline_slot = UnionReadSlot(decoder, slot, kPointer);
    if (!inline_slot) {
      out->reset();
      return true;
    }
    Native value(std::in_place);
    if (!UnionCodec<U>::ReadInline(decoder, *inline_slot, value.get()))
      return false;
    *out = std::move(value);
    return true;
  }
};

// Combines the union slot handling with the TypemapTraits conversion. As with mapped structs, a
// null is stored as an empty optional or, for a required field, makes Read fail.
template <typename U, typename N, bool kPointer, bool kNullable>
struct Serializer<MappedUnionKind<U, N, kPointer>, kNullable> {
  using Native = std::conditional_t<kNullable, std::optional<N>, N>;
  static constexpr size_t kSlotSize = kPointer ? 8 : kUnionSize;
  static constexpr uint64_t kSlotBits = kSlotSize * 8;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfUnions;
  static void Write(const Native& value, Encoder& encoder, size_t slot) {
    StructPtr<U> record;
    if constexpr (kNullable) {
      if (!value)
        return;
      record = TypemapTraits<U, N>::ToMojom(*value);
    } else {
      record = TypemapTraits<U, N>::ToMojom(value);
    }
    // The slot is obtained only after the conversion has produced a record, so a null result
    // allocates no block.
    if (record)
      UnionCodec<U>::WriteInline(*record, encoder, UnionWriteSlot(encoder, slot, kPointer));
  }
  static bool Validate(ValidationContext& context, size_t slot, const NullContext& where) {
    return ValidateUnionAt<U>(context, slot, kPointer, kNullable, where);
  }
  static bool Read(Decoder& decoder, size_t slot, Native* out) {
    std::optional<size_t> inline_slot = UnionReadSlot(decoder, slot, kPointer);
    if (!inline_slot) {
      if constexpr (kNullable) {
        out->reset();
        return true;
      }
      return false;
    }
    StructPtr<U> record(std::in_place);
    if (!UnionCodec<U>::ReadInline(decoder, *inline_slot, record.get()))
      return false;
    // FromMojom can refuse a union that passed validation. The local keeps `*out` unchanged in
    // that case, at the price of needing a default-constructible N.
    if constexpr (kNullable) {
      N native{};
      if (!TypemapTraits<U, N>::FromMojom(std::move(record), &native))
        return false;
      *out = std::move(native);
      return true;
    } else {
      return TypemapTraits<U, N>::FromMojom(std::move(record), out);
    }
  }
};

// -- top level ----------------------------------------------------------------

// The parameter record of a message, at `offset`.
template <typename S>
bool ValidateParams(ValidationContext& context, size_t offset) {
  // The parameter record counts as the first nesting level, and objects it points to are counted
  // below it.
  ScopedObjectDepth depth(context);
  return depth.ok() && StructCodec<S>::Validate(context, offset);
}

// Standalone values (Record::Serialize/Deserialize): the record starts at 0.
template <typename S>
std::vector<uint8_t> SerializeStandalone(S& record) {
  // The encoder starts empty, so the record, being the first object written, lands at offset 0,
  // where DeserializeStandalone looks for it.
  Encoder encoder;
  StructCodec<S>::Write(record, encoder);
  return encoder.TakeBytes();
}

// Validates the whole buffer before decoding any of it, because the Read functions rely on checked
// offsets and counts. `*out` is replaced only on success. The input is read in place, so it must
// stay alive during the call.
template <typename S>
bool DeserializeStandalone(const void* data, size_t size, StructPtr<S>* out) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  ValidationContext context(bytes, size, 0, 0, 0, nullptr, std::string());
  {
    ScopedObjectDepth depth(context);
    // The length must be a multiple of 8: 20 bytes are refused at once, while 24 go on to
    // validation.
    if (size % 8 != 0 || !depth.ok() || !StructCodec<S>::Validate(context, 0))
      return false;
  }
  Decoder decoder(bytes, size, nullptr, nullptr);
  StructPtr<S> record(std::in_place);
  if (!StructCodec<S>::Read(decoder, 0, record.get()))
    return false;
  *out = std::move(record);
  return true;
}

}  // namespace internal
}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_SERIALIZATION_H_
