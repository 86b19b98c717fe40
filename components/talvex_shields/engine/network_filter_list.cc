#include "components/talvex_shields/engine/network_filter_list.h"

#include <algorithm>
#include <map>
#include <random>
#include <unordered_map>

#include "components/talvex_shields/engine/network_filter_matcher.h"
#include "components/talvex_shields/engine/network_filter_parser.h"
#include "components/talvex_shields/engine/request.h"
#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/tokenizer.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

using BucketMap = std::unordered_map<uint64_t, std::vector<std::shared_ptr<NetworkFilter>>>;

uint64_t NewSeed() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator() | 1;
}

inline uint64_t Mix(uint64_t key, uint64_t seed) {
  uint64_t x = key ^ seed;
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return x;
}

// Token groups of one filter: usually one group; a filter with several
// included domains and no other token gets one group per domain.
void TokenGroups(const NetworkFilter& filter, std::vector<uint64_t>* scratch,
                 std::vector<std::vector<uint64_t>>* groups) {
  groups->clear();
  std::vector<uint64_t>& tokens = *scratch;
  tokens.clear();
  const uint32_t m = filter.mask;
  // 1. A single included domain is a candidate token.
  if (!filter.opt_not_domains && filter.opt_domains &&
      filter.opt_domains->size() == 1) {
    tokens.push_back(filter.opt_domains->front());
  }
  // 2. Pattern tokens; the anchored end decides which edge token is unsafe.
  if (filter.filter.kind == FilterPattern::Kind::kSimple && !(m & mask::kFullRegex)) {
    const bool right = m & mask::kRightAnchor;
    tokenize_text(filter.filter.texts.front(),
                  right ? SkipFirstToken::kYes : SkipFirstToken::kNo,
                  right ? SkipLastToken::kNo : SkipLastToken::kYes, &tokens);
  }
  // 3. Host name tokens.
  if (filter.hostname && !(m & mask::kHostnameWildcard)) {
    tokenize_text(*filter.hostname, SkipFirstToken::kNo, SkipLastToken::kNo,
                  &tokens);
  }
  // 4. The parameter name of a removal rule.
  if (tokens.empty() && (m & mask::kRemoveParam) && filter.modifier_value &&
      is_valid_option_value(*filter.modifier_value)) {
    tokenize_text(ascii_lowercase(*filter.modifier_value), SkipFirstToken::kNo,
                  SkipLastToken::kNo, &tokens);
  }
  // 5. Several included domains: one bucket per domain.
  if (tokens.empty() && !filter.opt_not_domains && filter.opt_domains) {
    for (uint64_t domain : *filter.opt_domains) groups->push_back({domain});
    return;
  }
  // 6. The scheme, when only one is allowed.
  const bool http = m & mask::kSchemeHttp;
  const bool https = m & mask::kSchemeHttps;
  if (http && !https) {
    static const uint64_t kHttp = seahash("http");
    tokens.push_back(kHttp);
  } else if (https && !http) {
    static const uint64_t kHttps = seahash("https");
    tokens.push_back(kHttps);
  }
  groups->push_back(tokens);
}

void InsertSorted(std::vector<std::shared_ptr<NetworkFilter>>* bucket,
                  const std::shared_ptr<NetworkFilter>& filter) {
  auto it = std::lower_bound(
      bucket->begin(), bucket->end(), filter->id,
      [](const std::shared_ptr<NetworkFilter>& f, uint64_t id) { return f->id < id; });
  if (it != bucket->end() && (*it)->id == filter->id) return;  // same line
  bucket->insert(it, filter);
}

bool MergeEligible(const NetworkFilter& filter) {
  return !filter.opt_domains && !filter.opt_not_domains &&
         !(filter.mask & (mask::kHostnameAnchor | mask::kCsp | mask::kRedirect));
}

std::shared_ptr<NetworkFilter> Merge(
    const std::vector<std::shared_ptr<NetworkFilter>>& group) {
  auto merged = std::make_shared<NetworkFilter>(network_filter_copy(*group.front()));
  bool any_empty = false;
  std::vector<std::string> texts;
  uint32_t extra_bits = 0;
  for (const auto& member : group) {
    if (member->filter.kind == FilterPattern::Kind::kEmpty) any_empty = true;
    for (const std::string& text : member->filter.texts) texts.push_back(text);
    extra_bits |= member->mask & (mask::kPatternWildcard | mask::kFullRegex);
  }
  if (any_empty) {
    merged->filter = FilterPattern::Empty();
  } else if (texts.size() == 1) {
    merged->filter = FilterPattern::Simple(std::move(texts.front()));
  } else {
    merged->filter = FilterPattern::AnyOf(std::move(texts));
  }
  merged->mask = (merged->mask & ~(mask::kPatternWildcard | mask::kFullRegex)) |
                 extra_bits;
  if (group.front()->raw_line) {
    std::string joined;
    for (const auto& member : group) {
      if (!member->raw_line) continue;
      if (!joined.empty()) joined.append(" <+> ");
      joined.append(*member->raw_line);
    }
    merged->raw_line = std::move(joined);
  }
  return merged;
}

void OptimizeBucket(std::vector<std::shared_ptr<NetworkFilter>>* bucket) {
  // 1. Filters held only by this bucket are candidates.
  std::vector<std::shared_ptr<NetworkFilter>> candidates;
  std::vector<std::shared_ptr<NetworkFilter>> shared;
  for (auto& filter : *bucket) {
    (filter.use_count() == 1 ? candidates : shared).push_back(std::move(filter));
  }
  bucket->clear();
  std::vector<std::shared_ptr<NetworkFilter>> result;
  if (candidates.size() >= 2) {
    // 2. Group the eligible candidates by mask, in ascending id.
    std::map<uint32_t, std::vector<std::shared_ptr<NetworkFilter>>> groups;
    for (auto& filter : candidates) {
      if (MergeEligible(*filter)) {
        groups[filter->mask].push_back(std::move(filter));
      } else {
        result.push_back(std::move(filter));
      }
    }
    for (auto& [mask_bits, group] : groups) {
      std::sort(group.begin(), group.end(),
                [](const auto& a, const auto& b) { return a->id < b->id; });
      group.erase(std::unique(group.begin(), group.end(),
                              [](const auto& a, const auto& b) { return a->id == b->id; }),
                  group.end());
      if (group.size() == 1) {
        result.push_back(std::move(group.front()));
      } else {
        result.push_back(Merge(group));
      }
    }
  } else {
    result = std::move(candidates);
  }
  // 3. Merged and unmerged candidates by id, then the shared filters.
  std::sort(result.begin(), result.end(),
            [](const auto& a, const auto& b) { return a->id < b->id; });
  for (auto& filter : shared) result.push_back(std::move(filter));
  *bucket = std::move(result);
}

}  // namespace

bool filter_tag_enabled(const NetworkFilter& filter, const TagSet& tags) {
  if (!filter.tag) return true;
  return !tags.empty() && tags.count(*filter.tag) > 0;
}

NetworkFilterList::NetworkFilterList() : seed_(NewSeed()) {}
NetworkFilterList::NetworkFilterList(NetworkFilterList&&) noexcept = default;
NetworkFilterList& NetworkFilterList::operator=(NetworkFilterList&&) noexcept = default;
NetworkFilterList::~NetworkFilterList() = default;

NetworkFilterList::NetworkFilterList(std::vector<NetworkFilter> filters,
                                     ListOptimization optimization)
    : seed_(NewSeed()) {
  // 1. Token groups per filter.
  std::vector<std::shared_ptr<NetworkFilter>> owned;
  owned.reserve(filters.size());
  for (NetworkFilter& filter : filters) {
    owned.push_back(std::make_shared<NetworkFilter>(std::move(filter)));
  }
  filters.clear();
  filters.shrink_to_fit();
  std::vector<std::vector<std::vector<uint64_t>>> all_groups(owned.size());
  std::vector<uint64_t> scratch;
  scratch.reserve(200);
  for (size_t i = 0; i < owned.size(); ++i) {
    TokenGroups(*owned[i], &scratch, &all_groups[i]);
  }

  // 2. Token histogram; the over-common tokens count as often as all.
  std::unordered_map<uint64_t, uint32_t> counts;
  counts.reserve(owned.size() * 2);
  uint32_t total = 0;
  for (const auto& groups : all_groups) {
    for (const auto& group : groups) {
      for (uint64_t token : group) {
        ++counts[token];
        ++total;
      }
    }
  }
  for (std::string_view common : {"http", "https", "www", "com"}) {
    counts[seahash(common)] = total;
  }

  // 3./4. Rarest token of each group; buckets sorted by id.
  BucketMap buckets;
  for (size_t i = 0; i < owned.size(); ++i) {
    for (const auto& group : all_groups[i]) {
      uint64_t key = 0;
      uint64_t best = static_cast<uint64_t>(total) + 1;
      for (uint64_t token : group) {
        const uint64_t count = counts[token];
        if (count < best) {
          best = count;
          key = token;
        }
      }
      InsertSorted(&buckets[key], owned[i]);
    }
  }
  owned.clear();
  all_groups.clear();

  // 5. Merging, when asked for.
  if (optimization == ListOptimization::kOn) {
    for (auto& [key, bucket] : buckets) OptimizeBucket(&bucket);
  }
  std::vector<std::pair<uint64_t, std::vector<SharedFilter>>> frozen;
  frozen.reserve(buckets.size());
  for (auto& [key, bucket] : buckets) {
    std::vector<SharedFilter> entries(bucket.begin(), bucket.end());
    frozen.emplace_back(key, std::move(entries));
  }
  buckets.clear();
  Freeze(std::move(frozen));
}

NetworkFilterList NetworkFilterList::FromBuckets(std::vector<Bucket> buckets) {
  NetworkFilterList list;
  list.Freeze(std::move(buckets));
  return list;
}

void NetworkFilterList::Freeze(
    std::vector<std::pair<uint64_t, std::vector<SharedFilter>>> buckets) {
  size_t total = 0;
  size_t keyed = 0;
  for (const auto& [key, bucket] : buckets) {
    total += bucket.size();
    keyed += key != 0;
  }
  size_t capacity = 8;
  while (capacity < keyed * 2) capacity <<= 1;
  slots_.assign(keyed ? capacity : 0, Slot{});
  size_t presence_bits = 64;
  while (presence_bits < keyed * 16) presence_bits <<= 1;
  presence_.assign(keyed ? presence_bits / 64 : 0, 0);
  presence_mask_ = presence_bits - 1;
  entries_.clear();
  entries_.reserve(total);
  owners_.clear();
  std::unordered_map<const NetworkFilter*, bool> seen;
  seen.reserve(total);
  bucket_count_ = 0;
  for (auto& [key, bucket] : buckets) {
    Slot slot;
    slot.key = key;
    slot.begin = static_cast<uint32_t>(entries_.size());
    slot.count = static_cast<uint32_t>(bucket.size());
    for (SharedFilter& filter : bucket) {
      entries_.push_back(Entry{filter.get(), filter->mask, filter->tag.has_value()});
      if (seen.emplace(filter.get(), true).second) owners_.push_back(std::move(filter));
    }
    ++bucket_count_;
    if (key == 0) {
      fallback_ = slot;
      has_fallback_ = true;
      continue;
    }
    const size_t mask_bits = slots_.size() - 1;
    const uint64_t mixed = Mix(key, seed_);
    const uint64_t bit = (mixed >> 32) & presence_mask_;
    presence_[bit >> 6] |= 1ull << (bit & 63);
    size_t index = mixed & mask_bits;
    while (slots_[index].key != 0) {
      if (slots_[index].key == key) break;  // duplicate key: the first wins
      index = (index + 1) & mask_bits;
    }
    if (slots_[index].key == 0) slots_[index] = slot;
  }
  owners_.shrink_to_fit();
}

const NetworkFilterList::Slot* NetworkFilterList::Find(uint64_t key) const {
  if (key == 0) return has_fallback_ ? &fallback_ : nullptr;
  if (slots_.empty()) return nullptr;
  const uint64_t mixed = Mix(key, seed_);
  const uint64_t bit = (mixed >> 32) & presence_mask_;
  if (!(presence_[bit >> 6] & (1ull << (bit & 63)))) return nullptr;
  const size_t mask_bits = slots_.size() - 1;
  size_t index = mixed & mask_bits;
  while (true) {
    const Slot& slot = slots_[index];
    if (slot.key == key) return &slot;
    if (slot.key == 0) return nullptr;
    index = (index + 1) & mask_bits;
  }
}

template <typename Visitor>
bool NetworkFilterList::Visit(const Request& request,
                              std::span<const uint64_t> tokens,
                              const TagSet& tags, RegexManager* regexes,
                              Visitor&& visitor) const {
  if (bucket_count_ == 0) return false;
  auto visit_key = [&](uint64_t key) {
    const Slot* slot = Find(key);
    if (!slot) return false;
    const Entry* it = entries_.data() + slot->begin;
    const Entry* end = it + slot->count;
    for (; it != end; ++it) {
      if (!mask_admits_request(it->mask, request)) continue;
      const NetworkFilter& filter = *it->filter;
      if (it->has_tag && !filter_tag_enabled(filter, tags)) continue;
      if (!network_filter_matches_admitted(filter, request, regexes)) continue;
      if (visitor(filter)) return true;
    }
    return false;
  };
  if (request.has_source_host_hashes) {
    for (uint64_t hash : request.source_host_hashes) {
      if (visit_key(hash)) return true;
    }
  }
  for (uint64_t token : tokens) {
    if (visit_key(token)) return true;
  }
  return false;
}

const NetworkFilter* NetworkFilterList::Check(const Request& request,
                                              std::span<const uint64_t> tokens,
                                              const TagSet& tags,
                                              RegexManager* regexes) const {
  const NetworkFilter* found = nullptr;
  Visit(request, tokens, tags, regexes, [&](const NetworkFilter& filter) {
    found = &filter;
    return true;
  });
  return found;
}

void NetworkFilterList::CheckAll(const Request& request,
                                 std::span<const uint64_t> tokens,
                                 const TagSet& tags, RegexManager* regexes,
                                 std::vector<const NetworkFilter*>* out) const {
  Visit(request, tokens, tags, regexes, [&](const NetworkFilter& filter) {
    out->push_back(&filter);
    return false;
  });
}

std::vector<const NetworkFilter*> NetworkFilterList::BucketForTesting(uint64_t key) const {
  std::vector<const NetworkFilter*> filters;
  if (const Slot* slot = Find(key)) {
    for (uint32_t i = 0; i < slot->count; ++i) {
      filters.push_back(entries_[slot->begin + i].filter);
    }
  }
  return filters;
}

std::vector<NetworkFilterList::Bucket> NetworkFilterList::Buckets() const {
  std::unordered_map<const NetworkFilter*, SharedFilter> owner_of;
  for (const SharedFilter& owner : owners_) owner_of[owner.get()] = owner;
  std::vector<Bucket> buckets;
  auto add = [&](const Slot& slot) {
    Bucket bucket;
    bucket.first = slot.key;
    for (uint32_t i = 0; i < slot.count; ++i) {
      bucket.second.push_back(owner_of[entries_[slot.begin + i].filter]);
    }
    buckets.push_back(std::move(bucket));
  };
  if (has_fallback_) add(fallback_);
  for (const Slot& slot : slots_) {
    if (slot.key != 0) add(slot);
  }
  return buckets;
}

void NetworkFilterList::ForEachFilter(void (*visit)(const NetworkFilter&, void*),
                                      void* context) const {
  for (const SharedFilter& owner : owners_) visit(*owner, context);
}

size_t NetworkFilterList::EstimateMemoryUsage() const {
  return slots_.capacity() * sizeof(Slot) +
         entries_.capacity() * sizeof(Entry) + presence_.capacity() * sizeof(uint64_t) +
         owners_.capacity() * sizeof(SharedFilter);
}

}  // namespace adblock
