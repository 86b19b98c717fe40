#include "components/talvex_shields/engine/network_filter_list.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <set>
#include <unordered_set>
#include <utility>

#include "base/logging.h"
#include "components/talvex_shields/engine/compiled_regex.h"
#include "components/talvex_shields/engine/key_table.h"
#include "components/talvex_shields/engine/network_filter_matcher.h"
#include "components/talvex_shields/engine/network_filter_parser.h"
#include "components/talvex_shields/engine/request.h"
#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/token_hash.h"
#include "components/talvex_shields/engine/tokenizer.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

// Token groups of one filter: usually one group; a filter with several
// included domains and no other token gets one group per domain.
void TokenGroups(const NetworkFilter& filter, std::vector<uint64_t>* scratch,
                 std::vector<std::vector<uint64_t>>* groups) {
  groups->clear();
  std::vector<uint64_t>& tokens = *scratch;
  tokens.clear();
  const uint32_t m = filter.mask;
  // 1. A single included domain is a candidate token.
  if (!filter.opt_not_domains() && filter.opt_domains() &&
      filter.opt_domains()->size() == 1) {
    tokens.push_back(filter.opt_domains()->front());
  }
  // 2. Pattern tokens; the anchored end decides which edge token is unsafe.
  if (filter.filter.kind == FilterPattern::Kind::kSimple && !(m & mask::kFullRegex)) {
    const bool right = m & mask::kRightAnchor;
    tokenize_text(filter.filter.texts.front(),
                  right ? SkipFirstToken::kYes : SkipFirstToken::kNo,
                  right ? SkipLastToken::kNo : SkipLastToken::kYes, &tokens);
  }
  // 3. Host name tokens. A host that is open at the end ("||cdn.ads*")
  // may end inside a longer label of the request's host: its last token is
  // unsafe there, the ones before it are whole labels' tokens.
  if (filter.hostname) {
    tokenize_text(*filter.hostname, SkipFirstToken::kNo,
                  (m & mask::kHostnameWildcard) ? SkipLastToken::kYes : SkipLastToken::kNo,
                  &tokens);
  }
  // 4. The parameter name of a removal rule.
  if (tokens.empty() && (m & mask::kRemoveParam) && filter.modifier_value() &&
      is_valid_option_value(*filter.modifier_value())) {
    tokenize_text(ascii_lowercase(*filter.modifier_value()), SkipFirstToken::kNo,
                  SkipLastToken::kNo, &tokens);
  }
  // 5. Several included domains: one bucket per domain.
  if (tokens.empty() && !filter.opt_not_domains() && filter.opt_domains()) {
    for (uint64_t domain : *filter.opt_domains()) groups->push_back({domain});
    return;
  }
  // 6. The scheme, when only one is allowed.
  const bool http = m & mask::kSchemeHttp;
  const bool https = m & mask::kSchemeHttps;
  if (http && !https) {
    static const uint64_t kHttp = token_hash("http");
    tokens.push_back(kHttp);
  } else if (https && !http) {
    static const uint64_t kHttps = token_hash("https");
    tokens.push_back(kHttps);
  }
  groups->push_back(tokens);
}

bool MergeEligible(const NetworkFilter& filter) {
  return !filter.opt_domains() && !filter.opt_not_domains() &&
         !(filter.mask & (mask::kHostnameAnchor | mask::kCsp | mask::kRedirect));
}

NetworkFilter Merge(const std::vector<const NetworkFilter*>& group) {
  NetworkFilter merged = network_filter_copy(*group.front());
  bool any_empty = false;
  std::vector<std::string> texts;
  uint32_t extra_bits = 0;
  for (const NetworkFilter* member : group) {
    if (member->filter.kind == FilterPattern::Kind::kEmpty) any_empty = true;
    for (std::string_view text : member->filter.texts) texts.emplace_back(text);
    extra_bits |= member->mask & (mask::kPatternWildcard | mask::kFullRegex);
  }
  if (any_empty) {
    merged.filter = FilterPattern::Empty();
  } else if (texts.size() == 1) {
    merged.filter = FilterPattern::Simple(std::move(texts.front()));
  } else {
    merged.filter = FilterPattern::AnyOf(std::move(texts));
  }
  merged.mask = (merged.mask & ~(mask::kPatternWildcard | mask::kFullRegex)) | extra_bits;
  if (group.front()->raw_line()) {
    std::string joined;
    for (const NetworkFilter* member : group) {
      if (!member->raw_line()) continue;
      if (!joined.empty()) joined.append(" <+> ");
      joined.append(*member->raw_line());
    }
    merged.options().raw_line = std::move(joined);
  }
  return merged;
}


// The mask an entry keeps of its filter's: none for a filter that a
// badfilter rule cancels, as such an entry admits no request (every
// request needs a party bit), so the walk need not test that bit.
uint32_t EntryMask(uint32_t filter_mask) {
  return (filter_mask & mask::kBadfilter) ? 0 : filter_mask;
}

// How often each token key occurs, for the histogram of a build. The table
// keeps no key 0, so its count stands apart.
class TokenCounts {
 public:
  explicit TokenCounts(size_t expected) : counts_(expected) {}
  [[gnu::always_inline]] uint32_t& operator[](uint64_t key) {
    return key == 0 ? zero_count_ : *counts_.FindOrInsert(key).first;
  }

 private:
  KeyTable<uint32_t> counts_;
  uint32_t zero_count_ = 0;
};


// The test word of a text in the bucket of `key` (see
// NetworkFilterList::Entry): three of its byte pairs, and up to three of
// its other tokens. Every request that visits the bucket holds the key's
// token, so neither the pairs inside it nor the key itself tell anything.
// A token counts only where the text itself bounds it (by ASCII bytes that
// are neither token bytes nor "*"): wherever the text lies in a URL, the
// URL's tokens hold it too.
std::optional<uint64_t> BucketTextTest(std::string_view text, uint64_t key) {
  if (text.size() < 2) return std::nullopt;
  auto token_byte = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '%';
  };
  auto bound = [&](unsigned char c) {
    return c < 0x80 && c != '*' && !token_byte(c) && !(c >= 'A' && c <= 'Z');
  };
  // The key's runs (the first few: the choice of pairs only gets worse
  // past them) and the longest bounded runs, longest first.
  struct Run {
    size_t begin = 0;
    size_t end = 0;
    uint64_t hash = 0;
  };
  constexpr int kKeyRuns = 4;
  Run key_runs[kKeyRuns];
  int key_run_count = 0;
  Run longest[NetworkFilterList::kTokenSlots + 1];
  int longest_count = 0;
  for (size_t i = 0; i < text.size();) {
    if (!token_byte(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    const size_t begin = i;
    while (i < text.size() && token_byte(static_cast<unsigned char>(text[i]))) ++i;
    if (i - begin < 2) continue;
    const bool bounded = begin > 0 && i < text.size() &&
                         bound(static_cast<unsigned char>(text[begin - 1])) &&
                         bound(static_cast<unsigned char>(text[i]));
    // A run that cannot be among the longest needs no hash.
    const bool may_be_kept = bounded && (longest_count < NetworkFilterList::kTokenSlots ||
                                         i - begin > longest[longest_count - 1].end -
                                                         longest[longest_count - 1].begin);
    if (key == 0 && !may_be_kept) continue;
    const Run run{begin, i, token_hash(text.data() + begin, i - begin)};
    if (key != 0 && run.hash == key) {
      if (key_run_count < kKeyRuns) key_runs[key_run_count++] = run;
    } else if (may_be_kept) {
      // Insertion by length; a later run of the same length stays behind.
      int at = longest_count;
      while (at > 0 && longest[at - 1].end - longest[at - 1].begin < run.end - run.begin) {
        longest[at] = longest[at - 1];
        --at;
      }
      longest[at] = run;
      longest_count = std::min(longest_count + 1, NetworkFilterList::kTokenSlots);
    }
  }
  // The pairs: first, middle and last of those not inside the key.
  auto in_key = [&](size_t pair) {
    for (int r = 0; r < key_run_count; ++r) {
      if (pair >= key_runs[r].begin && pair + 2 <= key_runs[r].end) return true;
    }
    return false;
  };
  const size_t pairs = text.size() - 1;
  size_t outside = 0;
  for (size_t pair = 0; pair < pairs; ++pair) outside += !in_key(pair);
  uint64_t word;
  if (outside == 0) {
    word = *pack_byte_pairs(text);
  } else {
    size_t picked[3] = {0, 0, 0};
    const size_t wanted[3] = {0, (outside - 1) / 2, outside - 1};
    size_t seen = 0;
    for (size_t pair = 0; pair < pairs; ++pair) {
      if (in_key(pair)) continue;
      for (int w = 0; w < 3; ++w) {
        if (wanted[w] == seen) picked[w] = pair;
      }
      ++seen;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    word = 0;
    for (int w = 0; w < 3; ++w) {
      word |= uint64_t{byte_pair_slot(p[picked[w]], p[picked[w] + 1])} << (12 * w);
    }
  }
  // The tokens, each set position once.
  uint64_t taken[4] = {};
  int slots = 0;
  for (int r = 0; r < longest_count; ++r) {
    const unsigned position = RequestTokens::PositionOf(longest[r].hash);
    if ((taken[position >> 6] >> (position & 63)) & 1) continue;
    taken[position >> 6] |= 1ull << (position & 63);
    word |= (uint64_t{0x100} | position) << (NetworkFilterList::kTokenSlotsShift + 9 * slots);
    ++slots;
  }
  return word;
}

}  // namespace

RequestTokens RequestTokens::FromUrlTokens(std::span<const uint64_t> url_tokens) {
  uint64_t set[4] = {};
  for (const uint64_t token : url_tokens) AddToSet(token, set);
  return FromUrlTokensAndSet(url_tokens, set);
}

bool filter_tag_enabled(const NetworkFilter& filter, const TagSet& tags) {
  if (!filter.tag()) return true;
  return !tags.empty() && tags.count(*filter.tag()) > 0;
}

NetworkFilterList::NetworkFilterList() = default;
NetworkFilterList::NetworkFilterList(NetworkFilterList&&) noexcept = default;
NetworkFilterList& NetworkFilterList::operator=(NetworkFilterList&&) noexcept = default;
NetworkFilterList::~NetworkFilterList() = default;

NetworkFilterList::NetworkFilterList(std::vector<NetworkFilter> filters,
                                     ListOptimization optimization) {
  // The filters live in one arena, in input order.
  std::shared_ptr<std::vector<NetworkFilter>> arena = make_filter_arena(std::move(filters));
  const std::vector<NetworkFilter>& all = *arena;

  // 1. Token groups per filter, flat: group g of filter f holds
  // tokens[group_begin[g] .. group_begin[g + 1]).
  std::vector<uint64_t> tokens;
  std::vector<uint32_t> group_begin;
  std::vector<uint32_t> group_filter;
  tokens.reserve(all.size() * 3);
  group_begin.reserve(all.size() + 1);
  group_filter.reserve(all.size());
  std::vector<uint64_t> scratch;
  scratch.reserve(200);
  std::vector<std::vector<uint64_t>> groups;
  for (uint32_t f = 0; f < all.size(); ++f) {
    TokenGroups(all[f], &scratch, &groups);
    for (const std::vector<uint64_t>& group : groups) {
      group_begin.push_back(static_cast<uint32_t>(tokens.size()));
      group_filter.push_back(f);
      tokens.insert(tokens.end(), group.begin(), group.end());
    }
  }
  group_begin.push_back(static_cast<uint32_t>(tokens.size()));

  // 2. Token histogram; the over-common tokens count as often as all.
  TokenCounts counts(tokens.size() / 2 + 16);
  uint32_t total = 0;
  for (uint64_t token : tokens) {
    ++counts[token];
    ++total;
  }
  // Both as tokens and as single-label domains (an included domain is a
  // candidate key too, under its domain hash).
  for (std::string_view common : {"http", "https", "www", "com"}) {
    counts[token_hash(common)] = total;
    counts[seahash(common)] = total;
  }

  // 3. The rarest token of each group is its bucket key.
  struct Placement {
    uint64_t key;
    uint64_t id;
    uint32_t filter;
    uint32_t order;  // input order, for a stable tie-break
  };
  std::vector<Placement> placements;
  placements.reserve(group_filter.size());
  for (size_t g = 0; g < group_filter.size(); ++g) {
    uint64_t key = 0;
    uint64_t best = static_cast<uint64_t>(total) + 1;
    for (uint32_t t = group_begin[g]; t < group_begin[g + 1]; ++t) {
      const uint64_t count = counts[tokens[t]];
      if (count < best) {
        best = count;
        key = tokens[t];
      }
    }
    placements.push_back({key, all[group_filter[g]].id, group_filter[g],
                          static_cast<uint32_t>(g)});
  }
  tokens.clear();
  tokens.shrink_to_fit();

  // 4. Buckets in ascending id; of two filters with one id in a bucket the
  // earlier one stays.
  std::sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.id != b.id) return a.id < b.id;
    return a.order < b.order;
  });
  placements.erase(std::unique(placements.begin(), placements.end(),
                               [](const Placement& a, const Placement& b) {
                                 return a.key == b.key && a.id == b.id;
                               }),
                   placements.end());
  // How many buckets hold each filter.
  std::vector<uint16_t> references(all.size(), 0);
  for (const Placement& placement : placements) {
    if (references[placement.filter] < 0xFFFF) ++references[placement.filter];
  }

  // 5. Merging, bucket by bucket; merged filters go to a second arena.
  std::vector<std::pair<uint64_t, std::vector<const NetworkFilter*>>> buckets;
  std::vector<NetworkFilter> merged_filters;
  // Merged filters are made first and placed once their arena is final.
  struct PendingMerge {
    size_t bucket;
    size_t position;
    size_t merged_index;
  };
  std::vector<PendingMerge> pending;
  for (size_t begin = 0; begin < placements.size();) {
    size_t end = begin;
    while (end < placements.size() && placements[end].key == placements[begin].key) ++end;
    std::vector<const NetworkFilter*> bucket;
    bucket.reserve(end - begin);
    if (optimization == ListOptimization::kOn && end - begin >= 2) {
      // 1. Filters held only by this bucket are candidates.
      std::vector<const NetworkFilter*> candidates;
      std::vector<const NetworkFilter*> shared;
      for (size_t i = begin; i < end; ++i) {
        const NetworkFilter* filter = &all[placements[i].filter];
        (references[placements[i].filter] == 1 ? candidates : shared).push_back(filter);
      }
      // Entries of the new bucket: a filter, or a merged filter to come.
      struct Item {
        uint64_t id;
        const NetworkFilter* filter;  // null: merged filter `merged_index`
        size_t merged_index;
      };
      std::vector<Item> items;
      if (candidates.size() >= 2) {
        // 2. Eligible candidates grouped by mask (candidates are in id order).
        std::vector<const NetworkFilter*> eligible;
        for (const NetworkFilter* filter : candidates) {
          if (MergeEligible(*filter)) {
            eligible.push_back(filter);
          } else {
            items.push_back({filter->id, filter, 0});
          }
        }
        std::stable_sort(eligible.begin(), eligible.end(),
                         [](const NetworkFilter* a, const NetworkFilter* b) {
                           return a->mask < b->mask;
                         });
        for (size_t g = 0; g < eligible.size();) {
          size_t h = g;
          while (h < eligible.size() && eligible[h]->mask == eligible[g]->mask) ++h;
          if (h - g == 1) {
            items.push_back({eligible[g]->id, eligible[g], 0});
          } else {
            std::vector<const NetworkFilter*> group(eligible.begin() + g, eligible.begin() + h);
            merged_filters.push_back(Merge(group));
            items.push_back({group.front()->id, nullptr, merged_filters.size() - 1});
          }
          g = h;
        }
      } else {
        for (const NetworkFilter* filter : candidates) items.push_back({filter->id, filter, 0});
      }
      // 3. Merged and unmerged candidates by id, then the shared filters.
      std::stable_sort(items.begin(), items.end(),
                       [](const Item& a, const Item& b) { return a.id < b.id; });
      for (const Item& item : items) {
        if (!item.filter) pending.push_back({buckets.size(), bucket.size(), item.merged_index});
        bucket.push_back(item.filter);
      }
      for (const NetworkFilter* filter : shared) bucket.push_back(filter);
    } else {
      for (size_t i = begin; i < end; ++i) bucket.push_back(&all[placements[i].filter]);
    }
    buckets.emplace_back(placements[begin].key, std::move(bucket));
    begin = end;
  }
  std::shared_ptr<std::vector<NetworkFilter>> merged_arena =
      make_filter_arena(std::move(merged_filters));
  for (const PendingMerge& merge : pending) {
    buckets[merge.bucket].second[merge.position] = &(*merged_arena)[merge.merged_index];
  }

  Freeze(buckets);
  // The filters the buckets use live as long as the two arenas.
  anchors_ = std::make_shared<const std::vector<std::shared_ptr<const void>>>(
      std::vector<std::shared_ptr<const void>>{std::move(arena), std::move(merged_arena)});
}

StoredBuckets::StoredBuckets() = default;
StoredBuckets::StoredBuckets(StoredBuckets&&) noexcept = default;
StoredBuckets& StoredBuckets::operator=(StoredBuckets&&) noexcept = default;
StoredBuckets::~StoredBuckets() = default;

void StoredBuckets::ReserveBuckets(size_t buckets) { runs_.reserve(buckets); }

void StoredBuckets::StartBucket(uint64_t key) {
  // Every run names an existing block, an empty bucket included.
  if (blocks_.empty()) blocks_.emplace_back().reserve(kBlockFilters);
  runs_.push_back({key, static_cast<uint32_t>(blocks_.size() - 1),
                   static_cast<uint32_t>(blocks_.back().size()), 0});
}

NetworkFilter& StoredBuckets::AppendFilter() {
  CHECK(!runs_.empty());
  Run& run = runs_.back();
  if (blocks_.back().size() == blocks_.back().capacity()) {
    // A new block; the open bucket's filters so far move along so that the
    // bucket stays one run.
    std::vector<NetworkFilter> block;
    block.reserve(std::max<size_t>(kBlockFilters, 2 * size_t{run.count}));
    if (run.count > 0) {
      std::vector<NetworkFilter>& old = blocks_.back();
      std::move(old.end() - run.count, old.end(), std::back_inserter(block));
      old.erase(old.end() - run.count, old.end());
    }
    CHECK_LT(blocks_.size(), size_t{UINT32_MAX});
    blocks_.push_back(std::move(block));
    run.block = static_cast<uint32_t>(blocks_.size() - 1);
    run.begin = 0;
  }
  ++run.count;
  return blocks_.back().emplace_back();
}

void StoredBuckets::Add(uint64_t key, std::span<const NetworkFilter> filters) {
  StartBucket(key);
  for (const NetworkFilter& filter : filters) AppendFilter() = network_filter_copy(filter);
}

void StoredBuckets::DropRepeatedKeys() {
  // Keys are unique in every buffer a writer makes, so this is one pass
  // over a table of the latest run of each key (key 0 kept apart).
  if (runs_.size() < 2) return;
  KeyTable<uint32_t> latest_run(runs_.size());
  std::optional<uint32_t> latest_zero_run;  // the table keeps no key 0
  std::vector<bool> replaced;
  for (uint32_t i = 0; i < runs_.size(); ++i) {
    const uint64_t key = runs_[i].key;
    std::optional<uint32_t> earlier;
    if (key == 0) {
      earlier = std::exchange(latest_zero_run, i);
    } else {
      auto [latest, inserted] = latest_run.FindOrInsert(key);
      if (!inserted) earlier = *latest;
      *latest = i;
    }
    if (earlier) {
      if (replaced.empty()) replaced.assign(runs_.size(), false);
      replaced[*earlier] = true;
    }
  }
  if (replaced.empty()) return;
  // The replaced runs' filters stay in the block, owned by no bucket.
  size_t kept = 0;
  for (size_t i = 0; i < runs_.size(); ++i) {
    if (replaced[i]) continue;
    runs_[kept++] = runs_[i];
  }
  runs_.resize(kept);
}

NetworkFilterList NetworkFilterList::FromBuckets(std::vector<Bucket> buckets) {
  NetworkFilterList list;
  list.Freeze(buckets);
  // What keeps the filters alive, each owner once: filters that alias one
  // arena share its owner.
  std::set<std::shared_ptr<const void>, std::owner_less<>> owners;
  for (const auto& [key, bucket] : buckets) owners.insert(bucket.begin(), bucket.end());
  list.anchors_ = std::make_shared<const std::vector<std::shared_ptr<const void>>>(
      owners.begin(), owners.end());
  return list;
}

NetworkFilterList NetworkFilterList::FromStoredBuckets(StoredBuckets stored) {
  NetworkFilterList list;
  // The blocks keep every filter alive, at the address it was read to; each
  // owner aliases them.
  auto blocks = std::make_shared<std::vector<std::vector<NetworkFilter>>>(
      std::move(stored.blocks_));
  std::vector<std::pair<uint64_t, std::span<const NetworkFilter>>> buckets;
  buckets.reserve(stored.runs_.size());
  for (const StoredBuckets::Run& run : stored.runs_) {
    buckets.emplace_back(run.key, std::span<const NetworkFilter>((*blocks)[run.block])
                                      .subspan(run.begin, run.count));
  }
  list.Freeze(buckets);
  list.anchors_ = std::make_shared<const std::vector<std::shared_ptr<const void>>>(
      std::vector<std::shared_ptr<const void>>{std::move(blocks)});
  return list;
}

StoredBuckets NetworkFilterList::ToStoredBuckets() const {
  StoredBuckets stored;
  auto add = [&](uint64_t key, const EntryRange& range) {
    stored.StartBucket(key);
    for (uint32_t i = 0; i < range.count; ++i) {
      stored.AppendFilter() = network_filter_copy(FilterOf(entries_[range.begin + i]));
    }
  };
  if (has_fallback_) add(0, fallback_.value);
  ForEachBucket(add);
  return stored;
}

namespace {

inline const NetworkFilter* FilterPointer(const NetworkFilter* filter) { return filter; }
inline const NetworkFilter* FilterPointer(const SharedFilter& filter) { return filter.get(); }
inline const NetworkFilter* FilterPointer(const NetworkFilter& filter) { return &filter; }

}  // namespace

void NetworkFilterList::StartIndex(size_t keyed) {
  size_t presence_bits = 64;
  unsigned shift = 58;  // 64 positions
  while (presence_bits < keyed * 16) {
    presence_bits <<= 1;
    --shift;
  }
  presence_.assign(keyed ? presence_bits / 64 : 0, 0);
  presence_shift_ = shift;
  // The table's seed: one product gives a key's position and its slot.
  presence_seed_ = slots_.seed();
  bucket_count_ = 0;
}

void NetworkFilterList::IndexBucket(uint64_t key, EntryRange range) {
  ++bucket_count_;
  if (key == 0) {
    fallback_ = Slot{0, range};
    has_fallback_ = true;
    return;
  }
  AddPresence(key);
  // A duplicate key: the first bucket wins.
  if (auto [value, inserted] = slots_.FindOrInsert(key); inserted) *value = range;
}

template <typename BucketRange>
void NetworkFilterList::Freeze(const BucketRange& buckets) {
  size_t total = 0;
  size_t keyed = 0;
  for (const auto& [key, bucket] : buckets) {
    total += bucket.size();
    keyed += key != 0;
  }
  slots_ = KeyTable<EntryRange>(keyed);
  StartIndex(keyed);
  entries_.clear();
  entries_.reserve(total);
  filters_.clear();
  filters_.reserve(total);
  any_of_pairs_.clear();
  for (const auto& [key, bucket] : buckets) {
    const EntryRange range{static_cast<uint32_t>(entries_.size()),
                           static_cast<uint32_t>(bucket.size())};
    for (const auto& filter : bucket) {
      entries_.push_back(MakeEntry(FilterPointer(filter), key));
      filters_.push_back(FilterPointer(filter));
    }
    IndexBucket(key, range);
  }
}

// A stored key table was laid out by KeyTable: its lookups stay within the
// walk an image reader allows.
static_assert(KeyTable<NetworkFilterList::EntryRange>::kLongestProbe <= image::kMaxProbeLength);
static_assert(image::kPrefilterKinds ==
              static_cast<uint8_t>(NetworkFilterList::Entry::Prefilter::kAnyBytePairs) + 1);
static_assert(image::kPrefilterAnyBytePairs ==
              static_cast<uint8_t>(NetworkFilterList::Entry::Prefilter::kAnyBytePairs));

std::optional<NetworkFilterList> NetworkFilterList::FromImage(
    std::shared_ptr<const NetworkFilterImage> image, const image::ListRecord& stored,
    std::span<const image::BucketRecord> slot_table,
    std::span<const image::EntryRecord> entry_table, std::span<const uint64_t> words,
    std::string* problem) {
  auto refuse = [&](const char* why) {
    *problem = why;
    return std::nullopt;
  };
  if (stored.has_fallback > 1) return refuse("a list has unknown flags");
  if (!image::range_fits(stored.slots, slot_table.size()) ||
      !image::range_fits(stored.entries, entry_table.size()) ||
      !image::range_fits(stored.pairs, words.size()) ||
      !image::range_fits(stored.presence, words.size())) {
    return refuse("a list lies outside its tables");
  }
  const auto entries = entry_table.subspan(stored.entries.begin, stored.entries.count);
  const auto slots = slot_table.subspan(stored.slots.begin, stored.slots.count);
  if (stored.has_fallback && !image::range_fits(stored.fallback, entries.size())) {
    return refuse("a list's fallback bucket lies outside its entries");
  }
  const size_t slot_count = slots.size();
  if (slot_count != 0 && (slot_count < 8 || (slot_count & (slot_count - 1)) != 0)) {
    return refuse("a key table's size is no power of two");
  }

  NetworkFilterList list;
  // 1. The entries, in the order the runs index them, written in place.
  const size_t entry_count = entries.size();
  list.entries_.resize(entry_count);
  list.filters_.assign(entry_count, nullptr);
  list.image_records_.resize(entry_count);
  Entry* const out = list.entries_.data();
  uint32_t* const records = list.image_records_.data();
  const size_t filter_count = image->filter_count();
  for (size_t i = 0; i < entry_count; ++i) {
    const image::EntryRecord& record = entries[i];
    if (record.filter >= filter_count) return refuse("an entry names no filter record");
    if (record.prefilter >= image::kPrefilterKinds) return refuse("an entry has an unknown test");
    if (record.reserved[0] | record.reserved[1] | record.reserved[2]) {
      return refuse("an entry has reserved bits set");
    }
    if (record.prefilter == image::kPrefilterAnyBytePairs &&
        !image::range_fits({static_cast<uint32_t>(record.prefilter_word >> 32),
                            static_cast<uint32_t>(record.prefilter_word)},
                           stored.pairs.count)) {
      return refuse("an entry's byte-pair sets lie outside the list's pool");
    }
    const image::FilterRecord& filter = image->record(record.filter);
    out[i] = Entry{record.prefilter_word, EntryMask(filter.mask),
                   static_cast<Entry::Prefilter>(record.prefilter),
                   (filter.present & image::present::kTag) != 0};
    records[i] = record.filter;
  }
  // 2. The key table stays where it lies; its presence set is taken as
  // stored (a set that misses a key only hides that key's bucket).
  if (stored.keys * 4 > slot_count * 3) {
    return refuse("a key table is more than three quarters full");
  }
  const size_t presence_words = stored.presence.count;
  if ((slot_count == 0) != (presence_words == 0) ||
      (presence_words & (presence_words - 1)) != 0 || presence_words > (size_t{1} << 26)) {
    return refuse("a presence set's size is no power of two");
  }
  if (presence_words != 0) {
    const auto presence = words.subspan(stored.presence.begin, presence_words);
    list.presence_.assign(presence.begin(), presence.end());
    list.presence_shift_ = 64 - 6 - static_cast<unsigned>(std::countr_zero(presence_words));
    if (stored.presence_seed != stored.seed) {
      return refuse("a list's presence set and key table have different seeds");
    }
    list.presence_seed_ = stored.presence_seed;
  }
  const size_t keyed = stored.keys;
  list.image_slots_ = slots;
  list.image_seed_ = stored.seed;
  if (slot_count != 0) list.image_shift_ = KeyTable<EntryRange>::SlotShift(slot_count);
  list.bucket_count_ = keyed;
  if (stored.has_fallback) {
    list.fallback_ = Slot{0, {stored.fallback.begin, stored.fallback.count}};
    list.has_fallback_ = true;
    ++list.bucket_count_;
  }
  const auto pairs = words.subspan(stored.pairs.begin, stored.pairs.count);
  list.any_of_pairs_.assign(pairs.begin(), pairs.end());
  list.image_ = std::move(image);
  return list;
}

const NetworkFilter& NetworkFilterList::MakeFilter(size_t position) const {
  CHECK(image_);
  const NetworkFilter& filter = image_->Get(image_records_[position]);
  filters_[position] = &filter;
  return filter;
}

void NetworkFilterList::SetPairsPrefilter(Entry& entry, size_t start) {
  const size_t count = any_of_pairs_.size() - start;
  if (count == 1) {
    // One alternative: its pairs sit in the entry, not in the pool.
    entry.prefilter = Entry::Prefilter::kBytePairs;
    entry.prefilter_word = any_of_pairs_.back();
    any_of_pairs_.pop_back();
  } else {
    entry.prefilter = Entry::Prefilter::kAnyBytePairs;
    entry.prefilter_word = (static_cast<uint64_t>(start) << 32) | count;
  }
}

NetworkFilterList::Entry NetworkFilterList::MakeEntry(const NetworkFilter* filter,
                                                      uint64_t key) {
  Entry entry;
  entry.mask = EntryMask(filter->mask);
  entry.has_tag = filter->tag().has_value();
  const uint32_t m = filter->mask;
  if (m & mask::kHostnameAnchor) {
    // The filter's host name lies in the request's host when it matches:
    // its byte pairs must be the host's.
    const std::string_view name = filter->hostname ? std::string_view(*filter->hostname) : "";
    if (const std::optional<uint64_t> pairs = BucketTextTest(name, key)) {
      entry.prefilter = Entry::Prefilter::kHostName;
      entry.prefilter_word = *host_test_word(name, *pairs);
    }
  } else if ((m & (mask::kPatternWildcard | mask::kFullRegex)) && !(m & mask::kMatchCase) &&
             filter->filter.kind != FilterPattern::Kind::kEmpty) {
    // An expression: the literal every match holds must be in the URL. The
    // pairs go straight to the shared pool and are taken back on failure.
    const size_t start = any_of_pairs_.size();
    for (std::string_view text : filter->filter.texts) {
      std::optional<std::string> literal = required_literal(text, m & mask::kFullRegex);
      if (!literal) {
        any_of_pairs_.resize(start);
        return entry;
      }
      any_of_pairs_.push_back(*BucketTextTest(*literal, key));
    }
    SetPairsPrefilter(entry, start);
  } else if (!(m & (mask::kPatternWildcard | mask::kFullRegex | mask::kMatchCase))) {
    // A plain text, anchored at either end or not, is in the lowercased URL
    // when it matches: its sampled byte pairs must all be there (for
    // several alternatives, those of one of them).
    if (filter->filter.kind == FilterPattern::Kind::kSimple) {
      if (std::optional<uint64_t> pairs = BucketTextTest(filter->filter.texts.front(), key)) {
        entry.prefilter = Entry::Prefilter::kBytePairs;
        entry.prefilter_word = *pairs;
      }
    } else if (filter->filter.kind == FilterPattern::Kind::kAnyOf) {
      const size_t start = any_of_pairs_.size();
      for (std::string_view text : filter->filter.texts) {
        std::optional<uint64_t> pairs = BucketTextTest(text, key);
        if (!pairs) {  // a short text: no prefilter
          any_of_pairs_.resize(start);
          return entry;
        }
        any_of_pairs_.push_back(*pairs);
      }
      entry.prefilter = Entry::Prefilter::kAnyBytePairs;
      entry.prefilter_word =
          (static_cast<uint64_t>(start) << 32) | (any_of_pairs_.size() - start);
    }
  }
  return entry;
}

bool NetworkFilterList::FindInImage(uint64_t key, uint64_t product, EntryRange* range) const {
  const size_t mask = image_slots_.size() - 1;
  size_t index = KeyTable<EntryRange>::HomeSlot(product, image_shift_);
  for (size_t step = 0; step <= image::kMaxProbeLength; ++step) {
    const image::BucketRecord& slot = image_slots_[index];
    if (slot.key == key) {
      if (!image::range_fits(slot.entries, entries_.size())) return false;
      *range = EntryRange{slot.entries.begin, slot.entries.count};
      return true;
    }
    if (slot.key == 0) return false;
    index = (index + 1) & mask;
  }
  return false;
}

bool NetworkFilterList::Find(uint64_t key, EntryRange* range) const {
  if (key == 0) {
    if (!has_fallback_) return false;
    *range = fallback_.value;
    return true;
  }
  const uint64_t product = KeyProduct(key);
  if (presence_.empty() || !MayHoldProduct(product)) return false;
  if (!image_slots_.empty()) return FindInImage(key, product, range);
  const Slot* slot = slots_.FindSlot(key, product);
  if (!slot) return false;
  *range = slot->value;
  return true;
}

template <typename Each>
void NetworkFilterList::ForEachBucket(Each&& visit) const {
  slots_.ForEach([&](const Slot& slot) { visit(slot.key, slot.value); });
  // An image's slot counts only where a lookup would find it.
  for (const image::BucketRecord& slot : image_slots_) {
    EntryRange range;
    if (slot.key != 0 && FindInImage(slot.key, KeyProduct(slot.key), &range) &&
        range.begin == slot.entries.begin && range.count == slot.entries.count) {
      visit(slot.key, range);
    }
  }
}

template <typename Visitor>
bool NetworkFilterList::VisitBucket(const EntryRange& range, const Request& request,
                                    const RequestTokens& tokens, const TagSet& tags,
                                    RegexManager* regexes, Visitor& visitor) const {
  const Entry* it = entries_.data() + range.begin;
  const Entry* end = it + range.count;
  const uint32_t admit_all = request.admit_all;
  const uint32_t admit_any = request.admit_any;
  for (; it != end; ++it) {
    // mask_admits_request(), but for the badfilter bit: such entries hold
    // no mask bits at all (see EntryMask()).
    if ((it->mask & admit_all) != admit_all || !(it->mask & admit_any)) continue;
    // Plain alternatives whose pairs pass, for the search to skip the rest.
    uint64_t candidates = 0;
    bool among_candidates = false;
    const Entry::Prefilter prefilter = it->prefilter;
    if (prefilter == Entry::Prefilter::kHostName) {
      if (!request.HostMayHold(it->prefilter_word)) continue;
    } else if (prefilter == Entry::Prefilter::kBytePairs) {
      if (!TokensMayHold(tokens, it->prefilter_word) ||
          !request.MayContainPairs(it->prefilter_word)) {
        continue;
      }
    } else if (prefilter == Entry::Prefilter::kAnyBytePairs) {
      const uint64_t* pairs = any_of_pairs_.data() + (it->prefilter_word >> 32);
      const uint64_t* pairs_end = pairs + (it->prefilter_word & 0xFFFFFFFFu);
      if (it->mask & (mask::kPatternWildcard | mask::kFullRegex)) {
        // An expression's literals: one passing is enough to try it.
        bool any = false;
        for (; pairs != pairs_end && !any; ++pairs) {
          any = TokensMayHold(tokens, *pairs) && request.MayContainPairs(*pairs);
        }
        if (!any) continue;
      } else {
        const uint64_t* first = pairs;
        for (; pairs != pairs_end; ++pairs) {
          if (!TokensMayHold(tokens, *pairs) || !request.MayContainPairs(*pairs)) continue;
          const size_t index = static_cast<size_t>(pairs - first);
          candidates |= uint64_t{1} << std::min<size_t>(index, kLastCandidateBit);
        }
        if (!candidates) continue;
        among_candidates = true;
      }
    }
    const NetworkFilter& filter = FilterOf(*it);
    if (it->has_tag && !filter_tag_enabled(filter, tags)) continue;
    if (among_candidates
            ? !network_filter_matches_admitted_among(filter, request, regexes, candidates)
            : !network_filter_matches_admitted(filter, request, regexes)) {
      continue;
    }
    if (visitor(filter)) return true;
  }
  return false;
}

template <typename Visitor>
bool NetworkFilterList::Visit(const Request& request, const RequestTokens& tokens,
                              const TagSet& tags, RegexManager* regexes,
                              Visitor&& visitor) const {
  if (bucket_count_ == 0) return false;
  // Source host hashes first, then the URL's tokens (the last one is the
  // fallback key 0). Most keys are absent: the presence bit answers them.
  const std::span<const uint64_t> sources =
      request.has_source_host_hashes && !tokens.keys_include_sources()
          ? std::span<const uint64_t>(request.source_host_hashes)
          : std::span<const uint64_t>();
  const bool keyed = !presence_.empty();
  const bool in_image = !image_slots_.empty();
  // (Source host hashes and URL tokens are hashed apart, so a token names
  // the source's bucket only by chance: it is not worth a test per key.)
  for (const std::span<const uint64_t>& keys : {sources, tokens.keys()}) {
    for (const uint64_t key : keys) {
      const EntryRange* range;
      EntryRange image_range;
      if (key == 0) {
        if (!has_fallback_) continue;
        range = &fallback_.value;
      } else {
        const uint64_t product = KeyProduct(key);
        if (!keyed || !MayHoldProduct(product)) continue;
        if (in_image) {
          if (!FindInImage(key, product, &image_range)) continue;
          range = &image_range;
        } else {
          const Slot* slot = slots_.FindSlot(key, product);
          if (!slot) continue;
          range = &slot->value;
        }
      }
      if (VisitBucket(*range, request, tokens, tags, regexes, visitor)) return true;
    }
  }
  return false;
}

const NetworkFilter* NetworkFilterList::Check(const Request& request,
                                              const RequestTokens& tokens,
                                              const TagSet& tags,
                                              RegexManager* regexes) const {
  const NetworkFilter* found = nullptr;
  Visit(request, tokens, tags, regexes, [&](const NetworkFilter& filter) {
    found = &filter;
    return true;
  });
  return found;
}

void NetworkFilterList::CheckAll(const Request& request, const RequestTokens& tokens,
                                 const TagSet& tags, RegexManager* regexes,
                                 std::vector<const NetworkFilter*>* out) const {
  Visit(request, tokens, tags, regexes, [&](const NetworkFilter& filter) {
    out->push_back(&filter);
    return false;
  });
}

std::vector<const NetworkFilter*> NetworkFilterList::BucketForTesting(uint64_t key) const {
  std::vector<const NetworkFilter*> filters;
  if (EntryRange range; Find(key, &range)) {
    for (uint32_t i = 0; i < range.count; ++i) {
      filters.push_back(&FilterOf(entries_[range.begin + i]));
    }
  }
  return filters;
}

std::vector<uint64_t> NetworkFilterList::Keys() const {
  std::vector<uint64_t> keys;
  if (has_fallback_) keys.push_back(0);
  ForEachBucket([&](uint64_t key, const EntryRange&) { keys.push_back(key); });
  return keys;
}

std::vector<NetworkFilterList::Bucket> NetworkFilterList::Buckets() const {
  std::vector<Bucket> buckets;
  auto add = [&](uint64_t key, const EntryRange& range) {
    Bucket bucket;
    bucket.first = key;
    for (uint32_t i = 0; i < range.count; ++i) {
      const NetworkFilter& filter = FilterOf(entries_[range.begin + i]);
      // An image's filters live as long as the image, others as long as
      // the list's owners.
      bucket.second.push_back(image_ ? SharedFilter(image_, &filter)
                                     : SharedFilter(anchors_, &filter));
    }
    buckets.push_back(std::move(bucket));
  };
  if (has_fallback_) add(0, fallback_.value);
  ForEachBucket(add);
  return buckets;
}

void NetworkFilterList::ForEachFilter(void (*visit)(const NetworkFilter&, void*),
                                      void* context) const {
  if (anchors_) {
    // Each filter once, though several buckets may hold it.
    std::unordered_set<const NetworkFilter*> seen;
    for (const NetworkFilter* filter : filters_) {
      if (seen.insert(filter).second) visit(*filter, context);
    }
  }
  if (image_) {
    // Each record once, though several buckets may hold it.
    std::vector<bool> seen(image_->filter_count(), false);
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (seen[image_records_[i]]) continue;
      seen[image_records_[i]] = true;
      visit(FilterOf(entries_[i]), context);
    }
  }
}

size_t NetworkFilterList::EstimateMemoryUsage() const {
  return slots_.EstimateMemoryUsage() +
         entries_.capacity() * sizeof(Entry) +
         filters_.capacity() * sizeof(const NetworkFilter*) +
         presence_.capacity() * sizeof(uint64_t) +
         any_of_pairs_.capacity() * sizeof(uint64_t) +
         (anchors_ ? anchors_->capacity() * sizeof(std::shared_ptr<const void>) : 0) +
         image_records_.capacity() * sizeof(uint32_t) +
         image_slots_.size() * sizeof(image::BucketRecord);
}

}  // namespace adblock
