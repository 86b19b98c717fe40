// RegexManager: the engine's store of compiled filter expressions. An
// expression is compiled when a request first needs it, reused afterwards,
// and dropped again when it has not been used for a while (the discard
// policy); the entry, its last use and its use count stay.
//
// Owned by one engine and used from that engine's sequence only; each
// check holds it exclusively for its whole duration.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_REGEX_MANAGER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_REGEX_MANAGER_H_

#include <time.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "components/talvex_shields/engine/compiled_regex.h"

namespace adblock {

struct NetworkFilter;

using MonotonicClock = std::chrono::steady_clock;
using MonotonicTime = MonotonicClock::time_point;

struct RegexDiscardPolicy {
  // Least time between two cleanup passes; zero switches cleanup off.
  std::chrono::nanoseconds cleanup_interval = std::chrono::seconds(30);
  // An expression unused for at least this long is dropped by a pass.
  std::chrono::nanoseconds discard_unused_time = std::chrono::seconds(180);
};

struct RegexDebugEntry {
  uint64_t id = 0;                   // the filter's identity in this engine
  std::optional<std::string> regex;  // absent when discarded
  MonotonicTime last_used;
  uint64_t usage_count = 0;
};

class RegexManager {
 public:
  // Reads the current time; tests install a fake.
  using Clock = MonotonicTime (*)(void* context);

  RegexManager();
  RegexManager(const RegexManager&) = delete;
  RegexManager& operator=(const RegexManager&) = delete;
  ~RegexManager();

  // Whether the expression of `filter` matches `text`; compiles and stores
  // it first when needed, and stamps the entry with the current time.
  bool Matches(const NetworkFilter& filter, std::string_view text, bool ascii_text,
               CompiledRegex::MayContain may_contain = nullptr,
               const void* context = nullptr);
  bool Matches(const NetworkFilter& filter, std::string_view text) {
    return Matches(filter, text, false);
  }

  // Records the current time; when a pass is due, drops every expression
  // unused for the discard time. Runs at the start of every check, so the
  // test for a due pass is inline.
  void Cleanup() {
    now_ = ReadClock();
    if (now_ >= next_cleanup_) [[unlikely]] Sweep();
  }

  // Drops the compiled expression of the entry with `id` (kept as entry).
  void Discard(uint64_t id);

  // Removes the entry of a filter that is being released.
  void Forget(const NetworkFilter& filter);

  void set_policy(const RegexDiscardPolicy& policy);
  const RegexDiscardPolicy& policy() const { return policy_; }

  std::vector<RegexDebugEntry> CollectDebugInfo() const;
  uint64_t compiled_regex_count() const { return compiled_regex_count_; }
  MonotonicTime now() const { return now_; }

  void SetClockForTesting(Clock clock, void* context);

 private:
  struct Entry {
    // The filter the entry was made for: an address can be reused by a new
    // filter once a list is rebuilt, and its expression must not be.
    uint64_t filter_id = 0;
    uint32_t filter_mask = 0;
    std::optional<CompiledRegex> regex;
    MonotonicTime last_used;
    uint64_t usage_count = 0;
  };

  MonotonicTime ReadClock() const {
    if (clock_) [[unlikely]] return clock_(clock_context_);
    // Every check reads the time, and the fine clock costs a good share of a
    // check (~30 ns here, against ~7 ns). The coarse one counts on the same
    // base, a tick (a few ms) behind at most: plenty for a policy measured in
    // seconds, and a clock seen going back already counts as no time passed.
    timespec coarse;
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &coarse) != 0) [[unlikely]] {
      return MonotonicClock::now();
    }
    return MonotonicTime(std::chrono::duration_cast<MonotonicClock::duration>(
        std::chrono::seconds(coarse.tv_sec) + std::chrono::nanoseconds(coarse.tv_nsec)));
  }
  // The pass of a due cleanup.
  void Sweep();
  // When the next pass is due: the last one plus the interval, or never
  // while cleanup is off.
  void UpdateNextCleanup();

  Entry& EntryFor(uint64_t id);

  std::unordered_map<uint64_t, Entry> entries_;
  // A direct-mapped cache of recently used entries (map nodes are stable).
  struct CacheSlot {
    uint64_t id = 0;
    Entry* entry = nullptr;
  };
  static constexpr size_t kCacheSlots = 512;
  CacheSlot cache_[kCacheSlots];
  uint64_t compiled_regex_count_ = 0;
  MonotonicTime now_;
  MonotonicTime last_cleanup_;
  MonotonicTime next_cleanup_;
  RegexDiscardPolicy policy_;
  Clock clock_ = nullptr;
  void* clock_context_ = nullptr;
};

// The identity under which a filter's entry is kept (its address).
uint64_t regex_entry_id(const NetworkFilter& filter);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_REGEX_MANAGER_H_
