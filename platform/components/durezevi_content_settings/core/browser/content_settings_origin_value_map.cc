/*
 * Stores rules by type and then by pattern pair, behind one lock. Point lookups and edits take the
 * lock for the length of the call, while GetRuleIterator hands out an iterator that keeps it until
 * destroyed. Expired rules are skipped on reading but stay stored until they are overwritten or
 * deleted. The methods ending in Locked expect the caller to hold the lock already, which lets
 * several changes appear to readers as one.
 */
#include "components/durezevi_content_settings/core/browser/content_settings_origin_value_map.h"

#include "base/time/clock.h"
#include "url/gurl.h"

namespace content_settings {

namespace {

// Walks one type's rules while holding the map's lock (taken at
// construction), skipping expired rules.
template <typename Rules>
class LockedRuleIterator : public RuleIterator {
 public:
  // The lock is taken here and released in the destructor, a span the static thread analysis
  // cannot follow, so it is switched off for both. While an iterator lives, calling a locking
  // method of the same map on the same thread deadlocks.
  explicit LockedRuleIterator(base::Lock& lock) NO_THREAD_SAFETY_ANALYSIS
      : lock_(lock) {
    lock_.Acquire();
  }
  ~LockedRuleIterator() override NO_THREAD_SAFETY_ANALYSIS { lock_.Release(); }

  // Called once the lock is held, as the iterators into the rules stay valid only while nobody can
  // edit them. The time is fixed here, so a rule cannot expire between HasNext and Next.
  void Start(const Rules& rules, base::Time now) {
    it_ = rules.begin();
    end_ = rules.end();
    now_ = now;
    SkipExpired();
  }

  bool HasNext() const override { return it_ != end_; }

  Rule Next() override {
    // The rule gets its own clone of the value, so it remains usable after the iterator and its
    // lock are gone.
    Rule rule(it_->first.first, it_->first.second, it_->second.value.Clone(),
              it_->second.metadata);
    ++it_;
    // Moving past expired rules now keeps it_ on a live rule or at the end, which is what lets
    // HasNext be a plain comparison.
    SkipExpired();
    return rule;
  }

 private:
  void SkipExpired() {
    while (it_ != end_ && it_->second.metadata.IsExpired(now_)) {
      ++it_;
    }
  }

  base::Lock& lock_;
  typename Rules::const_iterator it_;
  typename Rules::const_iterator end_;
  base::Time now_;
};

}  // namespace

OriginValueMap::OriginValueMap(const base::Clock* clock) : clock_(clock) {}

OriginValueMap::~OriginValueMap() = default;

base::Time OriginValueMap::Now() const {
  return clock_ ? clock_->Now() : base::Time::Now();
}

std::unique_ptr<RuleIterator> OriginValueMap::GetRuleIterator(
    ContentSettingsType type) const NO_THREAD_SAFETY_ANALYSIS {
  base::Time now = Now();
  // Created before the lookup because its constructor takes the lock that map_ needs.
  auto iterator = std::make_unique<LockedRuleIterator<Rules>>(lock_);
  auto it = map_.find(type);
  // An emptied type keeps its entry in map_, so both a missing and an empty one count as having no
  // rules.
  if (it == map_.end() || it->second.empty()) {
    return nullptr;  // Releases the lock.
  }
  iterator->Start(it->second, now);
  return iterator;
}

std::optional<Rule> OriginValueMap::GetRule(const GURL& primary_url,
                                            const GURL& secondary_url,
                                            ContentSettingsType type) const {
  base::AutoLock auto_lock(lock_);
  auto it = map_.find(type);
  if (it == map_.end()) {
    return std::nullopt;
  }
  base::Time now = Now();
  // Returns the first live match in the order of Rules, so that order decides which of several
  // matching rules wins.
  for (const auto& [patterns, entry] : it->second) {
    if (entry.metadata.IsExpired(now)) {
      continue;
    }
    if (patterns.first.Matches(primary_url) &&
        patterns.second.Matches(secondary_url)) {
      return Rule(patterns.first, patterns.second, entry.value.Clone(),
                  entry.metadata);
    }
  }
  return std::nullopt;
}

bool OriginValueMap::SetValue(const ContentSettingsPattern& primary_pattern,
                              const ContentSettingsPattern& secondary_pattern,
                              ContentSettingsType type,
                              base::Value value,
                              const RuleMetaData& metadata) {
  base::AutoLock auto_lock(lock_);
  Rules& rules = map_[type];
  PatternPair key(primary_pattern, secondary_pattern);
  auto it = rules.find(key);
  // Storing an identical value and metadata reports false, so a caller can tell that nothing
  // changed. A difference in metadata alone still counts as a change.
  if (it != rules.end() && it->second.value == value &&
      it->second.metadata == metadata) {
    return false;
  }
  rules[key] = Entry{std::move(value), metadata};
  return true;
}

bool OriginValueMap::DeleteValue(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType type) {
  base::AutoLock auto_lock(lock_);
  auto it = map_.find(type);
  if (it == map_.end()) {
    return false;
  }
  return it->second.erase(PatternPair(primary_pattern, secondary_pattern)) > 0;
}

void OriginValueMap::DeleteValues(ContentSettingsType type) {
  base::AutoLock auto_lock(lock_);
  auto it = map_.find(type);
  if (it != map_.end()) {
    it->second.clear();
  }
}

void OriginValueMap::clear() {
  base::AutoLock auto_lock(lock_);
  ClearLocked();
}

// Empties each type's rules but keeps the types' entries, as DeleteValues does.
void OriginValueMap::ClearLocked() {
  lock_.AssertAcquired();
  for (auto& [type, rules] : map_) {
    rules.clear();
  }
}

void OriginValueMap::SetValueLocked(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType type,
    base::Value value,
    const RuleMetaData& metadata) {
  lock_.AssertAcquired();
  // Overwrites an existing rule without comparing and, unlike SetValue, does not report whether
  // anything changed.
  map_[type][PatternPair(primary_pattern, secondary_pattern)] =
      Entry{std::move(value), metadata};
}

bool OriginValueMap::empty() const {
  return size() == 0;
}

size_t OriginValueMap::size() const {
  base::AutoLock auto_lock(lock_);
  size_t count = 0;
  for (const auto& [type, rules] : map_) {
    // Expired rules are counted too, so a map can be non-empty while its iterators yield nothing.
    count += rules.size();
  }
  return count;
}

void OriginValueMap::SetClockForTesting(const base::Clock* clock) {
  // Null brings back the system time, as Now falls back to it.
  clock_ = clock;
}

}  // namespace content_settings
