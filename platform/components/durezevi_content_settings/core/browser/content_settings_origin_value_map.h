// The rules of a provider, per type, sorted by precedence (the rule whose
// patterns win comes first), with a lock of its own so that rule iterators
// may be used from other sequences.
//
// Every method but the iterator's takes the lock itself; GetRuleIterator()
// returns an iterator that holds it for its whole life, so it sees one
// consistent set. The lock is not re-entrant: finish with an iterator
// before calling anything else on the map.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_ORIGIN_VALUE_MAP_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_ORIGIN_VALUE_MAP_H_

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "base/synchronization/lock.h"
#include "base/values.h"
#include "components/durezevi_content_settings/core/browser/content_settings_rule.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"

class GURL;

namespace base {
class Clock;
}

namespace content_settings {

class OriginValueMap {
 public:
  // `clock` (not owned, may be null for the wall clock) decides expiry.
  explicit OriginValueMap(const base::Clock* clock = nullptr);
  OriginValueMap(const OriginValueMap&) = delete;
  OriginValueMap& operator=(const OriginValueMap&) = delete;
  ~OriginValueMap();

  // The rules of `type` in precedence order; null when there are none. The
  // iterator holds the lock until it is destroyed.
  std::unique_ptr<RuleIterator> GetRuleIterator(ContentSettingsType type) const;

  // The first unexpired rule of `type` that matches both URLs.
  std::optional<Rule> GetRule(const GURL& primary_url,
                              const GURL& secondary_url,
                              ContentSettingsType type) const;

  // Sets the rule of a pattern pair; returns whether anything changed.
  bool SetValue(const ContentSettingsPattern& primary_pattern,
                const ContentSettingsPattern& secondary_pattern,
                ContentSettingsType type,
                base::Value value,
                const RuleMetaData& metadata);
  // Returns whether a rule was removed.
  bool DeleteValue(const ContentSettingsPattern& primary_pattern,
                   const ContentSettingsPattern& secondary_pattern,
                   ContentSettingsType type);
  void DeleteValues(ContentSettingsType type);
  void clear();
  bool empty() const;
  size_t size() const;

  void SetClockForTesting(const base::Clock* clock);

  // For callers that clear and refill the map as one step: take the lock
  // and then use the *Locked methods.
  base::Lock& GetLock() const { return lock_; }
  void ClearLocked() EXCLUSIVE_LOCKS_REQUIRED(lock_);
  void SetValueLocked(const ContentSettingsPattern& primary_pattern,
                      const ContentSettingsPattern& secondary_pattern,
                      ContentSettingsType type,
                      base::Value value,
                      const RuleMetaData& metadata)
      EXCLUSIVE_LOCKS_REQUIRED(lock_);

 private:
  using PatternPair = std::pair<ContentSettingsPattern, ContentSettingsPattern>;
  struct Entry {
    base::Value value;
    RuleMetaData metadata;
  };
  using Rules = std::map<PatternPair, Entry>;

  base::Time Now() const;

  mutable base::Lock lock_;
  std::map<ContentSettingsType, Rules> map_ GUARDED_BY(lock_);
  const base::Clock* clock_;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_ORIGIN_VALUE_MAP_H_
