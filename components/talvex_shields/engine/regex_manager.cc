/*
 * Compiles a filter's pattern when it is first matched and keeps the expression for later matches.
 * Matches finds the filter's record through a small slot cache in front of entries_; Sweep and
 * Discard release expressions but keep the records, while Forget removes the record too. Uses are
 * stamped with the stored now_, not a fresh clock reading.
 */
#include "components/talvex_shields/engine/regex_manager.h"

#include "components/talvex_shields/engine/network_filter.h"

namespace adblock {

// The id is the filter's address, so a copied or moved filter gets a new one, and another filter
// placed at the same address gets the old one.
uint64_t regex_entry_id(const NetworkFilter& filter) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&filter));
}

RegexManager::RegexManager() {
  now_ = ReadClock();
  last_cleanup_ = now_;
  UpdateNextCleanup();
}

RegexManager::~RegexManager() = default;

void RegexManager::SetClockForTesting(Clock clock, void* context) {
  clock_ = clock;
  clock_context_ = context;
  now_ = ReadClock();
  last_cleanup_ = now_;
  UpdateNextCleanup();
}

void RegexManager::set_policy(const RegexDiscardPolicy& policy) {
  policy_ = policy;
  UpdateNextCleanup();
}

void RegexManager::UpdateNextCleanup() {
  // A zero interval switches cleanup off (a negative one makes every check
  // a pass); a pass is due no earlier than the interval after the last one,
  // so a clock that went backwards counts as no time passed.
  const auto interval =
      std::chrono::duration_cast<MonotonicClock::duration>(policy_.cleanup_interval);
  if (interval.count() < 0) {
    next_cleanup_ = MonotonicTime::min();
  } else if (interval.count() == 0 || last_cleanup_ > MonotonicTime::max() - interval) {
    // Comparing with max() - interval keeps the addition below from overflowing.
    next_cleanup_ = MonotonicTime::max();
  } else {
    next_cleanup_ = last_cleanup_ + interval;
  }
}

bool RegexManager::Matches(const NetworkFilter& filter, std::string_view text,
                           bool ascii_text, CompiledRegex::MayContain may_contain,
                           const void* context) {
  Entry& entry = EntryFor(regex_entry_id(filter));
  // Another filter may now occupy this address; its id or mask gives it away, and the record
  // starts afresh, usage count included.
  if (entry.regex && (entry.filter_id != filter.id || entry.filter_mask != filter.mask)) {
    entry = Entry();
  }
  if (!entry.regex) {
    entry.filter_id = filter.id;
    entry.filter_mask = filter.mask;
    entry.regex = compile_filter_regex(filter.filter,
                                       filter.mask & mask::kRightAnchor,
                                       filter.mask & mask::kLeftAnchor,
                                       filter.mask & mask::kFullRegex);
    ++compiled_regex_count_;
  }
  entry.last_used = now_;
  ++entry.usage_count;
  return entry.regex->Matches(text, ascii_text, may_contain, context);
}

void RegexManager::Sweep() {
  // A pass: drop every expression unused for the discard time.
  last_cleanup_ = now_;
  UpdateNextCleanup();
  for (auto& [id, entry] : entries_) {
    const auto unused = now_ > entry.last_used ? now_ - entry.last_used
                                               : MonotonicClock::duration(0);
    // Only the expression goes: usage_count stays, and the next Matches compiles again.
    if (unused >= policy_.discard_unused_time) entry.regex.reset();
  }
}

void RegexManager::Discard(uint64_t id) {
  auto it = entries_.find(id);
  if (it != entries_.end()) it->second.regex.reset();
}

RegexManager::Entry& RegexManager::EntryFor(uint64_t id) {
  CacheSlot& slot = cache_[(id >> 4) % kCacheSlots];
  if (slot.entry && slot.id == id) return *slot.entry;
  Entry& entry = entries_[id];
  // The slot keeps a pointer into entries_, so adding entries must not move existing ones.
  slot = CacheSlot{id, &entry};
  return entry;
}

void RegexManager::Forget(const NetworkFilter& filter) {
  const uint64_t id = regex_entry_id(filter);
  CacheSlot& slot = cache_[(id >> 4) % kCacheSlots];
  // Cleared before the erase, or the slot would point at a removed record. A slot held by another
  // id stays.
  if (slot.id == id) slot = CacheSlot{};
  entries_.erase(id);
}

std::vector<RegexDebugEntry> RegexManager::CollectDebugInfo() const {
  std::vector<RegexDebugEntry> info;
  info.reserve(entries_.size());
  for (const auto& [id, entry] : entries_) {
    RegexDebugEntry debug;
    debug.id = id;
    // Records whose expression was dropped are listed too, without a description.
    if (entry.regex) debug.regex = entry.regex->Describe();
    debug.last_used = entry.last_used;
    debug.usage_count = entry.usage_count;
    info.push_back(std::move(debug));
  }
  return info;
}

}  // namespace adblock
