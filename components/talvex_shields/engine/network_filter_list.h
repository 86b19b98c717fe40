// NetworkFilterList: an index from 64-bit token keys to buckets of filters.
// A request looks up only the buckets of its source host hashes and of its
// URL tokens (ending with the fallback key 0), so most filters are never
// looked at.
//
// Immutable after construction; safe to read from one sequence at a time
// together with the RegexManager passed in.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_LIST_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_LIST_H_

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "components/talvex_shields/engine/key_table.h"
#include "components/talvex_shields/engine/network_filter.h"
#include "components/talvex_shields/engine/network_filter_image.h"
#include "components/talvex_shields/engine/tokenizer.h"

namespace adblock {

struct Request;
class RegexManager;

using TagSet = std::unordered_set<std::string>;
using SharedFilter = std::shared_ptr<const NetworkFilter>;

enum class ListOptimization : bool { kOff = false, kOn = true };

// The keys a check looks a request's buckets up by: the URL's tokens,
// ending with the fallback key 0. Made from the URL's own tokens, it also
// holds a 256-bit set of them, which list entries test the tokens of their
// texts against; otherwise (or when the URL had more tokens than a list
// keeps) the set is full and passes every test.
class RequestTokens {
 public:
  // `keys` only: every token test passes.
  explicit RequestTokens(std::span<const uint64_t> keys) : keys_(keys) {}
  // `url_tokens` as url_tokens() made them for the request's URL.
  static RequestTokens FromUrlTokens(std::span<const uint64_t> url_tokens);
  // The same with the set already made, by AddToSet() of every token, by
  // a caller that walks the tokens anyway.
  // (Inline: the blocker makes one on every check.)
  static RequestTokens FromUrlTokensAndSet(std::span<const uint64_t> url_tokens,
                                           const uint64_t (&set)[4]) {
    RequestTokens tokens(url_tokens);
    // A list as long as the tokenizer keeps may have lost tokens: the set
    // stays full. (The fallback key 0 in the set only passes a little more.)
    if (url_tokens.size() > kMaxTokens) return tokens;
    std::copy(std::begin(set), std::end(set), std::begin(tokens.bits_));
    return tokens;
  }
  static void AddToSet(uint64_t token, uint64_t (&set)[4]) {
    const unsigned position = PositionOf(token);
    set[position >> 6] |= uint64_t{1} << (position & 63);
  }
  // The set of `url` with other keys to look up: `keys` stand for the
  // request's source host hashes and its URL's tokens together (a caller
  // that knows which of them a list can hold passes only those, in order).
  static RequestTokens WithKeysInsteadOfSources(std::span<const uint64_t> keys,
                                                const RequestTokens& url) {
    RequestTokens tokens(url);
    tokens.keys_ = keys;
    tokens.keys_include_sources_ = true;
    return tokens;
  }
  // Whether keys() stand for the source host hashes too.
  bool keys_include_sources() const { return keys_include_sources_; }

  std::span<const uint64_t> keys() const { return keys_; }
  // The set position of a token.
  static unsigned PositionOf(uint64_t token) { return static_cast<unsigned>(token >> 56); }
  bool MayHold(unsigned position) const {
    return (bits_[position >> 6] >> (position & 63)) & 1;
  }

 private:
  std::span<const uint64_t> keys_;
  bool keys_include_sources_ = false;
  uint64_t bits_[4] = {~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}};
};

// Buckets as a stored engine holds them: every filter once, in blocks of
// filters that never move once written, and each bucket a key and a run of
// filters inside one block. A reader fills it with no allocation per filter
// or per bucket and no moving of filters; runs never overlap, but for a
// bucket filed under a second key by AddKey().
class StoredBuckets {
 public:
  StoredBuckets();
  StoredBuckets(StoredBuckets&&) noexcept;
  StoredBuckets& operator=(StoredBuckets&&) noexcept;
  ~StoredBuckets();

  void ReserveBuckets(size_t buckets);
  // Opens a bucket under `key`; the filters appended until the next one
  // belong to it.
  void StartBucket(uint64_t key);
  // A new, empty filter at the end of the open bucket.
  NetworkFilter& AppendFilter();
  // A whole bucket of copies of `filters`.
  void Add(uint64_t key, std::span<const NetworkFilter> filters);
  // Where a key repeats, the later bucket replaces the earlier one.
  void DropRepeatedKeys();
  // Files bucket `bucket` under `key` instead (for stored keys of another
  // form than a list's).
  void set_key(size_t bucket, uint64_t key) { runs_[bucket].key = key; }
  // Files the filters of bucket `bucket` under `key` too, as one more
  // bucket at the end that shares them.
  void AddKey(size_t bucket, uint64_t key) {
    runs_.push_back(runs_[bucket]);
    runs_.back().key = key;
  }

  size_t size() const { return runs_.size(); }
  bool empty() const { return runs_.empty(); }
  uint64_t key(size_t bucket) const { return runs_[bucket].key; }
  std::span<const NetworkFilter> filters(size_t bucket) const {
    const Run& run = runs_[bucket];
    return std::span<const NetworkFilter>(blocks_[run.block]).subspan(run.begin, run.count);
  }

 private:
  friend class NetworkFilterList;
  // Filters per block; a bucket larger than this gets a block of its own.
  static constexpr size_t kBlockFilters = 1024;
  struct Run {
    uint64_t key = 0;
    uint32_t block = 0;
    uint32_t begin = 0;
    uint32_t count = 0;
  };
  // Each block is reserved once and filled up to its capacity, never past
  // it, so its filters keep their addresses.
  std::vector<std::vector<NetworkFilter>> blocks_;
  std::vector<Run> runs_;
};

class NetworkFilterList {
 public:
  // One bucket as stored (key and filters in bucket order).
  using Bucket = std::pair<uint64_t, std::vector<SharedFilter>>;

  NetworkFilterList();
  // Indexes `filters` by their rarest token; merges plain filters of one
  // bucket and one mask when `optimization` is on.
  NetworkFilterList(std::vector<NetworkFilter> filters,
                    ListOptimization optimization);
  NetworkFilterList(NetworkFilterList&&) noexcept;
  NetworkFilterList& operator=(NetworkFilterList&&) noexcept;
  ~NetworkFilterList();

  // A list whose keys and buckets are taken as given (a stored engine keeps
  // its bucket order).
  static NetworkFilterList FromBuckets(std::vector<Bucket> buckets);
  // The same from stored buckets, whose filters the list takes over in one
  // block.
  static NetworkFilterList FromStoredBuckets(StoredBuckets stored);

  // The first filter, in lookup order, that matches `request` and whose tag
  // (if any) is in `tags`.
  const NetworkFilter* Check(const Request& request, const RequestTokens& tokens,
                             const TagSet& tags, RegexManager* regexes) const;
  const NetworkFilter* Check(const Request& request, std::span<const uint64_t> tokens,
                             const TagSet& tags, RegexManager* regexes) const {
    return Check(request, RequestTokens(tokens), tags, regexes);
  }

  // Every such filter, once per visit (a filter reached through two keys is
  // returned twice).
  void CheckAll(const Request& request, const RequestTokens& tokens, const TagSet& tags,
                RegexManager* regexes, std::vector<const NetworkFilter*>* out) const;
  void CheckAll(const Request& request, std::span<const uint64_t> tokens, const TagSet& tags,
                RegexManager* regexes, std::vector<const NetworkFilter*>* out) const {
    CheckAll(request, RequestTokens(tokens), tags, regexes, out);
  }

  bool empty() const { return bucket_count_ == 0; }
  size_t bucket_count() const { return bucket_count_; }
  // The filters stored under `key`, in bucket order (tests and inspection).
  std::vector<const NetworkFilter*> BucketForTesting(uint64_t key) const;
  // Every bucket (stored order of keys is unspecified).
  std::vector<Bucket> Buckets() const;
  // The same as copies, the form a stored engine holds.
  StoredBuckets ToStoredBuckets() const;
  // Every key that has a bucket (0 included when there is a fallback).
  std::vector<uint64_t> Keys() const;
  // Every distinct filter of the list.
  void ForEachFilter(void (*visit)(const NetworkFilter&, void*), void* context) const;

  // Not counting the image the list stands on (shared by the lists of a
  // loaded engine; their blocker counts it once), but counting the key
  // table it reads in place (each list has a table of its own).
  size_t EstimateMemoryUsage() const;
  // The image the list stands on, or null.
  const NetworkFilterImage* image() const { return image_.get(); }

  // A bucket entry: its filter's mask and a test of what the filter needs
  // of a request let most filters be rejected without touching the filter
  // itself. Sixteen bytes, so a bucket's entries share few cache lines; the
  // filters they stand for are kept apart (FilterOf()).
  struct Entry {
    // A necessary condition checked before the filter is read.
    // kHostName: `prefilter_word` is the filter host name's test word
    // (host_test_word()), for Request::HostMayHold().
    // kBytePairs: `prefilter_word` is the text's test word: three packed
    // byte pairs in its low 36 bits, then up to kTokenSlots slots of 9 bits
    // (0x100 | the RequestTokens position of a token the text bounds).
    // kAnyBytePairs: `prefilter_word` locates the test words of every
    // alternative text in `any_of_pairs_` (offset << 32 | count).
    uint64_t prefilter_word = 0;
    uint32_t mask = 0;
    enum class Prefilter : uint8_t { kNone, kHostName, kBytePairs, kAnyBytePairs };
    Prefilter prefilter = Prefilter::kNone;
    bool has_tag = false;
  };
  static_assert(sizeof(Entry) == 16);

  static constexpr int kTokenSlots = 3;
  static constexpr int kTokenSlotsShift = 36;
  // Whether `tokens` may hold every token of a test word's slots.
  static bool TokensMayHold(const RequestTokens& tokens, uint64_t word) {
    // Slots are filled from the first: most words have one or none.
    uint64_t slots = word >> kTokenSlotsShift;
    if (!(slots & 0x100)) return true;
    if (!tokens.MayHold(static_cast<unsigned>(slots & 0xFF))) return false;
    for (slots >>= 9; slots & 0x100; slots >>= 9) {
      if (!tokens.MayHold(static_cast<unsigned>(slots & 0xFF))) return false;
    }
    return true;
  }

  // A bucket's entries: entries_[begin .. begin + count).
  struct EntryRange {
    uint32_t begin = 0;
    uint32_t count = 0;
  };
  using Slot = KeyTable<EntryRange>::Slot;

  // A list on an image: lookups read the key table where it lies in
  // `slot_table` (which must outlive the list, as `image` does), the
  // filters are made from the image's records as requests reach them.
  // Checks the list as it goes: the slot count is 0 or a power of two of at
  // least 8 with at most three quarters of the slots taken, every entry
  // names a record of `image` and a known test whose byte-pair sets lie in
  // the list's pool, and the presence set is a power of two of words under
  // the key table's seed (none for no slots). Nothing, with `*problem` set,
  // when a check fails. A slot is judged when a lookup reads it: a lookup
  // walks at most image::kMaxProbeLength slots past where a key hashes to,
  // and a slot whose run lies outside the list's entries holds nothing.
  static std::optional<NetworkFilterList> FromImage(
      std::shared_ptr<const NetworkFilterImage> image, const image::ListRecord& list,
      std::span<const image::BucketRecord> slot_table,
      std::span<const image::EntryRecord> entry_table, std::span<const uint64_t> words,
      std::string* problem);

  // What an image stores of the list: the key table as it lies (seed and
  // slots, empty ones included), the fallback bucket and every entry.
  uint64_t key_seed() const { return image_ ? image_seed_ : slots_.seed(); }
  // Calls visit(key, range) for every slot of the key table in table order
  // (key 0: an empty slot).
  template <typename Each>
  void ForEachKeySlot(Each&& visit) const {
    for (const Slot& slot : slots_.slots()) visit(slot.key, slot.value);
    for (const image::BucketRecord& slot : image_slots_) {
      visit(slot.key, EntryRange{slot.entries.begin, slot.entries.count});
    }
  }
  const Slot* fallback() const { return has_fallback_ ? &fallback_ : nullptr; }
  std::span<const Entry> entries() const { return entries_; }
  // The filter of one of this list's entries (made first when needed).
  const NetworkFilter& FilterOf(const Entry& entry) const {
    const size_t position = static_cast<size_t>(&entry - entries_.data());
    const NetworkFilter* filter = filters_[position];
    return filter ? *filter : MakeFilter(position);
  }
  // The presence set of the keyed buckets and the seed of its positions.
  std::span<const uint64_t> presence_words() const { return presence_; }
  uint64_t presence_seed() const { return presence_seed_; }
  // The test words that kAnyBytePairs entries locate.
  std::span<const uint64_t> any_of_pairs() const { return any_of_pairs_; }

 private:
  // The entry of `filter` in the bucket of `key`.
  Entry MakeEntry(const NetworkFilter* filter, uint64_t key);
  // The filter of the entry at `position` of a list on an image.
  const NetworkFilter& MakeFilter(size_t position) const;
  // Sizes the presence set for `keyed` non-zero keys.
  void StartIndex(size_t keyed);
  // Files a bucket under `key` (the first bucket of a key wins).
  void IndexBucket(uint64_t key, EntryRange range);
  // Points `entry` at the pairs pooled from `start` on (one set is kept in
  // the entry itself).
  void SetPairsPrefilter(Entry& entry, size_t start);

  // Builds the key table and the entries of `buckets`, a range of (key,
  // filters) pairs whose filters are raw or shared pointers. The caller
  // keeps the filters alive through `anchors_`.
  template <typename BucketRange>
  void Freeze(const BucketRange& buckets);
  // The run of `key` into `*range`, or false; key 0 is the fallback bucket.
  bool Find(uint64_t key, EntryRange* range) const;
  // The same for a non-zero key in the image's key table (`product` being
  // its seeded product, see KeyProduct()): false too when the key's slot
  // lies past the longest probe or its run outside the list's entries.
  bool FindInImage(uint64_t key, uint64_t product, EntryRange* range) const;
  // Every occupied slot whose run can be read, as (key, range).
  template <typename Each>
  void ForEachBucket(Each&& visit) const;

  template <typename Visitor>
  bool VisitBucket(const EntryRange& range, const Request& request,
                   const RequestTokens& tokens, const TagSet& tags, RegexManager* regexes,
                   Visitor& visitor) const;
  template <typename Visitor>
  bool Visit(const Request& request, const RequestTokens& tokens, const TagSet& tags,
             RegexManager* regexes, Visitor&& visitor) const;

  // The buckets of non-zero keys; key 0 (the fallback) is kept apart. A
  // one-bit-per-position presence set (small enough to stay in cache)
  // answers most absent keys before the table is probed. Keys are hashes
  // already: a key's presence position and its table slot are both top
  // bits of one seeded product (the table's seed is the presence set's),
  // so a lookup multiplies once.
  uint64_t KeyProduct(uint64_t key) const { return SeededKeyProduct(key, presence_seed_); }
  bool MayHoldProduct(uint64_t product) const {
    const uint64_t position = product >> presence_shift_;
    return (presence_[position >> 6] >> (position & 63)) & 1;
  }
  void AddPresence(uint64_t key) {
    const uint64_t position = KeyProduct(key) >> presence_shift_;
    presence_[position >> 6] |= 1ull << (position & 63);
  }
  std::vector<uint64_t> presence_;
  uint64_t presence_seed_ = 0;
  unsigned presence_shift_ = 58;
  KeyTable<EntryRange> slots_;
  Slot fallback_;
  bool has_fallback_ = false;
  size_t bucket_count_ = 0;
  // Bucket contents, back to back, and the filter of each entry;
  // `anchors_` (or `image_`) keeps the filters alive. An image list fills
  // in an entry's filter on its first read, from const lookups: the list is
  // used from one sequence only.
  std::vector<Entry> entries_;
  mutable std::vector<const NetworkFilter*> filters_;
  std::vector<uint64_t> any_of_pairs_;
  // What keeps the filters of a list not on an image alive: the arenas (or
  // single filters) its entries point into, each once.
  std::shared_ptr<const std::vector<std::shared_ptr<const void>>> anchors_;
  // For a list on an image: the record of each entry, by entry position.
  std::shared_ptr<const NetworkFilterImage> image_;
  std::vector<uint32_t> image_records_;
  // For a list on an image: its key table as the image holds it, read in
  // place, and the seed its keys were placed under.
  std::span<const image::BucketRecord> image_slots_;
  uint64_t image_seed_ = 0;
  unsigned image_shift_ = 64;
};

// Tag test: untagged filters pass; tagged ones only when their tag is in
// `tags`.
bool filter_tag_enabled(const NetworkFilter& filter, const TagSet& tags);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_LIST_H_
