/*
 * Checks the header of a serialized engine buffer and decodes the MessagePack record behind it
 * into a DeserializeFormat. The record is a tree: the top record holds filter lists, cosmetic
 * rules and resource storages, and ReadRecord handles the nested records with a RecordSpec and a
 * callback that reads field i. One MsgpackReader is passed through all the readers, so each must
 * consume exactly its own value for the next to start in the right place. A false or empty result
 * is passed straight up, and read_serialized_engine then takes the cause from the reader. Output
 * that was partly filled by then is dropped.
 */
#include "components/talvex_shields/engine/serialization/serialized_engine.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "components/talvex_shields/engine/serialization/msgpack_reader.h"

namespace adblock {

namespace {

constexpr uint64_t kU32Max = 0xFFFFFFFFull;
constexpr uint64_t kU64Max = ~uint64_t{0};

// What the record reader needs to know of one record type.
struct RecordSpec {
  // Named in the error when the value is neither an array nor a map.
  std::string_view type_name;           // "struct X"
  // Used when the array form has too few elements.
  std::string_view length_expectation;  // "struct X with N elements"
  // The position in this list is the field's index: it is the order of the array form, the numeric
  // key of the map form and the argument of the callback.
  std::span<const std::string_view> fields;
  // The array form ignores this mask, since there every field must be present.
  uint32_t required;  // bit i: field i must be present in the map form
};

// Reads a record written as an array of its fields in order, or as a map
// keyed by field index or name. `read_field(i)` reads field i.
template <typename ReadField>
bool ReadRecord(MsgpackReader& r, const RecordSpec& spec,
                ReadField&& read_field) {
  // The callback runs at most once per field, in index order for an array and in the order of the
  // entries for a map, so it must not depend on another field having been read. A spec can have at
  // most 32 fields, because `seen` and `required` are 32-bit masks.
  std::optional<MsgpackReader::RecordHeader> header =
      r.ReadRecordHeader(spec.type_name);
  if (!header || !r.Enter()) return false;
  const size_t field_count = spec.fields.size();
  if (header->form == MsgpackReader::RecordForm::kArray) {
    for (size_t i = 0; i < field_count; ++i) {
      // A short array fails even if the absent fields are optional. A filter written with 10
      // elements has its fields 0 to 9 read and then fails with length 10.
      if (i == header->count)
        return r.Fail(error_wrong_length(i, spec.length_expectation));
      if (!read_field(i)) return false;
    }
    // Elements beyond the record's fields are skipped, so that they cannot
    // be taken for the values that follow the record.
    for (size_t i = field_count; i < header->count; ++i) {
      if (!r.SkipValue()) return false;
    }
  } else {
    uint32_t seen = 0;
    for (uint32_t entry = 0; entry < header->count; ++entry) {
      std::optional<size_t> field = r.ReadFieldIdentifier(spec.fields);
      if (!field) return false;
      // An unknown key comes back as field_count. Its value must still be consumed, or it would be
      // read as the next key.
      if (*field >= field_count) {
        if (!r.SkipValue()) return false;
        continue;
      }
      const uint32_t bit = uint32_t{1} << *field;
      // Refused before the value is read, so a second entry cannot overwrite or extend what the
      // first one stored. Index 1 and the name of field 1 count as the same field.
      if (seen & bit) return r.Fail(error_field_repeated(spec.fields[*field]));
      if (!read_field(*field)) return false;
      seen |= bit;
    }
    // Fields are checked in index order, so with several absent the error names the first of them.
    for (size_t i = 0; i < field_count; ++i) {
      const uint32_t bit = uint32_t{1} << i;
      if ((spec.required & bit) && !(seen & bit))
        return r.Fail(error_field_missing(spec.fields[i]));
    }
  }
  r.Leave();
  return true;
}

// A value that nil leaves absent.
template <typename T, typename ReadValue>
bool ReadOptional(MsgpackReader& r, T& out, ReadValue&& read_value) {
  // For any value but nil, TakeNil puts the marker back, so read_value still sees the whole value.
  std::optional<bool> nil = r.TakeNil();
  if (!nil) return false;
  if (*nil) {
    out.reset();
    return true;
  }
  auto value = read_value();
  if (!value) return false;
  out = std::move(*value);
  return true;
}

bool ReadStringInto(MsgpackReader& r, std::string& out) {
  std::optional<std::string> value = r.ReadString();
  if (!value) return false;
  out = std::move(*value);
  return true;
}

// An array, each element read by `read_element(reserved_vector)`.
template <typename T, typename ReadElement>
std::optional<std::vector<T>> ReadArray(MsgpackReader& r,
                                        ReadElement&& read_element) {
  // Returns the elements, or nothing once a read has failed. `read_element` must consume exactly
  // one element per call.
  std::optional<uint32_t> count = r.ReadArrayHeader("a sequence");
  if (!count || !r.Enter()) return std::nullopt;
  std::vector<T> values;
  // The announced count is not trusted for memory: 4294967295 elements of 8 bytes reserve at most
  // 131072, and the loop then fails where the input ends. A count that is honest but larger still
  // works, as the vector grows.
  values.reserve(r.ReservationFor(*count, sizeof(T)));
  for (uint32_t i = 0; i < *count; ++i) {
    if (!read_element(values)) return std::nullopt;
  }
  r.Leave();
  return values;
}

std::optional<std::vector<std::string>> ReadStringArray(MsgpackReader& r) {
  return ReadArray<std::string>(r, [&](std::vector<std::string>& values) {
    std::optional<std::string> value = r.ReadString();
    if (!value) return false;
    values.push_back(std::move(*value));
    return true;
  });
}

std::optional<std::vector<uint64_t>> ReadU64Array(MsgpackReader& r) {
  return ReadArray<uint64_t>(r, [&](std::vector<uint64_t>& values) {
    std::optional<uint64_t> value = r.ReadUnsigned(kU64Max, "u64");
    if (!value) return false;
    values.push_back(*value);
    return true;
  });
}

// Adds to `out` without clearing it, so callers clear it first. Repeated strings collapse into one
// and are no error.
bool ReadStringSet(MsgpackReader& r, StringSet& out) {
  std::optional<uint32_t> count = r.ReadArrayHeader("a sequence");
  if (!count || !r.Enter()) return false;
  out.reserve(r.ReservationFor(*count, sizeof(std::string)));
  for (uint32_t i = 0; i < *count; ++i) {
    std::optional<std::string> value = r.ReadString();
    if (!value) return false;
    out.insert(std::move(*value));
  }
  r.Leave();
  return true;
}

bool ReadStringListMap(MsgpackReader& r, StringListMap& out) {
  std::optional<uint32_t> count = r.ReadMapHeader("a map");
  if (!count || !r.Enter()) return false;
  out.reserve(r.ReservationFor(*count, sizeof(StringListMap::value_type)));
  for (uint32_t i = 0; i < *count; ++i) {
    std::optional<std::string> key = r.ReadString();
    if (!key) return false;
    std::optional<std::vector<std::string>> list = ReadStringArray(r);
    if (!list) return false;
    // For a repeated key the later list replaces the earlier one; the two are not merged.
    out.insert_or_assign(std::move(*key), std::move(*list));
  }
  r.Leave();
  return true;
}

// --- Network filters ------------------------------------------------------

constexpr std::string_view kPatternVariants[] = {"Empty", "Simple", "AnyOf"};

// The bytes 0x81 0x01 0xa2 'a' 'd' are a map of one entry with variant 1 and give Simple("ad");
// 0x81 0x00 0xc0 gives Empty.
bool ReadFilterPattern(MsgpackReader& r, FilterPattern& out) {
  // 1.-2. A map with exactly one entry; it spends no nesting budget.
  std::optional<uint8_t> m = r.TakeMarker();
  if (!m) return false;
  const bool is_map = (*m & 0xf0) == 0x80 || *m == msgpack_marker::kMap16 ||
                      *m == msgpack_marker::kMap32;
  // Tested here, before ReadMapHeader, so that another kind of value is reported by its marker
  // (kUnexpectedMarker) and not as a type error.
  if (!is_map) {
    BufferReadError error;
    error.kind = BufferReadError::Kind::kUnexpectedMarker;
    error.marker = *m;
    return r.Fail(std::move(error));
  }
  // ReadMapHeader takes the marker itself, so it has to go back first.
  r.PutBack(*m);
  std::optional<uint32_t> count = r.ReadMapHeader("a map");
  if (!count) return false;
  if (*count != 1) {
    BufferReadError error;
    error.kind = BufferReadError::Kind::kUnexpectedLength;
    error.length = *count;
    return r.Fail(std::move(error));
  }
  // 3. The variant.
  std::optional<size_t> variant = r.ReadVariantIdentifier(kPatternVariants);
  // From here on the index is 0, 1 or 2, which is why the default below can stand for AnyOf.
  if (!variant) return false;
  // 4. Its data.
  switch (*variant) {
    case 0: {
      // The empty variant still carries a value, which must be nil. Leaving it unread would shift
      // everything after it.
      std::optional<uint8_t> nil = r.TakeMarker();
      if (!nil) return false;
      if (*nil != msgpack_marker::kNil) {
        BufferReadError error;
        error.kind = BufferReadError::Kind::kUnexpectedMarker;
        error.marker = *nil;
        return r.Fail(std::move(error));
      }
      out = FilterPattern::Empty();
      return true;
    }
    case 1: {
      std::optional<std::string> text = r.ReadString();
      if (!text) return false;
      out = FilterPattern::Simple(std::move(*text));
      return true;
    }
    default: {
      std::optional<std::vector<std::string>> texts = ReadStringArray(r);
      if (!texts) return false;
      // An empty array is accepted and gives kAnyOf with no texts.
      out.kind = FilterPattern::Kind::kAnyOf;
      out.texts = std::move(*texts);
      return true;
    }
  }
}

constexpr std::string_view kMaskFields[] = {"bits"};
constexpr RecordSpec kMaskSpec = {"struct NetworkFilterMask",
                                  "struct NetworkFilterMask with 1 element",
                                  kMaskFields, 0b1};

// The mask is a record of one field, not a bare number: 0x91 0x05 gives 5. The callback ignores
// its argument because index 0 is the only one.
bool ReadMask(MsgpackReader& r, uint32_t& out) {
  return ReadRecord(r, kMaskSpec, [&](size_t) {
    std::optional<uint64_t> bits = r.ReadUnsigned(kU32Max, "u32");
    if (!bits) return false;
    out = static_cast<uint32_t>(*bits);
    return true;
  });
}

constexpr std::string_view kFilterFields[] = {
    "mask",     "filter", "opt_domains", "opt_not_domains",   "redirect",
    "hostname", "csp",    "_bug",        "tag",               "raw_line",
    "id",       "opt_domains_union",     "opt_not_domains_union"};
// Bits 0, 1 and 10 stand for mask, filter and id. In the map form the other ten fields may be left
// out; in the array form all 13 positions must be there, with nil for an absent value.
constexpr RecordSpec kFilterSpec = {
    "struct NetworkFilterV0DeserializeFmt",
    "struct NetworkFilterV0DeserializeFmt with 13 elements", kFilterFields,
    (1u << 0) | (1u << 1) | (1u << 10)};

// Fills `filter` in place, and on failure leaves it partly filled; the callers then give up the
// whole read. Fields left out of a map keep the values `filter` came with, so pass a fresh one.
bool ReadNetworkFilter(MsgpackReader& r, NetworkFilter& filter) {
  // Both texts end up in the same modifier_value, and a map may bring them in either order, so
  // they are held here until the whole record has been read.
  std::optional<std::string> redirect;
  std::optional<std::string> csp;
  auto read_text = [&]() { return r.ReadString(); };
  auto read_u64 = [&]() { return r.ReadUnsigned(kU64Max, "u64"); };
  bool ok = ReadRecord(r, kFilterSpec, [&](size_t field) {
    switch (field) {
      case 0:
        return ReadMask(r, filter.mask);
      case 1:
        return ReadFilterPattern(r, filter.filter);
      case 2:
        return ReadOptional(r, filter.options().opt_domains, [&] { return ReadU64Array(r); });
      case 3:
        return ReadOptional(r, filter.options().opt_not_domains,
                            [&] { return ReadU64Array(r); });
      case 4:
        return ReadOptional(r, redirect, read_text);
      case 5:
        return ReadOptional(r, filter.hostname, read_text);
      case 6:
        return ReadOptional(r, csp, read_text);
      case 7: {
        // Checked to be nil or a 32-bit number, then discarded; nothing is stored in the filter.
        std::optional<uint64_t> bug;
        return ReadOptional(r, bug, [&] { return r.ReadUnsigned(kU32Max, "u32"); });
      }
      case 8:
        return ReadOptional(r, filter.options().tag, read_text);
      case 9:
        return ReadOptional(r, filter.options().raw_line, read_text);
      case 10: {
        std::optional<uint64_t> id = read_u64();
        if (!id) return false;
        filter.id = *id;
        return true;
      }
      case 11:
        return ReadOptional(r, filter.options().opt_domains_union, read_u64);
      default:
        return ReadOptional(r, filter.options().opt_not_domains_union, read_u64);
    }
  });
  if (!ok) return false;
  // The redirect wins over the content-security-policy text.
  filter.options().modifier_value = redirect ? std::move(redirect) : std::move(csp);
  // Must follow the last use of options(), which the assignment above makes for every filter.
  filter.drop_unset_options();
  return true;
}

std::optional<std::vector<NetworkFilter>> ReadFilterArray(MsgpackReader& r) {
  return ReadArray<NetworkFilter>(r, [&](std::vector<NetworkFilter>& values) {
    NetworkFilter filter;
    if (!ReadNetworkFilter(r, filter)) return false;
    values.push_back(std::move(filter));
    return true;
  });
}

// Buckets go straight into the list's block of filters: no allocation per
// bucket or per filter beyond the filter's own texts.
bool ReadFilterMap(MsgpackReader& r, StoredBuckets& stored) {
  std::optional<uint32_t> count = r.ReadMapHeader("a map");
  if (!count || !r.Enter()) return false;
  // Counts 24 bytes per bucket, so at most 1048576 / 24 = 43690 buckets are reserved ahead,
  // whatever count is announced.
  stored.ReserveBuckets(r.ReservationFor(*count, sizeof(uint64_t) * 3));
  for (uint32_t i = 0; i < *count; ++i) {
    std::optional<uint64_t> key = r.ReadUnsigned(kU64Max, "u64");
    if (!key) return false;
    std::optional<uint32_t> filters = r.ReadArrayHeader("a sequence");
    if (!filters || !r.Enter()) return false;
    // Must come before the bucket's AppendFilter calls, which take no key. A bucket with no
    // filters is started as well.
    stored.StartBucket(*key);
    for (uint32_t f = 0; f < *filters; ++f) {
      // The filter is appended first and then filled where it lies. After a failure the list holds
      // a half-read filter, so `stored` must not be used.
      if (!ReadNetworkFilter(r, stored.AppendFilter())) return false;
    }
    r.Leave();
  }
  r.Leave();
  // A repeated key: the later bucket replaces the earlier one.
  stored.DropRepeatedKeys();
  return true;
}

constexpr std::string_view kListFields[] = {"filter_map"};
constexpr RecordSpec kListSpec = {
    "struct NetworkFilterListV0DeserializeFmt",
    "struct NetworkFilterListV0DeserializeFmt with 1 element", kListFields,
    0b1};

bool ReadNetworkFilterList(MsgpackReader& r, StoredBuckets& buckets) {
  return ReadRecord(r, kListSpec, [&](size_t) {
    // Starts from an empty list, because ReadFilterMap only adds buckets.
    buckets = StoredBuckets();
    return ReadFilterMap(r, buckets);
  });
}

// --- Cosmetic rules -------------------------------------------------------

constexpr std::string_view kSpecificVariants[] = {
    "Hide", "Unhide", "Style", "UnhideStyle", "ScriptInject",
    "UnhideScriptInject"};

// The value is a map with one entry from variant to data: 0x81 0x00 0xa3 '.' 'a' 'd' is a Hide
// rule with the selector ".ad". As in ReadFilterPattern the map spends no nesting budget, but the
// array of the style variants does.
bool ReadSpecificFilter(MsgpackReader& r, LegacySpecificFilter& out) {
  std::optional<uint8_t> m = r.TakeMarker();
  if (!m) return false;
  r.PutBack(*m);
  std::optional<uint32_t> count = r.ReadMapHeader("enum LegacySpecificFilterType");
  if (!count) return false;
  if (*count != 1)
    return r.Fail(error_wrong_length(*count, "map with a single key"));
  std::optional<size_t> variant = r.ReadVariantIdentifier(kSpecificVariants);
  if (!variant) return false;
  // The index is cast directly, so the order of kSpecificVariants must match the numbering of
  // LegacySpecificFilter::Kind. Reordering one alone would turn rules into other kinds without an
  // error.
  out.kind = static_cast<LegacySpecificFilter::Kind>(*variant);
  // The style variants carry a selector and a style in an array; the other four carry a single
  // string.
  if (out.kind != LegacySpecificFilter::Kind::kStyle &&
      out.kind != LegacySpecificFilter::Kind::kUnhideStyle) {
    return ReadStringInto(r, out.selector);
  }
  const bool unhide = out.kind == LegacySpecificFilter::Kind::kUnhideStyle;
  std::optional<uint32_t> elements = r.ReadArrayHeader(
      unhide ? "tuple variant LegacySpecificFilterType::UnhideStyle"
             : "tuple variant LegacySpecificFilterType::Style");
  if (!elements || !r.Enter()) return false;
  // Fewer than two elements is an error, while elements past the second are skipped below, as
  // ReadRecord does with surplus ones.
  if (*elements < 2) {
    return r.Fail(error_wrong_length(
        *elements,
        unhide ? "tuple variant LegacySpecificFilterType::UnhideStyle with 2 "
                 "elements"
               : "tuple variant LegacySpecificFilterType::Style with 2 "
                 "elements"));
  }
  if (!ReadStringInto(r, out.selector) || !ReadStringInto(r, out.style))
    return false;
  for (uint32_t i = 2; i < *elements; ++i) {
    if (!r.SkipValue()) return false;
  }
  r.Leave();
  return true;
}

constexpr std::string_view kRuleDbFields[] = {"db"};
constexpr RecordSpec kRuleDbSpec = {"struct LegacyHostnameRuleDb",
                                    "struct LegacyHostnameRuleDb with 1 element",
                                    kRuleDbFields, 0b1};

bool ReadHostnameRuleDb(
    MsgpackReader& r,
    std::unordered_map<uint64_t, std::vector<LegacySpecificFilter>>& db) {
  return ReadRecord(r, kRuleDbSpec, [&](size_t) {
    db.clear();
    std::optional<uint32_t> count = r.ReadMapHeader("a map");
    if (!count || !r.Enter()) return false;
    // sizeof does not evaluate its operand, so taking the entry size from begin() is fine even
    // though the map has just been cleared.
    db.reserve(r.ReservationFor(*count, sizeof(*db.begin())));
    for (uint32_t i = 0; i < *count; ++i) {
      std::optional<uint64_t> key = r.ReadUnsigned(kU64Max, "u64");
      if (!key) return false;
      std::optional<std::vector<LegacySpecificFilter>> rules =
          ReadArray<LegacySpecificFilter>(
              r, [&](std::vector<LegacySpecificFilter>& values) {
                LegacySpecificFilter rule;
                if (!ReadSpecificFilter(r, rule)) return false;
                values.push_back(std::move(rule));
                return true;
              });
      if (!rules) return false;
      // Rules under a repeated key replace the earlier ones, as in ReadStringListMap.
      db.insert_or_assign(*key, std::move(*rules));
    }
    r.Leave();
    return true;
  });
}

// --- Legacy resource storages (checked, then dropped) ---------------------

constexpr std::string_view kStorageFields[] = {"resources"};
constexpr RecordSpec kRedirectStorageSpec = {
    "struct LegacyRedirectResourceStorage",
    "struct LegacyRedirectResourceStorage with 1 element", kStorageFields, 0b1};
constexpr RecordSpec kScriptletStorageSpec = {
    "struct LegacyScriptletResourceStorage",
    "struct LegacyScriptletResourceStorage with 1 element", kStorageFields,
    0b1};
constexpr std::string_view kRedirectResourceFields[] = {"content_type", "data"};
constexpr RecordSpec kRedirectResourceSpec = {
    "struct LegacyRedirectResource",
    "struct LegacyRedirectResource with 2 elements", kRedirectResourceFields,
    0b11};
constexpr std::string_view kScriptletResourceFields[] = {"scriptlet"};
constexpr RecordSpec kScriptletResourceSpec = {
    "struct LegacyScriptletResource",
    "struct LegacyScriptletResource with 1 element", kScriptletResourceFields,
    0b1};

bool CheckResourceStorage(MsgpackReader& r, const RecordSpec& storage,
                          const RecordSpec& resource) {
  // Nothing is stored, yet the contents are read in full and not skipped: a key or resource field
  // that is no valid UTF-8 string fails the whole load. The two specs let one function serve both
  // storages.
  return ReadRecord(r, storage, [&](size_t) {
    std::optional<uint32_t> count = r.ReadMapHeader("a map");
    if (!count || !r.Enter()) return false;
    for (uint32_t i = 0; i < *count; ++i) {
      if (!r.ReadString()) return false;
      bool ok = ReadRecord(r, resource, [&](size_t) {
        return r.ReadString().has_value();
      });
      if (!ok) return false;
    }
    r.Leave();
    return true;
  });
}

// --- The top record -------------------------------------------------------

constexpr std::string_view kTopFields[] = {
    "csp",
    "exceptions",
    "importants",
    "redirects",
    "filters_tagged",
    "filters",
    "generic_hide",
    "tagged_filters_all",
    "enable_optimizations",
    "_resources",
    "simple_class_rules",
    "simple_id_rules",
    "complex_class_rules",
    "complex_id_rules",
    "specific_rules",
    "misc_generic_selectors",
    "_scriptlets"};
// (1u << 17) - 1 sets bits 0 to 16, so each of the 17 fields is required in the map form too.
constexpr RecordSpec kTopSpec = {"struct DeserializeFormat",
                                 "struct DeserializeFormat with 17 elements",
                                 kTopFields, (1u << 17) - 1};

bool ReadDeserializeFormat(MsgpackReader& r, DeserializeFormat& out) {
  return ReadRecord(r, kTopSpec, [&](size_t field) {
    // The leading fields are filter lists and land in the list of the same index, so the order of
    // the first names in kTopFields must match the order of out.lists. The case numbers below are
    // positions in kTopFields as well.
    if (field < kSerializedListCount)
      return ReadNetworkFilterList(r, out.lists[field]);
    switch (field) {
      case 7: {
        std::optional<std::vector<NetworkFilter>> filters = ReadFilterArray(r);
        if (!filters) return false;
        out.tagged_filters_all = std::move(*filters);
        return true;
      }
      case 8: {
        std::optional<bool> value = r.ReadBool("a boolean");
        if (!value) return false;
        out.enable_optimizations = *value;
        return true;
      }
      case 9:
        return CheckResourceStorage(r, kRedirectStorageSpec,
                                    kRedirectResourceSpec);
      case 10:
        // Cleared first because ReadStringSet adds to what is there. The same holds for the other
        // sets and maps below.
        out.simple_class_rules.clear();
        return ReadStringSet(r, out.simple_class_rules);
      case 11:
        out.simple_id_rules.clear();
        return ReadStringSet(r, out.simple_id_rules);
      case 12:
        out.complex_class_rules.clear();
        return ReadStringListMap(r, out.complex_class_rules);
      case 13:
        out.complex_id_rules.clear();
        return ReadStringListMap(r, out.complex_id_rules);
      case 14:
        return ReadHostnameRuleDb(r, out.specific_rules);
      case 15:
        out.misc_generic_selectors.clear();
        return ReadStringSet(r, out.misc_generic_selectors);
      default:
        return CheckResourceStorage(r, kScriptletStorageSpec,
                                    kScriptletResourceSpec);
    }
  });
}

}  // namespace

// Three kinds add a detail of their own: `version`, `decode` or `problem`. Whoever sets such a
// kind must fill its detail too, or the message will lack the cause.
std::string DatLoadError::ToString() const {
  switch (kind) {
    case Kind::kNoHeader:
      return "no header";
    case Kind::kUnsupportedVersion:
      return "unsupported version " + std::to_string(version);
    case Kind::kLegacyCompressed:
      return "legacy compressed buffer";
    case Kind::kDecode:
      return "decode error: " + decode.ToString();
    case Kind::kImage:
      return "engine image: " + problem;
  }
  return "";
}

// Takes a bare filter record, without the magic bytes and version. The nesting budget is the one
// used for a whole engine, but here the filter is the outermost container.
std::variant<NetworkFilter, BufferReadError> read_network_filter_for_testing(
    std::span<const uint8_t> value) {
  MsgpackReader reader(value, kSerializedEngineNestingBudget);
  NetworkFilter filter;
  if (!ReadNetworkFilter(reader, filter)) return reader.error();
  return filter;
}

// The layout is 4 magic bytes, 1 version byte and the record from offset 5. The result holds
// either the decoded format or a DatLoadError, never a partly read format.
SerializedEngineReadResult read_serialized_engine(
    std::span<const uint8_t> buffer) {
  DatLoadError error;
  // 1.-3. The magic bytes, or the legacy gzip form.
  if (buffer.size() < 4 ||
      std::memcmp(buffer.data(), kSerializedEngineMagic, 4) != 0) {
    // The size is checked before the comparison so that memcmp does not read past a short buffer.
    // Without a match `error` is returned as constructed, so the default kind of DatLoadError is
    // what the caller sees.
    if (buffer.size() >= sizeof(kLegacyGzipHeader) &&
        std::memcmp(buffer.data(), kLegacyGzipHeader,
                    sizeof(kLegacyGzipHeader)) == 0) {
      error.kind = DatLoadError::Kind::kLegacyCompressed;
    }
    return error;
  }
  // The magic bytes alone: there is no version byte, and buffer[4] below would be out of range.
  if (buffer.size() == 4) return error;
  // 4. The version.
  if (buffer[4] != kSerializedEngineVersion) {
    error.kind = DatLoadError::Kind::kUnsupportedVersion;
    error.version = buffer[4];
    return error;
  }
  // 5. The record; bytes after it are not looked at.
  MsgpackReader reader(buffer.subspan(5), kSerializedEngineNestingBudget);
  DeserializeFormat format;
  // With exactly 5 bytes the reader's input is empty, and the result is a decode error, not an
  // absent header.
  if (!ReadDeserializeFormat(reader, format)) {
    error.kind = DatLoadError::Kind::kDecode;
    error.decode = reader.error();
    return error;
  }
  return format;
}

}  // namespace adblock
