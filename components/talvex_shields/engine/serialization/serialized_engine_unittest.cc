/*
 * Encodes MessagePack records by hand, feeds them to the reader and compares either the decoded
 * value or the exact error text. The byte helpers stack up: Str and EmptyField make values,
 * TopArray and TopMap put them behind a header, and Read or DecodeError runs
 * read_serialized_engine on the result. Filter records also go alone through
 * read_network_filter_for_testing. The replaced operator new shares two atomics with the
 * hostile-count test, which must reset the maximum before it starts watching and stop watching
 * before it checks. The last test reads buffers from a separate encoder in three record forms and
 * then cuts them short.
 */
#include "components/talvex_shields/engine/serialization/serialized_engine.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "components/talvex_shields/engine/serialization/msgpack_reader.h"
#include "components/talvex_shields/engine/serialization/test/serialized_engine_writer.h"
#include "gtest/gtest.h"

// The largest single allocation made while a test watches. Replacing the
// global operator new shows what an announced element count really claims.
namespace {
// Set only around the decode call, so that building the test's own multi-megabyte buffer is not
// counted.
std::atomic<bool> g_watching{false};
// Holds a maximum, not a sum, and is never lowered by a release. A test must set it to 0 before
// each watch, or an earlier and larger request hides the new one.
std::atomic<size_t> g_largest{0};
}  // namespace

// Replaces the allocator for the whole test binary, so containers inside the reader are measured
// as well, with no hook in the reader itself.
void* operator new(size_t size) {
  if (g_watching.load(std::memory_order_relaxed)) {
    size_t seen = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads `seen` with the current maximum. The loop therefore ends either
    // when this size is stored or when another thread has recorded one at least as large.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
  }
  // malloc(0) may return null, which would look like exhaustion here, while operator new must
  // return a non-null pointer even for size 0. Hence the request for 1 byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  std::abort();  // as every exhausted allocation of the engine does
}
// The array form forwards, so new[] is counted under the same rule.
void* operator new[](size_t size) { return operator new(size); }
// Callers of the nothrow form test for null, so failure is returned rather than ending the
// process. These requests do not touch g_largest.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
// The delete forms must be replaced together with the new forms: memory that came from malloc has
// to go back through free, whichever form the caller or the library picks.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace adblock {
namespace {

using Bytes = std::vector<uint8_t>;

// The magic bytes and the version are written out instead of taken from the header's constants, so
// a change to those constants makes these tests fail.
Bytes Header() { return {0xD1, 0xD9, 0x3A, 0xAF, 0x00}; }

// Joins the parts in order without adding any framing. Container counts inside the parts are the
// caller's business, which lets a test announce a count that does not match the content.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Encodes a MessagePack string. Below 32 bytes the length sits in the marker, so "csp" becomes
// 0xa3 and three characters. Longer text gets the marker 0xd9 and a single length byte, so the
// text must not exceed 255 bytes.
Bytes Str(std::string_view text) {
  Bytes out;
  if (text.size() < 32) {
    out.push_back(static_cast<uint8_t>(0xa0 | text.size()));
  } else {
    out.push_back(0xd9);
    out.push_back(static_cast<uint8_t>(text.size()));
  }
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

// The position in this table is the field's index in the array form and its integer key in the map
// form. The order must match the switch in EmptyField, which works by the same index.
constexpr const char* kTopFields[] = {
    "csp", "exceptions", "importants", "redirects", "filters_tagged",
    "filters", "generic_hide", "tagged_filters_all", "enable_optimizations",
    "_resources", "simple_class_rules", "simple_id_rules",
    "complex_class_rules", "complex_id_rules", "specific_rules",
    "misc_generic_selectors", "_scriptlets"};

// The empty value of each top-level field.
Bytes EmptyField(size_t index) {
  // A filter list is itself a record with one field, so its empty value is a one-element array
  // around an empty map, not a bare empty map.
  if (index < 7) return {0x91, 0x80};
  switch (index) {
    case 7:
    case 10:
    case 11:
    case 15:
      return {0x90};
    case 8:
      return {0xc2};
    case 12:
    case 13:
      return {0x80};
    // Indexes 9, 14 and 16, the two resource storages and the host rules, are also one-field
    // records around a map.
    default:
      return {0x91, 0x80};
  }
}

// A top record in array form with some fields replaced.
Bytes TopArray(const std::map<size_t, Bytes>& fields = {}) {
  // The count is fixed at 17 in a two-byte length, whatever is replaced. Replacement bytes go in
  // unchecked, so a test can plant a malformed value at one field and keep the others valid. With
  // the five header bytes in front, the low byte of the count is at offset 7.
  Bytes out = Header();
  out.insert(out.end(), {0xdc, 0x00, 0x11});
  for (size_t i = 0; i < 17; ++i) {
    auto it = fields.find(i);
    Bytes value = it != fields.end() ? it->second : EmptyField(i);
    out.insert(out.end(), value.begin(), value.end());
  }
  return out;
}

// A top record in map form: (key, value) entries in the given order.
Bytes TopMap(const std::vector<std::pair<Bytes, Bytes>>& entries) {
  // Entries come as a vector, not a map, so that repeated keys and any order survive into the
  // buffer. The high byte of the count is fixed at 0, which limits a record to 255 entries.
  Bytes out = Header();
  out.push_back(0xde);
  out.push_back(0x00);
  out.push_back(static_cast<uint8_t>(entries.size()));
  for (const auto& [key, value] : entries) {
    out.insert(out.end(), key.begin(), key.end());
    out.insert(out.end(), value.begin(), value.end());
  }
  return out;
}

// A complete map-form record in field order. Tests change one thing in a copy of it, so the error
// they see comes from that change.
std::vector<std::pair<Bytes, Bytes>> AllFieldsByName() {
  std::vector<std::pair<Bytes, Bytes>> entries;
  for (size_t i = 0; i < 17; ++i) entries.push_back({Str(kTopFields[i]), EmptyField(i)});
  return entries;
}

// The returned pointer points into `slot`, so it must not be used after the slot is filled again
// or destroyed. It is null when the buffer was refused.
const DeserializeFormat* Read(const Bytes& bytes, SerializedEngineReadResult& slot) {
  slot = read_serialized_engine(bytes);
  return std::get_if<DeserializeFormat>(&slot);
}

// The decode message of a refused buffer ("" when it was read).
std::string DecodeError(const Bytes& bytes) {
  SerializedEngineReadResult result = read_serialized_engine(bytes);
  const DatLoadError* error = std::get_if<DatLoadError>(&result);
  if (!error) return "";
  // A refusal at the header would leave `decode` without a useful message, so it is reported as a
  // test failure here instead of being mistaken for a decode outcome.
  EXPECT_EQ(error->kind, DatLoadError::Kind::kDecode);
  return error->decode.ToString();
}

// enable_optimizations is not part of this check, so a caller that cares about it must test it
// separately. A list with one key and no filters does not count as empty, because its bucket
// exists.
bool IsEmpty(const DeserializeFormat& f) {
  for (const auto& list : f.lists) {
    if (!list.empty()) return false;
  }
  return f.tagged_filters_all.empty() && f.simple_class_rules.empty() &&
         f.simple_id_rules.empty() && f.complex_class_rules.empty() &&
         f.complex_id_rules.empty() && f.specific_rules.empty() &&
         f.misc_generic_selectors.empty();
}

TEST(SerializedEngineTest, HeaderOutcomes) {
  const Bytes gzip = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
  // The full five bytes are needed before a buffer counts as having a header: the magic alone
  // gives kNoHeader. The gzip form likewise needs all ten bytes, so nine of them give kNoHeader.
  // `version` carries the byte that was found for kUnsupportedVersion and stays 0 in the other
  // cases.
  const struct {
    Bytes bytes;
    DatLoadError::Kind kind;
    uint8_t version;
  } kCases[] = {
      {{}, DatLoadError::Kind::kNoHeader, 0},
      {{0xD1}, DatLoadError::Kind::kNoHeader, 0},
      {{0xD1, 0xD9, 0x3A}, DatLoadError::Kind::kNoHeader, 0},
      {{0xD1, 0xD9, 0x3A, 0xAF}, DatLoadError::Kind::kNoHeader, 0},
      {{0xD1, 0xD9, 0x3A, 0xAE, 0x00}, DatLoadError::Kind::kNoHeader, 0},
      {{0xD1, 0xD9, 0x3A, 0xAF, 0x01, 0xc0}, DatLoadError::Kind::kUnsupportedVersion, 1},
      {{0xD1, 0xD9, 0x3A, 0xAF, 0xff}, DatLoadError::Kind::kUnsupportedVersion, 0xff},
      {gzip, DatLoadError::Kind::kLegacyCompressed, 0},
      {Concat({gzip, {0x01, 0x02}}), DatLoadError::Kind::kLegacyCompressed, 0},
      {Bytes(gzip.begin(), gzip.begin() + 9), DatLoadError::Kind::kNoHeader, 0},
      {Header(), DatLoadError::Kind::kDecode, 0},
  };
  for (const auto& c : kCases) {
    SerializedEngineReadResult result = read_serialized_engine(c.bytes);
    const DatLoadError* error = std::get_if<DatLoadError>(&result);
    ASSERT_TRUE(error) << c.bytes.size();
    EXPECT_EQ(error->kind, c.kind) << c.bytes.size();
    EXPECT_EQ(error->version, c.version);
  }
  // A valid header with nothing behind it passes the header check and fails on the first byte of
  // the record, so it is a decode error and not kNoHeader.
  EXPECT_EQ(DecodeError(Header()), "failed to fill whole buffer");
}

TEST(SerializedEngineTest, SmallestBuffer) {
  const Bytes smallest = {0xD1, 0xD9, 0x3A, 0xAF, 0x00, 0xDC, 0x00, 0x11,
                          0x91, 0x80, 0x91, 0x80, 0x91, 0x80, 0x91, 0x80,
                          0x91, 0x80, 0x91, 0x80, 0x91, 0x80, 0x90, 0xC2,
                          0x91, 0x80, 0x90, 0x90, 0x80, 0x80, 0x91, 0x80,
                          0x90, 0x91, 0x80};
  // Five header bytes, three for the array marker and its count, and 27 for the 17 empty values.
  ASSERT_EQ(smallest.size(), 35u);
  // Ties TopArray to bytes written out by hand, so the later tests that start from it rest on a
  // known good record.
  EXPECT_EQ(smallest, TopArray());
  SerializedEngineReadResult slot;
  const DeserializeFormat* format = Read(smallest, slot);
  ASSERT_TRUE(format);
  EXPECT_TRUE(IsEmpty(*format));
  EXPECT_FALSE(format->enable_optimizations);

  // Bytes after the record are not looked at.
  EXPECT_TRUE(Read(Concat({smallest, {0xc1, 0xff}}), slot));
}

TEST(SerializedEngineTest, TopRecordForms) {
  // Array of 16 elements.
  Bytes sixteen = TopArray();
  // Lowers the announced count from 17 to 16. The two pops then remove the two-byte value of the
  // last field, which leaves a well-formed array, so the refusal concerns the length and not
  // missing bytes.
  sixteen[7] = 0x10;
  sixteen.pop_back();
  sixteen.pop_back();
  EXPECT_EQ(DecodeError(sixteen),
            "invalid length 16, expected struct DeserializeFormat with 17 elements");

  // Map form, keys reversed; with an extra key; by index; key 17 skipped.
  std::vector<std::pair<Bytes, Bytes>> entries = AllFieldsByName();
  // Fields in map form are found by key, so their order does not matter.
  std::vector<std::pair<Bytes, Bytes>> reversed(entries.rbegin(), entries.rend());
  EXPECT_EQ(DecodeError(TopMap(reversed)), "");
  std::vector<std::pair<Bytes, Bytes>> extra = entries;
  // Names are case-sensitive: "Filters" is an unknown key, not a second `filters`. Its value, an
  // array holding a map and a nil, would be wrong for a filter list, but it is skipped without
  // being interpreted.
  extra.push_back({Str("Filters"), {0x92, 0x81, 0x01, 0x90, 0xc0}});
  // Index 17 is one past the last field, so it is unknown too, and its value, a floating-point
  // number no field accepts, is skipped.
  extra.push_back({{0x11}, {0xcb, 0, 0, 0, 0, 0, 0, 0, 0}});
  EXPECT_EQ(DecodeError(TopMap(extra)), "");
  std::vector<std::pair<Bytes, Bytes>> by_index;
  for (size_t i = 0; i < 17; ++i)
    by_index.push_back({{static_cast<uint8_t>(i)}, EmptyField(i)});
  EXPECT_EQ(DecodeError(TopMap(by_index)), "");
  // The same index 3 in a wider encoding. Keys are matched by their value, not by their marker.
  by_index[3].first = {0xcd, 0x00, 0x03};  // uint 16 index
  EXPECT_EQ(DecodeError(TopMap(by_index)), "");

  // Repeating a known field is an error even when both values are identical, unlike a repeated
  // unknown key or a repeated key inside a data map.
  std::vector<std::pair<Bytes, Bytes>> twice = entries;
  twice.push_back({Str("csp"), {0x91, 0x80}});
  EXPECT_EQ(DecodeError(TopMap(twice)), "duplicate field `csp`");

  std::vector<std::pair<Bytes, Bytes>> missing = entries;
  // Removes the last entry, `_scriptlets`. The field has to be present even though its content is
  // dropped after reading.
  missing.pop_back();
  EXPECT_EQ(DecodeError(TopMap(missing)), "missing field `_scriptlets`");

  std::vector<std::pair<Bytes, Bytes>> signed_key = entries;
  // 0xff is the integer -1. A negative key is not treated as an unknown field to be skipped: it is
  // no field identifier at all.
  signed_key.push_back({{0xff}, {0xc0}});
  EXPECT_EQ(DecodeError(TopMap(signed_key)),
            "invalid type: integer `-1`, expected field identifier");

  EXPECT_EQ(DecodeError(Concat({Header(), {0xa1, 'x'}})),
            "invalid type: string, expected struct DeserializeFormat");
}

TEST(SerializedEngineTest, FieldValueRules) {
  // Booleans only.
  EXPECT_EQ(DecodeError(TopArray({{8, {0x01}}})),
            "invalid type: integer `1`, expected a boolean");
  // 0xc3 is MessagePack's true. The integer 1 above is refused because numbers are not converted
  // to booleans.
  EXPECT_EQ(DecodeError(TopArray({{8, {0xc3}}})), "");
  // Strings as bin with valid UTF-8; invalid UTF-8 refused.
  SerializedEngineReadResult slot;
  const DeserializeFormat* bin =
      Read(TopArray({{15, {0x91, 0xc4, 0x02, '.', 'a'}}}), slot);
  ASSERT_TRUE(bin);
  // `bin` points into `slot`, so it has to be checked before the next Read overwrites the slot.
  EXPECT_EQ(bin->misc_generic_selectors, (StringSet{".a"}));
  // 0xc3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte. The test asks only
  // that there be an error, not for its wording.
  EXPECT_NE(DecodeError(TopArray({{15, {0x91, 0xc4, 0x02, 0xc3, 0x28}}})), "");
  // A set keeps a repeated string once.
  const DeserializeFormat* set =
      Read(TopArray({{10, {0x93, 0xa1, 'a', 0xa1, 'a', 0xa1, 'b'}}}), slot);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->simple_class_rules, (StringSet{"a", "b"}));
  // A list must be an array; a map must be a map.
  EXPECT_EQ(DecodeError(TopArray({{10, {0x80}}})),
            "invalid type: map, expected a sequence");
  EXPECT_EQ(DecodeError(TopArray({{12, {0x90}}})),
            "invalid type: sequence, expected a map");
  // A map's repeated key: the later list wins.
  const DeserializeFormat* map = Read(
      TopArray({{12, {0x82, 0xa1, 'k', 0x91, 0xa1, '1', 0xa1, 'k', 0x91, 0xa1, '2'}}}),
      slot);
  ASSERT_TRUE(map);
  // The second list replaces the first: the result is {"2"}, not {"1", "2"}.
  EXPECT_EQ(map->complex_class_rules.at("k"), std::vector<std::string>{"2"});
  // Nil is never a record, string or list.
  EXPECT_NE(DecodeError(TopArray({{7, {0xc0}}})), "");
  // A one-field record may not be nil either, even where its empty form would carry no data.
  EXPECT_NE(DecodeError(TopArray({{0, {0xc0}}})), "");
}

TEST(SerializedEngineTest, NestingDepthInsideASkippedValue) {
  for (size_t depth : {1021u, 1022u}) {
    // The top record spends one unit; the skipped value `depth` more.
    Bytes deep(depth - 1, 0x91);
    // The innermost array is empty, so `deep` holds exactly `depth` nested arrays. With the top
    // record, 1022 of them make 1023 levels, the deepest nesting that is still accepted.
    deep.push_back(0x90);
    std::vector<std::pair<Bytes, Bytes>> entries = AllFieldsByName();
    entries.push_back({Str("deep"), deep});
    EXPECT_EQ(DecodeError(TopMap(entries)), "") << depth;
  }
  // 1022 arrays around an empty one make 1023, and the top record brings the total to 1024, one
  // level too many. Skipped values must obey the limit as well, since skipping has to walk through
  // them.
  Bytes too_deep(1022, 0x91);
  too_deep.push_back(0x90);
  std::vector<std::pair<Bytes, Bytes>> entries = AllFieldsByName();
  entries.push_back({Str("deep"), too_deep});
  EXPECT_EQ(DecodeError(TopMap(entries)), "depth limit exceeded");
}

// --- Network filters ---

const Bytes kFilterArray = {0x9d, 0x91, 0x01, 0x81, 0x01, 0xa2, 0x61, 0x62,
                            0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0,
                            0x2a, 0xc0, 0xc0};
// The same filter as kFilterArray with names for keys. Three of the 13 fields suffice, because the
// ones left out here are optional. The nested mask and pattern are written by name too.
const Bytes kFilterMap = {0x83, 0xa4, 0x6d, 0x61, 0x73, 0x6b, 0x81, 0xa4, 0x62,
                          0x69, 0x74, 0x73, 0x01, 0xa6, 0x66, 0x69, 0x6c, 0x74,
                          0x65, 0x72, 0x81, 0xa6, 0x53, 0x69, 0x6d, 0x70, 0x6c,
                          0x65, 0xa2, 0x61, 0x62, 0xa2, 0x69, 0x64, 0x2a};

// The value that kFilterArray and kFilterMap must both decode to. The id 42 is the byte 0x2a in
// them.
NetworkFilter ExampleFilter() {
  NetworkFilter f;
  f.mask = 1;
  f.filter = FilterPattern::Simple("ab");
  f.id = 42;
  return f;
}

// Returns the error text for one bare filter value, with no engine header in front, or "" when it
// was read.
std::string FilterError(const Bytes& bytes) {
  auto result = read_network_filter_for_testing(bytes);
  if (auto* error = std::get_if<BufferReadError>(&result)) return error->ToString();
  return "";
}

TEST(SerializedEngineTest, NetworkFilterExamples) {
  for (const Bytes& bytes :
       {kFilterArray, kFilterMap,
        // Index keys 0, 1 and 10, in another order.
        Bytes{0x83, 0x0a, 0x2a, 0x01, 0x81, 0x01, 0xa2, 'a', 'b', 0x00, 0x91, 0x01}}) {
    auto result = read_network_filter_for_testing(bytes);
    const NetworkFilter* f = std::get_if<NetworkFilter>(&result);
    ASSERT_TRUE(f);
    EXPECT_EQ(*f, ExampleFilter());
  }

  // A list holding the filter under the key 7, in both forms.
  Bytes list_array = Concat({{0x91, 0x81, 0x07, 0x91}, kFilterArray});
  // The list record in map form names its single field. The bucket map inside is the same in both
  // forms: key 7 and an array with one filter.
  Bytes list_map = Concat({{0x81}, Str("filter_map"), {0x81, 0x07, 0x91}, kFilterArray});
  for (const Bytes& list : {list_array, list_map}) {
    SerializedEngineReadResult slot;
    const DeserializeFormat* format = Read(TopArray({{5, list}}), slot);
    ASSERT_TRUE(format);
    // Field 5 of the record must land in the slot of the same number, so the order of
    // SerializedList has to follow the record's field order.
    const auto& buckets = format->lists[static_cast<size_t>(SerializedList::kFilters)];
    ASSERT_EQ(buckets.size(), 1u);
    EXPECT_EQ(buckets.key(0), 7u);
    ASSERT_EQ(buckets.filters(0).size(), 1u);
    EXPECT_EQ(buckets.filters(0)[0], ExampleFilter());
  }
}

TEST(SerializedEngineTest, NetworkFilterRefusals) {
  // The count in the marker and the content are reduced together, so the array is complete and the
  // refusal is about its length.
  const Bytes twelve = [] {
    Bytes b = kFilterArray;
    b[0] = 0x9c;
    b.pop_back();
    return b;
  }();
  // A pattern is a map with one entry, from variant name or index to content: a bare "Empty"
  // string, two entries or an unknown variant are refused. The variant Empty takes nil and nothing
  // else, so the integer 5 after it fails. Range limits are checked by value: 4294967296 is 2^32,
  // one more than the mask can hold, and an id may not be negative.
  const struct {
    Bytes bytes;
    const char* error;
  } kCases[] = {
      {twelve, "invalid length 12, expected struct NetworkFilterV0DeserializeFmt with 13 elements"},
      {{0x90}, "invalid length 0, expected struct NetworkFilterV0DeserializeFmt with 13 elements"},
      {{0x82, 0xa4, 'm', 'a', 's', 'k', 0x91, 0x01, 0xa6, 'f', 'i', 'l', 't', 'e', 'r',
        0x81, 0x00, 0xc0},
       "missing field `id`"},
      {{0x80}, "missing field `mask`"},
      {Concat({{0x85}, Bytes(kFilterMap.begin() + 1, kFilterMap.end()),
               Str("tag"), Str("a"), Str("tag"), Str("b")}),
       "duplicate field `tag`"},
      {Concat({{0x9d, 0x01}}), "invalid type: integer `1`, expected struct NetworkFilterMask"},
      {{0x9d, 0x90}, "invalid length 0, expected struct NetworkFilterMask with 1 element"},
      {{0x9d, 0x91, 0xcf, 0, 0, 0, 1, 0, 0, 0, 0},
       "invalid value: integer `4294967296`, expected u32"},
      {{0x9d, 0x91, 0x01, 0xc0}, "unexpected marker 0xc0"},
      {{0x9d, 0x91, 0x01, 0x81, 0x00, 0x05}, "unexpected marker 0x05"},
      {{0x9d, 0x91, 0x01, 0x81, 0x03, 0xc0},
       "invalid value: integer `3`, expected variant index 0 <= i < 3"},
      {Concat({{0x9d, 0x91, 0x01, 0x81}, Str("empty"), {0xc0}}),
       "unknown variant `empty`, expected one of `Empty`, `Simple`, `AnyOf`"},
      {{0x9d, 0x91, 0x01, 0x82, 0x00, 0xc0, 0x01, 0xa1, 'a'}, "unexpected length 2"},
      {Concat({{0x9d, 0x91, 0x01}, Str("Empty")}), "unexpected marker 0xa5"},
      {{0x9d, 0x91, 0x01, 0x81, 0xc0, 0xc0},
       "invalid type: unit value, expected variant identifier"},
      {{0x9d, 0x91, 0x01, 0x81, 0x00, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0,
        0xc0, 0xc0, 0xff},
       "invalid value: integer `-1`, expected u64"},
  };
  // Many of these inputs end right at the offending byte. Their errors must therefore be raised
  // before more input is asked for, or the message would be the end-of-input one.
  for (const auto& c : kCases) EXPECT_EQ(FilterError(c.bytes), c.error);
}

TEST(SerializedEngineTest, NetworkFilterValues) {
  // bits at the u32 limit, id at the u64 limit, every optional field.
  Bytes full = {0x9d, 0x91, 0xce, 0xff, 0xff, 0xff, 0xff,
                0x81, 0x02, 0x92, 0xa1, 'a', 0xa1, 'b',
                0x92, 0x01, 0x02,  // opt_domains
                0x90,              // opt_not_domains: present, empty
                0xa1, 'r',         // redirect
                0xa1, 'h',         // hostname
                0xa1, 'c',         // csp: dropped, the redirect wins
                0x05,              // _bug
                0xa1, 't',         // tag
                0xa1, 'l',         // raw_line
                0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                0x03, 0x00};
  auto result = read_network_filter_for_testing(full);
  const NetworkFilter* f = std::get_if<NetworkFilter>(&result);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->mask, 0xFFFFFFFFu);
  EXPECT_EQ(f->filter, FilterPattern::AnyOf({"a", "b"}));
  EXPECT_EQ(f->opt_domains(), (std::vector<uint64_t>{1, 2}));
  // An empty list that is present is kept as an empty list, with a union of 0 below.
  EXPECT_EQ(f->opt_not_domains(), std::vector<uint64_t>{});
  // Redirect and csp share one option value. Both are given here, "r" and "c", and the redirect is
  // the one kept.
  EXPECT_EQ(f->modifier_value(), "r");
  EXPECT_EQ(f->hostname, "h");
  EXPECT_EQ(f->tag(), "t");
  EXPECT_EQ(f->raw_line(), "l");
  EXPECT_EQ(f->id, ~uint64_t{0});
  // The union is the bitwise OR of the domain hashes: 1 | 2 is 3. The last two fields of the
  // record carry the matching numbers, 3 and 0.
  EXPECT_EQ(f->opt_domains_union(), 3u);
  EXPECT_EQ(f->opt_not_domains_union(), 0u);

  // Only a csp text becomes the option value.
  Bytes csp_only = kFilterArray;
  // Offset 12 of the array form is the nil in the csp position. It becomes the marker of a
  // one-character string, and the character is inserted behind it. The redirect, two fields
  // earlier, stays nil.
  csp_only[12] = 0xa1;
  csp_only.insert(csp_only.begin() + 13, 'c');
  auto csp_result = read_network_filter_for_testing(csp_only);
  ASSERT_TRUE(std::get_if<NetworkFilter>(&csp_result));
  EXPECT_EQ(std::get<NetworkFilter>(csp_result).modifier_value(), "c");

  // An extra key whose value is a nested map of arrays is skipped.
  Bytes extra = Concat({{0x84}, Bytes(kFilterMap.begin() + 1, kFilterMap.end()),
                        {0x0d, 0x81, 0x01, 0x92, 0x90, 0x91, 0x80}});
  // Key 13 is one past the last of the 13 fields. The entry count rises from 3 to 4 with it, and
  // the filter read must be the same as without it.
  auto extra_result = read_network_filter_for_testing(extra);
  ASSERT_TRUE(std::get_if<NetworkFilter>(&extra_result));
  EXPECT_EQ(std::get<NetworkFilter>(extra_result), ExampleFilter());
}

// A key with an empty sequence of filters is a bucket with none, and the
// list built from it answers for that key with nothing.
TEST(SerializedEngineTest, EmptyBucketIsReadAndListed) {
  SerializedEngineReadResult result =
      read_serialized_engine(TopArray({{0, {0x91, 0x81, 0x07, 0x90}}}));
  // Not const, unlike in the other tests, because the buckets are moved out of it below. The
  // checks on lists[0] must come before that move.
  DeserializeFormat* format = std::get_if<DeserializeFormat>(&result);
  ASSERT_TRUE(format);
  ASSERT_EQ(format->lists[0].size(), 1u);
  EXPECT_EQ(format->lists[0].key(0), 7u);
  EXPECT_TRUE(format->lists[0].filters(0).empty());
  const NetworkFilterList list =
      NetworkFilterList::FromStoredBuckets(std::move(format->lists[0]));
  // The key counts as a bucket although it holds no filters, so the empty bucket is carried into
  // the list and not dropped on the way.
  EXPECT_EQ(list.bucket_count(), 1u);
  EXPECT_TRUE(list.BucketForTesting(7).empty());
}

TEST(SerializedEngineTest, FilterMapKeysAndForms) {
  // Two entries with the key 7: the later bucket is kept.
  Bytes second = kFilterArray;
  // The id is third from the end of the array form, before two nil fields. Changing it makes the
  // two buckets distinguishable.
  second[second.size() - 3] = 0x2b;  // id 43
  Bytes list = Concat({{0x91, 0x82, 0x07, 0x91}, kFilterArray, {0x07, 0x91}, second});
  SerializedEngineReadResult slot;
  const DeserializeFormat* format = Read(TopArray({{0, list}}), slot);
  ASSERT_TRUE(format);
  // One bucket remains, holding the filter with id 43: the second entry replaced the first and was
  // not appended to it.
  ASSERT_EQ(format->lists[0].size(), 1u);
  EXPECT_EQ(format->lists[0].filters(0)[0].id, 43u);

  EXPECT_EQ(DecodeError(TopArray({{0, {0x91, 0x81, 0x07, 0x80}}})),
            "invalid type: map, expected a sequence");
  // A list of key and value pairs is not accepted in place of a map.
  EXPECT_EQ(DecodeError(TopArray({{0, {0x91, 0x91, 0x92, 0x07, 0x90}}})),
            "invalid type: sequence, expected a map");
  EXPECT_EQ(DecodeError(TopArray({{0, {0x90}}})),
            "invalid length 0, expected struct NetworkFilterListV0DeserializeFmt "
            "with 1 element");
  EXPECT_EQ(DecodeError(TopArray({{0, {0x80}}})), "missing field `filter_map`");
  // Repeated field names of a record are refused, whereas the repeated bucket key above is data
  // and resolves to the later entry.
  EXPECT_EQ(DecodeError(TopArray({{0, Concat({{0x82}, Str("filter_map"), {0x80},
                                              Str("filter_map"), {0x80}})}})),
            "duplicate field `filter_map`");
  EXPECT_EQ(DecodeError(TopArray({{0, {0xc3}}})),
            "invalid type: boolean `true`, expected struct "
            "NetworkFilterListV0DeserializeFmt");
}

// --- Cosmetic records ---

TEST(SerializedEngineTest, HostnameRuleDb) {
  const Bytes example = {0x91, 0x81, 0x05, 0x91, 0x81, 0xA4, 0x48, 0x69,
                         0x64, 0x65, 0xA3, 0x2E, 0x61, 0x64};
  const Bytes by_index = {0x91, 0x81, 0x05, 0x91, 0x81, 0x00, 0xA3, 0x2E, 0x61, 0x64};
  for (const Bytes& db : {example, by_index}) {
    SerializedEngineReadResult slot;
    const DeserializeFormat* format = Read(TopArray({{14, db}}), slot);
    ASSERT_TRUE(format);
    // Both spellings of the variant, "Hide" and index 0, must give the same rule under the hash 5.
    ASSERT_EQ(format->specific_rules.size(), 1u);
    EXPECT_EQ(format->specific_rules.at(5),
              (std::vector<LegacySpecificFilter>{
                  {LegacySpecificFilter::Kind::kHide, ".ad", ""}}));
  }
  // Style by name and by index; the hash twice keeps the second list.
  Bytes styles = Concat({{0x91, 0x82, 0x01, 0x91, 0x81}, Str("Style"),
                         {0x92, 0xa1, 'a', 0xa1, 'b'},
                         {0x01, 0x92, 0x81, 0x02, 0x92, 0xa1, 'c', 0xa1, 'd',
                          0x81, 0x05, 0xa1, 'x'}});
  SerializedEngineReadResult slot;
  const DeserializeFormat* format = Read(TopArray({{14, styles}}), slot);
  ASSERT_TRUE(format);
  // The rule ("a", "b") from the first list is gone. The second list gives Style, index 2, with
  // its selector and style, then index 5 with a single text and an empty style, in stored order.
  EXPECT_EQ(format->specific_rules.at(1),
            (std::vector<LegacySpecificFilter>{
                {LegacySpecificFilter::Kind::kStyle, "c", "d"},
                {LegacySpecificFilter::Kind::kUnhideScriptInject, "x", ""}}));

  // A rule is a map with a single entry, so a bare "Hide" or two entries are refused. Hide takes
  // one string as its content, while Style and UnhideStyle take an array of exactly two strings.
  // Variant indexes end at 5.
  const struct {
    Bytes db;
    const char* error;
  } kCases[] = {
      {{0x90}, "invalid length 0, expected struct LegacyHostnameRuleDb with 1 element"},
      {{0x80}, "missing field `db`"},
      {{0x91, 0x81, 0x05, 0x91, 0x82, 0x00, 0xa1, 'a', 0x01, 0xa1, 'b'},
       "invalid length 2, expected map with a single key"},
      {Concat({{0x91, 0x81, 0x05, 0x91}, Str("Hide")}),
       "invalid type: string, expected enum LegacySpecificFilterType"},
      {Concat({{0x91, 0x81, 0x05, 0x91, 0x81}, Str("Hidden"), {0xa1, 'a'}}),
       "unknown variant `Hidden`, expected one of `Hide`, `Unhide`, `Style`, "
       "`UnhideStyle`, `ScriptInject`, `UnhideScriptInject`"},
      {{0x91, 0x81, 0x05, 0x91, 0x81, 0x06, 0xa1, 'a'},
       "invalid value: integer `6`, expected variant index 0 <= i < 6"},
      {{0x91, 0x81, 0x05, 0x91, 0x81, 0x00, 0x01},
       "invalid type: integer `1`, expected a string"},
      {{0x91, 0x81, 0x05, 0x91, 0x81, 0x02, 0x80},
       "invalid type: map, expected tuple variant LegacySpecificFilterType::Style"},
      {{0x91, 0x81, 0x05, 0x91, 0x81, 0x03, 0x91, 0xa1, 'a'},
       "invalid length 1, expected tuple variant "
       "LegacySpecificFilterType::UnhideStyle with 2 elements"},
  };
  for (const auto& c : kCases) EXPECT_EQ(DecodeError(TopArray({{14, c.db}})), c.error);
}

TEST(SerializedEngineTest, LegacyResourceStorages) {
  const Bytes redirect_one = {0x91, 0x81, 0xa1, 0x78, 0x92, 0xa1, 0x61, 0xa1, 0x62};
  // A scriptlet entry has one string where a redirect entry has two.
  const Bytes scriptlet_one = {0x91, 0x81, 0xa1, 0x78, 0x91, 0xa1, 0x62};
  const Bytes redirect_map = Concat(
      {{0x81}, Str("resources"), {0x81, 0xc4, 0x01, 'x', 0x83}, Str("data"),
       Str(""), Str("content_type"), Str("not base64!"), {0x07, 0x92, 0x80, 0x91, 0x90}});
  SerializedEngineReadResult slot;
  // Fields 9 and 16 are filled together, so that dropping the first storage must leave the reader
  // at the right place for the second.
  EXPECT_TRUE(Read(TopArray({{9, redirect_one}, {16, scriptlet_one}}), slot));
  EXPECT_TRUE(Read(TopArray({{9, redirect_map}}), slot));
  // Nothing of the storage shows up in the result. The content type "not base64!" was accepted, so
  // the text is not checked for meaning, only for its type and encoding.
  EXPECT_TRUE(IsEmpty(std::get<DeserializeFormat>(slot)));

  const struct {
    size_t field;
    Bytes value;
    const char* error;
  } kCases[] = {
      {9, {0x91, 0x81, 0xa1, 'x', 0x91, 0xa1, 'a'},
       "invalid length 1, expected struct LegacyRedirectResource with 2 elements"},
      {9, {0x91, 0x81, 0xa1, 'x', 0x80}, "missing field `content_type`"},
      {16, {0x91, 0x81, 0xa1, 'x', 0x80}, "missing field `scriptlet`"},
      {16, Concat({{0x91, 0x81, 0xa1, 'x', 0x82}, Str("scriptlet"), Str("a"),
                   Str("scriptlet"), Str("b")}),
       "duplicate field `scriptlet`"},
      {9, {0x91, 0x91, 0x92, 0xa1, 'x', 0x90}, "invalid type: sequence, expected a map"},
      {9, {0x90}, "invalid length 0, expected struct LegacyRedirectResourceStorage with 1 element"},
      {16, {0xa1, 'x'}, "invalid type: string, expected struct LegacyScriptletResourceStorage"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(DecodeError(TopArray({{c.field, c.value}})), c.error);
  // The second string is invalid UTF-8. It is refused although the value would have been dropped
  // anyway.
  EXPECT_NE(DecodeError(TopArray({{9, {0x91, 0x81, 0xa1, 'x', 0x92, 0xa1, 'a',
                                       0xa2, 0xc3, 0x28}}})),
            "");
}

TEST(SerializedEngineTest, HostileCountsClaimNoMoreThanTheCap) {
  // The count is 4294967295 in both. In the second value the marker of a 13-field filter follows,
  // so reading gets into the first element before it fails.
  const Bytes hostile_values[] = {
      {0xdd, 0xff, 0xff, 0xff, 0xff},  // array of 4 billion filters
      {0xdd, 0xff, 0xff, 0xff, 0xff, 0x9d},
  };
  for (const Bytes& value : hostile_values) {
    // Replaces field 7, the tagged filters. The buffer is built and padded by 8 MiB before
    // watching starts, so its own allocation is not measured.
    Bytes buffer = TopArray({{7, value}});
    // Pad so that the remaining bytes do not bound the reservation.
    buffer.resize(buffer.size() + (8 << 20), 0xc0);
    g_largest = 0;
    g_watching = true;
    std::string error = DecodeError(buffer);
    // Watching ends before the expectations run, so that allocations made by the test framework
    // cannot raise the maximum.
    g_watching = false;
    EXPECT_NE(error, "");
    // The cap applies to a single allocation. A reader that reserved room for the announced count
    // would exceed it at once.
    EXPECT_LE(g_largest.load(), kMaxReservationBytes);
  }
  // Hostile counts in every container kind fail without a large claim.
  const std::pair<size_t, Bytes> kContainers[] = {
      {0, {0x91, 0xdf, 0xff, 0xff, 0xff, 0xff}},
      {10, {0xdd, 0xff, 0xff, 0xff, 0xff}},
      {12, {0xdf, 0xff, 0xff, 0xff, 0xff}},
      {14, {0x91, 0xdf, 0xff, 0xff, 0xff, 0xff}},
      {9, {0x91, 0xdf, 0xff, 0xff, 0xff, 0xff}},
  };
  // The same measurement for a filter list's map, a string set, a map of string lists, the host
  // rules and the redirect storage, since each kind of container makes its own reservation.
  for (const auto& [field, value] : kContainers) {
    Bytes buffer = TopArray({{field, value}});
    buffer.resize(buffer.size() + (8 << 20), 0x00);
    g_largest = 0;
    g_watching = true;
    std::string error = DecodeError(buffer);
    g_watching = false;
    EXPECT_NE(error, "") << field;
    EXPECT_LE(g_largest.load(), kMaxReservationBytes) << field;
  }
}

// --- Round trips through an encoder written by others ---

DeserializeFormat SampleFormat() {
  // Covers the cases that encodings treat differently: present and absent options, several pattern
  // kinds, several filters in one bucket, and rules with and without a style.
  DeserializeFormat format;
  NetworkFilter a = ExampleFilter();
  a.options().opt_domains = std::vector<uint64_t>{3, 9};
  // Must be the OR of the two hashes set above, 3 | 9 = 11, as a reader would report it, or the
  // comparison after the round trip fails.
  a.options().opt_domains_union = 11;
  a.hostname = "ads.example.com";
  NetworkFilter b;
  b.mask = mask::kRedirect | mask::kTypeScript;
  b.filter = FilterPattern::AnyOf({"x", "y"});
  b.options().modifier_value = "noop.js";
  // Needs more than 32 bits, so the encoder has to use a 64-bit integer for it.
  b.id = 0xFFFFFFFFFFFFull;
  b.options().tag = "fb-embeds";
  b.options().raw_line = "||x^$redirect=noop.js";
  const NetworkFilter just_a[] = {network_filter_copy(a)};
  format.lists[5].Add(7, just_a);
  // Two filters under one key, in an order that is not sorted by id, so the comparison also shows
  // that bucket order is preserved.
  const NetworkFilter b_then_a[] = {network_filter_copy(b), network_filter_copy(a)};
  format.lists[3].Add(0, b_then_a);
  format.tagged_filters_all = {b};
  format.enable_optimizations = true;
  format.simple_class_rules = {"ad", "banner"};
  format.simple_id_rules = {"top"};
  format.complex_class_rules = {{"ad", {".ad > p", "div.ad"}}};
  format.complex_id_rules = {{"top", {"#top a"}}};
  format.misc_generic_selectors = {"a[href^=\"x\"]"};
  format.specific_rules[42] = {
      {LegacySpecificFilter::Kind::kHide, ".x", ""},
      {LegacySpecificFilter::Kind::kStyle, ".y", "color: red"},
      {LegacySpecificFilter::Kind::kScriptInject, "set-constant, a, 1", ""}};
  format.specific_rules[7] = {{LegacySpecificFilter::Kind::kUnhide, ".x", ""}};
  return format;
}

// Lists are compared by position, so the order of buckets and of filters within them counts; sets
// and maps are compared by content.
void ExpectSameFormat(const DeserializeFormat& a, const DeserializeFormat& b) {
  for (size_t i = 0; i < kSerializedListCount; ++i) {
    // The size checks are ASSERTs because the loops below index both sides. A failure leaves this
    // function only: the calling test continues.
    ASSERT_EQ(a.lists[i].size(), b.lists[i].size()) << i;
    for (size_t k = 0; k < a.lists[i].size(); ++k) {
      EXPECT_EQ(a.lists[i].key(k), b.lists[i].key(k));
      ASSERT_EQ(a.lists[i].filters(k).size(), b.lists[i].filters(k).size());
      for (size_t f = 0; f < a.lists[i].filters(k).size(); ++f)
        EXPECT_EQ(a.lists[i].filters(k)[f], b.lists[i].filters(k)[f]);
    }
  }
  EXPECT_EQ(a.tagged_filters_all, b.tagged_filters_all);
  EXPECT_EQ(a.enable_optimizations, b.enable_optimizations);
  EXPECT_EQ(a.simple_class_rules, b.simple_class_rules);
  EXPECT_EQ(a.simple_id_rules, b.simple_id_rules);
  EXPECT_EQ(a.complex_class_rules, b.complex_class_rules);
  EXPECT_EQ(a.complex_id_rules, b.complex_id_rules);
  EXPECT_EQ(a.specific_rules, b.specific_rules);
  EXPECT_EQ(a.misc_generic_selectors, b.misc_generic_selectors);
}

TEST(SerializedEngineTest, ReadsWhatMsgpackCxxWrites) {
  const DeserializeFormat format = SampleFormat();
  // One expected value is checked against three encodings: arrays, maps keyed by name and maps
  // keyed by index.
  for (test::RecordForm form : {test::RecordForm::kArray, test::RecordForm::kMapByName,
                                test::RecordForm::kMapByIndex}) {
    std::vector<uint8_t> buffer = test::write_serialized_engine(format, form);
    SerializedEngineReadResult result = read_serialized_engine(buffer);
    const DeserializeFormat* read = std::get_if<DeserializeFormat>(&result);
    // The error is fetched only if the assertion fails. On success the variant holds no
    // DatLoadError, and std::get would throw.
    ASSERT_TRUE(read) << std::get<DatLoadError>(result).ToString();
    ExpectSameFormat(*read, format);

    // Every truncation of the buffer is refused with the end-of-input error.
    for (size_t size = 5; size < buffer.size(); size += 7) {
      Bytes cut(buffer.begin(), buffer.begin() + static_cast<long>(size));
      EXPECT_EQ(DecodeError(cut), "failed to fill whole buffer") << size;
    }
  }
}

}  // namespace
}  // namespace adblock
