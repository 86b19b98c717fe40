#include "components/talvex_shields/engine/regex_manager.h"

#include <time.h>

#include "components/talvex_shields/engine/network_filter.h"

namespace adblock {

uint64_t regex_entry_id(const NetworkFilter& filter) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&filter));
}

RegexManager::RegexManager() {
  now_ = ReadClock();
  last_cleanup_ = now_;
}

RegexManager::~RegexManager() = default;

MonotonicTime RegexManager::ReadClock() const {
  if (clock_) return clock_(clock_context_);
  // Every check reads the time, and the fine clock costs a good share of a
  // check (~30 ns here, against ~7 ns). The coarse one counts on the same
  // base, a tick (a few ms) behind at most: plenty for a policy measured in
  // seconds, and a clock seen going back already counts as no time passed.
  timespec coarse;
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &coarse) != 0) return MonotonicClock::now();
  return MonotonicTime(std::chrono::duration_cast<MonotonicClock::duration>(
      std::chrono::seconds(coarse.tv_sec) + std::chrono::nanoseconds(coarse.tv_nsec)));
}

void RegexManager::SetClockForTesting(Clock clock, void* context) {
  clock_ = clock;
  clock_context_ = context;
  now_ = ReadClock();
  last_cleanup_ = now_;
}

bool RegexManager::Matches(const NetworkFilter& filter, std::string_view text,
                           bool ascii_text, CompiledRegex::MayContain may_contain,
                           const void* context) {
  Entry& entry = EntryFor(regex_entry_id(filter));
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

void RegexManager::Cleanup() {
  // 1. The current time stamps every use during this check.
  now_ = ReadClock();
  // 2. A zero interval switches cleanup off.
  if (policy_.cleanup_interval.count() == 0) return;
  // 3. Not due yet (a clock that went backwards counts as no time passed).
  const auto since_last =
      now_ > last_cleanup_ ? now_ - last_cleanup_ : MonotonicClock::duration(0);
  if (since_last < policy_.cleanup_interval) return;
  // 4. Drop every expression unused for the discard time.
  last_cleanup_ = now_;
  for (auto& [id, entry] : entries_) {
    const auto unused = now_ > entry.last_used ? now_ - entry.last_used
                                               : MonotonicClock::duration(0);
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
  slot = CacheSlot{id, &entry};
  return entry;
}

void RegexManager::Forget(const NetworkFilter& filter) {
  const uint64_t id = regex_entry_id(filter);
  CacheSlot& slot = cache_[(id >> 4) % kCacheSlots];
  if (slot.id == id) slot = CacheSlot{};
  entries_.erase(id);
}

std::vector<RegexDebugEntry> RegexManager::CollectDebugInfo() const {
  std::vector<RegexDebugEntry> info;
  info.reserve(entries_.size());
  for (const auto& [id, entry] : entries_) {
    RegexDebugEntry debug;
    debug.id = id;
    if (entry.regex) debug.regex = entry.regex->Describe();
    debug.last_used = entry.last_used;
    debug.usage_count = entry.usage_count;
    info.push_back(std::move(debug));
  }
  return info;
}

}  // namespace adblock
