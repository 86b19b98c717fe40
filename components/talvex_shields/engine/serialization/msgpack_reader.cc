/*
 * Decodes MessagePack values one at a time, turning a marker byte and its payload into a string,
 * number, container count, name index or error. Typed reads take a marker, test it against the
 * byte ranges below and then take the payload; a marker of the wrong kind is put into words by
 * DescribeUnexpected for the error. Some reads put the marker back and hand over to another read,
 * which takes it again. Container headers yield just a count, so callers read the elements
 * themselves, between Enter and Leave. The operations share the position, the put-back slot, the
 * nesting budget and the first error.
 */
#include "components/talvex_shields/engine/serialization/msgpack_reader.h"

#include <algorithm>

#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {

namespace {

// The fix forms pack a small count into the marker itself: 0x93 has the high bits 0x90 and
// announces 0x93 & 0x0f = 3 elements.
bool IsFixArray(uint8_t m) { return (m & 0xf0) == 0x90; }
bool IsFixMap(uint8_t m) { return (m & 0xf0) == 0x80; }
bool IsFixStr(uint8_t m) { return (m & 0xe0) == 0xa0; }
bool IsPositiveFixInt(uint8_t m) { return m <= 0x7f; }
// 0xe0 to 0xff, read as a signed byte, are the values -32 to -1.
bool IsNegativeFixInt(uint8_t m) { return m >= 0xe0; }
bool IsUnsignedMarker(uint8_t m) {
  return IsPositiveFixInt(m) || (m >= 0xcc && m <= 0xcf);
}
// Kept apart from the unsigned markers because identifiers accept only those: a key written as
// 0xd0 0x01 is refused although its value is 1.
bool IsSignedMarker(uint8_t m) {
  return IsNegativeFixInt(m) || (m >= 0xd0 && m <= 0xd3);
}
// Both str (0xd9 to 0xdb) and bin (0xc4 to 0xc6) count, so text written as a byte array is
// accepted as a string.
bool IsStringMarker(uint8_t m) {
  return IsFixStr(m) || (m >= 0xd9 && m <= 0xdb) || (m >= 0xc4 && m <= 0xc6);
}

// Byte count of the length field after a str, bin, array or map marker.
size_t LengthFieldSize(uint8_t m) {
  // Fix forms carry no length field and must be handled before the call, or the default would give
  // them 4 bytes. The default serves the 32-bit forms 0xdb, 0xc6, 0xdd and 0xdf.
  switch (m) {
    case 0xd9:
    case 0xc4:
      return 1;
    case 0xda:
    case 0xc5:
    case 0xdc:
    case 0xde:
      return 2;
    default:
      return 4;
  }
}

}  // namespace

MsgpackReader::MsgpackReader(std::span<const uint8_t> input,
                             uint32_t nesting_budget)
    : input_(input), nesting_budget_(nesting_budget) {}

bool MsgpackReader::Fail(BufferReadError error) {
  if (!failed_) {
    failed_ = true;
    error_ = std::move(error);
  }
  return false;
}

std::nullopt_t MsgpackReader::FailAtMarker() {
  if (!failed_) {
    BufferReadError error;
    error.kind = BufferReadError::Kind::kMarkerUnreadable;
    Fail(std::move(error));
  }
  return std::nullopt;
}

bool MsgpackReader::FailAtData() {
  if (failed_) return false;
  BufferReadError error;
  // The marker was there but its payload is cut short, whereas kMarkerUnreadable means that the
  // input ended where a value should start.
  error.kind = BufferReadError::Kind::kDataUnreadable;
  return Fail(std::move(error));
}

std::string MsgpackReader::DescribeUnexpected(uint8_t m) {
  if (m == msgpack_marker::kNil) return "unit value";
  if (m == msgpack_marker::kTrue) return "boolean `true`";
  if (m == msgpack_marker::kFalse) return "boolean `false`";
  if (IsPositiveFixInt(m)) return "integer `" + std::to_string(m) + "`";
  if (IsNegativeFixInt(m))
    return "integer `" + std::to_string(static_cast<int8_t>(m)) + "`";
  if (m >= 0xcc && m <= 0xcf) {
    // The width doubles with each marker: 0xcc has 1 byte, 0xcf has 8. If the payload is cut
    // short, TakeBigEndian records a data error first, and the type error the caller then reports
    // is dropped by Fail.
    std::optional<uint64_t> value = TakeBigEndian(size_t{1} << (m - 0xcc));
    return value ? "integer `" + std::to_string(*value) + "`" : "integer";
  }
  if (m >= 0xd0 && m <= 0xd3) {
    size_t size = size_t{1} << (m - 0xd0);
    std::optional<uint64_t> raw = TakeBigEndian(size);
    if (!raw) return "integer";
    // Sign extension: the left shift moves the value's sign bit to bit 63 and the right shift
    // copies it down. For 0xd0 0x80 the shift is 64 - 8 = 56 and the result is -128; for 8 bytes
    // it is 0.
    int64_t value = static_cast<int64_t>(*raw << (64 - 8 * size)) >>
                    (64 - 8 * size);
    return "integer `" + std::to_string(value) + "`";
  }
  if (m == 0xca || m == 0xcb) return "floating point";
  if (IsFixStr(m) || (m >= 0xd9 && m <= 0xdb)) return "string";
  if (m >= 0xc4 && m <= 0xc6) return "byte array";
  if (IsFixArray(m) || m == msgpack_marker::kArray16 ||
      m == msgpack_marker::kArray32) {
    return "sequence";
  }
  if (IsFixMap(m) || m == msgpack_marker::kMap16 || m == msgpack_marker::kMap32)
    return "map";
  if (m == msgpack_marker::kReserved) return "reserved marker";
  return "extension";
}

std::optional<std::string> MsgpackReader::ReadString() {
  std::optional<uint8_t> m = TakeMarker();
  if (!m) return std::nullopt;
  if (!IsStringMarker(*m)) {
    Fail(error_wrong_type(DescribeUnexpected(*m), "a string"));
    return std::nullopt;
  }
  uint64_t length = 0;
  if (IsFixStr(*m)) {
    length = *m & 0x1f;
  } else {
    std::optional<uint64_t> field = TakeBigEndian(LengthFieldSize(*m));
    if (!field) return std::nullopt;
    length = *field;
  }
  const uint8_t* bytes = nullptr;
  // The announced length is compared with the bytes left before anything is allocated, so a huge
  // length on a short buffer fails here at no cost.
  if (!Take(length, &bytes)) return std::nullopt;
  std::string_view text(reinterpret_cast<const char*>(bytes), length);
  bool ascii = true;
  // Bytes below 0x80 are valid UTF-8 by themselves, so pure ASCII text does without the validator.
  for (size_t i = 0; i < length; ++i) ascii &= bytes[i] < 0x80;
  if (!ascii) {
    if (std::optional<Utf8Error> bad = validate_utf8(text)) {
      Fail(error_from_text("invalid utf-8: " + bad->Describe()));
      return std::nullopt;
    }
  }
  return std::string(text);
}

std::optional<bool> MsgpackReader::ReadBool(std::string_view expected) {
  std::optional<uint8_t> m = TakeMarker();
  if (!m) return std::nullopt;
  if (*m == msgpack_marker::kTrue) return true;
  if (*m == msgpack_marker::kFalse) return false;
  Fail(error_wrong_type(DescribeUnexpected(*m), expected));
  return std::nullopt;
}

std::optional<uint64_t> MsgpackReader::ReadUnsigned(uint64_t max,
                                                    std::string_view expected) {
  std::optional<uint8_t> m = TakeMarker();
  if (!m) return std::nullopt;
  uint64_t value = 0;
  if (IsPositiveFixInt(*m)) {
    value = *m;
  } else if (*m >= 0xcc && *m <= 0xcf) {
    std::optional<uint64_t> v = TakeBigEndian(size_t{1} << (*m - 0xcc));
    if (!v) return std::nullopt;
    value = *v;
  } else if (IsSignedMarker(*m)) {
    // A signed encoding is accepted while its value is not negative: 0xd1 0x00 0x10 gives 16. 0xff
    // gives -1 and is reported as a wrong value, not as a wrong type.
    int64_t signed_value;
    if (IsNegativeFixInt(*m)) {
      signed_value = static_cast<int8_t>(*m);
    } else {
      size_t size = size_t{1} << (*m - 0xd0);
      std::optional<uint64_t> raw = TakeBigEndian(size);
      if (!raw) return std::nullopt;
      signed_value = static_cast<int64_t>(*raw << (64 - 8 * size)) >>
                     (64 - 8 * size);
    }
    if (signed_value < 0) {
      Fail(error_wrong_value("integer `" + std::to_string(signed_value) + "`",
                             expected));
      return std::nullopt;
    }
    value = static_cast<uint64_t>(signed_value);
  } else {
    Fail(error_wrong_type(DescribeUnexpected(*m), expected));
    return std::nullopt;
  }
  // Too large a value is refused, not truncated, so a caller that passes a 32-bit max can narrow
  // the result without loss.
  if (value > max) {
    Fail(error_wrong_value("integer `" + std::to_string(value) + "`", expected));
    return std::nullopt;
  }
  return value;
}

std::optional<uint32_t> MsgpackReader::ReadArrayHeader(
    std::string_view expected) {
  std::optional<uint8_t> m = TakeMarker();
  if (!m) return std::nullopt;
  if (IsFixArray(*m)) return *m & 0x0f;
  if (*m == msgpack_marker::kArray16 || *m == msgpack_marker::kArray32) {
    std::optional<uint64_t> n = TakeBigEndian(LengthFieldSize(*m));
    if (!n) return std::nullopt;
    // The field has at most 4 bytes, so the cast loses nothing. The count is returned as
    // announced, not compared with the bytes left; use ReservationFor to size memory from it.
    return static_cast<uint32_t>(*n);
  }
  Fail(error_wrong_type(DescribeUnexpected(*m), expected));
  return std::nullopt;
}

std::optional<uint32_t> MsgpackReader::ReadMapHeader(std::string_view expected) {
  std::optional<uint8_t> m = TakeMarker();
  if (!m) return std::nullopt;
  if (IsFixMap(*m)) return *m & 0x0f;
  if (*m == msgpack_marker::kMap16 || *m == msgpack_marker::kMap32) {
    std::optional<uint64_t> n = TakeBigEndian(LengthFieldSize(*m));
    if (!n) return std::nullopt;
    return static_cast<uint32_t>(*n);
  }
  Fail(error_wrong_type(DescribeUnexpected(*m), expected));
  return std::nullopt;
}

std::optional<MsgpackReader::RecordHeader> MsgpackReader::ReadRecordHeader(
    std::string_view expected) {
  std::optional<uint8_t> m = TakeMarker();
  if (!m) return std::nullopt;
  // The fix forms, the common case, without a second look at the marker.
  if (IsFixArray(*m)) return RecordHeader{RecordForm::kArray, *m & 0x0fu};
  if (IsFixMap(*m)) return RecordHeader{RecordForm::kMap, *m & 0x0fu};
  // A marker that is no container at all ends up in ReadMapHeader, which reports the type error
  // under `expected`.
  PutBack(*m);
  if (*m == msgpack_marker::kArray16 || *m == msgpack_marker::kArray32) {
    std::optional<uint32_t> n = ReadArrayHeader(expected);
    if (!n) return std::nullopt;
    return RecordHeader{RecordForm::kArray, *n};
  }
  std::optional<uint32_t> n = ReadMapHeader(expected);
  if (!n) return std::nullopt;
  return RecordHeader{RecordForm::kMap, *n};
}

std::optional<size_t> MsgpackReader::ReadFieldIdentifier(
    std::span<const std::string_view> names) {
  std::optional<uint8_t> m = TakeMarker();
  if (!m) return std::nullopt;
  if (IsUnsignedMarker(*m)) {
    PutBack(*m);
    std::optional<uint64_t> index = ReadUnsigned(UINT64_MAX, "field identifier");
    if (!index) return std::nullopt;
    // An index past the end gives the same answer as an unknown name, so the caller has one test
    // for entries to skip: with 3 names, index 7 becomes 3.
    return std::min<uint64_t>(*index, names.size());
  }
  if (IsStringMarker(*m)) {
    uint64_t length = 0;
    if (IsFixStr(*m)) {
      length = *m & 0x1f;
    } else {
      std::optional<uint64_t> field = TakeBigEndian(LengthFieldSize(*m));
      if (!field) return std::nullopt;
      length = *field;
    }
    const uint8_t* bytes = nullptr;
    if (!Take(length, &bytes)) return std::nullopt;
    std::string_view name(reinterpret_cast<const char*>(bytes), length);
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return i;
    }
    return names.size();
  }
  Fail(error_wrong_type(DescribeUnexpected(*m), "field identifier"));
  return std::nullopt;
}

std::optional<size_t> MsgpackReader::ReadVariantIdentifier(
    std::span<const std::string_view> names) {
  std::optional<uint8_t> m = TakeMarker();
  if (!m) return std::nullopt;
  if (IsUnsignedMarker(*m)) {
    PutBack(*m);
    std::optional<uint64_t> index =
        ReadUnsigned(UINT64_MAX, "variant identifier");
    if (!index) return std::nullopt;
    // Unlike an unknown field, an unknown variant is an error, because the variant decides how the
    // data after it is read. On success the index is below names.size(), which callers rely on.
    if (*index >= names.size()) {
      Fail(error_wrong_value(
          "integer `" + std::to_string(*index) + "`",
          "variant index 0 <= i < " + std::to_string(names.size())));
      return std::nullopt;
    }
    return static_cast<size_t>(*index);
  }
  if (IsStringMarker(*m)) {
    PutBack(*m);
    std::optional<std::string> name = ReadString();
    if (!name) return std::nullopt;
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == *name) return i;
    }
    Fail(error_variant_unrecognised(*name, names));
    return std::nullopt;
  }
  Fail(error_wrong_type(DescribeUnexpected(*m), "variant identifier"));
  return std::nullopt;
}

bool MsgpackReader::Enter() {
  if (failed_) return false;
  // The last unit is never spent: a budget of 1024 admits 1023 open containers and refuses the
  // next. This also bounds the recursion of SkipValueAt.
  if (nesting_budget_ <= 1) {
    BufferReadError error;
    error.kind = BufferReadError::Kind::kDepthLimitExceeded;
    return Fail(std::move(error));
  }
  --nesting_budget_;
  return true;
}

// Call it once for each successful Enter, after the last element. Error paths may leave it out,
// since Enter refuses a failed reader anyway.
void MsgpackReader::Leave() { ++nesting_budget_; }

size_t MsgpackReader::ReservationFor(uint32_t count,
                                     size_t element_size) const {
  // The max with 1 prevents a division by zero. The bytes left are a valid bound because a
  // MessagePack value takes at least one byte.
  size_t cap = kMaxReservationBytes / std::max<size_t>(element_size, 1);
  return std::min<size_t>({count, cap, remaining()});
}

bool MsgpackReader::SkipValue() {
  std::optional<uint8_t> m = TakeMarker();
  if (!m) return false;
  return SkipValueAt(*m);
}

bool MsgpackReader::SkipValueAt(uint8_t m) {
  const uint8_t* ignored = nullptr;
  if (IsPositiveFixInt(m) || IsNegativeFixInt(m) || m == msgpack_marker::kNil ||
      m == msgpack_marker::kReserved || m == msgpack_marker::kTrue ||
      m == msgpack_marker::kFalse) {
    return true;
  }
  if (m >= 0xcc && m <= 0xcf) return Take(size_t{1} << (m - 0xcc), &ignored);
  if (m >= 0xd0 && m <= 0xd3) return Take(size_t{1} << (m - 0xd0), &ignored);
  if (m == 0xca) return Take(4, &ignored);
  if (m == 0xcb) return Take(8, &ignored);
  if (m >= 0xd4 && m <= 0xd8) {  // fixext: type byte and 1 to 16 bytes
    return Take(1 + (size_t{1} << (m - 0xd4)), &ignored);
  }
  if (m >= 0xc7 && m <= 0xc9) {  // ext 8/16/32: length, type byte, data
    std::optional<uint64_t> length = TakeBigEndian(size_t{1} << (m - 0xc7));
    // The length covers the data alone, so the type byte is added: 0xc7 0x01 0x05 0x09 has length
    // 1 and skips the two bytes 0x05 and 0x09.
    return length && Take(1 + *length, &ignored);
  }
  if (IsStringMarker(m)) {
    uint64_t length = 0;
    if (IsFixStr(m)) {
      length = m & 0x1f;
    } else {
      std::optional<uint64_t> field = TakeBigEndian(LengthFieldSize(m));
      if (!field) return false;
      length = *field;
    }
    return Take(length, &ignored);
  }
  // Only arrays and maps get this far. A map holds two values per entry, and the 64-bit type keeps
  // a doubled 32-bit count from overflowing.
  uint64_t values = 0;
  if (IsFixArray(m)) {
    values = m & 0x0f;
  } else if (IsFixMap(m)) {
    values = 2 * uint64_t{m & 0x0fu};
  } else {
    std::optional<uint64_t> count = TakeBigEndian(LengthFieldSize(m));
    if (!count) return false;
    const bool is_map = m == msgpack_marker::kMap16 || m == msgpack_marker::kMap32;
    values = is_map ? 2 * *count : *count;
  }
  if (!Enter()) return false;
  for (uint64_t i = 0; i < values; ++i) {
    if (!SkipValue()) return false;
  }
  Leave();
  return true;
}

}  // namespace adblock
