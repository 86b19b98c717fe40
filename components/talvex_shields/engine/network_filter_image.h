// NetworkFilterImage: the network filters of a stored engine image, read in
// place. The image keeps every filter as a fixed-size record whose texts and
// hash lists point into shared pools; a NetworkFilter object is made from a
// record only when a request first reaches it, so loading an image costs no
// allocation per filter.
//
// A record and its texts are checked when a filter is first made from it,
// so a load reads no record.
// Immutable but for the cache of made filters: used from the engine's
// sequence only, like the lists that hold it.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_IMAGE_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "components/talvex_shields/engine/network_filter.h"

namespace adblock {
namespace image {

// A run of elements of one table: table[begin .. begin + count).
struct Range {
  uint32_t begin = 0;
  uint32_t count = 0;
};

// Whether `range` lies inside a table of `size` elements (written so that
// no sum can wrap).
inline bool range_fits(const Range& range, size_t size) {
  return range.begin <= size && range.count <= size - range.begin;
}

// A text: bytes [offset, offset + size) of the string pool.
struct TextRef {
  uint32_t offset = 0;
  uint32_t size = 0;
};

// Which optional fields of a filter record are present.
namespace present {
inline constexpr uint8_t kDomains = 1u << 0;
inline constexpr uint8_t kNotDomains = 1u << 1;
inline constexpr uint8_t kDomainsUnion = 1u << 2;
inline constexpr uint8_t kNotDomainsUnion = 1u << 3;
inline constexpr uint8_t kModifierValue = 1u << 4;
inline constexpr uint8_t kHostname = 1u << 5;
inline constexpr uint8_t kTag = 1u << 6;
inline constexpr uint8_t kRawLine = 1u << 7;
}  // namespace present

// One network filter. Texts are indices into the text table, hash lists
// runs of the word pool.
struct FilterRecord {
  uint64_t id = 0;
  uint64_t domains_union = 0;
  uint64_t not_domains_union = 0;
  uint32_t mask = 0;
  uint8_t pattern_kind = 0;  // FilterPattern::Kind
  uint8_t present = 0;       // image::present bits
  uint16_t reserved = 0;     // always 0
  Range pattern_texts;       // in the text table
  Range domains;             // in the word pool
  Range not_domains;         // in the word pool
  uint32_t hostname = 0;
  uint32_t modifier_value = 0;
  uint32_t tag = 0;
  uint32_t raw_line = 0;
};
static_assert(sizeof(FilterRecord) == 72);

// A slot of a filter list's key table: a token key (0: the slot is empty)
// and its bucket's run of the list's entries.
struct BucketRecord {
  uint64_t key = 0;
  Range entries;
};
static_assert(sizeof(BucketRecord) == 16);

// A filter list as its key table lay when written: the slots in table order
// (their keys mixed with `seed`), and the list's entries, which the slots'
// runs and the fallback bucket (key 0) index from the list's first entry.
// The presence set of its keys (one bit per position, a power of two of
// words, positions under `presence_seed`) is stored too, so a load reads
// no slot.
struct ListRecord {
  uint64_t seed = 0;
  Range slots;     // in the slot table
  Range entries;   // in the entry table
  Range pairs;     // in the word pool: the list's byte-pair sets
  Range fallback;  // in the list's entries, when has_fallback
  uint32_t has_fallback = 0;
  uint32_t keys = 0;  // occupied slots
  Range presence;     // in the word pool
  uint64_t presence_seed = 0;
};
static_assert(sizeof(ListRecord) == 64);

// The longest run a stored key may sit from the slot it hashes to; a
// lookup never walks further.
inline constexpr size_t kMaxProbeLength = 256;

// A bucket entry: the filter record it stands for and the prepared test
// that is checked before the filter is read (NetworkFilterList::Entry).
// Tests 0 to 3; test 3 reads `prefilter_word` as (offset << 32 | count) of
// the list's pool of byte-pair sets.
inline constexpr uint8_t kPrefilterKinds = 4;
inline constexpr uint8_t kPrefilterAnyBytePairs = 3;
struct EntryRecord {
  uint32_t filter = 0;
  uint8_t prefilter = 0;
  uint8_t reserved[3] = {};
  uint64_t prefilter_word = 0;
};
static_assert(sizeof(EntryRecord) == 16);

// The tables the filter records refer to.
struct FilterTables {
  std::span<const char> strings;
  std::span<const TextRef> texts;
  std::span<const uint64_t> words;
  std::span<const FilterRecord> filters;
};

// Text `index`, or nothing when it names no text or lies outside the pool,
// or is not valid UTF-8 by itself. Texts are checked as they are read: a
// load reads none.
std::optional<std::string_view> checked_text(std::span<const char> strings,
                                             std::span<const TextRef> texts, uint32_t index);

// Why `filter` cannot be made into a filter, or null when each of its fields
// lies inside its table (its texts are checked as they are read).
const char* check_filter_record(const FilterTables& tables, const FilterRecord& filter);

}  // namespace image

class NetworkFilterImage {
 public:
  // `storage` keeps the bytes `tables` view alive.
  NetworkFilterImage(std::shared_ptr<const void> storage, image::FilterTables tables);
  NetworkFilterImage(const NetworkFilterImage&) = delete;
  NetworkFilterImage& operator=(const NetworkFilterImage&) = delete;
  ~NetworkFilterImage();

  size_t filter_count() const { return tables_.filters.size(); }
  const image::FilterRecord& record(uint32_t index) const { return tables_.filters[index]; }

  // The filter of record `index`, made on first use; it keeps its address
  // for the image's lifetime. A record that fails its check gives a filter
  // that matches no request (its mask bars every request and its pattern
  // has no text), so a damaged image answers less, never wrongly.
  const NetworkFilter& Get(uint32_t index) const;
  // A new filter from record `index` (not cached), or nothing when the
  // record fails its check.
  std::optional<NetworkFilter> Make(uint32_t index) const;

  size_t filters_made() const { return made_.size(); }
  size_t EstimateMemoryUsage() const;

 private:
  std::shared_ptr<const void> storage_;
  image::FilterTables tables_;
  // The filters made so far, by record (null for a record that failed its
  // check): requests reach few records, and each list entry keeps the
  // pointer it was given, so a load allocates nothing per record.
  mutable std::unordered_map<uint32_t, std::unique_ptr<const NetworkFilter>> made_;
  // What a record that fails its check gives.
  NetworkFilter unusable_;
};

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_IMAGE_H_
